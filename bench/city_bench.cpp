// The city's street map over a whole headless Game holding a long-played account's data: 2,000 heroes,
// 100 lenders of 20 heroes each, 1,000 dispatch missions.
//
//   CityFrame          one frame of the city with the street map shown (page 1); must stay under 2 ms
//   CityOneSecondPass  the map's one-second pass at its heaviest, when every building in view is asked for
//                      its red dot (a new bubble round); under 1 ms
//   CityFullDotPass    the full red-dot pass over every building (on a return to the city)
//   CityLockLine       the lock line over the nineteen buildings
//   TickerNewest       the ticker's line over 10,000 lines a channel and 200 private talks; under 0.2 ms
//   TickerFit64K       a 64 KB line fitted to the message area; under 1 ms

#include <benchmark/benchmark.h>

#include "bench/support/HeadlessGame.h"
#include "bench/support/Sizes.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CityBg.h"
#include "game/city/CityBuild.h"
#include "game/city/CityTicker.h"
#include "game/core/Define.h"

namespace {

constexpr int64_t kLenders = 100;
constexpr int64_t kLentEach = 20;
constexpr int64_t kMissions = 1000;

// The store as the login and the dispatch replies leave it for such an account.
void fillLongPlayedAccount(zq::Game& game) {
    std::vector<int64_t> tiers;
    for (const auto& row : game.cfgMgr.t_kd_cfg_hero()) tiers.push_back(row.Id);
    if (tiers.empty()) return;
    auto tier = [&tiers](int64_t i) { return zq::Value(tiers[static_cast<size_t>(i) % tiers.size()]); };
    for (int64_t seqno = 1; seqno <= bench::kHeroes; ++seqno)
        game.data.set(
            "my_hero", seqno,
            zq::Value::record(
                {{"seqno", zq::Value(seqno)}, {"gid", tier(seqno)}, {"level", zq::Value(int64_t{1})}}));
    for (int64_t lender = 1; lender <= kLenders; ++lender) {
        zq::Value lent = zq::Value::newTable();
        for (int64_t seqno = 1; seqno <= kLentEach; ++seqno)
            lent.set(seqno, zq::Value::record({{"uuid", zq::Value(seqno)},
                                               {"gid", tier(lender * kLentEach + seqno)},
                                               {"level", zq::Value(int64_t{1})}}));
        game.data.set("dispatchHeroList", 20000000 + lender, lent);
    }
    // Running missions, none finished: every dot that reads them has to look at each one.
    zq::Value missions = zq::Value::newTable();
    for (int64_t i = 1; i <= kMissions; ++i)
        missions.push(zq::Value::record({{"id", zq::Value(i)},
                                         {"status", zq::Value(int64_t{1})},
                                         {"expired", zq::Value(4'000'000'000.0)}}));
    game.data.setDataByField("taskDispatchUser", missions);
}

struct CityGame : bench::HeadlessGame {
    CityGame() : HeadlessGame("city") {
        game().data.set("block", "clr_node", zq::Value(99999999));
        fillLongPlayedAccount(game());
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
    for (auto _ : state) {
        map->bubbles().reset();  // each pass starts a bubble round
        map->update();
    }
}
BENCHMARK(CityOneSecondPass)->Unit(benchmark::kMicrosecond);

void CityFullDotPass(benchmark::State& state) {
    CityGame g;
    zq::CityBg* map = g.map();
    if (!map || !map->getBuild()) {
        state.SkipWithError("no city map");
        return;
    }
    for (auto _ : state) map->getBuild()->refreshPointforAll();
}
BENCHMARK(CityFullDotPass)->Unit(benchmark::kMicrosecond);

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

// The chat manager's hooks for player 1, in no union, drawing and calling nothing.
class PlayerOne final : public zq::ChatHooksIn {
public:
    int64_t myUserId() const override { return 1; }
    bool inUnion() const override { return false; }
    zq::Value unionMembers() const override { return zq::Value(); }
    void redrawTickers() const override {}
    void callKey(std::string_view, const zq::Value&) const override {}
    void log(const std::string&) const override {}
};

void TickerNewest(benchmark::State& state) {
    zq::ChatMgr chat;
    chat.setHooks(std::make_shared<PlayerOne>());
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
