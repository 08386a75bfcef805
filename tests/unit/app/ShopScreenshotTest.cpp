// The black market and both lucky wheels drawn over stored goods and wheel records: each frame drawn, not
// blank, with its title, a price and the batch countdown caption.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "RenderedGame.h"
#include "game/net/api/RecordingSink.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Fills a game's store with black market goods and two wheel records, opens each panel over it and
// checks both the picture and a few label texts. SetUp has to finish before a panel opens, because
// the panels draw what is stored. Requests go to a recording sink. Each panel is closed before the
// next one is opened, so every picture shows its own panel.
struct ShopShots : test::RenderedGame {
    ShopShots() : RenderedGame("shops-") {}

    RecordingRequestSink recorder;

    void SetUp() override {
        test::RenderedGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        // Read once, so that the expiry times below all count from the same moment.
        const int64_t now = static_cast<int64_t>(game().getServerTime());
        game().data.set("block", "clr_node", Value(int64_t{1060111}));
        // The amount behind the coin label: 123456 is shown shortened, as 123K.
        game().data.set("items", int64_t{1001}, test::V(R"({"gid": 1001, "cur": 123456})"));
        game().data.set("items", int64_t{1008}, test::V(R"({"gid": 1008, "cur": 3})"));
        game().data.set("user", "diamond", Value(int64_t{4321}));
        // The goods differ on purpose: 2 and 4 carry a discount and the others have no such field,
        // 3 has has_buy already equal to can_buy, and its bonus is of category 8 where the rest
        // are of category 1. All prices are in gid 1001, the item stored above.
        const char* goods[] = {
            R"({"idx": 1, "bonus": {"cat": 1, "gid": 1020, "num": 5}, "price": {"cat": 1, "gid": 1001, "num": 800}, "has_buy": 0, "can_buy": 1})",
            R"({"idx": 2, "bonus": {"cat": 1, "gid": 1101, "num": 10}, "price": {"cat": 1, "gid": 1001, "num": 1200}, "discount": 80, "has_buy": 0, "can_buy": 2})",
            R"({"idx": 3, "bonus": {"cat": 8, "gid": 2011201, "num": 1}, "price": {"cat": 1, "gid": 1001, "num": 2000}, "has_buy": 1, "can_buy": 1})",
            R"({"idx": 4, "bonus": {"cat": 1, "gid": 1003, "num": 200}, "price": {"cat": 1, "gid": 1001, "num": 640}, "discount": 50, "has_buy": 0, "can_buy": 1})",
            R"({"idx": 5, "bonus": {"cat": 1, "gid": 1022, "num": 1}, "price": {"cat": 1, "gid": 1001, "num": 300}, "has_buy": 0, "can_buy": 1})"};
        // The store key counts up with the array, so the records have to stay in the order of
        // their own idx fields.
        int64_t idx = 1;
        for (const char* g : goods) game().data.set("shopBlack", idx++, test::V(g));
        game().data.set("shopBlackOther", "expired", Value(now + 5400));
        game().data.set("shopBlackOther", "key_node", Value(int64_t{1070111}));
        game().data.set("shopBlackOther", "refreshed", Value(int64_t{0}));
        // Doubled braces come out of the format as single ones; the lone pair takes the expiry.
        // Two hours ahead leaves the countdown a little under 02:00:00 by the time a wheel is
        // read.
        game().data.set("rouletteHero", 1, test::V(fmt::format(R"({{"category": 1, "hero_gid": 1017704, "expired": {}}})", now + 7200)));
        game().data.set("rouletteHero", 2, test::V(fmt::format(R"({{"category": 2, "hero_gid": 1160204, "my_hero_gid": 1011004, "expired": {}}})", now + 7200)));
    }
    // Opens the panel, gives it a second to settle and takes the picture. The panel stays open, so
    // the caller can read its labels and then has to close it. The checks are EXPECT because gtest
    // allows ASSERT only in functions returning void, hence the test of image before it is
    // dereferenced.
    eng::PixelImagePtr shot(std::string_view panel, PanelParams params, const std::string& file) {
        ScreenDriver& s = screens->driver();
        s.open(panel, std::move(params));
        s.wait(1.0);
        eng::PixelImagePtr image = shoot(file);
        EXPECT_TRUE(image) << panel;
        if (image) {
            EXPECT_GT(distinctColours(*image), 8u) << panel << " is not blank";
        }
        return image;
    }
    // Expected titles go through the game's own text lookup, so they follow the language in use.
    std::string lan(std::string_view s, const LanParams& p = {}) { return game().panelContext.text.lan(s, p); }
};

TEST_F(ShopShots, TheBlackMarketAndBothWheelsAreDrawnWithTheirTitlesPricesAndCountdown) {
    ScreenDriver& s = screens->driver();
    shot("shopLayer", PanelParams(Value::record({{"shopType", Value(int64_t{3})}})), "shopLayer-black.png");
    EXPECT_EQ(s.text("shopLayer/lblShopTitle"), lan("黑市商店"));
    EXPECT_EQ(s.text("shopLayer/lblCoin_t6"), "123K");
    game().pnlMgr.close("shopLayer", true);
    s.wait(0.3);
    for (int64_t wheel : {1, 2}) {
        shot("turntable", PanelParams(Value::record({{"turntableType", Value(wheel)}})),
             fmt::format("turntable-{}.png", wheel));
        EXPECT_EQ(s.text("turntable/lblTitle"), lan(wheel == 1 ? "普通转盘" : "高级转盘"));
        EXPECT_EQ(s.text("turntable/lblCoinTen"), wheel == 1 ? "2,000" : "5,000");
        // A missing label becomes an empty text, which fails the search instead of throwing. Only
        // the hour and minute are compared: 7200 s less the few seconds waited reads 01:59 and
        // some seconds, and those seconds may vary.
        EXPECT_NE(s.text("turntable/lblRefreshTime").value_or("").find("01:59:"), std::string::npos);
        game().pnlMgr.close("turntable", true);
        s.wait(0.3);
    }
}

}  // namespace
}  // namespace zq
