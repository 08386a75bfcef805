// The not-enough tips and the hero-capacity dialog on the screen of a whole Game over the shipped design
// tables: which toast or dialog a cost gives, the order of the three capacity offers, and the purchase with
// its weakly held summon, answered through a request recorder.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/NotEnoughTips.h"
#include "unit/app/FakeAnswers.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

constexpr int64_t kLowGid = 1000100;   // 1 star
constexpr int64_t kHighGid = 1010202;  // 3 stars
constexpr int64_t kItem = 1004;

struct NotEnoughScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        test::recordWays(tips(), jumps);
        hero(1, kHighGid);
    }
    NotEnoughTips& tips() { return game().notEnough; }
    void hero(int64_t seqno, int64_t gid) {
        Value h = Value::newTable();
        h.set("seqno", seqno);
        h.set("gid", gid);
        h.set("level", 1);
        game().data.set("my_hero", seqno, h);
    }
    void diamonds(int64_t n) { game().data.set("user", "diamond", Value(n)); }
    void items(int64_t id, int64_t n) {
        Value item = Value::newTable();
        item.set("id", id);
        item.set("cur", n);
        game().data.set("items", id, item);
    }
    // The newest dialog, "" when none is open.
    std::string dialog() {
        screen().wait(0.35);
        const Names open = game().dialogs.openNames();
        return open.empty() ? std::string() : open.back();
    }
    std::string text(const std::string& dialog, const std::string& child) {
        return screen().text(dialog + "/" + child).value_or("<no " + child + ">");
    }
    void tap(const std::string& dialog, const std::string& child) {
        ASSERT_TRUE(screen().tap(dialog + "/" + child)) << child;
        screen().wait(0.1);
    }
    std::string lan(std::string_view s, LanParams p = {}) { return game().text.lan(s, p); }
    std::string itemName() {
        Gift g{1, kItem, 1, Value()};
        return game().notEnough.answers->checkGift(g, 1).name;
    }

    RecordingRequestSink recorder;
    Names jumps;
};

TEST_F(NotEnoughScreen, ACostGivesTheShopDialogForDiamondsAndANamedToastOtherwise) {
    tips().showNotEnoughTipsByGift(std::nullopt);
    tips().showNotEnoughTipsByGift(Value::newTable());
    EXPECT_EQ(dialog(), "");
    EXPECT_EQ(toast(), "") << "a missing or empty cost does nothing";

    ASSERT_FALSE(itemName().empty());
    tips().showNotEnoughTipsByGift(Gift{1, kItem, 3, Value()}, 2);
    EXPECT_EQ(toast(), lan("{1}不足", {Value(itemName())}));
    EXPECT_EQ(dialog(), "");

    tips().showNotEnoughTipsByGift(Gift{2, 0, 500, Value()});
    const std::string shop = dialog();
    ASSERT_FALSE(shop.empty()) << "diamonds never give a toast";
    EXPECT_EQ(text(shop, "lblTitle"), lan("提示"));
    EXPECT_EQ(text(shop, "lblContent"), lan("金币不足，是否前往商城购买？"));
    tap(shop, "btnCancel");
    EXPECT_EQ(dialog(), "");
    EXPECT_TRUE(jumps.empty()) << "cancel only closes";

    tips().showNotEnoughTipsByGift(Gift{2, 0, 500, Value()});
    tap(dialog(), "btnConfirm");
    EXPECT_EQ(dialog(), "");
    EXPECT_EQ(jumps, Names{"diamondShop"});
    EXPECT_EQ(game().pnlMgr.getlastTag(), num(BottomTag::BOTTOM_TAG_CITY));
}

TEST_F(NotEnoughScreen, AListOfCostsNamesTheFirstNotHeldInFullOrElseTheFirst) {
    items(kItem, 5);
    diamonds(100);
    const Gift item{1, kItem, 5, Value()};
    const Gift gems{2, 0, 500, Value()};

    tips().showNotEnoughTipsByGifts({});
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(dialog(), "");

    tips().showNotEnoughTipsByGifts({item, gems});
    EXPECT_FALSE(dialog().empty()) << "the second cost, diamonds, is the one lacking";
    EXPECT_EQ(toast(), "");
    screen().back();

    diamonds(500);
    tips().showNotEnoughTipsByGifts({item, gems});
    EXPECT_EQ(dialog(), "") << "everything held: the first cost, the item";
    EXPECT_EQ(toast(), lan("{1}不足", {Value(itemName())}));
}

