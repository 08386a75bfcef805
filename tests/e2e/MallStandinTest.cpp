// The mall against the stand-in as the seeded player, through the pages' buttons: a free daily pack
// claimed (the top-up push redraws the page, the store and the world count it, a second claim is refused),
// a growth fund row, a medal pass row, and bought medal points.

#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Text.h"
#include "game/net/api/GameApis.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr std::int64_t kFreeDaily = 1201;

struct Mall {
    explicit Mall(const std::string& name) : seeded(name) {}
    zq::Game& game() { return seeded.game(); }
    zq::ScreenDriver& screen() { return seeded.driver(); }
    json world() { return seeded.harness.server().world(); }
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
        return true;
    }
    std::int64_t hasBuy(std::int64_t gid) {
        const zq::Value* p = game().data.peek("topupItem", zq::KeyRef(gid));
        return p ? p->getTable("limitation").getInt("has_buy") : -1;
    }
    SeededGame seeded;
};

TEST(MallOnTheStandin, AFreeDailyPackIsClaimedOnce) {
    Mall m("e2e-mall-free");
    ASSERT_TRUE(m.seeded.start());
    ASSERT_TRUE(m.seeded.settle());
    ASSERT_EQ(m.hasBuy(kFreeDaily), 0) << "the login's catalogue";
    m.screen().open("mallGiftTime", zq::PanelParams(zq::Value::record({{"mType", zq::Value(1)}})));
    m.screen().wait(0.5);
    eng::Node* free = m.row("mallGiftTime/pnlTableView1", 0, "pnlMallGiftTimeItem1");
    ASSERT_NE(free, nullptr);
    ASSERT_FALSE(free->findChildByName("pnlSoldOut")->isVisible());
    ASSERT_TRUE(m.tapIn(free, "btnBuy"));
    ASSERT_TRUE(m.seeded.pump([&] { return m.hasBuy(kFreeDaily) == 1; })) << m.seeded.harness.logTail();
    m.screen().wait(0.3);
    EXPECT_TRUE(m.game().pnlMgr.isShow("commonGet")) << "the push shows the rewards";
    // Redrawn by the push: the claimed pack is sold out and goes last.
    eng::Node* last = m.row("mallGiftTime/pnlTableView1", 1, "pnlMallGiftTimeItem1");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->findChildByName("pnlSoldOut")->isVisible());
    json w = m.world();
    EXPECT_EQ(playerOf(w)["topup_bought"]["1201"]["has_buy"], 1);

    std::optional<std::uint32_t> again;
    m.game().apis.ActivityApi.TakeFreeTopupBonus(
        [&](const zq::RpcRet& ret, const zq::Value&) { again = ret.retcode; }, kFreeDaily);
    ASSERT_TRUE(m.seeded.pump([&] { return again.has_value(); }));
    EXPECT_NE(*again, 0u) << "sold out";
    w = m.world();
    EXPECT_EQ(playerOf(w)["topup_bought"]["1201"]["has_buy"], 1);
}

TEST(MallOnTheStandin, AFundRowAMedalRowAndBoughtPoints) {
    Mall m("e2e-mall-tracks");
    ASSERT_TRUE(m.seeded.start([](json& world) {
        json& p = playerOf(world);
        p["block"]["clr_node"] = 1010981;  // chapter 1 cleared
        p["topup_bought"] = {{"1301", {{"has_buy", 1}}}, {"1302", {{"has_buy", 1}}}};
        p["diamond"] = 5000;
    }));
    ASSERT_TRUE(m.seeded.settle());
    m.screen().open("mallActivity", zq::PanelParams(zq::Value::record({{"mType", zq::Value(1)}})));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.tapIn(m.row("mallActivity/pnlTableView1", 0, "pnlMallActivityItem1"), "btnAction"));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().data.get("fund", "taken").len() == 1; }))
        << m.seeded.harness.logTail();
    json w = m.world();
    EXPECT_EQ(playerOf(w)["fund"]["taken"], json::array({3001}));
    m.game().pnlMgr.close("commonGet", true);
    m.screen().wait(1.2);

    // The medal pass: its first row (score 0) in state 5 claims the base reward.
    m.screen().close("mallActivity");
    m.screen().wait(0.3);
    m.screen().open("mallActivity", zq::PanelParams(zq::Value::record({{"mType", zq::Value(2)}})));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.tapIn(m.row("mallActivity/pnlTableView2", 0, "pnlMallActivityItem2"), "btnAction1_b"));
    ASSERT_TRUE(m.seeded.pump([&] { return m.game().data.get("medal", "bas_taken").len() == 1; }))
        << "the record comes back in the drop\n"
        << m.seeded.harness.logTail();
    w = m.world();
    EXPECT_EQ(playerOf(w)["medal"]["bas_taken"], json::array({1}));
    m.game().pnlMgr.close("commonGet", true);
    m.screen().wait(1.2);

    // A Sunday noon, inside the pass's last two days: the missing points for one unit per row.
    m.seeded.harness.server().setClock(1798372800);
    const std::int64_t before = playerOf(w)["diamond"];
    m.screen().open("commonBuyNumber",
                    zq::PanelParams(zq::Value::record({{"mode", zq::Value(8)}, {"param1", zq::Value(24)}})));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.screen().tap("commonBuyNumber/btnConfirm"));
    ASSERT_TRUE(m.seeded.pump([&] { return !m.game().pnlMgr.isShow("commonBuyNumber"); }))
        << m.seeded.harness.logTail();
    w = m.world();
    EXPECT_GT(playerOf(w)["medal"]["medal"].get<std::int64_t>(), 0);
    EXPECT_LT(playerOf(w)["diamond"].get<std::int64_t>(), before);
}

