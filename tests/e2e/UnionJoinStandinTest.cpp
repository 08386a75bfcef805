// A player outside any union on the stand-in, through the union list and the union's page: searches,
// opens a page, applies to an approval union (held in the world, the list's row marked) and withdraws,
// joins an automatic one at once with rank 1 and lands on its home; another pages the ranking and joins
// through the automatic-join button; another founds a union
// through its popup, 500 diamonds fewer in the world and in the client, the union home open as its leader.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/data/DataViews.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kApproval = 9001;   // the seed union, approval
constexpr int64_t kAutomatic = 9005;  // "Tide Riders", automatic, no minimum level

void leaveSeedUnion(json& w) {
    w["players"][std::to_string(kMe)]["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}, {"op_time", 0}};
}

bool applyingTo(const json& world, int64_t allyId) {
    for (const json& u : world["unions"])
        if (standin::jsonInt(u["ally"]["ally_id"], 0) == allyId)
            for (const json& a : u.value("applies", json::array()))
                if (standin::jsonInt(a["user_id"], 0) == kMe) return true;
    return false;
}

// Types into the edit box over the input background at `path` and finishes, as a player would.
void typeInto(SeededGame& a, std::string_view path, const std::string& text) {
    eng::Node* bg = a.driver().find(path);
    auto* box = bg ? dynamic_cast<eng::EditBox*>(bg->getChildByTag(99)) : nullptr;
    ASSERT_NE(box, nullptr) << path;
    box->beginEditing();
    box->typeText(text);
    box->pressReturn();
    a.driver().frame();
}

// The list's search, typed and tapped.
void search(SeededGame& a, const std::string& text) {
    typeInto(a, "unionList/searchBar", text);
    ASSERT_TRUE(a.driver().tap("unionList/search"));
}

// The list cell of row idx (from 0) in view, by child name.
eng::Node* listCell(SeededGame& a, int idx, std::string_view name) {
    auto* l = dynamic_cast<zq::TableViewWithBar*>(a.driver().find("unionList/layerBg/list/myTableView"));
    if (!l) return nullptr;
    for (eng::TableViewCell* cell : l->tableView()->cellsInUse())
        if (cell->getIdx() == idx) return cell->findChildByName(name);
    return nullptr;
}

int listRowCount(SeededGame& a) {
    auto* l = dynamic_cast<zq::TableViewWithBar*>(a.driver().find("unionList/layerBg/list/myTableView"));
    return l ? l->params().TableViewConfig->CELL_NUM.value_or(0) : -1;
}

std::string listName(SeededGame& a, int idx) {
    auto* t = dynamic_cast<eng::Text*>(listCell(a, idx, "unionName"));
    return t ? t->getString() : std::string();
}

TEST(UnionJoinOnTheStandin, SearchPageApplyWithdrawAndJoinAnAutomaticUnionThroughTheScreens) {
    SeededGame a("e2e-union-join");
    ASSERT_TRUE(a.start(leaveSeedUnion));
    ASSERT_TRUE(a.settle());
    zq::Game& g = a.game();
    ASSERT_FALSE(zq::isJoinUnion(g.data));

    // The union entry of a player outside any union: the recommended list.
    ASSERT_TRUE(a.driver().route("unionMain", zq::Value()));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionList"); })) << a.harness.logTail();
    a.driver().wait(0.5);
    EXPECT_GT(listRowCount(a), 0);

    // A search by tag finds the seed union; its row opens its page.
    search(a, "OWL");
    ASSERT_TRUE(a.pump([&] { return listRowCount(a) == 1; })) << a.harness.logTail();
    a.driver().wait(0.2);
    EXPECT_NE(listName(a, 0).find("OWL"), std::string::npos);
    eng::Node* row = listCell(a, 0, "nodeBlockBg");
    ASSERT_NE(row, nullptr);
    a.driver().tapAt(zq::ScreenDriver::centreOf(*row));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionInfo"); })) << a.harness.logTail();
    a.driver().wait(0.5);
    EXPECT_EQ(a.driver().text("unionInfo/applyText"), g.text.lan("申请联盟"));

    // Applying is held in the world and marks the row; withdrawing takes both back.
    ASSERT_TRUE(a.driver().tap("unionInfo/btnJoin"));
    ASSERT_TRUE(a.pump([&] { return a.driver().text("unionInfo/applyText") == g.text.lan("取消申请"); }))
        << a.harness.logTail();
    EXPECT_TRUE(applyingTo(a.harness.server().world(), kApproval));
    EXPECT_FALSE(zq::isJoinUnion(g.data));
    eng::Node* mark = listCell(a, 0, "right");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible()) << "the applied mark on the list's row";
    ASSERT_TRUE(a.driver().tap("unionInfo/btnJoin"));
    ASSERT_TRUE(a.pump([&] { return a.driver().text("unionInfo/applyText") == g.text.lan("申请联盟"); }))
        << a.harness.logTail();
    EXPECT_FALSE(applyingTo(a.harness.server().world(), kApproval));
    EXPECT_FALSE(listCell(a, 0, "right")->isVisible());
    ASSERT_TRUE(a.driver().tap("unionInfo/btnClose"));
    a.driver().wait(0.5);

    // An automatic union's page: applying joins at once, the home opens and the list and page go.
    search(a, "Tide");
    ASSERT_TRUE(a.pump([&] { return listName(a, 0).find("Tide") != std::string::npos; }))
        << a.harness.logTail();
    a.driver().tapAt(zq::ScreenDriver::centreOf(*listCell(a, 0, "nodeBlockBg")));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionInfo"); })) << a.harness.logTail();
    a.driver().wait(0.5);
    ASSERT_TRUE(a.driver().tap("unionInfo/btnJoin"));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionMain"); })) << a.harness.logTail();
    ASSERT_TRUE(a.pump([&] { return zq::getUnionRank(g.data) == 1; })) << a.harness.logTail();
    a.driver().wait(0.5);
    EXPECT_FALSE(g.pnlMgr.isShow("unionList"));
    EXPECT_FALSE(g.pnlMgr.isShow("unionInfo"));
    EXPECT_EQ(standin::jsonInt(a.worldPlayer(kMe)["my_ally"]["ally_id"], 0), kAutomatic);
}

