// The gold page, the purchase popups, the VIP page, the level-up popup, the first top-up and the offer
// popups over a whole game with real touches; the store through the recording native bridge, the server's
// pushes and replies as fixtures.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/popups/BuyProduct.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Runs each test against a whole game whose outgoing requests land in a recorder and whose
// payments land in the host bridge's call list. A test seeds the topupItem or user data, opens a
// page through the screen driver, taps it, then plays the server with answer() for a recorded
// request or serverPush() for an unasked message. Data must be seeded before the page opens.
// answer() needs a matching request to have been sent already. The row and text helpers give null,
// "?" or false for a missing node, so a lookup that fails shows up as a failed expectation.
struct MallPurchase : test::ScreenGame {
    RecordingRequestSink recorder;
    // The fixture's constructor runs before SetUp, so the wiring is already set when the base
    // SetUp is called.
    MallPurchase() { wiring = gameWiring({}); }

    // The base SetUp comes first because the request route and the bridge calls changed here
    // belong to the game and host it prepares. Clearing the calls last makes pays() start from
    // zero in the test body.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        host.bridge.clearCalls();
    }
    // Cast to an integer so that the duration windows built from it are printed as whole numbers
    // in the JSON.
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    // Takes bare JSON members without the outer braces, and at least one, since a comma already
    // stands before them. Braces inside the argument need no doubling here: the formatter reads
    // placeholders in its pattern and not in the values it inserts.
    void product(int64_t gid, const std::string& fields) {
        game().data.set("topupItem", gid,
                        test::V(fmt::format(R"({{"topup_gid": {}, "lang_id": 619001, {}}})", gid, fields)));
    }
    // Seeds two cards (maj_type 4 and 5) for the first tab and two gold packs (9 and 10) for the
    // second. The pairs differ on purpose: one card is active and one is not, one pack has extra
    // gold and a badge and one has neither.
    void cards() {
        // The amounts feed the row's numbers: 250 + 50 = 300 at once, 100 per cycle, and 300 + 100
        // * 30 = 3300 in total. The far-off nxt_take goes with the activated state, and has_take 4
        // is the day count shown.
        product(11, R"("maj_type": 4, "cents": 499, "bas_diamond": 250, "ext_diamond": 50,
                       "bonus": [{"cat": 1, "gid": 9501, "num": 7}],
                       "cycle_bonus": {"bonus": [{"cat": 2, "gid": 0, "num": 100}], "can_take": 30,
                                       "has_take": 4, "nxt_take": 99999999999})");
        // Without nxt_take, has_take or a bonus list, this card covers the inactive row with no
        // gift label.
        product(12, R"("maj_type": 5, "cents": 1999, "bas_diamond": 1200,
                       "cycle_bonus": {"bonus": [{"cat": 2, "gid": 0, "num": 300}], "can_take": 30})");
        // Stored before gid 22 but with the higher sort_id, so the page must sort the packs and
        // not follow their ids.
        product(21, R"("maj_type": 9, "cents": 499, "sort_id": 2, "bas_diamond": 300, "value": 0)");
        product(22, R"("maj_type": 10, "cents": 99, "sort_id": 1, "bas_diamond": 60, "ext_diamond": 60,
                       "value": 100)");
    }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    // Keeps the sending order, so back() is the latest request. The result is a copy and does not
    // grow when more requests go out.
    std::vector<RecordedRequest> sent(std::string_view name) {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == name) out.push_back(r);
        return out;
    }
    // Goes from the holder to its myTableView, then to the cell, then to the named root inside it.
    // Any step that fails gives null, so null can mean an empty list as well as a wrong name.
    eng::Node* row(std::string_view holder, size_t idx, std::string_view root) {
        eng::Node* h = screen().find(holder);
        auto* list = h ? dynamic_cast<TableViewWithBar*>(h->findChildByName("myTableView")) : nullptr;
        eng::TableViewCell* c = list ? list->tableView()->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName(root) : nullptr;
    }
    std::string textIn(eng::Node* n, std::string_view name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        return t ? t->getString() : "?";
    }
    // A missing node counts as hidden, so a false result does not prove that the node exists.
    bool shownIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }
    // The assertion returns from this helper alone; the calling test records the failure and goes
    // on. The tap is a touch at the node's centre, so it passes through the normal touch handling
    // instead of calling a handler.
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.2);
    }
    void openPage(std::string_view name, PanelParams params = {}) {
        screen().open(name, std::move(params));
        screen().wait(0.4);
    }
    // A server message as the network layer hands it over: stored, then its handler.
    void serverPush(const std::string& name, const std::string& json) {
        const Value body = test::V(json);
        game().dataIndex.setData(name, body);
        game().wiring()->net().noticeApi.handleRsp(body, name);
        screen().wait(0.3);
    }
    // Answers the latest request of that name with an OK code, storing the body before the
    // callback runs, in the same order as serverPush. The request stays in the recorder, so a
    // second call would run the same callback again.
    void answer(std::string_view name, const std::string& json) {
        std::vector<RecordedRequest> list = sent(name);
        ASSERT_FALSE(list.empty()) << name;
        const Value body = test::V(json);
        game().dataIndex.setData(name, body);
        list.back().callback(RpcRet{.retcode = WCODE::OK}, body);
        screen().wait(0.3);
    }
    // Counts attempts, not successes: a payment the bridge reports as cancelled is included. The
    // comparison adds 1 or 0 per call.
    size_t pays() {
        size_t n = 0;
        for (const auto& c : host.bridge.calls()) n += c.method == "pay";
        return n;
    }
};

