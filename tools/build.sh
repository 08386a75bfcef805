#!/usr/bin/env bash
# Configures and builds the one build tree under build/ (ccache when present; compiles and links as many at
# once as the cores and the memory allow, reckoned by CMakeLists.txt).
#   tools/build.sh --sanitize   the sanitizer tree under build-asan/ instead: everything built with
#                               AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer, at -O1
#                               with line tables, without the benchmarks
#   tools/build.sh --target T   only target T and what it needs (play: what tools/play.sh runs)
# ZQ_JOBS caps the number of parallel jobs for either tree; ZQ_FULL_DEBUG_INFO=1 gives a new tree full debug
# information instead of line tables.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_type=${ZQ_BUILD_TYPE:-RelWithDebInfo}
tree=build
extra=()
targets=()
while (($#)); do
    case "$1" in
        --sanitize)
            tree=build-asan
            extra+=(-DZQ_SANITIZE=ON -DZQ_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
            ;;
        --target)
            targets+=(--target "$2")
            shift
            ;;
        *)
            echo "build: unknown argument $1" >&2
            exit 2
            ;;
    esac
    shift
done
[[ "${ZQ_FULL_DEBUG_INFO:-}" == 1 ]] && extra+=(-DZQ_FULL_DEBUG_INFO=ON)
if [[ ! -f $tree/CMakeCache.txt ]]; then
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}"
fi
ccache=$(command -v ccache || true)
# Paths inside the tree are hashed relative to it, so a clone elsewhere on the machine reuses the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
[[ -n "$ccache" ]] && "$ccache" --zero-stats > /dev/null
start=$SECONDS
cmake --build "$tree" --parallel "${ZQ_JOBS:-$(nproc)}" "${targets[@]}"
echo "build: $tree built in $((SECONDS - start)) s, $(du -sh "$tree" | cut -f1) on disk"
if [[ -n "$ccache" ]]; then
    # Hits over every compile ccache could cache, as ccache itself reckons them.
    "$ccache" --print-stats | awk -F'\t' '
        $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit += $2 }
        $1 == "cache_miss" { miss += $2 }
        END { n = hit + miss; if (n) printf "build: ccache %d of %d compiles hit (%.0f %%)\n", hit, n, 100 * hit / n }'
fi
