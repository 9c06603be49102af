#!/usr/bin/env bash
# ./dev's job count: -jN, -j N, the tools' own variables, else every core;
# played against a cmake that records the jobs its builds are given.
set -euo pipefail
dev=$(realpath "$(dirname "$0")/../../dev")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/tree"
cat > "$work/bin/cmake" <<'CMAKE'
#!/bin/sh
if [ "$1" = --build ]; then
  while [ $# -gt 0 ]; do [ "$1" = -j ] && echo "$2" >> "$BUILDS"; shift; done
  exit 0
fi
while [ $# -gt 0 ]; do [ "$1" = -B ] && dir=$2; shift; done
mkdir -p "$dir" && touch "$dir/CMakeCache.txt" "$dir/Makefile"
CMAKE
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" BUILDS="$work/builds"
unset CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

. "$dev"
cd "$work/tree"
echo 'project(x)' > CMakeLists.txt

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The arguments, the build's and the tests' jobs wanted, the arguments left.
cases=(
  "|$(nproc)|$(nproc)|"
  "-j3|3|3|"
  "-j 2|2|2|"
  "-j4 --asan|4|4|--asan"
  "--asan -j4|$(nproc)|$(nproc)|--asan -j4"
)
for c in "${cases[@]}"; do
  IFS='|' read -r given build tests rest <<< "$c"
  JOBS=
  : > "$BUILDS"
  # shellcheck disable=SC2086 # the case's words are the arguments
  take_jobs $given || fail "'$given' refused"
  configure_and_build build
  [ "$(cat "$BUILDS")" = "$build" ] || fail "'$given': the build had $(cat "$BUILDS") jobs, wanted $build"
  [ "$(test_jobs)" = "$tests" ] || fail "'$given': the tests had $(test_jobs) jobs, wanted $tests"
  [ "${ARGS[*]}" = "$rest" ] || fail "'$given': left '${ARGS[*]}', wanted '$rest'"
done

JOBS=
: > "$BUILDS"
CMAKE_BUILD_PARALLEL_LEVEL=5 CTEST_PARALLEL_LEVEL=6
configure_and_build build
[ "$(cat "$BUILDS")" = 5 ] || fail "CMAKE_BUILD_PARALLEL_LEVEL=5: the build had $(cat "$BUILDS") jobs"
[ "$(test_jobs)" = 6 ] || fail "CTEST_PARALLEL_LEVEL=6: the tests had $(test_jobs) jobs"
take_jobs -j2
[ "$(test_jobs)" = 2 ] || fail "-j2 over CTEST_PARALLEL_LEVEL: the tests had $(test_jobs) jobs"

for bad in "-j" "-jx" "-j0" "-j -3"; do
  JOBS=
  # shellcheck disable=SC2086
  if take_jobs $bad 2>/dev/null; then fail "'$bad' taken as a job count"; fi
done

[ "$failures" = 0 ] && echo "all job count cases pass"
exit "$failures"
