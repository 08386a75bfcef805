// The labyrinth's node panels over a whole game with real touches and recorded requests: each opened by
// name with the parameters the map gives, its display states, its requests and how their replies reach
// the map's "pillage_refresh" (also after the sender closed), the two-step hire, the shop's purchases
// through the buying popups, the revive toast before the redraw, the treasure choice, and the back key and
// shade closing every panel.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/core/Define.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Three heads cover the edge cases: 10 of 20 hp gives a half bar, the second has fallen, and the
// third has a max_hp of 0 to divide by. The powers are picked so the sum shows who was counted:
// 123456 reads "123K", while adding the fallen 5000 would read "128K".
constexpr const char* kEnemy =
    R"({"hero_level":30,"bonus":[{"cat":1,"gid":1001,"num":100},{"cat":18,"gid":1,"num":5}],"team_hero":[
        {"gid":1000100,"cur_hp":10,"max_hp":20,"cur_fury":150,"hero_power":123456},
        {"gid":1000200,"cur_hp":0,"max_hp":10,"hero_power":5000},
        {"gid":1000300,"cur_hp":5,"max_hp":0,"hero_power":1}]})";

// Requests stop in the recorder until a test answers them by hand, so a test can look at the
// screen between a tap and its reply, refuse a request, or close the panel first. Map redraws and
// toasts are collected the same way and are never cleared within a test, so the counts run from
// its start.
struct PanelsScreen : test::ScreenGame {
    // The wiring is chosen in the constructor because gtest calls SetUp after construction, and
    // the base SetUp has to find it in place.
    PanelsScreen() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;
    std::vector<std::string> toasts;
    std::vector<Value> refreshed;
    // The number of toasts already shown when the latest refresh arrived. Final totals alone could
    // not tell a toast before the redraw from one after it.
    size_t toastsAtRefresh = 0;
    OwnerHandle refreshKey;

