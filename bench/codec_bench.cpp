// Body codec speed on a large login reply (300 heroes, 300 equipment records, 500 items): our full path,
// bytes -> Value -> bytes through the compiled tables, against the protobuf library's own ParseFromString +
// SerializeToString of the same DynamicMessage, and against the reflection path the tables replaced (bytes ->
// DynamicMessage -> Value and back). BM_CodecRatio runs all three interleaved and reports our time over the
// library's as "ratio" and the reflection path's over the library's as "ratio_reflection", with the heap
// allocations one decode of the reply makes on either path ("allocs_decode", "allocs_decode_reflection").

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/core/BuildPaths.h"
#include "game/core/Value.h"
#include "game/net/PbPack.h"

// Every allocation of the program is counted, so a benchmark can tell how many one call makes.
namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

// Kept out of line: inlined next to a new-expression, GCC takes the free() for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr const char* kLogin = "ProtoGame.RspUserLogin";

struct Fixture {
    zq::pbpack pb;
    std::string bytes;
    Fixture() {
        if (!pb.initFile((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb")) || !pb.compiled(kLogin)) std::abort();
        using zq::Value;
        Value heroes = Value::newTable(300, 0), equips = Value::newTable(300, 0),
              items = Value::newTable(500, 0);
        for (int i = 1; i <= 300; ++i) {
            heroes.push(Value::record({{"uuid", Value(i)},
                                       {"gid", Value(100000 + i)},
                                       {"level", Value(i % 120)},
                                       {"point", Value(i * 37)},
                                       {"equip_1", Value(i * 4)},
                                       {"equip_2", Value(i * 4 + 1)},
                                       {"equip_3", Value(0)},
                                       {"equip_4", Value(i * 4 + 3)},
                                       {"hero_power", Value(50000 + i * 13)},
                                       {"seqno", Value(i)}}));
            equips.push(Value::record({{"seqno", Value(i)},
                                       {"gid", Value(20000 + i)},
                                       {"level", Value(i % 10)},
                                       {"point", Value(i * 3)}}));
        }
        for (int i = 1; i <= 500; ++i)
            items.push(Value::record(
                {{"gid", Value(30000 + i)}, {"cur", Value(int64_t(i) * 1000)}, {"chg", Value(i)}}));
        Value login = Value::record({{"server_time", Value::record({{"now", Value(int64_t(1700000000))}})},
                                     {"user", Value::record({{"user_id", Value(int64_t(5000000001))},
                                                             {"name", Value("a player")},
                                                             {"usr_lvl", Value(88)},
                                                             {"vip_lvl", Value(7)}})},
                                     {"diamond", Value(int64_t(123456789))},
                                     {"my_hero", heroes},
                                     {"my_equip", equips},
                                     {"items", items}});
        bytes = *pb.pack(login, kLogin);
        if (pb.packByLibrary(login, kLogin) != bytes) std::abort();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void ourPath(const Fixture& f, std::string& out) {
    std::optional<zq::Value> v = f.pb.unpack(f.bytes, kLogin);
    out = *f.pb.pack(*v, kLogin);
}

void reflectionPath(const Fixture& f, std::string& out) {
    std::optional<zq::Value> v = f.pb.unpackByLibrary(f.bytes, kLogin);
    out = *f.pb.packByLibrary(*v, kLogin);
}

void libraryPath(const Fixture& f, google::protobuf::Message& msg, std::string& out) {
    msg.ParseFromString(f.bytes);
    msg.SerializeToString(&out);
}

template <class Decode>
double allocationsPerDecode(Decode decode) {
    constexpr int kRounds = 8;
    decode();  // warm: per-thread working space and the library's lazily built parts
    const uint64_t before = gAllocations.load(std::memory_order_relaxed);
    for (int i = 0; i < kRounds; ++i) decode();
    return double(gAllocations.load(std::memory_order_relaxed) - before) / kRounds;
}

void BM_CodecOurs(benchmark::State& state) {
    Fixture& f = fixture();
    std::string out;
    for (auto _ : state) {
        ourPath(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_CodecOurs);

void BM_CodecDecode(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::optional<zq::Value> v = f.pb.unpack(f.bytes, kLogin);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_CodecDecode);

void BM_CodecEncode(benchmark::State& state) {
    Fixture& f = fixture();
    const zq::Value v = *f.pb.unpack(f.bytes, kLogin);
    std::string out;
    for (auto _ : state) {
        out = *f.pb.pack(v, kLogin);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_CodecEncode);

void BM_CodecReflection(benchmark::State& state) {
    Fixture& f = fixture();
    std::string out;
    for (auto _ : state) {
        reflectionPath(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_CodecReflection);

void BM_CodecLibrary(benchmark::State& state) {
    Fixture& f = fixture();
    auto msg = f.pb.newMessage(kLogin);
    std::string out;
    for (auto _ : state) {
        libraryPath(f, *msg, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}
BENCHMARK(BM_CodecLibrary);

// The three paths interleaved in one run, so the ratios are measured under the same machine load.
void BM_CodecRatio(benchmark::State& state) {
    Fixture& f = fixture();
    auto msg = f.pb.newMessage(kLogin);
    std::string out;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, reflection{}, lib{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ourPath(f, out);
        auto t1 = Clock::now();
        libraryPath(f, *msg, out);
        auto t2 = Clock::now();
        reflectionPath(f, out);
        auto t3 = Clock::now();
        ours += t1 - t0;
        lib += t2 - t1;
        reflection += t3 - t2;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ratio"] = lib.count() ? double(ours.count()) / double(lib.count()) : 0.0;
    state.counters["ratio_reflection"] = lib.count() ? double(reflection.count()) / double(lib.count()) : 0.0;
    state.counters["allocs_decode"] =
        allocationsPerDecode([&] { benchmark::DoNotOptimize(f.pb.unpack(f.bytes, kLogin)); });
    state.counters["allocs_decode_reflection"] =
        allocationsPerDecode([&] { benchmark::DoNotOptimize(f.pb.unpackByLibrary(f.bytes, kLogin)); });
}
BENCHMARK(BM_CodecRatio);

}  // namespace
