// The equipment and bag screens over a whole game with real touches: the picker wears a spare piece with
// the hero's four slots and exchanges another hero's piece by slot, the worn piece's popup unloads it, the
// view popup's heads of the heroes a piece would serve open their pages,
// strengthening chooses units by taps and minus and sends them, an advance short of its cost toasts, and
// the bag's cells open the popup of their tab and compose through ItemUse, and its top bar and fragment
// red points answer.

#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

constexpr int64_t kWarriorGid = 1000100;  // class 1
constexpr int64_t kWeapon = 2041101;      // quality 4, class 1, MaxLev 3, Next 2051101 for 15 of item 1008

// Requests the screens send end in the recorder instead of a server. A test fills the tables,
// taps, looks up the request with sent() and plays the server's answer with ok(), so a panel stays
// in its waiting state until the test answers.
struct EquipScreens : test::ScreenGame {
    RecordingRequestSink recorder;

    void SetUp() override {
        // The base set-up has to come first, because the next line already uses the game it
        // prepares.
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }
    // Writes one row of the player's equipment under its seqno. The doubled braces are literal
    // braces for fmt, and calling it again with the same seqno gives that piece new values.
    void piece(int64_t seqno, int64_t gid, int64_t level = 0, int64_t point = 0) {
        game().data.set("my_equip", seqno,
                        test::V(fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}, "point": {}}})", seqno,
                                            gid, level, point)));
    }
    // Each hero shares the same gid and so the same class. Only the first slot is written, with
    // the seqno of a piece or 0 for an empty slot.
    void hero(int64_t seqno, int64_t weapon = 0) {
        game().data.set("my_hero", seqno,
                        test::V(fmt::format(R"({{"seqno": {}, "gid": {}, "level": 10, "equip_1": {}}})",
                                            seqno, kWarriorGid, weapon)));
    }
    void item(int64_t gid, int64_t cur) {
        game().data.set("items", gid, test::V(fmt::format(R"({{"gid": {}, "cur": {}}})", gid, cur)));
    }
    // Copies of the matching requests in the order they were sent. The recorder is never cleared
    // within a test, so a second request of the same name is found at index 1 and the expected
    // count grows.
    std::vector<RecordedRequest> sent(std::string_view name) {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == name) out.push_back(r);
        return out;
    }
    Value paramsOf(std::string_view panel) {
        Panel* p = game().pnlMgr.get(panel);
        // A panel that is not there gives an empty Value, so tests that need the parameters
        // usually assert isShow first.
        return p ? p->params() : Value();
    }
    static std::vector<int64_t> ints(const Value& list) {
        std::vector<int64_t> out;
        // Script lists count from 1, so the loop includes len() itself.
        for (int64_t i = 1; i <= static_cast<int64_t>(list.len()); ++i) out.push_back(list.getInt(i));
        return out;
    }
    // A cell of a grid: "item{column}" in the table's row cells, the row counted from the top.
    eng::Node* gridCell(std::string_view panel, size_t at) {
        eng::Node* table = screen().find(fmt::format("{}/myTableView", panel));
        if (!table) return nullptr;
        std::vector<eng::Node*> found;
        // The walk calls itself, so it needs a named std::function rather than auto.
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            // The name gives the column and repeats in every row, so the tag is needed to tell the
            // rows apart. With five columns, cell 7 is named "item2" and tagged 7. Positions count
            // from 1.
            if (n->getName() == fmt::format("item{}", (at - 1) % 5 + 1) &&
                n->getTag() == static_cast<int>(at))
                found.push_back(n);
            for (const eng::NodePtr& c : n->getChildren()) walk(c.get());
        };
        walk(table);
        // A cell that exists but is hidden is returned too, so a caller that cares must check
        // isVisible itself.
        return found.empty() ? nullptr : found.front();
    }
    bool tapCell(std::string_view panel, size_t at) {
        // A missing cell makes the tap return false, so the test stops at its ASSERT_TRUE instead
        // of using a null node.
        eng::Node* cell = gridCell(panel, at);
        if (!cell) return false;
        screen().tapAt(ScreenDriver::centreOf(*cell));
        screen().wait(0.3);
        return true;
    }
    void ok(const RecordedRequest& r, Value body = Value::newTable()) {
        // A default RpcRet stands for success. The reply body is handed over as it is, so a test
        // that needs changed tables when the screen redraws writes them before calling this.
        r.callback(RpcRet{}, std::move(body));
        screen().wait(0.3);
    }
};