    void SetUp() override {
        // The base goes first: the lines below replace parts of the game it sets up.
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        game().panelContext.hooks.showToast = [this](const std::string& t, int) { toasts.push_back(t); };
        // Stands in for the map: the panels' replies end here, so the size of refreshed is the
        // number of redraws the map would have been asked for.
        refreshKey = game().runtime.otherHandler.set("pillage_refresh", [this](const Value& r) {
            refreshed.push_back(r);
            toastsAtRefresh = toasts.size();
            return Value();
        });
    }
    std::string lan(const char* s) { return game().panelContext.text.lan(s); }
    // Searches from the newest request back, so an earlier request with the same action does not
    // hide the latest one. The result points into the recorder's list; fetch it again after
    // anything that may send.
    RecordedRequest* last(int64_t action) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == "ReqLabyrinthAction" && it->msg.getInt("action", -1) == action) return &*it;
        return nullptr;
    }
    // Counts from the start of the test, answered requests included.
    size_t sent(int64_t action) {
        return static_cast<size_t>(
            std::count_if(recorder.sent.begin(), recorder.sent.end(), [action](const RecordedRequest& r) {
                return r.name == "ReqLabyrinthAction" && r.msg.getInt("action", -1) == action;
            }));
    }
    // Plays the server's part for the newest request of this action. The request stays recorded
    // afterwards, so a second answer without a new request would run the same callback again. The
    // ASSERT leaves this helper only; the calling test goes on.
    void answer(int64_t action, const std::string& json = "{}", int64_t code = WCODE::OK) {
        RecordedRequest* r = last(action);
        ASSERT_NE(r, nullptr) << "action " << action << " was sent";
        // The callback may itself send, as the hire does after its step, and so add to the list r
        // points into. Nothing may use r after this call.
        r->callback(RpcRet{.retcode = code}, V(json));
        // Gives the panels time to open, close or redraw before the test looks at them.
        screen().wait(0.3);
    }
    void open(const char* name, const std::string& params) {
        screen().open(name, PanelParams(V(params)));
        screen().wait(0.5);
    }
    bool shown(const char* name) { return game().pnlMgr.isShow(name); }
    // False means hidden or not found, and the two are not told apart. It asks the node itself;
    // onScreen is the helper that checks the ancestors below a list too.
    bool visible(const std::string& path) {
        eng::Node* n = screen().find(path);
        return n && n->isVisible();
    }
    // For nodes inside a repeated part such as a head or a card, where the same child name occurs
    // once per copy and the path has to pick the copy first.
    eng::Node* in(const std::string& path, const char* name) {
        eng::Node* n = screen().find(path);
        return n ? n->findChildByName(name) : nullptr;
    }
    bool shownIn(const std::string& path, const char* name) {
        eng::Node* n = in(path, name);
        return n && n->isVisible();
    }
    // The point lies near the corner of the screen, so it hits the shade only as long as no panel
    // puts a control there.
    void tapShade() {
        screen().tapAt({20, 20});
        screen().wait(0.5);
    }
    // Taps at the node's place on the screen instead of calling its handler, so whatever lies on
    // top receives the touch as it would in play.
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.3);
    }
    // The cards or heads on screen below a list: items whose every ancestor is shown, by entry tag.
    std::vector<eng::Node*> onScreen(const std::string& listPath) {
        // Kept with their tags because the order in the node tree need not be the order of the
        // entries once rows are reused.
        std::vector<std::pair<int, eng::Node*>> found;
        // A std::function, since the lambda has to call itself by name.
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                // Skips the whole subtree, so cells in a hidden row are left out even if they are
                // marked visible themselves.
                if (!c->isVisible()) continue;
                // Matches "item" plus exactly one character, such as item1; "item" and "item10"
                // are walked through like other nodes. A match is not searched further, so an item
                // nested in a cell is not counted as another cell.
                if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5)
                    found.emplace_back(c->getTag(), c.get());
                else
                    walk(*c);
            }
        };
        // A list that is not found gives an empty result, so callers check the size before they
        // index.
        if (eng::Node* list = screen().find(listPath)) walk(*list);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<eng::Node*> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
    // Returns -1 when the bar is missing or is no LoadingBar, which keeps that apart from a real
    // bar at 0.
    float percent(const std::string& path, const char* bar) {
        auto* b = dynamic_cast<eng::LoadingBar*>(in(path, bar));
        return b ? b->getPercent() : -1;
    }
};

