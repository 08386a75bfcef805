// Body codec speed on a large login reply (300 heroes, 300 equipment records, 500 items): our full path,
// bytes -> Value -> bytes, against the protobuf library's own ParseFromString + SerializeToString of the
// same DynamicMessage. BM_CodecRatio reports our time over the library's as the counter "ratio".

#include <benchmark/benchmark.h>

#include <chrono>
#include <google/protobuf/message.h>

#include "game/core/Value.h"
#include "game/net/PbPack.h"

namespace {

constexpr const char* kLogin = "ProtoGame.RspUserLogin";

struct Fixture {
    zq::pbpack pb;
    std::string bytes;
    Fixture() {
        if (!pb.initFile(ZQ_GEN_DIR "/tbin/cmd.pb")) std::abort();
        using zq::Value;
        Value heroes = Value::newTable(300, 0), equips = Value::newTable(300, 0), items = Value::newTable(500, 0);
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
            equips.push(Value::record(
                {{"seqno", Value(i)}, {"gid", Value(20000 + i)}, {"level", Value(i % 10)}, {"point", Value(i * 3)}}));
        }
        for (int i = 1; i <= 500; ++i)
            items.push(Value::record({{"gid", Value(30000 + i)}, {"cur", Value(int64_t(i) * 1000)}, {"chg", Value(i)}}));
        Value login = Value::record(
            {{"server_time", Value::record({{"now", Value(int64_t(1700000000))}})},
             {"user", Value::record({{"user_id", Value(int64_t(5000000001))},
                                     {"name", Value("a player")},
                                     {"usr_lvl", Value(88)},
                                     {"vip_lvl", Value(7)}})},
             {"diamond", Value(int64_t(123456789))},
             {"my_hero", heroes},
             {"my_equip", equips},
             {"items", items}});
        bytes = *pb.pack(login, kLogin);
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

void libraryPath(const Fixture& f, google::protobuf::Message& msg, std::string& out) {
    msg.ParseFromString(f.bytes);
    msg.SerializeToString(&out);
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

// Both paths interleaved in one run, so the ratio is measured under the same machine load.
void BM_CodecRatio(benchmark::State& state) {
    Fixture& f = fixture();
    auto msg = f.pb.newMessage(kLogin);
    std::string out;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, lib{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ourPath(f, out);
        auto t1 = Clock::now();
        libraryPath(f, *msg, out);
        auto t2 = Clock::now();
        ours += t1 - t0;
        lib += t2 - t1;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ratio"] = lib.count() ? double(ours.count()) / double(lib.count()) : 0.0;
}
BENCHMARK(BM_CodecRatio);

}  // namespace
