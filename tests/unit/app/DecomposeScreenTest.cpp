// The dismiss, reset and rollback screen with real taps: slots filled from the list reach the yield
// preview; an empty rollback list opens its help and ends on the dismiss tab; the auto-dismiss box sends
// its switch at once; the shop button leaves the hero shop to the city's function dispatch.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/Define.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/FakeAnswers.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Taps through the decompose panel of a whole game and reads the result back from its title,
// cells, popups and sent requests. SetUp stores four heroes before the panel opens, so each tab's
// list has a known length, and points the request route at a recorder that the tests inspect. Each
// test starts from the freshly opened panel, which stands on the dismiss tab.
constexpr int64_t kOneStar = 1000100;  // a line of one star: dismissable

using test::hero;

struct DecomposeScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        // Set before the panel opens, so requests made while opening are recorded as well.
        game().requestRoute.setSink(recorder.sink());
        // Heroes 1 to 3 are one-star at level 1 and hero 4 is another line at level 20, which
        // gives the dismiss tab 3 cells and the reset tab 1.
        for (int64_t s = 1; s <= 3; ++s) game().data.set("my_hero", s, hero(s, kOneStar, 1));
        game().data.set("my_hero", 4, hero(4, 1010202, 20));
        screen().open("decompose");
        screen().wait(0.5);
    }
    std::vector<eng::Node*> cells() { return gridCells("decompose/myTableView"); }
    // The cells are read afresh on each call and the index counts from zero, so tapCell(1) taps
    // the second hero shown. The bounds check returns from this helper before a cell is touched.
    void tapCell(size_t index) {
        auto shown = cells();
        ASSERT_LT(index, shown.size());
        screen().tapAt(ScreenDriver::centreOf(*shown[index]->findChildByName("pnlHeadBag02")));
        screen().wait(0.2);
    }
    // A missing title reads as an empty text, so a comparison fails with a message.
    std::string title() { return screen().text("decompose/nodeTop/nodeTitle").value_or(""); }
    RecordingRequestSink recorder;
};

TEST_F(DecomposeScreen, DismissSlotsReachThePreviewAndResetListsLevelledHeroes) {
    EXPECT_EQ(title(), game().text.lan("头目遣散"));
    ASSERT_EQ(cells().size(), 3u) << "the one-star line only";
    tapCell(1);
    ASSERT_TRUE(screen().tap("decompose/btnDecompose"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("decomposeGet"));
    game().pnlMgr.close("decomposeGet");
    screen().wait(0.2);

    ASSERT_TRUE(screen().tap("decompose/btmArea/btmM1"));
    screen().wait(0.3);
    EXPECT_EQ(title(), game().text.lan("头目重置"));
    EXPECT_EQ(cells().size(), 1u) << "only the hero above level 1";
    EXPECT_TRUE(screen().visible("decompose/btnReset"));
    EXPECT_FALSE(screen().visible("decompose/btnDecompose"));
}

TEST_F(DecomposeScreen, AnEmptyRollbackListOpensItsHelpAndTheDismissTab) {
    // None of the four heroes can be rolled back, so this tap gives the help popup and the dismiss
    // tab instead of an empty list.
    ASSERT_TRUE(screen().tap("decompose/btmArea/btmM3"));
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("commonHelp"));
    EXPECT_EQ(title(), game().text.lan("头目遣散"));
    // The cast gives null both for a missing node and for one that is no check box, so the next
    // assertion covers both.
    auto* dismissTab = dynamic_cast<eng::CheckBox*>(screen().find("decompose/btmArea/btmM2"));
    ASSERT_NE(dismissTab, nullptr);
    EXPECT_TRUE(dismissTab->isSelected());
    EXPECT_EQ(cells().size(), 3u);
}

TEST_F(DecomposeScreen, TheAutoDismissBoxSendsItsSwitchAtOnce) {
    // The box keeps its state between the two rounds: the first tap must send 8 and the second 9,
    // so the order of the list matters.
    for (int64_t action : {8, 9}) {
        recorder.sent.clear();
        ASSERT_TRUE(screen().tap("decompose/pnlDecompose/ckDecompose"));
        screen().wait(0.1);
        ASSERT_EQ(recorder.sent.size(), 1u);
        EXPECT_EQ(recorder.sent[0].name, "ReqHeroRecruit");
        EXPECT_EQ(recorder.sent[0].msg.getInt("action"), action);
    }
}

TEST_F(DecomposeScreen, TheShopButtonAsksTheDispatchForTheHeroShopInEveryMode) {
    std::vector<std::string> asked;
    // The recorder writes the function type down as decimal text and opens nothing, which is why
    // the enum's number is compared as a string below.
    test::recordWays(game().notEnough, asked);
    for (const char* tab : {"btmM2", "btmM1"}) {
        SCOPED_TRACE(tab);
        asked.clear();
        ASSERT_TRUE(screen().tap(std::string("decompose/btmArea/") + tab));
        screen().wait(0.3);
        ASSERT_TRUE(screen().tap("decompose/chipShop"));
        screen().wait(0.1);
        EXPECT_EQ(asked, std::vector<std::string>{std::to_string(num(FuncType::FuncType_HeroShop))});
        EXPECT_TRUE(game().pnlMgr.isShow("decompose")) << "the dispatch decides what opens";
    }
}

}  // namespace
}  // namespace zq