TEST_F(PanelsScreen, EnemyInfoStatesHeadsAndTheAttack) {
    // In the format string doubled braces become single ones and the lone pair takes kEnemy. The
    // braces inside kEnemy are left alone because it is an argument, not part of the format.
    const std::string strong =
        fmt::format(R"({{"BtnState":4,"index":2,"type":12,"npc":{},"buffList":[50401]}})", kEnemy);
    open("pillageEnemyInfo", strong);
    EXPECT_EQ(screen().text("pillageEnemyInfo/lblTitle"), lan("强敌"));
    EXPECT_EQ(screen().text("pillageEnemyInfo/lblRewardTitle"), lan("奖励"));
    EXPECT_EQ(screen().text("pillageEnemyInfo/lblPower"), "123K") << "the survivors only";
    EXPECT_FLOAT_EQ(percent("pillageEnemyInfo/enemy1", "lifeBar"), 50);
    EXPECT_FLOAT_EQ(percent("pillageEnemyInfo/enemy1", "energyBar"), 100) << "fury capped at 100";
    EXPECT_TRUE(shownIn("pillageEnemyInfo/enemy2", "nodeDeadBg"));
    EXPECT_FLOAT_EQ(percent("pillageEnemyInfo/enemy2", "lifeBar"), 0);
    EXPECT_FLOAT_EQ(percent("pillageEnemyInfo/enemy3", "lifeBar"), 0) << "max_hp 0: an empty bar";
    EXPECT_FALSE(shownIn("pillageEnemyInfo/enemy4", "nodeDeadBg")) << "an empty slot";
    // The team has three heads, yet the fifth place still shows its frame: an unfilled place is
    // drawn empty, not removed. Only the thief below hides the outer places.
    EXPECT_TRUE(shownIn("pillageEnemyInfo/enemy5", "pnlItem"));
    EXPECT_TRUE(visible("pillageEnemyInfo/btnAttack"));

    // State 4: the formation opens over the panel.
    ASSERT_TRUE(screen().tap("pillageEnemyInfo/btnAttack"));
    screen().wait(0.5);
    EXPECT_TRUE(shown("battleTeamSet"));
    EXPECT_TRUE(shown("pillageEnemyInfo"));
    // In state 4 the player already stands on the node, so attacking must not send a step.
    EXPECT_EQ(sent(1), 0u);
    // The formation lies over the enemy panel, so it is closed first.
    screen().close("battleTeamSet");
    screen().close("pillageEnemyInfo");
    screen().wait(0.5);

    // These states only let the player look, so the same panel opens without its attack button.
    for (int64_t state : {6, 8, 10}) {
        open("pillageEnemyInfo",
             fmt::format(R"({{"BtnState":{},"index":2,"type":11,"npc":{}}})", state, kEnemy));
        EXPECT_FALSE(visible("pillageEnemyInfo/btnAttack")) << state;
        screen().close("pillageEnemyInfo");
        screen().wait(0.5);
    }

    // A thief: the middle head alone, its own heading.
    open("pillageEnemyInfo", fmt::format(R"({{"BtnState":7,"index":2,"type":13,"npc":{}}})", kEnemy));
    EXPECT_EQ(screen().text("pillageEnemyInfo/lblRewardTitle"), lan("随机获得以下奖励之一"));
    EXPECT_FALSE(shownIn("pillageEnemyInfo/enemy1", "pnlItem"));
    EXPECT_TRUE(shownIn("pillageEnemyInfo/enemy3", "pnlItem"));
    EXPECT_EQ(screen().text("pillageEnemyInfo/lblPower"), "123K");

    // State 7: the step first; a refusal keeps the panel and opens nothing.
    ASSERT_TRUE(screen().tap("pillageEnemyInfo/btnAttack"));
    ASSERT_NE(last(1), nullptr);
    // The step's path is the index the panel was opened with.
    EXPECT_EQ(last(1)->msg.getInt("path"), 2);
    // A code other than WCODE::OK is a refusal. The button has to work again afterwards, as the
    // second tap shows.
    answer(1, "{}", 4701);
    EXPECT_TRUE(shown("pillageEnemyInfo"));
    EXPECT_FALSE(shown("battleTeamSet"));
    EXPECT_TRUE(refreshed.empty());
    ASSERT_TRUE(screen().tap("pillageEnemyInfo/btnAttack"));
    answer(1, R"({"action":1})");
    // Added to the wait in answer, because the reply both opens the formation and closes this
    // panel.
    screen().wait(0.5);
    // One, not two: the refused step must not have asked for a redraw.
    EXPECT_EQ(refreshed.size(), 1u) << "the step reaches the map";
    EXPECT_TRUE(shown("battleTeamSet"));
    // Unlike state 4, where the enemy panel stays open under the formation.
    EXPECT_FALSE(shown("pillageEnemyInfo"));
}

