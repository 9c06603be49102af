#!/usr/bin/env bash
# ./dev's job count: -jN, -j N anywhere among the words, the tools' own
# variables, else every core; played against a cmake and a ctest that record
# the jobs they are given.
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
cat > "$work/bin/ctest" <<'CTEST'
#!/bin/sh
while [ $# -gt 0 ]; do [ "$1" = -j ] && echo "$2" >> "$TESTS"; shift; done
exit 0
CTEST
# Every package is installed: the whole program never reaches apt-get.
cat > "$work/bin/dpkg-query" <<'DPKG'
#!/bin/sh
for p; do case $p in -*) ;; *) echo "$p install ok installed" ;; esac; done
DPKG
chmod +x "$work/bin/cmake" "$work/bin/ctest" "$work/bin/dpkg-query"
export PATH="$work/bin:$PATH" BUILDS="$work/builds" TESTS="$work/tests"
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
  "test --asan -j4|4|4|test --asan"
  "test --fuzz -j 2|2|2|test --fuzz"
  "-j2 test -j5|5|5|test"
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

for bad in "-j" "-jx" "-j0" "-j -3" "test --fuzz -j0" "test --asan -j" "test -j3 --asan -jx"; do
  JOBS=
  # shellcheck disable=SC2086
  if take_jobs $bad 2>/dev/null; then fail "'$bad' taken as a job count"; fi
done

# The whole program, from a copy in the tree: the status, what it said, and
# the jobs its builds and tests had.
cp "$dev" ./dev
run_dev() {
  : > "$BUILDS"
  : > "$TESTS"
  status=0
  said=$(bash ./dev "$@" 2>&1 >/dev/null) || status=$?
}
run_dev test --fuzz -j0
[ "$status" = 2 ] || fail "test --fuzz -j0: status $status, wanted 2"
[ "$said" = "dev: -j wants a number of jobs, not '0'" ] || fail "test --fuzz -j0 said '$said'"
[ ! -s "$BUILDS" ] || fail "test --fuzz -j0 started a build"
run_dev test --asan -j3
[ "$status" = 0 ] || fail "test --asan -j3: status $status ($said)"
[ "$(cat "$BUILDS")" = 3 ] || fail "test --asan -j3: the build had '$(cat "$BUILDS")' jobs"
[ "$(cat "$TESTS")" = 3 ] || fail "test --asan -j3: the tests had '$(cat "$TESTS")' jobs"
run_dev deps -j3
[ "$status" = 2 ] || fail "deps -j3: status $status, wanted 2"
[ "$said" = "dev: deps takes no job count" ] || fail "deps -j3 said '$said'"

[ "$failures" = 0 ] && echo "all job count cases pass"
exit "$failures"