// ---- mallGold -------------------------------------------------------------------------------------------

TEST_F(MallPurchase, GoldPageTabsAndRows) {
    cards();
    openPage("mallGold");
    EXPECT_TRUE(screen().visible("mallGold/pnlScrollView1"));
    EXPECT_FALSE(screen().visible("mallGold/pnlScrollView2"));
    EXPECT_EQ(screen().text("mallGold/lblTitle"), lan("月卡"));
    eng::Node* card = row("mallGold/pnlTableView1", 0, "pnlMallGoldItem1");
    eng::Node* second = row("mallGold/pnlTableView1", 1, "pnlMallGoldItem1");
    ASSERT_TRUE(card && second);
    EXPECT_EQ(textIn(card, "lblNumA"), "300");
    EXPECT_EQ(textIn(card, "lblNumC"), "100");
    EXPECT_EQ(textIn(card, "lblNumD"), getFormatNum(3300));
    EXPECT_TRUE(shownIn(card, "pnlActivation"));
    // The label takes has_take, 4, and not the 26 cycles left out of 30.
    EXPECT_EQ(textIn(card, "lblActivation"), game().panelContext.text.lan("{1}天", {Value(4)}));
    EXPECT_TRUE(shownIn(second, "pnlNoActivation"));
    EXPECT_FALSE(shownIn(second, "lblNumB")) << "no bonus gift";
    EXPECT_EQ(textIn(second, "lblPrice"), getDollarShow(game().panelContext.text, 1999));

    // The unlit tab switches; the lit one takes no taps.
    eng::Node* tab2 = row("mallGold/pnlTableView100", 1, "pnlMallBottomItem");
    // The touch goes to imgBgOff, the picture of the unlit state. Index 1 is the gold pack tab.
    tapIn(tab2, "imgBgOff");
    EXPECT_TRUE(screen().visible("mallGold/pnlScrollView2"));
    EXPECT_EQ(screen().text("mallGold/lblTitle"), lan("金币礼包"));
    // Index 0 is gid 22, because its sort_id 1 comes before the 2 of gid 21.
    eng::Node* first = row("mallGold/pnlTableView2", 0, "pnlMallGoldItem2");
    eng::Node* repeat = row("mallGold/pnlTableView2", 1, "pnlMallGoldItem2");
    ASSERT_TRUE(first && repeat);
    EXPECT_TRUE(shownIn(first, "lblNumB")) << "the first purchase names its doubled gold";
    EXPECT_TRUE(shownIn(first, "pnlDiscount"));
    EXPECT_FALSE(shownIn(repeat, "lblNumB"));
    EXPECT_FALSE(shownIn(repeat, "pnlDiscount")) << "value 0: no badge";

    tapIn(first, "btnBuy");
    ASSERT_TRUE(game().pnlMgr.isShow("monthCardPop"));
    // A gold pack uses the same popup as the cards but with mode 100; the card tests below open it
    // with 1 and 2. The two 60s in the text are the base and extra gold of gid 22, which shows
    // that the tapped pack was passed along.
    EXPECT_EQ(game().pnlMgr.get("monthCardPop")->params().getInt("mode"), 100);
    EXPECT_EQ(screen().text("monthCardPop/lblContent2"),
              game().panelContext.text.lan("购买{1}金币，额外赠送{2}金币", {Value(60), Value(60)}));
    screen().close("monthCardPop");
    screen().wait(0.3);
    screen().close("mallGold");
    screen().wait(0.3);

    // Replaces the whole product table, so the page opened next has nothing to list. With mType 2
    // it starts on the second tab without a tap.
    game().data.setDataByField("topupItem", Value::newTable());
    openPage("mallGold", PanelParams(Value::record({{"mType", Value(2)}})));
    EXPECT_TRUE(screen().visible("mallGold/pnlScrollView2")) << "opened on the gold packs";
    EXPECT_EQ(row("mallGold/pnlTableView2", 0, "pnlMallGoldItem2"), nullptr) << "no packs: an empty list";
}