TEST_F(PanelsScreen, TheTwoStepHire) {
    // 123456 and 99999 lie on either side of the point where a hero's power is shortened to K. The
    // three offers leave the fourth place empty.
    open(
        "pillageHire",
        R"({"BtnState":7,"index":3,"hero_gid":[1000100,1000200,1000300],"hero_pwr":[123456,99999,99998],"hero_level":20})");
    EXPECT_EQ(screen().text("pillageHire/powerNum1"), "123K");
    EXPECT_EQ(screen().text("pillageHire/powerNum2"), "99999");
    EXPECT_EQ(screen().text("pillageHire/powerNum4"), "");
    // Confirming with nothing selected must end in the toast, before any step is sent: a step
    // taken here could not be undone by then choosing nobody.
    ASSERT_TRUE(screen().tap("pillageHire/btn01"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], lan("请选择要雇佣的头目"));
    EXPECT_TRUE(recorder.sent.empty());

    tapNode(in("pillageHire/offer4", "pnlHeadBag02"));  // no offer there: not selectable
    // The selection moves from the second offer to the third, and tapping the third again keeps
    // it. The treasure cards differ: there a second tap deselects.
    tapNode(in("pillageHire/offer2", "pnlHeadBag02"));
    tapNode(in("pillageHire/offer3", "pnlHeadBag02"));
    tapNode(in("pillageHire/offer3", "pnlHeadBag02"));  // again: stays selected
    EXPECT_FALSE(shownIn("pillageHire/offer2", "nodeCheckOn"));
    EXPECT_TRUE(shownIn("pillageHire/offer3", "nodeCheckOn"));

    ASSERT_TRUE(screen().tap("pillageHire/btn01"));
    ASSERT_NE(last(1), nullptr);
    // The path comes from the panel's index and the later pos from the selected offer; both happen
    // to be 3 here.
    EXPECT_EQ(last(1)->msg.getInt("path"), 3);
    EXPECT_EQ(sent(3), 0u) << "the hire waits for the step";
    answer(1, R"({"action":1})");
    EXPECT_EQ(refreshed.size(), 1u);
    // Nobody tapped again: the step's accepted reply sent the hire.
    ASSERT_NE(last(3), nullptr);
    EXPECT_EQ(last(3)->msg.getInt("pos"), 3);
    // The panel stays until the hire itself is answered, since the step's success says nothing
    // about the hire.
    EXPECT_TRUE(shown("pillageHire"));
    answer(3, R"({"action":3})");
    // Both replies reach the map, one refresh for the step and one for the hire.
    EXPECT_EQ(refreshed.size(), 2u);
    EXPECT_FALSE(shown("pillageHire"));

    // View only: no confirm, no selection; an empty offer list shows empty heads.
    open("pillageHire", R"({"BtnState":6,"index":1,"hero_gid":[],"hero_pwr":[],"hero_level":20})");
    EXPECT_FALSE(visible("pillageHire/btn01"));
    tapNode(in("pillageHire/offer1", "pnlHeadBag02"));
    EXPECT_FALSE(shownIn("pillageHire/offer1", "nodeCheckOn"));
}

