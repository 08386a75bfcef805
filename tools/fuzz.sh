#!/bin/sh
# Builds the fuzz targets with clang in their own tree (build-fuzz) and runs each for a bounded number of
# inputs: the receive path (framing, inflate, decode), the body codec against the protobuf library (the
# compiled tables and the DynamicMessage path must agree on every input), and the skeleton and atlas
# readers with the posing and drawing of what they accept. Without clang or its fuzzing runtime it says so
# and succeeds, so CI can call it everywhere.
#   tools/fuzz.sh [runs] [codec-runs] [skeleton-runs]   (defaults 20000, the same and a quarter;
#   ZQ_JOBS compiles at once, 8 by default)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-20000}
CODEC_RUNS=${2:-$RUNS}
SKELETON_RUNS=${3:-$((RUNS / 4))}  # each poses and draws: a quarter keeps it to a few seconds
JOBS=${ZQ_JOBS:-8}
OUT="$ROOT/build-fuzz"
CXX=$(command -v clang++ || true)
if [ -z "$CXX" ]; then
    echo "fuzz: clang++ not found, skipping the fuzz run"
    exit 0
fi
mkdir -p "$OUT/gen/tbin" "$OUT/gen/test" "$OUT/corpus" "$OUT/codec-corpus" "$OUT/skeleton-corpus"
# A clang without its fuzzing runtime cannot link the target: say so and skip rather than fail the build.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$OUT/probe.cpp"
if ! "$CXX" -fsanitize=fuzzer "$OUT/probe.cpp" -o "$OUT/probe" > "$OUT/probe.log" 2>&1; then
    echo "fuzz: clang++ cannot link fuzz targets here (no fuzzing runtime), skipping the fuzz run"
    exit 0
fi
protoc --include_imports "--descriptor_set_out=$OUT/gen/tbin/cmd.pb" "-I$ROOT/proto" "$ROOT"/proto/*.proto
protoc --include_imports "--descriptor_set_out=$OUT/gen/test/kinds.pb" "-I$ROOT/tests/fixtures/net" \
    "$ROOT"/tests/fixtures/net/*.proto
cp "$ROOT/proto/msgids.txt" "$OUT/gen/tbin/msgids.txt"
# Each source is compiled once (in parallel, through ccache where there is one) and linked into the target
# or targets that use it.
CCACHE=$(command -v ccache || true)
# -fsanitize=undefined leaves out float-divide-by-zero (and, in GCC, float-cast-overflow); a server can send
# numbers at the limits, so both are named.
SANITIZE="address,undefined,float-cast-overflow,float-divide-by-zero"
FLAGS="-std=c++20 -g -O1 -fsanitize=fuzzer,$SANITIZE -fno-sanitize-recover=all -I$ROOT"
CFLAGS=$(pkg-config --cflags protobuf zlib fmt)
LIBS=$(pkg-config --libs protobuf zlib fmt)
mkdir -p "$OUT/obj"
compile() {
    # shellcheck disable=SC2086
    $CCACHE "$CXX" $FLAGS $CFLAGS -c "$ROOT/$1" -o "$OUT/obj/$(echo "$1" | tr / _).o"
}
objects() {
    for src in "$@"; do printf '%s ' "$OUT/obj/$(echo "$src" | tr / _).o"; done
}
CODEC="game/net/PbPack.cpp game/net/PbCodec.cpp game/core/Value.cpp"
RECEIVE="tests/fuzz/ReceiveFuzz.cpp game/net/PacketHeader.cpp game/net/MsgIds.cpp game/net/MsgPack.cpp
         game/net/Inflate.cpp game/net/NetTcp.cpp"
DIFF="tests/fuzz/CodecDiffFuzz.cpp"
SKELETON="tests/fuzz/SkeletonFuzz.cpp engine/assets/SkeletonData.cpp engine/assets/SkeletonPose.cpp
          engine/assets/SkeletonAtlas.cpp engine/core/Math.cpp engine/render/Raster.cpp"
pids=""
n=0
for src in $CODEC $RECEIVE $DIFF $SKELETON; do
    compile "$src" &
    pids="$pids $!"
    n=$((n + 1))
    if [ "$n" -eq "$JOBS" ]; then  # a few at a time: other builds share the machine
        for pid in $pids; do wait "$pid"; done
        pids=""
        n=0
    fi
done
for pid in $pids; do wait "$pid"; done
# shellcheck disable=SC2086
"$CXX" $FLAGS $(objects $RECEIVE $CODEC) -o "$OUT/receive_fuzz" $LIBS
# shellcheck disable=SC2086
"$CXX" $FLAGS $(objects $DIFF $CODEC) -o "$OUT/codec_diff_fuzz" $LIBS
# shellcheck disable=SC2086
"$CXX" $FLAGS $(objects $SKELETON) -o "$OUT/skeleton_fuzz"
# One well-formed packet as a seed, so the run starts from a stream that frames.
printf '\000\001\000\356\356\377\377\062\000\000\000\000\000\000\000\001\000\000\000\002\020\000\000\000\000\000\000\000\000\000\000\000\000\000\000\002\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\010\074' \
    > "$OUT/corpus/seed-keepalive"
ZQ_FUZZ_GEN="$OUT/gen" "$OUT/receive_fuzz" -runs="$RUNS" -max_len=4096 "$OUT/corpus"
ZQ_FUZZ_GEN="$OUT/gen" ZQ_FUZZ_SEEDS="$OUT/codec-corpus" "$OUT/codec_diff_fuzz" -runs="$CODEC_RUNS" \
    -max_len=4096 "$OUT/codec-corpus"
# The test figure with its atlas, and a skeleton of today's kind without a rig, as seeds.
{ cat "$ROOT/tests/fixtures/render/spine/figure.skel"; printf '\000'; cat "$ROOT/tests/fixtures/render/spine/figure.atlas"; } \
    > "$OUT/skeleton-corpus/seed-figure"
cp "$ROOT/tests/fixtures/engine/spine/test/hero.skel" "$OUT/skeleton-corpus/seed-timing"
"$OUT/skeleton_fuzz" -runs="$SKELETON_RUNS" -max_len=8192 "$OUT/skeleton-corpus"
echo "fuzz: $RUNS receive runs, $CODEC_RUNS codec runs and $SKELETON_RUNS skeleton runs clean"