TEST_F(EquipScreens, PickerWearsWithFourSlotsAndExchangesBySlot) {
    piece(5, kWeapon);
    piece(6, 2011101);
    piece(7, 2042101);  // class 2: never offered
    hero(1);
    // Hero 2 wears piece 6, which makes it a piece to exchange, while piece 5 is spare and can
    // simply be worn.
    hero(2, 6);
    screen().open("equipment", PanelParams(test::V(R"({"heroEquips": [0, 0, 0, 0], "equipType": 1,
                                                       "heroUUid": 1, "actType": 1})")));
    screen().wait(0.3);
    EXPECT_EQ(screen().find("equipment/equip_7"), nullptr) << "another class";
    // Its rows are drawn cards with their texts centred on them, in a popup of their height: two rows, the
    // empty crate's height.
    for (const LayoutFault& fault : checkLayout(game().pnlMgr.get("equipment")->node(), "equipment",
                                                game().host.director.getVisibleSize()))
        ADD_FAILURE() << describe(fault);
    EXPECT_LT(screen().find("equipment/layerBg")->getContentSize().height, 800);
    // The node's name ends in the piece's seqno: "equip_" for a spare piece and "exchange_" for
    // one that another hero wears.
    ASSERT_TRUE(screen().tap("equipment/equip_5"));
    auto wear = sent("ReqHeroSetEquips");
    ASSERT_EQ(wear.size(), 1u);
    EXPECT_EQ(wear[0].msg.getInt("uuid"), 1);
    // The request carries all four slots and not just the changed one. The tapped piece goes into
    // the slot that equipType names and the other slots keep what heroEquips gave.
    EXPECT_EQ(ints(wear[0].msg.get("equip")), (std::vector<int64_t>{5, 0, 0, 0}));
    ok(wear[0]);
    EXPECT_EQ(toast(), game().text.lan("穿戴成功"));
    EXPECT_FALSE(game().pnlMgr.isShow("equipment"));

    bool calledBack = false;
    PanelParams p(test::V(R"({"heroEquips": [5, 0, 0, 0], "equipType": 1, "heroUUid": 1, "actType": 2,
                              "equipUUID": 5})"));
    p.callbacks["callback"] = [&calledBack](const Value&) { calledBack = true; };
    // The reply above had an empty body, so the test itself records that hero 1 now wears piece 5
    // before the picker opens again.
    hero(1, 5);
    screen().open("equipment", std::move(p));
    screen().wait(0.3);
    EXPECT_EQ(screen().find("equipment/equip_5"), nullptr) << "the slot's own piece";
    ASSERT_TRUE(screen().tap("equipment/exchange_6"));
    auto swap = sent("ReqHeroExchangeEquip");
    ASSERT_EQ(swap.size(), 1u);
    // The first hero is the one the picker was opened for and the second is the current wearer of
    // the tapped piece.
    EXPECT_EQ(swap[0].msg.getInt("uuid_a"), 1);
    EXPECT_EQ(swap[0].msg.getInt("uuid_b"), 2);
    EXPECT_EQ(swap[0].msg.getInt("slot"), 1);
    ok(swap[0]);
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(toast(), game().text.lan("替换成功"));
}

TEST_F(EquipScreens, WornPopupUnloadsItsSlotAndOpensStrengtheningAndAdvance) {
    piece(5, kWeapon, 1);
    hero(1, 5);
    // Slot three holds 9 so that unloading can be seen to keep the other slots: [5, 0, 9, 0] must
    // be sent as [0, 0, 9, 0]. The same record serves both times the popup is opened.
    const Value data = test::V(fmt::format(R"({{"gid": {}, "equipUUID": 5, "equipStar": 1, "equipPoint": 0,
                                                "belogHeroSeqno": 1, "belogHeroGid": {},
                                                "heroEquips": [5, 0, 9, 0]}})",
                                           kWeapon, kWarriorGid));
    screen().open("equipmentPop", PanelParams(Value::record({{"type", Value(2)}, {"data", data}})));
    screen().wait(0.3);
    EXPECT_TRUE(screen().visible("equipmentPop/legendUpBtn")) << "the row has a Next";
    ASSERT_TRUE(screen().tap("equipmentPop/btnUnload"));
    auto unload = sent("ReqHeroSetEquips");
    ASSERT_EQ(unload.size(), 1u);
    EXPECT_EQ(ints(unload[0].msg.get("equip")), (std::vector<int64_t>{0, 0, 9, 0}));
    ok(unload[0]);
    EXPECT_EQ(toast(), game().text.lan("卸下成功"));
    EXPECT_FALSE(game().pnlMgr.isShow("equipmentPop"));

    screen().open("equipmentPop", PanelParams(Value::record({{"type", Value(2)}, {"data", data}})));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("equipmentPop/btnStrengthen"));
    ASSERT_TRUE(game().pnlMgr.isShow("equipStrengthen2"));
    // The strengthening panel gets the piece's record under "data", so it works on the piece whose
    // popup was open.
    EXPECT_EQ(paramsOf("equipStrengthen2").getTable("data").getInt("equipUUID"), 5);
}