TEST_F(PanelsScreen, ShopGoodsPurchasesAndLeaving) {
    // The first good can be bought twice, the second has has_buy equal to can_buy and so is sold
    // out, and the third is a piece of equipment, which opens a different popup.
    const std::string goods = R"([
        {"bonus":{"cat":1,"gid":1013,"num":1},"price":{"cat":2,"gid":0,"num":10000},"discount":80,"has_buy":0,"can_buy":2},
        {"bonus":{"cat":1,"gid":1013,"num":5},"price":{"cat":1,"gid":1001,"num":10000},"has_buy":1,"can_buy":1},
        {"bonus":{"cat":8,"gid":2011101,"num":1},"price":{"cat":1,"gid":1001,"num":9999},"has_buy":0,"can_buy":1}])";
    open("pillageShop", fmt::format(R"({{"BtnState":4,"index":1,"shop":{}}})", goods));
    // The same 10000 is written in two ways: in full with a separator for the price of cat 2,
    // shortened to "10K" for the price of cat 1. 9999 is below the shortening.
    EXPECT_EQ(screen().text("pillageShop/lblDiscount1"), "10,000");
    EXPECT_EQ(screen().text("pillageShop/lblDiscount2"), "10K");
    EXPECT_EQ(screen().text("pillageShop/lblDiscount3"), "9999");
    EXPECT_TRUE(visible("pillageShop/nodeSellOutEffect2"));
    EXPECT_FALSE(visible("pillageShop/nodeSellOutEffect1"));
    EXPECT_FALSE(shownIn("pillageShop/nodeBagItem4", "nodeBagItem")) << "a fourth good is missing";
    EXPECT_TRUE(shownIn("pillageShop/nodeBagItem1", "pnlDiscount"));
    auto* badge = dynamic_cast<eng::Text*>(in("pillageShop/nodeBagItem1", "lblDiscountNum"));
    ASSERT_NE(badge, nullptr);
    // The data holds the part of the price still paid and the badge the part saved: 100 - 80 = 20.
    EXPECT_EQ(badge->getString(), "20%");
    // A good without a discount field gets no badge, not one reading 100%.
    EXPECT_FALSE(shownIn("pillageShop/nodeBagItem2", "pnlDiscount"));
    EXPECT_TRUE(visible("pillageShop/btn01"));
    EXPECT_FALSE(visible("pillageShop/btn02"));

    tapNode(in("pillageShop/nodeBagItem2", "nodeBagItem"));
    EXPECT_FALSE(shown("commonProp")) << "sold out";

    // An item through commonProp: its buy sends action 7 with the good's position; the reply redraws.
    tapNode(in("pillageShop/nodeBagItem1", "nodeBagItem"));
    ASSERT_TRUE(shown("commonProp"));
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    ASSERT_NE(last(7), nullptr);
    EXPECT_EQ(last(7)->msg.getInt("pos"), 1);
    // The reply says has_buy 2 of can_buy 2, so the first good must turn to sold out. Its list has
    // one good where the panel showed three, which proves that the list is replaced and not
    // merged.
    answer(7, R"({"action":7,"lab_shop":[{"level":1,"node":1,"store_item":[
        {"bonus":{"cat":1,"gid":1013,"num":1},"price":{"cat":2,"gid":0,"num":10000},"has_buy":2,"can_buy":2}]}]})");
    EXPECT_EQ(refreshed.size(), 1u);
    EXPECT_FALSE(shown("commonProp"));
    EXPECT_TRUE(visible("pillageShop/nodeSellOutEffect1")) << "the callback redrew the bought good";
    EXPECT_FALSE(shownIn("pillageShop/nodeBagItem2", "nodeBagItem")) << "the reply's shop holds one good";

    // Equipment through equipmentPop2; a reply without lab_shop keeps the goods shown.
    screen().close("pillageShop");
    screen().wait(0.5);
    open("pillageShop", fmt::format(R"({{"BtnState":4,"index":1,"shop":{}}})", goods));
    tapNode(in("pillageShop/nodeBagItem3", "nodeBagItem"));
    ASSERT_TRUE(shown("equipmentPop2"));
    ASSERT_TRUE(screen().tap("equipmentPop2/btn04"));
    ASSERT_NE(last(7), nullptr);
    // Position 3 also proves that this is a new request, since the earlier purchase had sent 1.
    EXPECT_EQ(last(7)->msg.getInt("pos"), 3);
    // Without lab_shop there is nothing to redraw from, so the goods must stay as they were and
    // not turn into an empty shop.
    answer(7, R"({"action":7})");
    EXPECT_FALSE(shown("equipmentPop2"));
    EXPECT_FALSE(visible("pillageShop/nodeSellOutEffect3"));
    EXPECT_TRUE(shownIn("pillageShop/nodeBagItem2", "nodeBagItem"));

    // With the shop open in state 4 this button leaves the node, and the panel closes on the
    // reply.
    ASSERT_TRUE(screen().tap("pillageShop/btn01"));
    ASSERT_NE(last(8), nullptr);
    answer(8, R"({"action":8})");
    EXPECT_FALSE(shown("pillageShop"));

    // Ahead: a go button that steps, taps on goods do nothing; no goods at all: the empty-state line alone.
    open("pillageShop", fmt::format(R"({{"BtnState":7,"index":2,"shop":{}}})", goods));
    EXPECT_FALSE(visible("pillageShop/lblEmpty")) << "a shop with goods";
    EXPECT_FALSE(visible("pillageShop/btn01"));
    tapNode(in("pillageShop/nodeBagItem1", "nodeBagItem"));
    EXPECT_FALSE(shown("commonProp"));
    ASSERT_TRUE(screen().tap("pillageShop/btn02"));
    // The go button steps to the shop's index; the reply then closes the panel.
    EXPECT_EQ(last(1)->msg.getInt("path"), 2);
    answer(1, R"({"action":1})");
    EXPECT_FALSE(shown("pillageShop"));
    open("pillageShop", R"({"BtnState":8,"index":2,"shop":[]})");
    EXPECT_FALSE(visible("pillageShop/btn01"));
    EXPECT_FALSE(visible("pillageShop/btn02"));
    EXPECT_FALSE(shownIn("pillageShop/nodeBagItem1", "nodeBagItem"));
    EXPECT_TRUE(visible("pillageShop/lblEmpty")) << "a shop without goods says so";
}