TEST_F(MallPurchase, ABuyWaitsForTheTopupPushOneAtATime) {
    cards();
    // Mode 1 picks the maj_type 4 card, gid 11, hence +300 from 250 + 50.
    openPage("monthCardPop", PanelParams(Value::record({{"mode", Value(1)}})));
    EXPECT_EQ(screen().text("monthCardPop/lblContent1"), "+300 " + lan("金币"));
    // The result must be set before the tap that starts the payment. After "accepted" the purchase
    // is still waiting, as the goods are confirmed by the NtfTopup push.
    host.bridge.payResult = "accepted";
    ASSERT_TRUE(screen().tap("monthCardPop/btnConfirm"));
    screen().wait(0.3);
    EXPECT_EQ(pays(), 1u);
    EXPECT_TRUE(game().purchase.isWaiting());
    EXPECT_TRUE(game().pnlMgr.isShow("monthCardPop")) << "the popup stays up";
    auto* confirm = dynamic_cast<eng::Widget*>(screen().find("monthCardPop/btnConfirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isTouchEnabled()) << "disabled while pending";
    // The tap's own result is left unchecked because the button is disabled; what matters is that
    // the payment count stays at 1.
    screen().tap("monthCardPop/btnConfirm");
    EXPECT_EQ(pays(), 1u);

    // One push does several jobs here: it names the pending product, which ends the wait and
    // closes the popup, its drops open the reward popup, and its event record goes into the store.
    serverPush("NtfTopup", R"({"topup_gid": 11, "drops": {"reason": 0, "details": [{"cat": 2, "gid": 0,
        "num": 300, "cur": 1000}]}, "limitation": {"can_buy": 1, "has_buy": 1},
        "evt_1st_topup_bonus": {"has_topup": true, "cur_point": 49, "max_point": 1}})");
    EXPECT_FALSE(game().pnlMgr.isShow("monthCardPop")) << "closed by the push";
    EXPECT_EQ(game().data.get("evt_1st_topup_bonus", "cur_point").asInt(), 49) << "stored with the push";
    EXPECT_FALSE(game().purchase.isWaiting());
    EXPECT_TRUE(game().pnlMgr.isShow("commonGet"));

    // A cancel ends the wait with a toast; the desktop's answer is "not available".
    screen().back();
    screen().wait(0.3);
    // Holds five rewards, the 10 diamonds and four bonus items, which is more than the first four
    // slots take. With can_buy 2 and has_buy 0 the text offers 2 purchases.
    product(31, R"("maj_type": 21, "cents": 199, "bas_diamond": 10,
                   "bonus": [{"cat": 1, "gid": 9501, "num": 1}, {"cat": 1, "gid": 9502, "num": 2},
                             {"cat": 1, "gid": 9503, "num": 3}, {"cat": 1, "gid": 9504, "num": 4}],
                   "limitation": {"can_buy": 2, "has_buy": 0})");
    openPage("rechargeGiftPop", PanelParams(Value::record({{"mode", Value(1)}, {"topup_gid", Value(31)}})));
    EXPECT_EQ(screen().text("rechargeGiftPop/lblContent2"),
              game().panelContext.text.lan("可购买{1}次", {Value(2)}));
    EXPECT_TRUE(screen().visible("rechargeGiftPop/nodeBag04")) << "diamonds and the first three";
    host.bridge.payResult = "cancelled";
    ASSERT_TRUE(screen().tap("rechargeGiftPop/btnConfirm"));
    advance(1);  // the native answer arrives on a later frame
    // The count runs on from the first half of the test: one accepted payment and one cancelled.
    EXPECT_EQ(pays(), 2u);
    EXPECT_FALSE(game().purchase.isWaiting());
    EXPECT_EQ(toast(), lan("购买已取消"));
    // The button has to work again after a cancel, or the player could not retry without reopening
    // the popup.
    EXPECT_TRUE(dynamic_cast<eng::Widget*>(screen().find("rechargeGiftPop/btnConfirm"))->isTouchEnabled());
}

