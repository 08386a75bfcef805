#!/usr/bin/env bash
# Configures and builds the one build tree under build/ (ccache when present, all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_type=${ZQ_BUILD_TYPE:-RelWithDebInfo}
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
fi
cmake --build build --parallel "$(nproc)"
