// Paid purchases against the stand-in as the seeded player: the store accepts through the test bridge,
// the control channel's "topup" plays the payment provider and its push closes the popups, raises the
// diamonds and the VIP level and opens vipUp; then the first top-up claim and its next stage, a VIP
// reward, and a triggered offer; each change kept in the world.

#include <gtest/gtest.h>

#include "game/popups/BuyProduct.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

struct Purchases {
    explicit Purchases(const std::string& name) : seeded(name) {}
    zq::Game& game() { return seeded.game(); }
    zq::ScreenDriver& screen() { return seeded.driver(); }
    json world() { return seeded.harness.server().world(); }
    json topup(std::int64_t gid) {
        return seeded.harness.server().control({{"cmd", "topup"}, {"user_id", kMe}, {"topup_gid", gid}});
    }
    eng::Node* row(std::string_view holder, size_t idx, std::string_view root) {
        eng::Node* h = screen().find(holder);
        auto* list = h ? dynamic_cast<zq::TableViewWithBar*>(h->findChildByName("myTableView")) : nullptr;
        eng::TableViewCell* c = list ? list->tableView()->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName(root) : nullptr;
    }
    bool tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        if (!c) return false;
        screen().tapAt(zq::ScreenDriver::centreOf(*c));
        screen().wait(0.3);
        return true;
    }
    void closeRewards() {
        screen().wait(1.2);  // the reward popup takes no close in its first second
        if (game().pnlMgr.isShow("commonGet")) screen().back();
        screen().wait(0.5);
    }
    SeededGame seeded;
};

TEST(PurchasesOnTheStandin, AGoldPackAndAMonthCardThroughTheProvider) {
    Purchases m("e2e-mall-topup");
    ASSERT_TRUE(m.seeded.start([](json& world) { playerOf(world)["vip_point"] = 250; }));
    ASSERT_TRUE(m.seeded.settle());
    m.seeded.host.bridge.payResult = "accepted";
    const std::int64_t diamonds = m.game().data.get("user", "diamond").asInt();

    m.screen().open("mallGold", zq::PanelParams(zq::Value::record({{"mType", zq::Value(2)}})));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.tapIn(m.row("mallGold/pnlTableView2", 0, "pnlMallGoldItem2"), "btnBuy"));
    ASSERT_TRUE(m.game().pnlMgr.isShow("monthCardPop"));
    ASSERT_TRUE(m.screen().tap("monthCardPop/btnConfirm"));
    m.screen().wait(0.3);
    ASSERT_TRUE(m.game().purchase.isWaiting());
    const std::int64_t gid = *m.game().purchase.waitingFor();
    EXPECT_EQ(gid, 1101) << "the first-purchase pack sorts first";
    ASSERT_TRUE(m.topup(gid).value("ok", false));
    ASSERT_TRUE(m.seeded.pump([&] { return !m.game().pnlMgr.isShow("monthCardPop"); }))
        << m.seeded.harness.logTail();
    EXPECT_FALSE(m.game().purchase.isWaiting());
    EXPECT_EQ(m.game().data.get("user", "diamond").asInt(), diamonds + 120);
    EXPECT_EQ(m.game().data.peek("topupItem", zq::KeyRef(std::int64_t{1101})), nullptr)
        << "bought once, gone";
    m.closeRewards();
    m.screen().close("mallGold");
    m.screen().wait(0.3);

    // The month card lifts 250 + 9 + 49 points over VIP 2's 300.
    m.screen().open("mallGold");
    m.screen().wait(0.5);
    ASSERT_TRUE(m.tapIn(m.row("mallGold/pnlTableView1", 0, "pnlMallGoldItem1"), "btnBuy"));
    ASSERT_TRUE(m.screen().tap("monthCardPop/btnConfirm"));
    m.screen().wait(0.3);
    ASSERT_EQ(m.game().purchase.waitingFor(), 1001);
    ASSERT_TRUE(m.topup(1001).value("ok", false));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().pnlMgr.isShow("vipUp"); })) << m.seeded.harness.logTail();
    EXPECT_EQ(m.game().data.get("user", "vip_level").asInt(), 2);
    EXPECT_FALSE(m.game().pnlMgr.isShow("monthCardPop"));
    eng::Node* card = m.row("mallGold/pnlTableView1", 0, "pnlMallGoldItem1");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->findChildByName("pnlActivation")->isVisible()) << "the card runs";
    json w = m.world();
    EXPECT_EQ(playerOf(w)["user"]["vip_lvl"], 2);
    EXPECT_EQ(playerOf(w)["vip_point"], 250 + 9 + 49);
    EXPECT_TRUE(playerOf(w)["topup_cards"].contains("1001"));
}