TEST_F(MallPurchase, ThePendingWaitEndsAfterAMinute) {
    cards();
    host.bridge.payResult = "accepted";
    openPage("monthCardPop", PanelParams(Value::record({{"mode", Value(2)}})));
    ASSERT_TRUE(screen().tap("monthCardPop/btnConfirm"));
    screen().wait(0.3);
    // No push follows in this test, so passing time is the one thing left to end the wait. The
    // step of 61 goes just past the minute and does not pin the exact limit.
    ASSERT_TRUE(game().purchase.isWaiting());
    advance(61);
    EXPECT_FALSE(game().purchase.isWaiting());
    EXPECT_EQ(toast(), lan("购买超时，请稍后查看"));
}

// ---- mallUnlockPop ----------------------------------------------------------------------------------------

TEST_F(MallPurchase, TheUnlockConfirmClosesThenBuys) {
    // One purchase is left and the window runs from 100 before now to 100000 after it, so the
    // product is on sale. This text is itself a format pattern, which is why its braces are
    // doubled, unlike those given to product() elsewhere.
    product(41, fmt::format(R"("maj_type": 27, "cents": 999, "limitation": {{"can_buy": 1, "has_buy": 0}},
                               "duration": {{"bgn_time": {}, "end_time": {}}})",
                            now() - 100, now() + 100000));
    openPage("mallUnlockPop", PanelParams(Value::record({{"mode", Value(1)}})));
    EXPECT_EQ(screen().text("mallUnlockPop/lblTitle"), lan("购买成长基金"));
    EXPECT_EQ(screen().text("mallUnlockPop/lblPrice"), getDollarShow(game().panelContext.text, 999));
    ASSERT_TRUE(screen().tap("mallUnlockPop/btnBuy"));
    screen().wait(0.5);
    std::string dialog;
    // Dialog names are matched by their beginning, as rfind with position 0 finds the prefix at
    // the start or not at all. With several matches the last listed one is used; with none the
    // name stays empty and the assertion below stops the test.
    for (const std::string& n : screen().stacks().all)
        if (n.rfind(ConfirmDialogs::kTipsName, 0) == 0) dialog = n;
    ASSERT_NE(dialog, "") << "the confirm dialog";
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("mallUnlockPop"));
    EXPECT_EQ(pays(), 1u);
}

TEST_F(MallPurchase, ACompletedTopupClosesTheUnlockPopup) {
    product(41, fmt::format(R"("maj_type": 27, "cents": 999, "limitation": {{"can_buy": 1, "has_buy": 0}},
                               "duration": {{"bgn_time": {}, "end_time": {}}})",
                            now() - 100, now() + 100000));
    openPage("mallUnlockPop", PanelParams(Value::record({{"mode", Value(1)}})));
    ASSERT_TRUE(game().pnlMgr.isShow("mallUnlockPop"));
    // No buy was started from this popup, so it has to close on the push for gid 41 itself and not
    // through the confirm dialog. The drops carry no details.
    serverPush("NtfTopup", R"({"topup_gid": 41, "drops": {"reason": 0}})");
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("mallUnlockPop")) << "the unlock stays up to be bought again";
}

// ---- mallVip ----------------------------------------------------------------------------------------------

struct MallVipScreen : MallPurchase {
    // Bit n of the flags marks the bonus of level n as claimed, so bit 0 belongs to level 0.
    // Points are fixed at 500, which the top-level test reads back in the bar.
    void vip(int64_t level, int64_t flags) {
        game().data.set("user", "vip_level", Value(level));
        game().data.set("user", "vip_point", Value(int64_t{500}));
        game().data.set("user", "bit_flag_vip_bonused", Value(flags));
    }
};

