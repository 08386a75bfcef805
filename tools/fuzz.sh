#!/bin/sh
# Builds the receive-path fuzz target with clang in its own tree (build-fuzz) and runs it for a bounded
# number of iterations. Without clang it says so and succeeds, so CI can call it everywhere.
#   tools/fuzz.sh [runs]   (default 20000)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-20000}
OUT="$ROOT/build-fuzz"
CXX=$(command -v clang++ || true)
if [ -z "$CXX" ]; then
    echo "fuzz: clang++ not found, skipping the fuzz run"
    exit 0
fi
mkdir -p "$OUT/gen/tbin" "$OUT/corpus"
# A clang without its fuzzing runtime cannot link the target: say so and skip rather than fail the build.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$OUT/probe.cpp"
if ! "$CXX" -fsanitize=fuzzer "$OUT/probe.cpp" -o "$OUT/probe" > "$OUT/probe.log" 2>&1; then
    echo "fuzz: clang++ cannot link fuzz targets here (no fuzzing runtime), skipping the fuzz run"
    exit 0
fi
protoc --include_imports "--descriptor_set_out=$OUT/gen/tbin/cmd.pb" "-I$ROOT/proto" "$ROOT"/proto/*.proto
cp "$ROOT/proto/msgids.txt" "$OUT/gen/tbin/msgids.txt"
SOURCES="$ROOT/tests/fuzz/ReceiveFuzz.cpp $ROOT/game/net/PacketHeader.cpp $ROOT/game/net/MsgIds.cpp
         $ROOT/game/net/PbPack.cpp $ROOT/game/net/MsgPack.cpp $ROOT/game/net/Inflate.cpp $ROOT/game/net/NetTcp.cpp
         $ROOT/game/core/Value.cpp"
# -fsanitize=undefined leaves out float-divide-by-zero (and, in GCC, float-cast-overflow); a server can send
# numbers at the limits, so both are named.
SANITIZE="address,undefined,float-cast-overflow,float-divide-by-zero"
# shellcheck disable=SC2086
"$CXX" -std=c++20 -g -O1 "-fsanitize=fuzzer,$SANITIZE" -fno-sanitize-recover=all \
    -I"$ROOT" $SOURCES -o "$OUT/receive_fuzz" \
    $(pkg-config --cflags --libs protobuf zlib fmt)
# One well-formed packet as a seed, so the run starts from a stream that frames.
printf '\000\001\000\356\356\377\377\062\000\000\000\000\000\000\000\001\000\000\000\002\020\000\000\000\000\000\000\000\000\000\000\000\000\000\000\002\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\010\074' \
    > "$OUT/corpus/seed-keepalive"
ZQ_FUZZ_GEN="$OUT/gen" "$OUT/receive_fuzz" -runs="$RUNS" -max_len=4096 "$OUT/corpus"
echo "fuzz: $RUNS runs clean"
