// The labyrinth map drawn by the offscreen renderer over a loaded run: not blank, with its progress and
// countdown.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/net/api/RecordingSink.h"
#include "unit/app/RenderedGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Keeps the outgoing requests in recorder, so the test itself answers the load and no server is
// needed.
struct PillageShot : test::RenderedGame {
    PillageShot() : RenderedGame("pillage-") {}
    RecordingRequestSink recorder;
};

TEST_F(PillageShot, TheMapOfALoadedRun) {
    game().requestRoute.setSink(recorder.sink());
    screens->driver().open("pillage");
    screens->driver().wait(0.1);
    ASSERT_FALSE(recorder.sent.empty());
    std::string levels;
    // Levels 1 and 2 are walked; odd levels get two nodes, even ones three and level 10 a single
    // one.
    for (int64_t l = 1; l <= 10; ++l)
        levels += fmt::format(R"({}{{"level":{},"path":{},"nodes":{}}})", l == 1 ? "" : ",", l, l <= 2 ? 1 : 0,
                              l == 10 ? "[10]" : (l % 2 ? "[17,11]" : "[18,12,16]"));
    const auto now = static_cast<int64_t>(game().getServerTime());
    // The run stands on level 2, hence 2/30, and ends in 90061 s, a day plus 3661 s, so the 1.5 s
    // of waiting can't take the countdown below one day.
    recorder.sent.back().callback(
        RpcRet{}, test::V(fmt::format(R"({{"action":0,"expired":{},"map":{{"cur_map":1,"cur_level":2,"cur_node":1,)"
                                      R"("status":9,"level":[{}]}},"lab_npc":[{{"level":3,"node":2,"team_hero":[{{"hero_power":9000}}]}}]}})",
                                      now + 90061, levels)));
    screens->driver().wait(1.5);
    EXPECT_EQ(screens->driver().text("pillage/number"), "2/30");
    EXPECT_EQ(screens->driver().text("pillage/endTime").value_or("").substr(0, 2), "1d") << "a day and more";
    eng::PixelImagePtr image = shoot("pillage.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u);
}

}  // namespace
}  // namespace zq