TEST_F(MallVipScreen, ArrowsDragsAClaimAndTheAutomaticMove) {
    vip(5, 0b01110);  // 1 to 3 claimed: level 4 claimable
    openPage("mallVip");
    // The page opens on the lowest claimable level, 4, while lblVipLevel shows the player's own
    // level, 5.
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(4)}));
    EXPECT_EQ(screen().text("mallVip/lblVipLevel"), "5");
    EXPECT_TRUE(screen().visible("mallVip/imgRedPointRightArrow")) << "level 5 is claimable";
    EXPECT_FALSE(screen().visible("mallVip/imgRedPointLeftArrow"));
    auto* pager =
        dynamic_cast<SwipePager*>(game().pnlMgr.get("mallVip")->node().findChildByName("myScrollView"));
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->m_nMaxCurPage, 3) << "three page cells";

    ASSERT_TRUE(screen().tap("mallVip/btnGet"));
    screen().wait(0.3);
    ASSERT_EQ(sent("ReqTakeVIPBonus").size(), 1u);
    EXPECT_EQ(sent("ReqTakeVIPBonus")[0].msg.getInt("level"), 4);
    // The new flags are 30 = 14 + 16: bit 4 joins bits 1 to 3. Level 4 now reads as claimed, and
    // the page stays on it until the reward popup is dismissed.
    answer("ReqTakeVIPBonus", R"({"drops": {"reason": 0, "details": [{"cat": 1, "gid": 9501, "num": 1,
        "cur": 1}]}, "bit_flag_vip_bonused": 30})");
    EXPECT_TRUE(screen().visible("mallVip/lblAlready"));
    ASSERT_TRUE(game().pnlMgr.isShow("commonGet"));
    screen().back();
    screen().wait(1.0);
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(5)}))
        << "level 5 claimable: the page moved on";

    // The left arrow pages back; a short drag does not page; a long leftward one does.
    ASSERT_TRUE(screen().tap("mallVip/btnLeftArrow"));
    screen().wait(1.0);
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(4)}));
    eng::Node* area = screen().find("mallVip/pnlTouchBg");
    ASSERT_NE(area, nullptr);
    const eng::Vec2 c = ScreenDriver::centreOf(*area);
    screen().dragAt(c, {c.x - 18, c.y});
    screen().wait(1.0);
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(4)}))
        << "locked to paging but under 20 at the end";
    screen().dragAt(c, {c.x - 200, c.y});
    screen().wait(1.0);
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(5)}));
    // The first drag has no sideways movement and must not page. The second drifts 40 vertically
    // but goes 300 sideways and pages once, so the two together end on 6 and not 7. Level 6 is
    // above the player's own level and can still be viewed.
    screen().dragAt(c, {c.x, c.y + 30});
    screen().dragAt(c, {c.x - 300, c.y + 40});
    screen().wait(1.0);
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(6)}))
        << "a horizontal start pages";
}

TEST_F(MallVipScreen, LevelZeroAndTheTop) {
    // At level 0 no bonus is claimable, so the page falls back to level 1 with the claim button
    // off; the left arrow is off because this is the first page.
    vip(0, 0);
    openPage("mallVip");
    EXPECT_EQ(screen().text("mallVip/lblCurShowVipLevel1"),
              game().panelContext.text.lan("VIP{1}特权", {Value(1)}));
    auto* get = dynamic_cast<eng::Widget*>(screen().find("mallVip/btnGet"));
    ASSERT_NE(get, nullptr);
    EXPECT_FALSE(get->isTouchEnabled());
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(screen().find("mallVip/btnLeftArrow"))->isTouchEnabled());
    screen().close("mallVip");
    screen().wait(0.3);
    // 0xFFFF sets bits 0 to 15, so every level up to 15 is claimed. No level follows 15, hence the
    // target of 0 in "500/0" and the disabled right arrow.
    vip(15, 0xFFFF);
    openPage("mallVip");
    EXPECT_EQ(screen().text("mallVip/lblVipPointTips"), lan("已满级"));
    EXPECT_EQ(screen().text("mallVip/lblBarVipPoint"), "500/0");
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(screen().find("mallVip/btnRightArrow"))->isTouchEnabled());
}

// ---- vipUp
// -------------------------------------------------------------------------------------------------

TEST_F(MallVipScreen, VipUpOpensFromADrop) {
    vip(2, 0);
    // This detail has a vip_level in place of an item, and that opens the popup. The title must
    // show 4 from the drop, not the 2 seeded before it.
    serverPush("NtfDrop", R"({"drops": {"reason": 0, "details": [{"vip_level": 4, "vip_point": 4100}]}})");
    ASSERT_TRUE(game().pnlMgr.isShow("vipUp"));
    EXPECT_EQ(screen().text("vipUp/lblVipUp"), lan("VIP等级到达") + "4");
    EXPECT_EQ(screen().text("vipUp/ttlVip2"), game().panelContext.text.lan("VIP{1}奖励可领取", {Value(4)}));
    screen().tapAt({5, 5});  // the shade, clear of the list
    screen().wait(0.1);
    EXPECT_FALSE(game().pnlMgr.isShow("vipUp"));
}