TEST_F(NotEnoughScreen, TheCapacityOffersComeInOrderDismissPurchaseStarUp) {
    struct Case {
        const char* what;
        bool lowHero;
        int64_t diamonds;
        int64_t extSlot;
        std::string body;
        std::string confirmJump;
    };
    const std::string dismiss = "无法携带更多头目，是否前往遣散？";
    const std::string starUp = "无法携带更多头目，是否前往升阶？";
    const std::string decompose = std::to_string(num(FuncType::FuncType_HeroDecompose));
    const std::string starUpType = std::to_string(num(FuncType::FuncType_HeroStarUp));
    const std::vector<Case> cases = {
        {"a low hero wins over a purchase", true, 5000, 0, dismiss, decompose},
        {"too few diamonds", false, 99, 0, starUp, starUpType},
        {"no purchase left", false, 5000, 28, starUp, starUpType},
        {"a purchase", false, 100, 0, "", ""},
    };
    for (const Case& c : cases) {
        jumps.clear();
        game().data.set("my_hero", 2, Value());
        if (c.lowHero) hero(2, kLowGid);
        diamonds(c.diamonds);
        game().data.set("recruit", "ext_slot", Value(c.extSlot));
        tips().showNotEnoughHeroSlotTips();
        const std::string d = dialog();
        ASSERT_FALSE(d.empty()) << c.what;
        EXPECT_EQ(text(d, "lblTitle"), lan("提示")) << c.what;
        if (c.body.empty()) {
            EXPECT_EQ(text(d, "lblContent"),
                      lan("无法拥有更多头目，是否花费{1}金币购买{2}个头目数量上限并继续召唤，或前往进阶？",
                          {Value(int64_t{100}), Value(int64_t{5})}))
                << c.what;
            EXPECT_EQ(text(d, "lblPrice"), "100") << c.what;
            EXPECT_TRUE(screen().visible(d + "/imgCurrencyIcon")) << c.what;
            EXPECT_EQ(text(d, "lblCancel"), lan("进阶")) << c.what;
            tap(d, "btnCancel");
            EXPECT_EQ(jumps, Names{starUpType}) << c.what << ": cancel goes to the star-up";
            EXPECT_TRUE(recorder.sent.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(text(d, "lblContent"), lan(c.body)) << c.what;
        EXPECT_FALSE(screen().visible(d + "/imgCurrencyIcon")) << c.what;
        tap(d, "btnCancel");
        EXPECT_TRUE(jumps.empty()) << c.what << ": cancel only closes";
        tips().showNotEnoughHeroSlotTips();
        tap(dialog(), "btnConfirm");
        EXPECT_EQ(jumps, Names{c.confirmJump}) << c.what;
        EXPECT_EQ(dialog(), "") << c.what;
    }
}

TEST_F(NotEnoughScreen, APurchaseRepeatsTheSummonOnlyOnSuccessAndOnlyWhileItsScreenHoldsIt) {
    diamonds(1000);
    struct Summon {
        Value action, counts, force;
    };
    std::vector<Summon> repeated;
    auto summon = std::make_shared<HeroSlotContinuation>(
        HeroSlotContinuation{.callback =
                                 [&](const Value& a, const Value& c, const Value& f) {
                                     repeated.push_back({a, c, f});
                                 },
                             .action = Value(int64_t{2}),
                             .counts = Value(int64_t{10}),
                             .forceType = Value(int64_t{4})});

    struct Case {
        const char* what;
        int64_t result;
        bool screenGone;
        bool repeats;
    };
    const Case cases[] = {
        {"refused", 4, false, false},
        {"bought", WCODE::OK, false, true},
        {"bought after the summon screen closed", WCODE::OK, true, false},
    };
    for (const Case& c : cases) {
        repeated.clear();
        recorder.sent.clear();
        std::shared_ptr<HeroSlotContinuation> held = summon;
        tips().showNotEnoughHeroSlotTips(held);
        tap(dialog(), "btnConfirm");
        EXPECT_EQ(dialog(), "") << c.what << ": closed before the request";
        ASSERT_EQ(recorder.sent.size(), 1u) << c.what;
        EXPECT_EQ(recorder.sent[0].name, "ReqHeroRecruit") << c.what;
        EXPECT_EQ(recorder.sent[0].msg.getInt("action"), NotEnoughTips::kBuyHeroSlotAction) << c.what;
        for (const char* absent : {"method", "counts", "key_value", "kingdom"})
            EXPECT_EQ(recorder.sent[0].msg.find(absent), nullptr) << c.what << ": " << absent;
        if (c.screenGone) held.reset(), summon.reset();
        recorder.sent[0].callback(RpcRet{.retcode = c.result}, Value::newTable());
        screen().wait(0.1);
        EXPECT_EQ(toast() == lan("购买成功"), c.result == WCODE::OK) << c.what;
        ASSERT_EQ(repeated.size(), c.repeats ? 1u : 0u) << c.what;
        if (c.repeats) {
            EXPECT_EQ(repeated[0].action.asInt(0), 2) << c.what;
            EXPECT_EQ(repeated[0].counts.asInt(0), 10) << c.what;
            EXPECT_EQ(repeated[0].force.asInt(0), 4) << c.what;
        }
        game().tipsMgr.clear();
    }
}

}  // namespace
}  // namespace zq