TEST_F(EquipScreens, ShopOfferBuysOnlyWhatThePlayerCanPayAndTheLabyrinthShopWithoutATest) {
    item(1003, 50);
    const Value offer =
        test::V(fmt::format(R"({{"type": 3, "data": {{"gid": {}, "equipStar": 0}}, "shopType": 1,
        "shopData": {{"idx": 4, "price": {{"cat": 1, "gid": 1003, "num": 80}}, "bonus": {{"cat": 8, "gid": {}, "num": 0}}}}}})",
                            kWeapon, kWeapon));
    screen().open("equipmentPop2", PanelParams(offer));
    screen().wait(0.3);
    EXPECT_FALSE(screen().visible("equipmentPop2/btnUnload"));
    EXPECT_FALSE(screen().visible("equipmentPop2/viewBtn")) << "no hero to serve";
    ASSERT_TRUE(screen().tap("equipmentPop2/btn04"));
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "80 asked, 50 held";
    // The popup stays open while the holding rises from 50 to 100, so the second tap shows that
    // the price is checked at the tap and not when the popup opens.
    item(1003, 100);
    ASSERT_TRUE(screen().tap("equipmentPop2/btn04"));
    auto buy = sent("ReqStoreAction");
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0].msg.getInt("action"), 1);
    EXPECT_EQ(buy[0].msg.getInt("category"), 1);
    EXPECT_EQ(buy[0].msg.getInt("idx"), 4);
    // The purchase was never answered, so the popup is closed by hand before the next offer opens
    // under the same name.
    game().pnlMgr.close("equipmentPop2", true, true);

    // The price is 99999 against 100 held, yet the request must go out: for shopType 5 the popup
    // does not compare the holding itself. The offer's index is sent as pos.
    Value maze = test::V(fmt::format(R"({{"type": 3, "data": {{"gid": {}}}, "shopType": 5, "index": 2,
        "shopData": {{"price": {{"cat": 1, "gid": 1003, "num": 99999}}}}}})",
                                     kWeapon));
    screen().open("equipmentPop2", PanelParams(maze));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("equipmentPop2/btn04"));
    auto lab = sent("ReqLabyrinthAction");
    ASSERT_EQ(lab.size(), 1u);
    EXPECT_EQ(lab[0].msg.getInt("action"), 7);
    EXPECT_EQ(lab[0].msg.getInt("pos"), 2);
}

