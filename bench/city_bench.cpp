// The city's street map over a whole headless Game.
//
//   CityFrame         one frame of the city with the street map shown (page 1); must stay under 2 ms
//   CityOneSecondPass the map's one-second pass (bubble pacing and red dots of the buildings in view)
//   CityLockLine      the lock line over the nineteen buildings
//   TickerNewest      the ticker's line over 10,000 lines a channel and 200 private talks; under 0.2 ms
//   TickerFit64K      a 64 KB line fitted to the message area; under 1 ms

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessGame.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CityBg.h"
#include "game/city/CityTicker.h"
#include "game/core/Define.h"

namespace {

struct CityGame : bench::HeadlessGame {
    CityGame() : HeadlessGame("city") {
        game().data.set("block", "clr_node", zq::Value(99999999));
        game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) frame();
        game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
        for (int i = 0; i < 60; ++i) frame();
    }
    zq::CityBg* map() { return dynamic_cast<zq::CityBg*>(zq::getCityBg(game().sceneMgr.get())); }
};

void CityFrame(benchmark::State& state) {
    CityGame g;
    for (auto _ : state) g.frame();
}
BENCHMARK(CityFrame)->Unit(benchmark::kMicrosecond);

void CityOneSecondPass(benchmark::State& state) {
    CityGame g;
    zq::CityBg* map = g.map();
    if (!map) {
        state.SkipWithError("no city map");
        return;
    }
    for (auto _ : state) map->update();
}
BENCHMARK(CityOneSecondPass)->Unit(benchmark::kMicrosecond);

void CityLockLine(benchmark::State& state) {
    CityGame g;
    zq::CityBg* map = g.map();
    if (!map) {
        state.SkipWithError("no city map");
        return;
    }
    for (auto _ : state) {
        map->refreshLock();
        benchmark::DoNotOptimize(map->lastPos());
    }
}
BENCHMARK(CityLockLine)->Unit(benchmark::kMicrosecond);

void TickerNewest(benchmark::State& state) {
    zq::ChatMgr chat;
    chat.hooks().cityOpen = [] { return true; };
    chat.hooks().myUserId = [] { return int64_t{1}; };
    zq::Value list = zq::Value::newTable();
    int64_t seqno = 1;
    for (int channel : {zq::kChatChannelWorld, zq::kChatChannelUnion, zq::kChatChannelLan})
        for (int i = 0; i < 10000; ++i)
            list.push(zq::Value::record({{"seqno", zq::Value(seqno++)}, {"channel", zq::Value(channel)}}));
    for (int64_t partner = 2; partner < 202; ++partner)
        for (int i = 0; i < 50; ++i)
            list.push(zq::Value::record({{"seqno", zq::Value(seqno++)},
                                         {"channel", zq::Value(zq::kChatChannelPrivate)},
                                         {"sender", zq::Value::record({{"user_id", zq::Value(partner)}})}}));
    chat.AddMsg(list);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zq::tickerNewest(chat, zq::kChatChannelWorld));
        benchmark::DoNotOptimize(zq::tickerNewest(chat, zq::kChatChannelPrivate));
    }
}
BENCHMARK(TickerNewest)->Unit(benchmark::kMicrosecond);

void TickerFit64K(benchmark::State& state) {
    zq::TickerLine line{.tag = "[World]", .sender = "Someone: ", .content = std::string(64 * 1024, 'x')};
    // A label's width grows with its bytes; the area holds about forty of them.
    auto width = [](const zq::TickerLine& l) {
        return 9.0 * static_cast<double>(l.tag.size() + l.sender.size() + l.content.size());
    };
    for (auto _ : state) benchmark::DoNotOptimize(zq::fitTickerContent(line, 360, width));
}
BENCHMARK(TickerFit64K)->Unit(benchmark::kMicrosecond);

}  // namespace
