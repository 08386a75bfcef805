// zq::Value under the load it exists for: 10,000 decoded records built, read, copied and sorted.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/ListFuncs.h"
#include "game/core/Value.h"

namespace {

using zq::Value;

// Ten thousand is a multiple of 50, 200 and 7 times 200 only in part, so the remainders in
// buildRecords repeat values across records while uid stays unique.
constexpr int kRecords = 10000;

// Field names are made once, as a decoder holding its descriptors would.
struct Fields {
    Value uid{"uid"}, gid{"gid"}, level{"level"}, star{"star"}, power{"power"}, name{"name"},
        longName{"description_of_the_record"}, exp{"exp"}, equips{"equips"}, lock{"is_locked"};
};

// Builds the same list on each call, since every value comes from the index alone. All four
// benchmarks therefore work on equal data.
Value buildRecords(const Fields& f) {
    Value list = Value::newTable(kRecords, 0);
    for (int i = 0; i < kRecords; ++i) {
        Value rec = Value::newTable(0, 10);
        rec.set(f.uid, Value(int64_t{1000000000} + i));
        rec.set(f.gid, Value(1010100 + i % 50));
        rec.set(f.level, Value(i % 200));
        rec.set(f.star, Value(i % 7));
        // The int64_t factor keeps the product in 64 bits.
        rec.set(f.power, Value(int64_t{12345} * (i % 97)));
        rec.set(f.name, Value("hero"));
        rec.set(f.longName, Value("a name long enough to leave the inline store"));
        rec.set(f.exp, Value(0.5 * i));
        rec.set(f.equips, Value::list({Value(i), Value(i + 1), Value(i + 2), Value(i + 3)}));
        rec.set(f.lock, Value(i % 3 == 0));
        list.push(std::move(rec));
    }
    return list;
}

void BM_ValueBuild10kRecords(benchmark::State& state) {
    // Made outside the loop, so the time covers the records and not the field names. Each built
    // list is a temporary, so destroying it is timed too.
    const Fields f;
    for (auto _ : state) benchmark::DoNotOptimize(buildRecords(f));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ValueBuild10kRecords)->Unit(benchmark::kMillisecond);

void BM_ValueRead10kRecords(benchmark::State& state) {
    // Built before the loop and const, so only the lookups are timed.
    const Value list = buildRecords(Fields{});
    for (auto _ : state) {
        // The powers average about 590,000, so 10,000 of them add up to nearly 6 billion, more
        // than 32 bits hold.
        int64_t sum = 0;
        size_t chars = 0;
        // Positions count from 1, so the last record is at len() itself.
        for (int64_t i = 1; i <= list.len(); ++i) {
            const Value* rec = list.find(i);
            sum += rec->getInt("level", 0) + rec->getInt("star", 0) + rec->getInt("power", 0);
            sum += rec->getBool("is_locked") ? 1 : 0;
            chars += rec->find("name")->str().size();
            sum += rec->find("equips")->len();
        }
        // Without a use of both totals the compiler could drop the reads.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ValueRead10kRecords)->Unit(benchmark::kMicrosecond);

void BM_ValueClone10kRecords(benchmark::State& state) {
    const Value list = buildRecords(Fields{});
    for (auto _ : state) benchmark::DoNotOptimize(zq::clone(list));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ValueClone10kRecords)->Unit(benchmark::kMillisecond);

void BM_SortList10kRecords(benchmark::State& state) {
    Value list = buildRecords(Fields{});
    // Records 0 and 1400 both have star 0 and level 0. The unique uid decides such ties, which
    // leaves one possible order.
    const std::vector<zq::SortKey> keys{{"star", "down"}, {"level", "down"}, {"uid", "up"}};
    for (auto _ : state) {
        zq::shiftArray(list, 1);  // a different starting order each round
        zq::sortList(list, keys);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SortList10kRecords)->Unit(benchmark::kMillisecond);

}  // namespace
