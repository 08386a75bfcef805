#!/usr/bin/env bash
# Installs what is missing, builds, runs bounded fuzz runs of the receive path and of the body codec against
# the protobuf library (skipped where clang is absent), then every test through CTest. Then the sanitizer
# tree (build-asan: AddressSanitizer with its leak checker, UndefinedBehaviorSanitizer) runs the same tests
# once more, the monkey's three seeded runs against the stand-in among them.
# The ordinary tree's tests and the fuzz runs spend much of their time waiting on the stand-in and on real
# time, so the sanitizer tree builds meanwhile, at a lower priority than they run.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
bash tools/build.sh

phase=$SECONDS
bash tools/fuzz.sh 20000 > build/fuzz.log 2>&1 &
fuzz_pid=$!
ctest --test-dir build --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 300 > build/ctest.log 2>&1 &
ctest_pid=$!
# A failed build stops nothing else here: the tests already running are waited for, so none is left behind.
build_status=0
nice -n 10 bash tools/build.sh --sanitize || build_status=$?
ctest_status=0
wait "$ctest_pid" || ctest_status=$?
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
if ((fuzz_status)); then
    tail -40 build/fuzz.log
    echo "fuzz run failed"
    exit 1
fi
tail -1 build/fuzz.log
cat build/ctest.log
((ctest_status == 0)) || exit "$ctest_status"
((build_status == 0)) || exit "$build_status"
echo "test: build tested and build-asan built in $((SECONDS - phase)) s"

phase=$SECONDS
# Sanitized programs take several times the memory and the time: as many at once as the memory allows (a
# gigabyte each), at most one for every two cores, so the stand-in threads of the end-to-end tests answer
# within their tests' waits (at three for every four cores, tests reading the stand-in within 2 s timed out
# on a busy machine).
mem_mib=$(awk '$1 == "MemTotal:" { print int($2 / 1024) }' /proc/meminfo)
jobs=$(((mem_mib - 2048) / 1024))
cores=$((($(nproc) + 1) / 2))
((jobs > cores)) && jobs=$cores
((jobs < 1)) && jobs=1
ctest --test-dir build-asan --no-tests=error --output-on-failure --parallel "$jobs" --timeout 900
echo "test: build-asan tested in $((SECONDS - phase)) s; both trees built and tested in $((SECONDS - start)) s"
