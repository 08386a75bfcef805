// The growth screens drawn by the offscreen renderer, written to the scratch folder for a look: the
// star-up screen with a main hero chosen and its result layer, the dismiss screen and the training base
// with a cooling slot. None is blank; the titles and the countdown read as they should.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

using test::hero;

// Opens the star-up, dismiss and training screens on the offscreen renderer and fails when a
// picture has twenty or fewer distinct colours. Both tests call seed() before the first open, so
// the screens find heroes in the store, then wait for the panel to settle before shoot() draws it.
// Later states come from writing records straight into the game data or calling a reply handler,
// not from taps.
struct GrowthShots : test::RenderedGame {
    GrowthShots() : test::RenderedGame("growthshot-") {}
    ScreenDriver& s() { return screens->driver(); }
    void seed() {
        for (int64_t n = 1; n <= 3; ++n) game().data.set("my_hero", n, hero(n, 1010202, 10 + n));
        game().data.set("my_hero", 4, hero(4, 1000100, 1));
    }
};

TEST_F(GrowthShots, TheStarUpScreenAndItsResult) {
    seed();
    s().open("compose");
    s().wait(0.8);
    EXPECT_EQ(s().text("compose/nodeTop/nodeTitle"), game().text.lan("头目升星"));
    eng::PixelImagePtr list = shoot("compose.png");
    ASSERT_TRUE(list);
    EXPECT_GT(distinctColours(*list), 20u) << "not blank";

    // The stored hero changes before the reply is played: hero 1 goes from 1010202 to 1010203
    // while the reply's lastGid still names the old gid, so both sides of the star-up are at hand
    // for the result layer.
    game().data.set("my_hero", 1, hero(1, 1010203, 11));
    host.runtime.otherHandler.call("compose_starUp", Value::record({{"seqno", Value(1)},
                                                                    {"lastGid", Value(1010202)},
                                                                    {"lastPower", Value(120)},
                                                                    {"extGifts", Value::newTable(0)}}));
    s().wait(3);
    EXPECT_TRUE(s().visible("compose/pnlResult_e"));
    eng::PixelImagePtr result = shoot("composeResult.png");
    ASSERT_TRUE(result);
    EXPECT_GT(distinctColours(*result), 20u);
}

TEST_F(GrowthShots, TheDismissScreenAndTheTrainingBase) {
    seed();
    s().open("decompose");
    s().wait(0.8);
    eng::PixelImagePtr dismiss = shoot("decompose.png");
    ASSERT_TRUE(dismiss);
    EXPECT_GT(distinctColours(*dismiss), 20u);
    game().pnlMgr.close("decompose");
    s().wait(0.3);

    game().data.setType("heroTrain", std::optional<KeyRef>("slots"), Value(4));
    const int64_t now = static_cast<int64_t>(game().getServerTime());
    game().data.set(
        "heroTrainee", 1,
        Value::record(
            {{"slot", Value(1)}, {"uuid", Value(2)}, {"expired", Value(0)}, {"ori_level", Value(12)}}));
    // A uuid of 0 with an expiry still ahead makes slot 2 the cooling one; 600 seconds outlast the
    // short wait below.
    game().data.set("heroTrainee", 2,
                    Value::record({{"slot", Value(2)},
                                   {"uuid", Value(0)},
                                   {"expired", Value(now + 600)},
                                   {"ori_level", Value(0)}}));
    // Five trainers stand as their figures above the slots.
    for (int64_t n = 5; n <= 7; ++n) game().data.set("my_hero", n, hero(n, 1010005 + 100 * n, 30 + n));
    // Slots 1 to 5 take uuids 3 to 7: heroes 3 and 4 come from seed(), 5 to 7 from the loop above,
    // and hero 2 is left to be the trainee of slot 1.
    for (int64_t slot = 1; slot <= 5; ++slot)
        game().data.set("heroTrainer", slot,
                        Value::record({{"slot", Value(slot)}, {"uuid", Value(slot + 2)}}));
    s().open("heroTrain");
    s().wait(0.8);
    eng::PixelImagePtr train = shoot("heroTrain.png");
    ASSERT_TRUE(train);
    EXPECT_GT(distinctColours(*train), 20u);
    bool cooling = false;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            // Only the start of the text is compared, because the remaining time changes as the
            // clock runs.
            if (auto* t = dynamic_cast<eng::Text*>(c.get());
                t && c->isVisible() && t->getString().rfind(game().text.lan("冷却中"), 0) == 0)
                cooling = true;
            walk(*c);
        }
    };
    if (eng::Node* list = s().find("heroTrain/myTableView")) walk(*list);
    EXPECT_TRUE(cooling) << "the cooling slot shows its countdown";
}

}  // namespace
}  // namespace zq
