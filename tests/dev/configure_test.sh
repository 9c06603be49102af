#!/usr/bin/env bash
# ./dev configures a build folder only when it must: its build step played in
# a small tree of its own against a cmake that only records its configures.
set -euo pipefail
dev=$(realpath "$(dirname "$0")/../../dev")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Leaves what a configure leaves, the cache naming its generator and the
# generator's build file, and counts itself; like CMake it refuses a folder
# whose cache names another generator.
mkdir -p "$work/bin" "$work/tree/cmake"
cat > "$work/bin/cmake" <<'CMAKE'
#!/bin/sh
[ "$1" = --build ] && exit 0
echo "$*" >> "$CONFIGURES"
while [ $# -gt 0 ]; do
  case $1 in -B) dir=$2 ;; -G) gen=$2 ;; esac
  shift
done
mkdir -p "$dir/CMakeFiles"
if [ -s "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$gen" "$dir/CMakeCache.txt"; then
  echo "cmake: $dir was made by another generator" >&2
  exit 1
fi
echo "CMAKE_GENERATOR:INTERNAL=$gen" > "$dir/CMakeCache.txt"
touch "$dir/CMakeFiles/by $gen"
case $gen in Ninja) touch "$dir/build.ninja" ;; *) touch "$dir/Makefile" ;; esac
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
rm "build/$(build_file "$(generator)")"
check "the generated build file gone" yes configure_and_build build
sleep 0.01 # past the stamp's time
touch build/CMakeCache.txt
check "the cache rewritten since, by hand" yes configure_and_build build
rm build/CMakeCache.txt
check "the cache gone" yes configure_and_build build
rm -rf build
check "the folder gone" yes configure_and_build build
check "a folder of its own" yes configure_and_build build-other
check "the first folder untouched" no configure_and_build build

# Ninja where it is installed, else Make; CMAKE_GENERATOR before both.
mkdir -p "$work/without" "$work/with"
printf '#!/bin/sh\n' > "$work/with/ninja"
chmod +x "$work/with/ninja"
expect_generator() {
  local what=$1 wanted=$2 got
  got=$(PATH=$3 CMAKE_GENERATOR=$4 generator)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: $what: generator $got, wanted $wanted"
    failures=$((failures + 1))
  fi
}
expect_generator "ninja installed" Ninja "$work/with" ""
expect_generator "no ninja" "Unix Makefiles" "$work/without" ""
expect_generator "one asked for" "Unix Makefiles" "$work/with" "Unix Makefiles"

# A folder that another generator made is configured again from a clean
# cache; the real cmake refuses it otherwise.
CMAKE_GENERATOR="Unix Makefiles" check "made by Make" yes configure_and_build build-switch
CMAKE_GENERATOR=Ninja check "then for Ninja" yes configure_and_build build-switch
CMAKE_GENERATOR=Ninja check "Ninja again" no configure_and_build build-switch
if [ -e "build-switch/CMakeFiles/by Unix Makefiles" ]; then
  echo "FAIL: the folder's CMakeFiles of Make stayed"
  failures=$((failures + 1))
fi
CMAKE_GENERATOR="Unix Makefiles" check "and back to Make" yes configure_and_build build-switch

[ "$failures" = 0 ] && echo "all configure cases pass"
exit "$failures"
