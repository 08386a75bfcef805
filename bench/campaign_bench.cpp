// The campaign page over a whole headless Game.
//
//   StreetDistrictDrag  a frame of the district view while a finger drags the district map (the world map
//                       follows it); under 2 ms
//   StreetWorldDrag     a frame of the world view with all 30 icons and the shades built, dragged; under 2 ms
//   ShadeHitTest        a shade's pixel test; its picture is decoded once, so a test costs a lookup
//   StreetChatStrip     the strip's redraw over a channel of N cached lines: 10,000 as fast as 10

#include <benchmark/benchmark.h>

#include "bench/support/DraggingFinger.h"
#include "bench/support/HeadlessGame.h"
#include "game/campaign/ShadeBase.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Define.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace {

struct StreetGame : bench::HeadlessGame {
    explicit StreetGame(bool world) : HeadlessGame("campaign") {
        game().data.set("user", "user_id", zq::Value(10010001));
        game().data.set("user", "usr_level", zq::Value(30));
        game().data.set("block", "clr_node", zq::Value(1030111));
        game().data.set("block", "cur_node", zq::Value(1030212));
        game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_STREET));
        for (int i = 0; i < 120; ++i) frame();
        if (world) {
            game().runtime.otherHandler.call("street2_goNextBlock");
            if (auto* p = game().pnlMgr.get("street2"))
                if (auto* back = dynamic_cast<eng::Widget*>(p->root()->findChildByName("goBack"))) {
                    const eng::Vec2 at = back->convertToWorldSpaceAR({0, 0});
                    director.getEventDispatcher().injectTouchBegan(0, at);
                    director.getEventDispatcher().injectTouchEnded(0, at);
                }
            for (int i = 0; i < 180; ++i) frame();
        }
    }
};

void dragStreet(benchmark::State& state, bool world) {
    StreetGame g(world);
    bench::DraggingFinger finger{.at = {360, 800}, .step = 13, .range = 300};
    finger.press(g.director);
    for (auto _ : state) finger.frame(g.director, *g.clock);
    finger.release(g.director);
}
void StreetDistrictDrag(benchmark::State& state) {
    dragStreet(state, false);
}
void StreetWorldDrag(benchmark::State& state) {
    dragStreet(state, true);
}
BENCHMARK(StreetDistrictDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(StreetWorldDrag)->Unit(benchmark::kMicrosecond);

void ShadeHitTest(benchmark::State& state) {
    bench::HeadlessGame g("campaign-shade");
    zq::PanelContext& ctx = g.game().pnlMgr.context();
    auto shade = zq::ShadeBase::create(
        zq::ShadeEnv{.claim = {}, .refs = ctx.refs, .files = ctx.files, .ui = ctx.ui, .log = {}}, {});
    shade->setShadeFrame("image/special/map/bigmap/r101.png");
    shade->setPosition(1000, 1000);
    float x = 0;
    for (auto _ : state) {
        x = x > 390 ? 0 : x + 7;
        benchmark::DoNotOptimize(shade->isTouchInFrame({800 + x, 1000}));
    }
}
BENCHMARK(ShadeHitTest)->Unit(benchmark::kNanosecond);

void StreetChatStrip(benchmark::State& state) {
    StreetGame g(false);
    zq::ChatMgr& chat = g.game().chatMgr;
    zq::Value lines = zq::Value::newTable();
    for (int64_t i = 1; i <= state.range(0); ++i)
        lines.push(zq::Value::record({{"seqno", zq::Value(i)},
                                      {"channel", zq::Value(1)},
                                      {"sender", zq::Value::record({{"name", zq::Value("Someone")}})},
                                      {"content", zq::Value(std::string(200, 'x'))}}));
    chat.AddMsg(lines);
    for (auto _ : state) g.game().runtime.otherHandler.call("street2_showMsg");
}
BENCHMARK(StreetChatStrip)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