TEST_F(PanelsScreen, RosterAndItsReviveAll) {
    // Two own heroes and one fallen hired hero, so the order and the hired mark can both be read
    // from the first two cells.
    game().data.set("my_hero", 7, V(R"({"seqno":7,"gid":1000100,"level":30,"hero_power":900})"));
    game().data.set("my_hero", 8, V(R"({"seqno":8,"gid":1000200,"level":1,"hero_power":900})"));
    game().data.set("my_pillage_hero", 1,
                    V(R"({"slot":1,"owner":1,"gid":1000300,"level":20,"cur_hp":0,"max_hp":10})"));
    // Without mType the panel is a plain roster: the second list is used and the revive button
    // hidden. With mType 1 below it is the first list and the button shows.
    open("pillageHeroList", "{}");
    EXPECT_FALSE(visible("pillageHeroList/useBtn"));
    EXPECT_FALSE(visible("pillageHeroList/pnlList1"));
    const auto cells = onScreen("pillageHeroList/pnlList2");
    ASSERT_GE(cells.size(), 2u);
    EXPECT_TRUE(cells[0]->findChildByName("nodeDeadBg")->isVisible()) << "the fallen hired hero first";
    EXPECT_TRUE(cells[0]->findChildByName("imgBattle_A")->isVisible());
    EXPECT_FALSE(cells[1]->findChildByName("imgBattle_A")->isVisible());
    for (eng::Node* c : cells) EXPECT_NE(c->getTag(), 0);
    screen().close("pillageHeroList");
    screen().wait(0.5);

    open("pillageHeroList", R"({"mType":1})");
    EXPECT_TRUE(visible("pillageHeroList/useBtn"));
    ASSERT_TRUE(screen().tap("pillageHeroList/useBtn"));
    ASSERT_NE(last(6), nullptr);
    // The roster is changed by hand before the answer, because this reply carries no heroes and
    // the sink bypasses the real merge. The panel has to read the store again when it redraws.
    game().data.set("my_pillage_hero", 1,
                    V(R"({"slot":1,"owner":1,"gid":1000300,"level":20,"cur_hp":10,"max_hp":10})"));
    answer(6, R"({"action":6})");
    ASSERT_EQ(refreshed.size(), 1u);
    // The count was taken inside the refresh handler. A toast shown after the redraw would leave
    // it at 0, though the final total would be the same.
    EXPECT_EQ(toastsAtRefresh, 1u) << "the toast comes before the map's redraw";
    EXPECT_EQ(toasts.back(), lan("所有头目已复活"));
    EXPECT_TRUE(shown("pillageHeroList"));
    const auto after = onScreen("pillageHeroList/pnlList1");
    ASSERT_FALSE(after.empty());
    EXPECT_FALSE(after[0]->findChildByName("nodeDeadBg")->isVisible()) << "the list redrew";
}