// ---- first top-up and offers
// -------------------------------------------------------------------------------

TEST_F(MallPurchase, TheFirstTopupChain) {
    // With 1 of 1 point the stage is complete, so the action button offers the claim.
    game().data.set("evt_1st_topup_bonus", "cur_point", Value(1));
    game().data.set("evt_1st_topup_bonus", "max_point", Value(1));
    game().data.set("evt_1st_topup_bonus", "bonus",
                    test::V(R"([{"cat": 2, "gid": 0, "num": 300}, {"cat": 5, "gid": 0, "num": 3},
                                {"cat": 1, "gid": 9502, "num": 10}])"));
    openPage("giftFirstRecharge");
    EXPECT_EQ(screen().text("giftFirstRecharge/lblAction"), lan("领取"));
    EXPECT_TRUE(screen().visible("giftFirstRecharge/more"));
    ASSERT_TRUE(screen().tap("giftFirstRecharge/btnAction"));
    screen().wait(0.3);
    // The reply already carries the next stage, 1 of 300 points, which is not complete. The claim
    // popup closes straight away, but the next one waits until the reward popup is dismissed.
    answer("ReqTakeEventBonus", R"({"event": 2, "drops": {"reason": 0, "details": [{"cat": 2, "gid": 0,
        "num": 300, "cur": 900}]}, "evt_1st_topup_bonus": {"cur_point": 1, "max_point": 300,
        "bonus": [{"cat": 2, "gid": 0, "num": 500}]}})");
    EXPECT_FALSE(game().pnlMgr.isShow("giftFirstRecharge")) << "closed at once";
    ASSERT_TRUE(game().pnlMgr.isShow("commonGet"));
    screen().back();
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("cumulative")) << "the next stage, in its own popup";
}

TEST_F(MallPurchase, GiftTriggerAfterAStageFightHandsTheChainOnOnce) {
    // Written out in full because the offer arrives through a push and not through product(). Its
    // window is open from 10 before now to 7200 after it.
    const std::string offer = fmt::format(R"({{"topup_gid": 51, "lang_id": 634001, "maj_type": 50,
        "cents": 199, "value": 800, "sort_id": 1, "bonus": [{{"cat": 1, "gid": 9501, "num": 80}}],
        "limitation": {{"can_buy": 1, "has_buy": 0}}, "duration": {{"bgn_time": {}, "end_time": {}}}}})",
                                          now() - 10, now() + 7200);
    int calls = 0;
    Value got;
    // Puts a counter in place of the map refresh handler. The handle is declared after calls and
    // got, which the handler captures by reference, so it is destroyed before them.
    OwnerHandle key = game().runtime.otherHandler.set("street_refreshMapAndUI", [&](const Value& v) {
        ++calls;
        got = v;
        return Value();
    });
    serverPush("NtfTopupLists", R"({"reason": 2, "topup": [)" + offer + "]}");
    // The victory record is what the popup must hand on. The handler stays uncalled while the
    // offer is up, then gets the same node id when the price button is tapped.
    game().panelContext.hooks.refreshGift(Value::record({{"lastVictoryBlockNodeId", Value(1010101)}}));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("giftTrigger"));
    EXPECT_EQ(screen().text("giftTrigger/label01"), game().panelContext.text.lan("超值{1}%+", {Value(800)}));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(screen().tap("giftTrigger/priceBtn"));
    screen().wait(0.4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.getInt("lastVictoryBlockNodeId"), 1010101);
    ASSERT_TRUE(game().pnlMgr.isShow("rechargeGiftPop"));
    EXPECT_EQ(game().pnlMgr.get("rechargeGiftPop")->params().getInt("topup_gid"), 51);
    screen().close("rechargeGiftPop");
    screen().wait(0.3);
    EXPECT_EQ(calls, 1) << "once per opening";

    // From the corner menu: nothing to hand on.
    openPage("giftTrigger");
    // Opened without parameters, the popup has no victory record, so closing it by the shade must
    // leave the count at 1.
    screen().tap("giftTrigger/shadow");
    screen().wait(0.4);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zq