TEST_F(EquipScreens, HeroOverlayShowsAHeadPerServedHeroAndOpensTheirPagesOnTheTappedOne) {
    piece(5, kWeapon, 1);
    hero(1);
    // All three heroes have the right class, so only the quality of what they wear tells them
    // apart. Heroes 1 and 3 have an empty slot and gain from the piece.
    hero(2, 5);  // wears the same quality: no gain
    hero(3);
    const Value view =
        test::V(fmt::format(R"({{"type": 4, "data": {{"gid": {}, "equipStar": 0}}}})", kWeapon));
    screen().open("equipmentPop", PanelParams(view));
    screen().wait(0.3);
    ASSERT_TRUE(screen().visible("equipmentPop/viewBtn"));
    EXPECT_FALSE(screen().visible("equipmentPop/needPopBg"));
    ASSERT_TRUE(screen().tap("equipmentPop/viewBtn"));
    ASSERT_TRUE(screen().visible("equipmentPop/needPopBg"));
    ASSERT_NE(gridCell("equipmentPop", 2), nullptr);
    // Rows are built with all five cells and the unused ones are hidden, so visibility and not
    // existence tells how many heads there are.
    EXPECT_TRUE(gridCell("equipmentPop", 2)->isVisible());
    ASSERT_NE(gridCell("equipmentPop", 3), nullptr) << "the row's five slots exist";
    EXPECT_FALSE(gridCell("equipmentPop", 3)->isVisible()) << "two heroes, two heads";

    ASSERT_TRUE(tapCell("equipmentPop", 2));
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo")) << testing::PrintToString(screen().shown());
    const Value info = paramsOf("heroInfo");
    EXPECT_EQ(info.getInt("heroMode"), 1);
    // The index is that of the tapped head, so the hero pages open on the second hero of the list.
    EXPECT_EQ(info.getInt("showIndex"), 2);
    const Value list = info.get("showList");
    ASSERT_EQ(list.len(), 2u);
    std::vector<int64_t> seqnos{list.get(1).getInt("seqno"), list.get(2).getInt("seqno")};
    // Sorted because the test fixes which heroes are served and not the order of their heads.
    std::sort(seqnos.begin(), seqnos.end());
    EXPECT_EQ(seqnos, (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(list.get(2).getInt("gid"), kWarriorGid);
    game().pnlMgr.close("heroInfo", true, true);
    game().pnlMgr.close("equipmentPop", true, true);

    // Each open rebuilds the list: a view of the same piece with no hero to serve has no head and no button.
    hero(1, 5);
    // Hero 2 still wears the piece from above, so now no hero would gain. That several heroes name
    // the same seqno does not matter here, since only the quality is compared.
    hero(3, 5);
    screen().open("equipmentPop", PanelParams(view));
    screen().wait(0.3);
    EXPECT_FALSE(screen().visible("equipmentPop/viewBtn"));
    // Either a missing cell or a hidden one is accepted, because a list without heads need not
    // build a row.
    EXPECT_TRUE(gridCell("equipmentPop", 1) == nullptr || !gridCell("equipmentPop", 1)->isVisible());
}

TEST_F(EquipScreens, StrengtheningChoosesByTapsAndMinusAndSendsTheChoice) {
    piece(5, kWeapon, 1);  // level 1: Cost 120
    piece(6, 2011101);     // quality 1: 10 points
    piece(7, 2011101);
    hero(1, 5);
    item(1030, 3);  // 100 points each
    item(1001, 1000000);
    const Value data =
        test::V(fmt::format(R"({{"gid": {}, "equipUUID": 5, "equipStar": 1, "equipPoint": 0}})", kWeapon));
    screen().open("equipStrengthen2", PanelParams(Value::record({{"data", data}})));
    screen().wait(0.3);
    EXPECT_EQ(screen().text("equipStrengthen2/progNum"), "0/120");
    // Nothing is chosen yet, so the button must only toast and send no request. The count of one
    // further down covers this tap too.
    ASSERT_TRUE(screen().tap("equipStrengthen2/btn02"));
    EXPECT_EQ(toast(), game().text.lan("请先选择强化物品"));
    // Each tap adds one unit from the cell: 100 points from the item, then 10 from each of the two
    // pieces, which share a cell because they are alike. That makes 100 + 10 + 10 = 120.
    ASSERT_TRUE(tapCell("equipStrengthen2", 1));  // the item
    ASSERT_TRUE(tapCell("equipStrengthen2", 2));  // the two quality-1 pieces
    ASSERT_TRUE(tapCell("equipStrengthen2", 2));
    EXPECT_EQ(screen().text("equipStrengthen2/progNum"), "120/120") << "exactly the cost of level 1";
    // The minus sits inside the cell and takes back one unit, so the total falls by 10 and the
    // cell still has one piece chosen.
    eng::Node* minus = gridCell("equipStrengthen2", 2)->findChildByName("Button_2");
    ASSERT_NE(minus, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*minus));
    screen().wait(0.3);
    EXPECT_EQ(screen().text("equipStrengthen2/progNum"), "110/120");
    ASSERT_TRUE(screen().tap("equipStrengthen2/btn02"));
    auto up = sent("ReqEquipUpgrade");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].msg.getInt("seqno"), 5);
    EXPECT_EQ(up[0].msg.get("material_item").getTable(1).getInt("gid"), 1030);
    // The amount is what was chosen, 1, and not the 3 that are held.
    EXPECT_EQ(up[0].msg.get("material_item").getTable(1).getInt("cur"), 1);
    EXPECT_EQ(ints(up[0].msg.get("material_equip")), std::vector<int64_t>{6}) << "the group's first piece";
    // The same request name also serves the advance, which sends action 1. Strengthening must
    // leave the field out.
    EXPECT_TRUE(up[0].msg.get("action").isNil());
    ok(up[0], test::V(R"({"my_equip": {"seqno": 5, "gid": 2041101, "level": 1, "point": 110}})"));
    // Copies of a Value share one table, so the panel's write is seen through this variable
    // although it is const. Whoever opened the panel with the record sees the new points the same
    // way.
    EXPECT_EQ(data.getInt("equipPoint"), 110) << "written into the shared record";
}