TEST_F(PanelsScreen, TreasureChoiceSelectDeselectAndConfirm) {
    // The second id has no row and the third place has no id: both must hide the card instead of
    // drawing an empty one.
    open("pillageRewardSelect", R"({"buffList":[50401,77777]})");
    EXPECT_TRUE(visible("pillageRewardSelect/card1"));
    EXPECT_FALSE(visible("pillageRewardSelect/card2")) << "an id without a row";
    EXPECT_FALSE(visible("pillageRewardSelect/card3")) << "past the offer";
    ASSERT_TRUE(screen().tap("pillageRewardSelect/btn01"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], lan("请选择秘宝奖励"));
    screen().close("pillageRewardSelect");
    screen().wait(0.5);

    open("pillageRewardSelect", R"({"buffList":[50401,50702,51101]})");
    // Looks the card up again on each use, so no pointer is held across a redraw.
    auto card = [&](int n) { return in(fmt::format("pillageRewardSelect/card{}", n), "nodePeBuffBg"); };
    tapNode(card(2));
    // Leaves nothing selected, so the taps below start from a clean choice.
    tapNode(card(2));
    EXPECT_FALSE(card(2)->findChildByName("on")->isVisible()) << "a second tap deselects";
    tapNode(card(1));
    // Choosing the third card must release the first: its mark goes and it shrinks back to 0.8,
    // while the chosen card stands at 1.
    tapNode(card(3));
    EXPECT_FALSE(card(1)->findChildByName("on")->isVisible());
    EXPECT_FLOAT_EQ(card(1)->getScaleX(), 0.8f);
    EXPECT_TRUE(card(3)->findChildByName("on")->isVisible());
    EXPECT_FLOAT_EQ(card(3)->getScaleX(), 1.0f);
    ASSERT_TRUE(screen().tap("pillageRewardSelect/btn01"));
    ASSERT_NE(last(9), nullptr);
    // The request names the card's position, not the treasure's id 51101.
    EXPECT_EQ(last(9)->msg.getInt("pos"), 3);
    answer(9, R"({"action":9,"lab_buff":[51101]})");
    EXPECT_EQ(refreshed.size(), 1u);
    EXPECT_FALSE(shown("pillageRewardSelect"));
}

