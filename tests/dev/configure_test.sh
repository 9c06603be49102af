#!/usr/bin/env bash
# ./dev configures a build folder only when it must: its build step played in
# a small tree of its own against a cmake that only records its configures.
set -euo pipefail
dev=$(realpath "$(dirname "$0")/../../dev")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Leaves what a configure leaves, the cache and the Makefile, and counts itself.
mkdir -p "$work/bin" "$work/tree/cmake"
cat > "$work/bin/cmake" <<'CMAKE'
#!/bin/sh
[ "$1" = --build ] && exit 0
echo "$*" >> "$CONFIGURES"
while [ $# -gt 0 ]; do [ "$1" = -B ] && dir=$2; shift; done
mkdir -p "$dir" && touch "$dir/CMakeCache.txt" "$dir/Makefile"
CMAKE
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" CONFIGURES="$work/configures"
: > "$CONFIGURES"

. "$dev"
cd "$work/tree"
echo 'project(x)' > CMakeLists.txt
echo 'set(X 1)' > cmake/options.cmake

failures=0
# The step, then whether it configured.
check() {
  local what=$1 wanted=$2 before after
  shift 2
  before=$(wc -l < "$CONFIGURES")
  "$@"
  after=$(wc -l < "$CONFIGURES")
  local did=no
  [ "$after" -gt "$before" ] && did=yes
  if [ "$did" != "$wanted" ]; then
    echo "FAIL: $what: configured $did, wanted $wanted"
    failures=$((failures + 1))
  fi
}
check "a folder never configured" yes configure_and_build build
check "the same again" no configure_and_build build
check "another option" yes configure_and_build build -DQX_SANITIZE=ON
check "that option again" no configure_and_build build -DQX_SANITIZE=ON
check "back to none" yes configure_and_build build
touch CMakeLists.txt
check "a CMakeLists.txt touched, its content the same" no configure_and_build build
echo 'project(y)' > CMakeLists.txt
check "a CMakeLists.txt changed" yes configure_and_build build
echo 'set(X 2)' > cmake/options.cmake
check "a cmake file changed" yes configure_and_build build
echo 'set(Y 1)' > cmake/more.cmake
check "a cmake file added" yes configure_and_build build
check "nothing changed since" no configure_and_build build
CC=clang check "another compiler" yes configure_and_build build
rm build/Makefile
check "the generated Makefile gone" yes configure_and_build build
sleep 0.01 # past the stamp's time
touch build/CMakeCache.txt
check "the cache rewritten since, by hand" yes configure_and_build build
rm build/CMakeCache.txt
check "the cache gone" yes configure_and_build build
rm -rf build
check "the folder gone" yes configure_and_build build
check "a folder of its own" yes configure_and_build build-other
check "the first folder untouched" no configure_and_build build

[ "$failures" = 0 ] && echo "all configure cases pass"
exit "$failures"
