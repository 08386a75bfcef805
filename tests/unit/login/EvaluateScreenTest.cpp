// The rating popup on a headless game: stars, the two views, and the device-wide setting every closing of
// the player's own stores, which the next offer (and the next run of the program) reads.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "game/rules/RatingOffer.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Opens the popup on a headless game and reads the outcome in two places: the nodes on screen and
// the device settings that the rating offer consults.
struct EvaluateScreen : test::ScreenGame {
    EvaluateScreen() : ScreenGame("evaluate-") {}
    void open() {
        screen().open("evaluate");
        screen().wait(0.4);
    }
    bool shown() { return game().pnlMgr.isShow("evaluate"); }
    // An unset key reads as 0, so 0 means that no closing has been stored.
    int64_t stored() { return host.runtime.settings().getIntegerForKey(kShowPingfenKey, 0); }
    // Index 0 is star 1; choosing star 3 gives three true values followed by two false ones.
    std::vector<bool> marks() {
        std::vector<bool> out;
        for (int i = 1; i <= 5; ++i) out.push_back(screen().visible("evaluate/on" + std::to_string(i)));
        return out;
    }
    // Needs the popup open, since the found node is used at once.
    uint8_t btnOpacity() { return screen().find("evaluate/btn")->getOpacity(); }
};

TEST_F(EvaluateScreen, ThreeStarsThankAndTheCloseStopsFurtherOffers) {
    open();
    EXPECT_TRUE(screen().visible("evaluate/view1"));
    EXPECT_FALSE(screen().visible("evaluate/view2"));
    // The dimmed value is kept rather than written out, so that the next opening can be checked to
    // return to the same opacity.
    const uint8_t dim = btnOpacity();
    EXPECT_LT(dim, 255);

    screen().tap("evaluate/btn");
    EXPECT_TRUE(shown()) << "no star chosen: the confirm does nothing";
    EXPECT_EQ(stored(), 0);

    screen().tap("evaluate/star3");
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(btnOpacity(), 255);
    screen().tap("evaluate/star2");
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, false, false, false})) << "the choice moves down too";
    screen().tap("evaluate/btn");
    EXPECT_TRUE(shown());
    EXPECT_FALSE(screen().visible("evaluate/view1"));
    EXPECT_TRUE(screen().visible("evaluate/view2"));
    EXPECT_EQ(stored(), 0);

    screen().tap("evaluate/btnClose");
    screen().wait(0.4);
    EXPECT_FALSE(shown());
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(shouldOfferRating(kRatingNode, false, host.runtime.settings()));

    // The next opening starts afresh.
    open();
    EXPECT_TRUE(screen().visible("evaluate/view1"));
    EXPECT_EQ(marks(), std::vector<bool>(5, false));
    EXPECT_EQ(btnOpacity(), dim);
}

TEST_F(EvaluateScreen, FourStarsGoToTheStoreAndCloseEvenWhereThereIsNone) {
    EXPECT_TRUE(shouldOfferRating(kRatingNode, false, host.runtime.settings()));
    open();
    screen().tap("evaluate/star4");
    // With four stars the confirm closes the popup itself and stores the setting, where three
    // stars led to view2 and stored nothing until the close.
    screen().tap("evaluate/btn");
    screen().wait(0.4);
    EXPECT_FALSE(shown());
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(host.consoleHas("store page not available")) << "the desktop has no store page";
    EXPECT_FALSE(shouldOfferRating(kRatingNode, false, host.runtime.settings()));

    // The setting is on the device's disk: a new run reads it.
    std::unique_ptr<eng::KeyValueStore> again = eng::KeyValueStore::open(host.dir + "/settings.sqlite");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getIntegerForKey(kShowPingfenKey, 0), 1);
    EXPECT_FALSE(shouldOfferRating(kRatingNode, false, *again));
}

// Each of the player's own closings stores the setting; a closing of every panel stores nothing.
TEST_F(EvaluateScreen, OnlyThePlayersOwnClosingsStore) {
    struct Case {
        const char* name;
        // Held as a function so that it runs inside the loop, once the popup is open.
        std::function<void()> closeIt;
        int64_t want;
    };
    const Case cases[] = {
        {"close button", [this] { screen().tap("evaluate/btnClose"); }, 1},
        {"surround",
         [this] {
             // A point near the screen's corner, outside the popup's own box.
             screen().tapAt({20, 20});
         },
         1},
        {"back key", [this] { screen().back(); }, 1},
        {"every panel closed", [this] { game().pnlMgr.closeAll(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting outlives the popup. Without this reset the 1 left by one case would hide a
        // later closing that stores nothing, and would fail the last case, which wants 0.
        host.runtime.settings().setIntegerForKey(kShowPingfenKey, 0);
        open();
        ASSERT_TRUE(shown());
        c.closeIt();
        screen().wait(0.4);
        EXPECT_FALSE(shown());
        EXPECT_EQ(stored(), c.want);
    }
}

}  // namespace
}  // namespace zq