TEST_F(PanelsScreen, StatisticsAndTipsInBothModes) {
    game().data.set("my_hero", 7, V(R"({"seqno":7,"gid":1000200,"level":30})"));
    // 50401 is listed twice and counts twice, while 77777 has no row and counts nowhere: seven ids
    // give 1 + 1 + 4 = 6 cards. Merging the duplicates would give five.
    open("pillageBuffStatistics", R"({"buffList":[50401,50702,50405,51101,50401,77777,50406]})");
    EXPECT_EQ(screen().text("pillageBuffStatistics/lblCount1"), "1");
    EXPECT_EQ(screen().text("pillageBuffStatistics/lblCount2"), "1");
    EXPECT_EQ(screen().text("pillageBuffStatistics/lblCount3"), "4");
    const auto cards = onScreen("pillageBuffStatistics/pnlList");
    ASSERT_EQ(cards.size(), 6u) << "the id without a row left out";
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_FLOAT_EQ(cards[i]->getScaleX(), 0.8f) << "card " << i + 1 << " drawn at the grid's scale";
    tapNode(cards[0]);
    ASSERT_TRUE(shown("pillageBuffTips"));
    EXPECT_FALSE(visible("pillageBuffTips/lblHeroTitle")) << "plain mode";
    EXPECT_FALSE(visible("pillageBuffTips/pnlExplain2"));
    // Closes the topmost panel, the tips; the statistics under it are closed separately.
    tapShade();
    EXPECT_FALSE(shown("pillageBuffTips"));
    screen().close("pillageBuffStatistics");
    screen().wait(0.5);

    // Team mode: hero 7 (camp 2) suits the treasures of every camp and of camp 2.
    open("pillageBuffStatistics", R"({"typeOpen":1,"herosList":[7],"buffList":[50401,50406,50407]})");
    // Suited treasures over owned ones: two of these three suit hero 7. A group with none owned
    // reads "0/0".
    EXPECT_EQ(screen().text("pillageBuffStatistics/lblCount3"), "2/3");
    EXPECT_EQ(screen().text("pillageBuffStatistics/lblCount1"), "0/0");
    const auto team = onScreen("pillageBuffStatistics/pnlList");
    ASSERT_EQ(team.size(), 3u);
    for (eng::Node* card : team) EXPECT_FLOAT_EQ(card->getScaleX(), 0.8f) << "the reused row as well";
    // The last id in buffList is the first card here, so the cards do not follow the order of the
    // list.
    tapNode(team[0]);  // 50407, camp 2
    ASSERT_TRUE(shown("pillageBuffTips"));
    EXPECT_TRUE(visible("pillageBuffTips/lblHeroTitle"));
    EXPECT_TRUE(visible("pillageBuffTips/head1"));
    // The one suited head centred under the card, in a frame fitted to them.
    EXPECT_FLOAT_EQ(screen().find("pillageBuffTips/head1")->getPositionX() + 55,
                    screen().find("pillageBuffTips/pnlMain")->getContentSize().width / 2);
    EXPECT_FALSE(visible("pillageBuffTips/head2"));
}

TEST_F(PanelsScreen, BackKeyAndShadeCloseEveryPanelAndLateRepliesReachOnlyTheMap) {
    // The parameters are std::string, not const char*, because the enemy's are built by
    // fmt::format and must outlive that call.
    const std::vector<std::pair<const char*, std::string>> panels = {
        {"pillageBuffStatistics", R"({"buffList":[]})"},
        {"pillageBuffTips", R"({"buff":50401})"},
        {"pillageEnemyInfo", fmt::format(R"({{"BtnState":4,"index":1,"type":11,"npc":{}}})", kEnemy)},
        {"pillageHeroList", "{}"},
        {"pillageHire", R"({"BtnState":4,"index":1,"hero_gid":[],"hero_pwr":[]})"},
        {"pillageRewardSelect", R"({"buffList":[50401,50402,50403]})"},
        {"pillageShop", R"({"BtnState":4,"index":1,"shop":[]})"},
        {"pillageVictory", "{}"},
    };
    for (const auto& [name, params] : panels) {
        open(name, params);
        ASSERT_TRUE(shown(name)) << name;
        screen().back();
        screen().wait(0.5);
        EXPECT_FALSE(shown(name)) << name << " by the back key";
        // Opened a second time, since the back key has just closed it; this also shows that a
        // closed panel opens again.
        open(name, params);
        tapShade();
        EXPECT_FALSE(shown(name)) << name << " by the shade";
    }

    // A leave reply after the shop closed still reaches the map and nothing else.
    open("pillageShop", R"({"BtnState":4,"index":1,"shop":[]})");
    ASSERT_TRUE(screen().tap("pillageShop/btn01"));
    // Closed while the request is still waiting, so its callback runs when the panel that sent it
    // is gone.
    screen().close("pillageShop");
    screen().wait(0.5);
    answer(8, R"({"action":8})");
    // The loop above sent nothing that was answered, so the one refresh comes from this late
    // reply.
    EXPECT_EQ(refreshed.size(), 1u);
    EXPECT_FALSE(shown("pillageShop"));
}

}  // namespace
}  // namespace zq
