#!/usr/bin/env bash
# Installs what is missing, builds, runs bounded fuzz runs of the receive path and of the body codec against
# the protobuf library (skipped where clang is absent), then every test through CTest. Then the sanitizer
# tree (build-asan: AddressSanitizer with its leak checker, UndefinedBehaviorSanitizer) runs the same tests
# once more, the monkey's three seeded runs against the stand-in among them.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
bash tools/build.sh
bash tools/fuzz.sh 20000 > build/fuzz.log 2>&1 || { tail -40 build/fuzz.log; echo "fuzz run failed"; exit 1; }
tail -1 build/fuzz.log
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
bash tools/build.sh --sanitize
# Sanitized programs take several times the memory: half the cores.
ctest --test-dir build-asan --output-on-failure --parallel "$((($(nproc) + 1) / 2))" --timeout 900
echo "test: both trees built and tested in $((SECONDS - start)) s"
