// The standard cells on a screen of a whole Game, played through the driver: head cells over held heroes
// whose head picture calls back only when filled with isTouchEnabled, and a list head whose selection,
// toggled alone, holds until the next full fill.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/ui/CellsFixture.h"

namespace zq {
namespace {

struct CellsScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        for (int64_t seqno : {11, 12, 13}) {
            Value hero = Value::newTable();
            hero.set("seqno", seqno);
            hero.set("gid", 1010104);
            hero.set("level", seqno);
            game().data.set("my_hero", seqno, hero);
        }
        screen().open(kCellsFixture);
        ASSERT_TRUE(game().pnlMgr.isShow(kCellsFixture));
        journal->clear();
    }
    // The n-th (from 0) cell root of a kind, in grid order.
    eng::Node* nth(std::string_view name, int n) {
        std::vector<eng::Node*> found;
        collect(screen().find("fixtureCells/nodeGrid"), name, found);
        return n < int(found.size()) ? found[n] : nullptr;
    }
    static void collect(eng::Node* at, std::string_view name, std::vector<eng::Node*>& out) {
        if (!at) return;
        for (const auto& c : at->getChildren()) {
            if (c->getName() == name) out.push_back(c.get());
            collect(c.get(), name, out);
        }
    }
    bool tapNode(eng::Node* n) {
        if (!n) return false;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
        return true;
    }
};

TEST_F(CellsScreen, OnlyTheHeadFilledTouchableCallsBack) {
    eng::Node* first = nth("pnl01_headBag01", 0);
    eng::Node* second = nth("pnl01_headBag01", 1);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(tapNode(first->findChildByName("nodeCardImg")));
    EXPECT_EQ(screen().text("fixtureCells/lblTapped"), "tap:11");
    ASSERT_TRUE(tapNode(second->findChildByName("nodeCardImg")));
    EXPECT_EQ(journal->of(kCellsFixture), std::vector<std::string>{"tap:11"});
    // The level of the held hero, white.
    auto* level = dynamic_cast<eng::Text*>(second->findChildByName("lblLevel_headBag00"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getString(), "Lv.12");
}

TEST_F(CellsScreen, ASelectionToggledAloneHoldsUntilTheNextFullFill) {
    eng::Node* list = nth("pnlHeadBag02", 1);
    ASSERT_TRUE(list);
    eng::Node* mark = list->findChildByName("nodeCheckOn");
    ASSERT_TRUE(tapNode(list));
    EXPECT_TRUE(mark->isVisible());
    screen().wait(1);
    EXPECT_TRUE(mark->isVisible());
    ASSERT_TRUE(screen().tap("fixtureCells/btnRefill"));
    screen().wait(0.1);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(journal->of(kCellsFixture), (std::vector<std::string>{"select:1", "refill"}));
}

}  // namespace
}  // namespace zq