TEST(UnionJoinOnTheStandin, TheAutoJoinButtonAndTheRankingPages) {
    SeededGame a("e2e-union-autojoin");
    ASSERT_TRUE(a.start(leaveSeedUnion));
    ASSERT_TRUE(a.settle());
    zq::Game& g = a.game();
    ASSERT_TRUE(a.driver().route("unionMain", zq::Value()));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionList"); })) << a.harness.logTail();
    a.driver().wait(0.5);

    // The ranking, then its next page of twenty after the ranks drawn.
    ASSERT_TRUE(a.driver().tap("unionList/back"));
    ASSERT_TRUE(a.pump([&] { return listRowCount(a) == 20; })) << a.harness.logTail();
    auto* l = dynamic_cast<zq::TableViewWithBar*>(a.driver().find("unionList/layerBg/list/myTableView"));
    ASSERT_NE(l, nullptr);
    l->tableView()->setContentOffset({0, 0});
    a.driver().frame();
    l->params().bounceToBottomCallback();
    ASSERT_TRUE(a.pump([&] { return listRowCount(a) > 20; })) << a.harness.logTail();

    ASSERT_TRUE(a.driver().tap("unionList/btnApply"));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionMain"); })) << a.harness.logTail();
    ASSERT_TRUE(a.pump([&] { return zq::getUnionRank(g.data) == 1; })) << a.harness.logTail();
    a.driver().wait(0.5);
    EXPECT_FALSE(g.pnlMgr.isShow("unionList"));
    EXPECT_GT(standin::jsonInt(a.worldPlayer(kMe)["my_ally"]["ally_id"], 0), 0);
}

TEST(UnionJoinOnTheStandin, FoundingThroughThePopupTakes500DiamondsAndOpensTheHomeAsLeader) {
    SeededGame a("e2e-union-found");
    int64_t diamondsBefore = 0;
    ASSERT_TRUE(a.start([&](json& w) {
        leaveSeedUnion(w);
        w["players"][std::to_string(kMe)]["diamond"] = 800;
    }));
    ASSERT_TRUE(a.settle());
    zq::Game& g = a.game();
    diamondsBefore = zq::getUserDiamond(g.data);
    ASSERT_EQ(diamondsBefore, 800);

    a.driver().open("unionCreate");
    a.driver().wait(0.4);
    typeInto(a, "unionCreate/inputBg1", "Lantern Keepers");
    typeInto(a, "unionCreate/inputBg2", "LK7");
    ASSERT_TRUE(a.driver().tap("unionCreate/btn01"));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionMain"); })) << a.harness.logTail();
    ASSERT_TRUE(a.pump([&] { return zq::getUnionRank(g.data) == 3; })) << a.harness.logTail();
    EXPECT_FALSE(g.pnlMgr.isShow("unionCreate"));

    const json me = a.worldPlayer(kMe);
    EXPECT_EQ(standin::jsonInt(me["diamond"], 0), 300);
    EXPECT_EQ(standin::jsonInt(me["my_ally"]["ally_rank"], 0), 3);
    ASSERT_TRUE(a.pump([&] { return zq::getUserDiamond(g.data) == 300; })) << "the client counts 500 fewer";
    // The home redraws for the new rank once its own fetch of the union is answered, which a loaded
    // machine's stand-in thread may take a while to do.
    EXPECT_TRUE(a.pump([&] { return a.driver().visible("unionMain/mail"); })) << "the leader's mail button";
    EXPECT_TRUE(a.driver().visible("unionMain/noticeEdit")) << "the leader's notice editing";
}

}  // namespace
}  // namespace e2e
