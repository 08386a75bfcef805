#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest, then a bounded fuzz run of the
# receive path (skipped where clang is absent).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
bash tools/fuzz.sh 20000 > build/fuzz.log 2>&1 || { tail -40 build/fuzz.log; echo "fuzz run failed"; exit 1; }
tail -1 build/fuzz.log
