#!/usr/bin/env bash
# Configures and builds the one build tree under build/ (ccache when present, all cores).
#   tools/build.sh --sanitize   the sanitizer tree under build-asan/ instead: everything built with
#                               AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer, at -O1
#                               with line tables only (reports still name file and line; it builds in half
#                               the time of full debug information),
#                               without the benchmarks, on half the cores (its compiles take much more memory)
# ZQ_JOBS sets the number of parallel jobs for either tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_type=${ZQ_BUILD_TYPE:-RelWithDebInfo}
tree=build
extra=()
jobs=$(nproc)
if [[ "${1:-}" == "--sanitize" ]]; then
    tree=build-asan
    jobs=$(((jobs + 1) / 2))
    extra=(-DZQ_SANITIZE=ON -DZQ_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
fi
if [[ ! -f $tree/CMakeCache.txt ]]; then
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}"
fi
cmake --build "$tree" --parallel "${ZQ_JOBS:-$jobs}"