TEST_F(EquipScreens, AdvanceShortOfItsCostToastsAndSendsNothing) {
    piece(5, kWeapon, 2);
    hero(1, 5);
    item(1008, 3);
    const Value data = test::V(fmt::format(R"({{"gid": {}, "equipUUID": 5, "equipStar": 2}})", kWeapon));
    screen().open("equipLegendUp", PanelParams(Value::record({{"data", data}})));
    screen().wait(0.3);
    EXPECT_EQ(screen().text("equipLegendUp/lblCost_a"), "15/");
    ASSERT_TRUE(screen().tap("equipLegendUp/btn01"));
    EXPECT_EQ(toast(), game().text.lan("升阶材料不足"));
    EXPECT_TRUE(sent("ReqEquipUpgrade").empty());
    // The panel is opened afresh once the material has been raised from 3 to 15, exactly the cost.
    game().pnlMgr.close("equipLegendUp", true, true);
    item(1008, 15);
    screen().open("equipLegendUp", PanelParams(Value::record({{"data", data}})));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("equipLegendUp/btn01"));
    auto up = sent("ReqEquipUpgrade");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].msg.getInt("action"), 1);
    // The row is written before the reply, so the success panel already finds piece 5 as its
    // advanced form. The seqno stays the same and only the gid changes.
    piece(5, 2051101, 2);
    ok(up[0], test::V(R"({"action": 1, "my_equip": {"seqno": 5, "gid": 2051101, "level": 2}})"));
    EXPECT_TRUE(game().pnlMgr.isShow("equipLegendSuccess"));
    EXPECT_EQ(paramsOf("equipLegendSuccess").getInt("equipId"), 2051101);
    EXPECT_EQ(screen().text("equipLegendSuccess/title"), game().text.lan("升阶成功"));
}