TEST(PurchasesOnTheStandin, FirstTopupThenItsNextStageAndAVipReward) {
    Purchases m("e2e-mall-first");
    ASSERT_TRUE(m.seeded.start([](json& world) {
        playerOf(world)["evt_1st_topup_bonus"] = {{"cur_point", 5}};
    }));
    ASSERT_TRUE(m.seeded.settle());
    m.screen().open("giftFirstRecharge");
    m.screen().wait(0.5);
    ASSERT_FALSE(m.game().pnlMgr.isShow("commonGet"));
    ASSERT_TRUE(m.screen().tap("giftFirstRecharge/btnAction"));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().pnlMgr.isShow("commonGet"); }))
        << m.seeded.harness.logTail();
    m.closeRewards();
    EXPECT_TRUE(m.game().pnlMgr.isShow("cumulative")) << "the next stage (300 points)";
    json w = m.world();
    EXPECT_EQ(playerOf(w)["evt_1st_topup_bonus"]["stage"], 1);
    m.screen().close("cumulative");
    m.screen().wait(0.3);

    m.screen().open("mallVip");
    m.screen().wait(0.5);
    ASSERT_TRUE(m.screen().tap("mallVip/btnGet"));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().pnlMgr.isShow("commonGet"); }))
        << m.seeded.harness.logTail();
    EXPECT_TRUE(m.screen().visible("mallVip/lblAlready")) << "stored from the reply, no login needed";
    w = m.world();
    EXPECT_EQ(playerOf(w)["bit_flag_vip_bonused"], 2);
}

TEST(PurchasesOnTheStandin, ATriggeredOfferAfterAStageFight) {
    Purchases m("e2e-mall-offer");
    ASSERT_TRUE(m.seeded.start());
    ASSERT_TRUE(m.seeded.settle());
    ASSERT_TRUE(m.seeded.harness.server().control({{"cmd", "offer"}, {"user_id", kMe}}).value("ok", false));
    ASSERT_TRUE(m.seeded.pump([&] {
        const zq::PushState* s = m.game().rules.push();
        return s && s->isrefreshGift;
    })) << m.seeded.harness.logTail();
    // The post-battle chain's step after the level-up popup, which comes seconds after the offer: the offer
    // begins at the stand-in's whole second, and the client's reading of that clock, taken in whole
    // seconds at the login, may stand up to a second behind it.
    m.screen().wait(1.5);
    m.game().panelContext.hooks.refreshGift(zq::Value::record({{"execType", zq::Value(1)}}));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().pnlMgr.isShow("giftTrigger"); }));
    m.screen().wait(0.5);  // the open animation's shield takes the taps until it ends
    ASSERT_TRUE(m.game().pnlMgr.isShow("giftTrigger"));
    json w = m.world();
    EXPECT_TRUE(playerOf(w).contains("topup_offer"));
    ASSERT_TRUE(m.screen().tap("giftTrigger/priceBtn"));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.game().pnlMgr.isShow("rechargeGiftPop"));
    EXPECT_EQ(m.game().pnlMgr.get("rechargeGiftPop")->params().getInt("topup_gid"), 1501);
}

}  // namespace
}  // namespace e2e