// The medal pass's scale on the seeded player's page: each threshold stands once where two rows meet, the
// bottom of one row and the top of the next naming it at one place, as the player reads it down the page.
TEST(MallOnTheStandin, ThePassScaleNamesEachThresholdOnce) {
    Mall m("e2e-mall-scale");
    ASSERT_TRUE(m.seeded.start());
    ASSERT_TRUE(m.seeded.settle());
    m.screen().open("mallActivity", zq::PanelParams(zq::Value::record({{"mType", zq::Value(2)}})));
    m.screen().wait(0.8);
    ASSERT_TRUE(m.game().pnlMgr.isShow("mallActivity"));
    std::map<std::string, std::vector<eng::Vec2>> placed;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (!n.isVisible()) return;
        if (auto* t = dynamic_cast<eng::Text*>(&n);
            t && !t->getString().empty() && (n.getName() == "lblBarTop_b" || n.getName() == "lblBarBottom_b"))
            placed[t->getString()].push_back(zq::ScreenDriver::centreOf(n));
        for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*m.screen().find("mallActivity/pnlTableView2"));
    ASSERT_GE(placed.size(), 3u) << "thresholds in view";
    size_t shared = 0;
    for (const auto& [text, at] : placed) {
        for (const eng::Vec2& p : at) {
            EXPECT_NEAR(p.x, at.front().x, 0.5f) << text;
            EXPECT_NEAR(p.y, at.front().y, 0.5f) << text << ": one place for one threshold";
        }
        if (at.size() > 1) ++shared;
    }
    EXPECT_GE(shared, 2u) << "rows meet at their thresholds";
}

// A month card as the gold page sells it and its purchase popup describes it: the diamonds paid at once,
// named as the diamonds are named, not as the gold the player also holds.
TEST(MallOnTheStandin, TheMonthCardPopupNamesTheDiamondsThePageShows) {
    Mall m("e2e-mall-card");
    ASSERT_TRUE(m.seeded.start());
    ASSERT_TRUE(m.seeded.settle());
    m.screen().open("mallGold", zq::PanelParams(zq::Value::record({{"mType", zq::Value(1)}})));
    m.screen().wait(0.6);
    eng::Node* card = m.row("mallGold/pnlTableView1", 0, "pnlMallGoldItem1");
    ASSERT_NE(card, nullptr);
    auto* atOnce = dynamic_cast<eng::Text*>(card->findChildByName("lblNumA"));
    ASSERT_NE(atOnce, nullptr);
    ASSERT_TRUE(m.tapIn(card, "btnBuy"));
    m.screen().wait(0.5);
    ASSERT_TRUE(m.game().pnlMgr.isShow("monthCardPop"));
    std::string amount = atOnce->getString();
    std::erase(amount, ',');
    EXPECT_EQ(m.screen().text("monthCardPop/lblContent1"),
              "+" + amount + " " + m.game().text.lan(int64_t{401013}))
        << "the diamonds' own name";
}

}  // namespace
}  // namespace e2e