TEST_F(EquipScreens, BagCellsOpenTheirTabsPopupAndComposeSendsItemUse) {
    item(1105, 65);  // a fragment, 30 a hero
    item(1006, 1);   // the camp card: mode 5
    item(1030, 4);   // view only: mode 10
    piece(6, 2011101);
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_PACKAGE));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("package"));
    // Cells follow the sort order and not the order in which the items were added above, so the
    // camp card comes before 1030.
    ASSERT_TRUE(tapCell("package", 1));
    ASSERT_TRUE(game().pnlMgr.isShow("commonProp"));
    EXPECT_EQ(paramsOf("commonProp").getInt("mode"), 5) << "the camp card, Order 120, first";
    game().pnlMgr.close("commonProp", true, true);
    ASSERT_TRUE(tapCell("package", 2));
    EXPECT_EQ(paramsOf("commonProp").getInt("mode"), 10);
    game().pnlMgr.close("commonProp", true, true);

    ASSERT_TRUE(screen().tap("package/menu02"));
    screen().wait(0.3);
    ASSERT_TRUE(tapCell("package", 1));
    ASSERT_TRUE(game().pnlMgr.isShow("equipmentPop")) << testing::PrintToString(screen().shown());
    EXPECT_EQ(paramsOf("equipmentPop").getInt("type"), 1);
    // The popup is given the seqno of the owned piece, 6, and not only its gid.
    EXPECT_EQ(paramsOf("equipmentPop").getTable("data").getInt("equipUUID"), 6);
    game().pnlMgr.close("equipmentPop", true, true);

    ASSERT_TRUE(screen().tap("package/menu03"));
    screen().wait(0.3);
    // While the fragment tab is selected its dot is the image named tagIc_off. The one named
    // tagIc_on serves when another tab is selected.
    EXPECT_TRUE(screen().visible("package/tagIc_off")) << "a fragment can be composed";
    ASSERT_TRUE(tapCell("package", 1));
    ASSERT_TRUE(game().pnlMgr.isShow("commonProp"));
    EXPECT_EQ(paramsOf("commonProp").getInt("mode"), 2);
    // What the compose confirm hands back: 2 heroes of 30 fragments.
    const PanelCallback done = game().pnlMgr.get("commonProp")->callback("callback");
    // The callback is held by the test, so it can still be called after the popup is closed, and a
    // second time further down.
    ASSERT_TRUE(done);
    game().pnlMgr.close("commonProp", true, true);
    done(Value::list({Value(int64_t{1105}), Value(int64_t{60}), Value(int64_t{3})}));
    auto use = sent("ReqItemUse");
    ASSERT_EQ(use.size(), 1u);
    EXPECT_EQ(use[0].msg.getInt("item_gid"), 1105);
    // The amount is counted in fragments, so two heroes are sent as 60 and not as 2.
    EXPECT_EQ(use[0].msg.getInt("amount"), 60);
    // The new count, 65 - 60 = 5, is in the table before the reply makes the screen redraw. Five
    // fragments are too few for a hero but still fill a cell, so the dot goes while the empty tip
    // stays hidden.
    item(1105, 5);
    ok(use[0], test::V(R"({"items": [{"gid": 1105, "cur": 5}]})"));
    EXPECT_FALSE(screen().visible("package/tagIc_off")) << "nothing left to compose";
    EXPECT_FALSE(screen().visible("package/cmnTipBg"));
    // A compose that uses the last fragments empties the tab: the tip follows the list.
    done(Value::list({Value(int64_t{1105}), Value(int64_t{5}), Value(int64_t{3})}));
    use = sent("ReqItemUse");
    // The first use is still recorded, so the new request is the second entry.
    ASSERT_EQ(use.size(), 2u);
    item(1105, 0);
    ok(use[1], test::V(R"({"items": [{"gid": 1105, "cur": 0}]})"));
    EXPECT_TRUE(screen().visible("package/cmnTipBg"));
    ASSERT_TRUE(screen().tap("package/menu01"));
    screen().wait(0.3);
    // The first tab still holds items 1006 and 1030, so the empty tip must go when the tab
    // changes.
    EXPECT_FALSE(screen().visible("package/cmnTipBg"));
}

TEST_F(EquipScreens, BagTopBarTipsAndFragmentRedPoints) {
    item(1105, 30);  // one hero's worth
    item(1106, 29);  // one short
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_PACKAGE));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("package"));
    struct Tip {
        const char* icon;
        int64_t title;
        int64_t content;
    };
    for (const Tip& tip : {Tip{"imgGold_t", 480178, 480134}, Tip{"imgDiamond_t", 401013, 480188}}) {
        ASSERT_TRUE(screen().tap(fmt::format("package/{}", tip.icon))) << tip.icon;
        ASSERT_TRUE(game().pnlMgr.isShow("commonInfoTips")) << tip.icon;
        EXPECT_EQ(paramsOf("commonInfoTips").getInt("strTsTitle"), tip.title) << tip.icon;
        EXPECT_EQ(paramsOf("commonInfoTips").getInt("strTsContent"), tip.content) << tip.icon;
        // Closed on each turn, or the isShow check for the next icon would pass on the panel left
        // by the previous one.
        game().pnlMgr.close("commonInfoTips", true, true);
    }

    // The tab's dot: the unselected look's image off the tab, the selected look's image on it.
    EXPECT_TRUE(screen().visible("package/tagIc_on"));
    EXPECT_FALSE(screen().visible("package/tagIc_off"));
    ASSERT_TRUE(screen().tap("package/menu03"));
    screen().wait(0.3);
    EXPECT_FALSE(screen().visible("package/tagIc_on"));
    EXPECT_TRUE(screen().visible("package/tagIc_off"));
    // A missing cell or dot also counts as no dot. The check that cell 2 exists therefore comes
    // before its dot is expected to be off.
    auto cellDot = [&](size_t at) {
        eng::Node* cell = gridCell("package", at);
        eng::Node* dot = cell ? cell->findChildByName("imgRedPoint_a1") : nullptr;
        return dot && dot->isVisible();
    };
    ASSERT_NE(gridCell("package", 2), nullptr);
    EXPECT_TRUE(cellDot(1)) << "1105 holds a recipe";
    EXPECT_FALSE(cellDot(2)) << "1106 is one short";

    // After a compose that leaves nothing composable every dot goes.
    ASSERT_TRUE(tapCell("package", 1));
    const PanelCallback done = game().pnlMgr.get("commonProp")->callback("callback");
    ASSERT_TRUE(done);
    game().pnlMgr.close("commonProp", true, true);
    done(Value::list({Value(int64_t{1105}), Value(int64_t{30}), Value(int64_t{3})}));
    auto use = sent("ReqItemUse");
    ASSERT_EQ(use.size(), 1u);
    // With no fragments left 1105 drops out of the list, so cell 1 now shows 1106 with 29 of the
    // 30 it needs.
    item(1105, 0);
    ok(use[0], test::V(R"({"items": [{"gid": 1105, "cur": 0}]})"));
    EXPECT_FALSE(screen().visible("package/tagIc_off"));
    EXPECT_FALSE(cellDot(1)) << "1106 moved up, still short";
    ASSERT_TRUE(screen().tap("package/menu01"));
    screen().wait(0.3);
    // The other look of the tab must be without a dot as well, so both images are checked, one on
    // each side of the tab change.
    EXPECT_FALSE(screen().visible("package/tagIc_on"));
}

}  // namespace
}  // namespace zq
