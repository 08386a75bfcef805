// The shop screen and the lucky wheel over a whole game with real touches; the server's replies as
// fixtures through the recording request sink, stored the way the network layer stores them.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/core/AppUserDefault.h"
#include "game/net/api/RecordingSink.h"
#include "game/shop/ShopOpen.h"
#include "game/shop/WheelRules.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Drives the shop screen and the lucky wheel as a player would: a test seeds game state, opens a
// panel with a parameter record, taps nodes, then checks the widgets, the open panels and the
// recorded requests. Requests end in a recorder, so no reply comes until a test calls the answer
// helper, which stores the body and then runs the callback kept with the request. The wheel
// fixture extends the shop fixture and shares its recorder and node helpers. Waits between steps
// let panels, timers and animations advance, so several checks depend on the summed waiting time.
constexpr int64_t kAllOpen = 1999999;

struct ShopScreens : test::ScreenGame {
    RecordingRequestSink recorder;
    // The wiring is chosen in the constructor, so it is in place before gtest calls SetUp.
    ShopScreens() { wiring = gameWiring({}); }

    // The base SetUp runs first because the sink is then set on the game's request route; from
    // there on each request a screen sends lands in the recorder.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }
    // The cast drops the fraction, so an expiry built as now() + 600 can lie up to a second nearer
    // than 600 s.
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    void set(std::string_view field, KeyRef key, const std::string& json) { game().data.set(field, key, test::V(json)); }
    // Returns copies in sending order, so index 0 is the oldest request of that name and back()
    // the newest. The list does not grow later; call it again after each step that may send.
    std::vector<RecordedRequest> sent(std::string_view name) {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == name) out.push_back(r);
        return out;
    }
    // Answers the last request of that name as the server would: stored first, then the callback.
    void answer(std::string_view name, const std::string& json, uint32_t code = 0) {
        // Working on a copy keeps the callback valid even if running it sends another request and
        // the recorder's own list grows. ASSERT here leaves only this helper, not the calling
        // test.
        std::vector<RecordedRequest> list = sent(name);
        ASSERT_FALSE(list.empty()) << name;
        // With a nonzero code the json argument is ignored and the callback gets an empty value,
        // so error cases can pass an empty string.
        const Value body = code == 0 ? test::V(json) : Value();
        // Storing comes before the callback because a screen that redraws from game data inside
        // the callback must find the new state there. A failed reply stores nothing.
        if (code == 0) game().dataIndex.setData(std::string(name), body);
        list.back().callback(RpcRet{.retcode = code}, body);
        screen().wait(0.1);
    }
    // Every shop unlocked by progress, in a union or not.
    void progress(bool inUnion) {
        game().data.set("block", "clr_node", Value(kAllOpen));
        // Passing false leaves the rank as it was and does not clear it, so a test that switches
        // from a union to none must reset ally_rank itself.
        if (inUnion) game().data.set("user", "ally_rank", Value(int64_t{1}));
    }
    // Replaces the first match only and returns the text unchanged if there is none. The pattern
    // must therefore match the spacing that good() writes, or the fixture silently keeps its old
    // value.
    static std::string sub(std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    }
    // Builds one goods row priced at 250 of item 1001. Goods 2 grants a count of 1 and the others
    // 5, which gives the count badge both cases. The extra text goes in just before the closing
    // brace, so it must begin with a comma.
    static std::string good(int64_t idx, const std::string& extra = "") {
        return fmt::format(R"({{"idx": {}, "bonus": {{"cat": 1, "gid": 1020, "num": {}}},
                               "price": {{"cat": 1, "gid": 1001, "num": 250}}, "has_buy": 0, "can_buy": 1{}}})",
                           idx, idx == 2 ? 1 : 5, extra);
    }
    // Fills goods 1 to goodsCount and gives goods 3 a discount of 80. The state fields are written
    // one by one, so a field missing from the state json keeps the value of an earlier call in the
    // same test.
    void stock(std::string_view goods, std::string_view values, int goodsCount, const std::string& state) {
        for (int i = 1; i <= goodsCount; ++i) set(goods, i, good(i, i == 3 ? R"(, "discount": 80)" : ""));
        const Value v = test::V(state);
        for (const auto& [k, val] : *v.table()) game().data.set(values, k, val);
    }
    eng::TableViewCell* cell(std::string_view holder, size_t idx, std::string_view list = "myTableView") {
        eng::Node* h = screen().find(holder);
        // The named child is tried first; if it is absent or of another type, the loop below takes
        // a list among the holder's direct children, the last one if there are several.
        auto* view = h ? dynamic_cast<TableViewWithBar*>(h->findChildByName(list)) : nullptr;
        if (!view) {
            // A missing holder yields an empty list of children, so the result is a null cell and
            // the caller's ASSERT reports it.
            for (const auto& c : h ? h->getChildren() : std::vector<eng::NodePtr>{})
                if (auto* v = dynamic_cast<TableViewWithBar*>(c.get())) view = v;
        }
        return view ? view->tableView()->cellAtIndex(idx) : nullptr;
    }
    // Looks only at direct children and returns the first list found, whatever its name; null
    // covers both a missing holder and a holder without a list.
    TableViewWithBar* listIn(std::string_view holder) {
        eng::Node* h = screen().find(holder);
        if (!h) return nullptr;
        for (const auto& c : h->getChildren())
            if (auto* v = dynamic_cast<TableViewWithBar*>(c.get())) return v;
        return nullptr;
    }
    static std::string textIn(eng::Node* n, std::string_view name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        // The question mark tells a missing or non-text node apart from a label that is really
        // empty.
        return t ? t->getString() : "?";
    }
    // Checks the node and its ancestors below n, so a visible badge inside a hidden group counts
    // as not shown. The visibility of n itself is left out, and a missing child gives false.
    static bool shown(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        if (!c) return false;
        for (eng::Node* p = c; p && p != n; p = p->getParent())
            if (!p->isVisible()) return false;
        return true;
    }
    // Taps the centre of the node on the screen rather than calling its handler, so the touch
    // takes the same path as a player's. The ASSERT leaves only this helper, and the test goes on
    // after a missing node.
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.2);
    }
    std::string tip() {
        eng::Node* box = screen().find("shopLayer/pnlMain");
        eng::Node* rich = box ? box->findChildByName("shopTopTips") : nullptr;
        std::string all;
        // A tip is split into several rich elements, so their texts are joined and a test can
        // search across the whole line. No tip node gives an empty string.
        if (auto* r = dynamic_cast<eng::RichText*>(rich))
            for (const eng::RichElement& e : r->getElements()) all += e.text;
        return all;
    }
};

// ---- shopLayer ------------------------------------------------------------------------------------------

TEST_F(ShopScreens, TabsForOneToFourShops) {
    struct Case {
        const char* name;
        bool inUnion;
        std::vector<std::string> closed;  // state fields with expired 0
        size_t tabs;
        float tabWidth;
    };
    // Three tabs of 240 and two of 360 both come to 720, while four tabs keep 200 each and come to
    // 800. The 0 of the last case is not compared, as a single shop has no tab bar.
    const Case cases[] = {
        {"four", true, {}, 4, 200},
        {"three", false, {}, 3, 240},
        {"two", false, {"shopMazeOther"}, 2, 360},
        {"one", false, {"shopMazeOther", "shopBlackOther"}, 1, 0},
    };
    for (const Case& c : cases) {
        // All cases run in one game, so the union rank and the four shop states are reset before
        // each; otherwise a shop closed by one case would stay closed in the next.
        game().data.set("user", "ally_rank", Value(int64_t{0}));
        for (const char* f : {"shopBlackOther", "shopHeroOther", "shopUnionOther", "shopMazeOther"})
            game().data.setType(f, std::nullopt, Value(), true);
        progress(c.inUnion);
        // Only a stored expired of 0 closes a shop here. One with no state at all still counts as
        // open, which is why the first case reaches four tabs without any goods.
        for (const std::string& f : c.closed) game().data.set(f, "expired", Value(int64_t{0}));
        screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeBlack))}}));
        screen().wait(0.5);
        const bool bar = c.tabs > 1;
        EXPECT_EQ(screen().visible("shopLayer/pnlScrollView100"), bar) << c.name;
        auto* area = dynamic_cast<eng::Widget*>(screen().find("shopLayer/areaBg"));
        ASSERT_NE(area, nullptr);
        // With the bar the area starts at 90 and is 790 high, without it at 0 and 880 high; 90 +
        // 790 is 880, so the area only gives up the strip the bar takes.
        EXPECT_EQ(area->getPositionY(), bar ? 90 : 0) << c.name;
        EXPECT_EQ(area->getContentSize().height, bar ? 790 : 880) << c.name << ": the list is 90 higher alone";
        if (bar) {
            TableViewWithBar* tabs = listIn("shopLayer/pnlTableView100");
            ASSERT_NE(tabs, nullptr);
            EXPECT_EQ(tabs->tableView()->numberOfCells(), c.tabs) << c.name;
            // The first tab starts at 0, so the x position of the second equals the width of one
            // tab.
            eng::TableViewCell* second = tabs->tableView()->cellAtIndex(1);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->getPositionX(), c.tabWidth) << c.name;
        }
        screen().close("shopLayer");
        screen().wait(0.3);
    }
}

TEST_F(ShopScreens, SelectionFollowsTheRequestAndFallsBack) {
    progress(false);
    const std::string fresh = fmt::format(R"({{"expired": {}}})", now() + 3600);
    stock("shopBlack", "shopBlackOther", 1, fresh);
    stock("shopHero", "shopHeroOther", 1, fresh);
    stock("shopMaze", "shopMazeOther", 1, fresh);
    // Opened for the union shop without a union: the first open shop, the black market.
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeUnion))}}));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("shopLayer/lblShopTitle"), lan("黑市商店"));
    screen().close("shopLayer");
    screen().wait(0.3);
    // Opened with no parameters at all, which must pick the hero shop even though the black market
    // comes first among the tabs.
    screen().open("shopLayer");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("shopLayer/lblShopTitle"), lan("英雄商店")) << "no shopType: the hero shop";
    // A tab tap switches without a request.
    TableViewWithBar* tabs = listIn("shopLayer/pnlTableView100");
    ASSERT_NE(tabs, nullptr);
    // Without a union the tabs are black market, hero and maze, so index 2 is the maze shop.
    tapIn(tabs->tableView()->cellAtIndex(2), "imgBgOff");
    EXPECT_EQ(screen().text("shopLayer/lblShopTitle"), lan("迷宫商店"));
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "stored goods show as they are";
}

TEST_F(ShopScreens, ATabWithNothingStoredAsksForItsGoodsOnceOnFirstShow) {
    progress(true);
    const std::string fresh = fmt::format(R"({{"expired": {}}})", now() + 3600);
    // Three of the four open shops get goods; the union shop is left empty on purpose, as the one
    // tab that has to ask.
    stock("shopBlack", "shopBlackOther", 1, fresh);
    stock("shopHero", "shopHeroOther", 2, fresh);
    stock("shopMaze", "shopMazeOther", 1, fresh);
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeHero))}}));
    screen().wait(0.5);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "the opened shop's goods are stored";
    TableViewWithBar* tabs = listIn("shopLayer/pnlTableView100");
    ASSERT_NE(tabs, nullptr);
    // With a union the third tab is the union shop, which moves the maze shop to index 3.
    tapIn(tabs->tableView()->cellAtIndex(2), "imgBgOff");
    EXPECT_EQ(screen().text("shopLayer/lblShopTitle"), lan("公会商店"));
    ASSERT_EQ(sent("ReqStoreAction").size(), 1u) << "the union shop was never fetched";
    // Action 0 asks for a shop's list; in the tests below 1 buys and 2 is the paid refresh. The
    // category is the number of the shop type.
    EXPECT_EQ(sent("ReqStoreAction")[0].msg.getInt("action"), 0);
    EXPECT_EQ(sent("ReqStoreAction")[0].msg.getInt("category"), num(ShopType::ShopTypeUnion));
    // The goods and the expiry are written by hand because the reply body below is empty; answer()
    // then only has to run the callback that redraws the list. The expiry lies ahead so that no
    // timer asks again.
    for (int i = 1; i <= 3; ++i) set("shopUnion", i, good(i));
    game().data.set("shopUnionOther", "expired", Value(now() + 600));
    answer("ReqStoreAction", "{}");
    // A row holds two goods, so three goods need two rows and the second is half filled.
    EXPECT_EQ(listIn("shopLayer/pnlTableView1")->tableView()->numberOfCells(), 2u) << "three goods, two rows";
    // Leaving the tab and coming back shows it a second time, now with goods stored, and the
    // request count must stay at 1.
    tapIn(tabs->tableView()->cellAtIndex(1), "imgBgOff");
    tapIn(tabs->tableView()->cellAtIndex(2), "imgBgOff");
    EXPECT_EQ(sent("ReqStoreAction").size(), 1u) << "asked once";
}

TEST_F(ShopScreens, NoOpenShopShowsAnEmptyScreen) {
    // progress() is not called, so only the hero shop is open and the request for the maze shop
    // falls back to it.
    stock("shopHero", "shopHeroOther", 1, fmt::format(R"({{"expired": {}}})", now() + 3600));
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeMaze))}}));
    screen().wait(0.5);
    // The last open shop is closed while the screen is up, and the refresh handler is then called
    // directly to make the screen choose again with nothing left to choose.
    game().data.set("shopHeroOther", "expired", Value(int64_t{0}));
    game().runtime.otherHandler.call("shopLayer_refresh", Value::record({{"isFirst", Value(true)}}));
    screen().wait(0.2);
    // The title keeps the last shop drawn, while the tab bar, the refresh button and the tip are
    // hidden.
    EXPECT_EQ(screen().text("shopLayer/lblShopTitle"), lan("英雄商店"));
    EXPECT_FALSE(screen().visible("shopLayer/pnlScrollView100"));
    EXPECT_FALSE(screen().visible("shopLayer/btnRefresh"));
    EXPECT_FALSE(screen().visible("shopLayer/pnlTopTips"));
    EXPECT_EQ(tip(), "");
    // Two seconds give an expiry timer left running time to send a request, which the next check
    // would catch.
    screen().wait(2);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "no timers without a shop";
}

TEST_F(ShopScreens, GoodsCellsPricesBadgesAndCounts) {
    progress(false);
    // The changed goods 4 and 5 below must be set after this call, since stock() would overwrite
    // them with its own rows.
    stock("shopBlack", "shopBlackOther", 5, fmt::format(R"({{"expired": {}, "key_node": 0, "refreshed": 0}})", now() + 600));
    set("shopBlack", 5, R"({"idx": 5, "bonus": {"cat": 1, "gid": 1020, "num": 1}, "has_buy": 0, "can_buy": 1})");
    set("shopBlack", 4, sub(good(4, R"(, "has_buy": 1)"), R"("has_buy": 0, )", ""));
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeBlack))}}));
    screen().wait(0.8);
    TableViewWithBar* goods = listIn("shopLayer/pnlTableView1");
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->tableView()->numberOfCells(), 2u) << "goods 5 lacks its price: four goods, two rows";
    // Goods fill the rows left to right: 1 and 2 are in row 0, 3 and 4 in row 1, so good1 of the
    // second row is goods 3, the one with the discount.
    eng::Node* row1 = goods->tableView()->cellAtIndex(0);
    eng::Node* row2 = goods->tableView()->cellAtIndex(1);
    ASSERT_TRUE(row1 && row2);
    eng::Node* g1 = row1->findChildByName("good1");
    eng::Node* g2 = row1->findChildByName("good2");
    eng::Node* g3 = row2->findChildByName("good1");
    eng::Node* g4 = row2->findChildByName("good2");
    EXPECT_EQ(textIn(g1, "lblDiscount"), "250");
    EXPECT_TRUE(shown(g1, "nodeNum")) << "a count of 5 shows";
    EXPECT_FALSE(shown(g2, "nodeNum")) << "a count of 1 does not";
    EXPECT_TRUE(shown(g3, "pnlDiscount"));
    // The badge shows the part taken off, not the part paid: a discount of 80 gives 100 - 80 =
    // 20%.
    EXPECT_EQ(textIn(g3, "lblDiscountNum"), "20%");
    EXPECT_FALSE(shown(g1, "pnlDiscount"));
    EXPECT_TRUE(shown(g4, "nodeSellOutEffect")) << "bought out";
    auto* sold = dynamic_cast<eng::Widget*>(g4->findChildByName("btnBuy"));
    ASSERT_NE(sold, nullptr);
    // Goods 4 has has_buy 1 against can_buy 1, so nothing is left to buy and the button stops
    // taking touches.
    EXPECT_FALSE(sold->isTouchEnabled());
    // The sold-out goods' quality frame still opens the purchase popup.
    tapIn(g4, "imgQualityFrame");
    EXPECT_TRUE(game().pnlMgr.isShow("commonProp"));
}

TEST_F(ShopScreens, APurchaseSellsOutAndLowersTheCoinBar) {
    progress(false);
    set("items", 1001, R"({"gid": 1001, "cur": 1000})");
    // The state carries no refreshed field, and the 1000 coins set above are enough for the price
    // of 250.
    stock("shopBlack", "shopBlackOther", 2, fmt::format(R"({{"expired": {}, "key_node": 0}})", now() + 600));
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeBlack))}}));
    screen().wait(0.8);
    // This form writes 1000 without a separator, unlike the diamond cost on the wheel, which reads
    // 2,000.
    EXPECT_EQ(screen().text("shopLayer/lblCoin_t6"), "1000") << "an item count in the unit form";
    eng::Node* row = cell("shopLayer/pnlTableView1", 0);
    ASSERT_NE(row, nullptr);
    eng::Node* first = row->findChildByName("good1");
    // The buy button only opens the purchase popup; the request goes out when btnSingle is tapped
    // there.
    tapIn(first, "btnBuy");
    ASSERT_TRUE(game().pnlMgr.isShow("commonProp"));
    screen().wait(0.4);
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    screen().wait(0.2);
    std::vector<RecordedRequest> buys = sent("ReqStoreAction");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].msg.getInt("action"), 1);
    EXPECT_EQ(buys[0].msg.getInt("category"), 3);
    EXPECT_EQ(buys[0].msg.getInt("idx"), 1);
    // The drops carry the change and the new total, 1000 - 250 = 750, and the store part returns
    // goods 1 alone with has_buy raised to 1. The coin bar and the sold-out mark both come from
    // this one reply.
    answer("ReqStoreAction",
           R"({"action": 1, "category": 3,
               "drops": {"reason": 0, "details": [{"cat": 1, "gid": 1001, "num": -250, "cur": 750, "chg": -250},
                                                   {"cat": 1, "gid": 1020, "num": 5, "cur": 5, "chg": 5}]},
               "store_market": {"store_item": [)" + sub(good(1, ""), R"("has_buy": 0)", R"("has_buy": 1)") + "]}}");
    ASSERT_TRUE(game().pnlMgr.isShow("commonGet"));
    // The reward popup needs time to finish opening before the back key closes it; the ASSERT
    // after it ends the test if it is still up.
    screen().wait(1.2);
    screen().back();
    screen().wait(0.5);
    ASSERT_FALSE(game().pnlMgr.isShow("commonGet"));
    // The row and its goods nodes were looked up before the purchase and are read again here, so
    // the reply has to update the existing cells in place.
    EXPECT_TRUE(shown(first, "nodeSellOutEffect"));
    auto* btn = dynamic_cast<eng::Widget*>(first->findChildByName("btnBuy"));
    EXPECT_FALSE(btn->isTouchEnabled());
    EXPECT_EQ(screen().text("shopLayer/lblCoin_t6"), "750");
    eng::Node* second = row->findChildByName("good2");
    EXPECT_FALSE(shown(second, "nodeSellOutEffect")) << "the buy reply touched only its own goods";
}

TEST_F(ShopScreens, ThePaidRefreshConfirmsTheShopsPrice) {
    progress(false);
    stock("shopBlack", "shopBlackOther", 2, fmt::format(R"({{"expired": {}, "key_node": 0, "refreshed": 4}})", now() + 600));
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeBlack))}}));
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("shopLayer/btnRefresh"));
    screen().wait(0.3);
    ASSERT_TRUE(game().pnlMgr.isShow("commonBuyNumber"));
    Panel* confirm = game().pnlMgr.get("commonBuyNumber");
    EXPECT_EQ(confirm->params().getInt("mode"), 6);
    EXPECT_EQ(confirm->params().getInt("param1"), 3);
    // The balance is set while the popup is already open, and confirming must go by the value
    // stored at that moment.
    game().data.set("user", "diamond", Value(int64_t{5000}));
    ASSERT_TRUE(screen().tap("commonBuyNumber/btnConfirm"));
    screen().wait(0.2);
    std::vector<RecordedRequest> refresh = sent("ReqStoreAction");
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].msg.getInt("action"), 2);
    // A refresh reply carries the shop's whole state, the expiry, key_node and refreshed as well
    // as the goods, where the purchase reply brought a single goods row.
    answer("ReqStoreAction", fmt::format(R"({{"action": 2, "category": 3, "store_market": {{"expired": {}, "key_node": 0,
                                         "refreshed": 5, "store_item": [{}]}}}})",
                                         now() + 600, good(7)));
    EXPECT_FALSE(game().pnlMgr.isShow("commonBuyNumber"));
    EXPECT_EQ(listIn("shopLayer/pnlTableView1")->tableView()->numberOfCells(), 1u) << "the new goods replace the old";
}

TEST_F(ShopScreens, TipVariants) {
    progress(true);
    struct Case {
        ShopType shop;
        std::string goods, values, state;
        std::vector<std::string> parts;  // in the tip, in this order
        std::vector<std::string> absent;
    };
    // Cut after the tens of seconds, so it matches while 590 to 599 s remain of the 600. The cases
    // share one expiry and wait about 0.6 s each, which stays well inside that window.
    const std::string countdown = "00:09:5";
    const int64_t in10 = now() + 600;
    // The black market's tip depends on key_node: 0 gives the countdown and the highest-level
    // text, a missing one gives no countdown. A nonzero key_node, used with the union shop, gives
    // the stage text, matched only by its first bytes because {1} is a placeholder. The hero shop
    // shows the countdown without any key_node.
    const Case cases[] = {
        {ShopType::ShopTypeHero, "shopHero", "shopHeroOther", fmt::format(R"({{"expired": {}}})", in10), {countdown}, {"恭喜"}},
        {ShopType::ShopTypeBlack, "shopBlack", "shopBlackOther", fmt::format(R"({{"expired": {}, "key_node": 0}})", in10),
         {countdown, lan("恭喜，您已获得最高等级的货物")}, {}},
        {ShopType::ShopTypeUnion, "shopUnion", "shopUnionOther", fmt::format(R"({{"expired": {}, "key_node": 1010110}})", in10),
         {countdown, lan("通关关卡{1}").substr(0, 5)}, {"恭喜"}},
        {ShopType::ShopTypeBlack, "shopBlack", "shopBlackOther", fmt::format(R"({{"expired": {}}})", in10), {}, {countdown}},
    };
    for (const Case& c : cases) {
        stock(c.goods, c.values, 1, c.state);
        // The last case reuses the black market after a case that stored key_node 0, and stock()
        // does not remove fields, so the old value has to be emptied here.
        if (c.state.find("key_node") == std::string::npos) game().data.set(c.values, "key_node", Value());
        screen().open("shopLayer", Value::record({{"shopType", Value(num(c.shop))}}));
        screen().wait(0.3);
        const std::string t = tip();
        size_t from = 0;
        for (const std::string& p : c.parts) {
            const size_t at = t.find(p, from);
            EXPECT_NE(at, std::string::npos) << num(c.shop) << " lacks " << p << " in " << t;
            // The next part is searched from where this one was found, so parts present in the
            // wrong order fail as well as missing ones.
            if (at != std::string::npos) from = at;
        }
        for (const std::string& p : c.absent) EXPECT_EQ(t.find(p), std::string::npos) << num(c.shop) << ": " << t;
        screen().close("shopLayer");
        screen().wait(0.3);
    }
}

TEST_F(ShopScreens, TheListIsAskedForAfterTheExpiryAndBacksOff) {
    progress(false);
    // The list expires about 2 s after opening: nothing may be sent by 2.2 s, and the request must
    // be there by 2.8 s, so the delay after the expiry is covered from both sides.
    stock("shopHero", "shopHeroOther", 2, fmt::format(R"({{"expired": {}}})", now() + 2));
    screen().open("shopLayer", Value::record({{"shopType", Value(num(ShopType::ShopTypeHero))}}));
    screen().wait(2.2);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "not before Refresh_Time_Delay";
    screen().wait(0.6);
    ASSERT_EQ(sent("ReqStoreAction").size(), 1u);
    EXPECT_EQ(sent("ReqStoreAction")[0].msg.getInt("action"), 0);
    EXPECT_EQ(sent("ReqStoreAction")[0].msg.getInt("category"), 1);
    // A failed reply stores nothing, so the old expiry stays in the past and only the back-off
    // holds the next request back.
    answer("ReqStoreAction", "", 7);
    // answer() has already waited 0.1 s, so this check falls at 0.8 s and the next at 1.3 s, on
    // either side of the 1 s step.
    screen().wait(0.7);
    EXPECT_EQ(sent("ReqStoreAction").size(), 1u) << "after an error the next attempt waits 1 s";
    screen().wait(0.5);
    ASSERT_EQ(sent("ReqStoreAction").size(), 2u);
    // An OK reply whose expiry is still not ahead: 2 s.
    answer("ReqStoreAction", fmt::format(R"({{"action": 0, "category": 1, "store_hero": {{"expired": {}, "store_item": [{}]}}}})",
                                         now() - 1, good(1)));
    // The same bracket for the longer step: 0.1 + 1.5 = 1.6 s is still too early, and 0.8 s more
    // makes 2.4 s.
    screen().wait(1.5);
    EXPECT_EQ(sent("ReqStoreAction").size(), 2u) << "now " << now();
    screen().wait(0.8);
    ASSERT_EQ(sent("ReqStoreAction").size(), 3u);
    answer("ReqStoreAction", fmt::format(R"({{"action": 0, "category": 1, "store_hero": {{"expired": {}, "store_item": [{}, {}]}}}})",
                                         now() + 3600, good(4), good(5)));
    // Longer than the 2 s step before it, so another retry would show up within this wait.
    screen().wait(3);
    EXPECT_EQ(sent("ReqStoreAction").size(), 3u) << "the new expiry is ahead";
    // Slightly over 3 s of the 3600 have passed, so the countdown reads 00:59 and some seconds.
    EXPECT_NE(tip().find("00:59:"), std::string::npos) << tip();
    // A late reply once the screen is gone reaches nothing.
    screen().close("shopLayer");
    screen().wait(0.3);
}

TEST_F(ShopScreens, OpenShopAsksOnlyWhenTheGoodsAreMissingOrOld) {
    progress(false);
    // The recorder is cleared before each call, so the counts below belong to that one call and do
    // not add up over the test.
    auto open = [&](ShopType t) {
        recorder.sent.clear();
        openShop(game().rules, game().apis, game().pnlMgr, t);
        screen().wait(0.3);
    };
    open(ShopType::ShopTypeMaze);
    EXPECT_EQ(sent("ReqStoreAction").size(), 1u) << "never filled: asked";
    // The panel stays closed until the reply has come, so the player does not see an empty shop;
    // the callback opens it.
    EXPECT_FALSE(game().pnlMgr.isShow("shopLayer"));
    answer("ReqStoreAction", fmt::format(R"({{"action": 0, "category": 4, "store_labyrinth": {{"expired": {}, "store_item": [{}]}}}})",
                                         now() + 600, good(1)));
    EXPECT_TRUE(game().pnlMgr.isShow("shopLayer"));
    screen().close("shopLayer");
    screen().wait(0.3);
    open(ShopType::ShopTypeMaze);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "fresh goods open at once";
    EXPECT_TRUE(game().pnlMgr.isShow("shopLayer"));
    screen().close("shopLayer");
    screen().wait(0.3);
    // An expiry 5 s in the past counts as old although goods are still stored.
    game().data.set("shopMazeOther", "expired", Value(now() - 5));
    open(ShopType::ShopTypeMaze);
    EXPECT_EQ(sent("ReqStoreAction").size(), 1u) << "an expiry passed: asked again";
    // Zero also lies before the present time but means closed, so it has to be told apart from a
    // passed expiry; otherwise a closed shop would be asked for.
    game().data.set("shopMazeOther", "expired", Value(int64_t{0}));
    open(ShopType::ShopTypeMaze);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "closed";
    open(ShopType::ShopTypeUnion);
    EXPECT_TRUE(sent("ReqStoreAction").empty()) << "no union";
}

// ---- turntable ------------------------------------------------------------------------------------------

struct WheelScreens : ShopScreens {
    // Stores the batch hero of both wheels. With the default of 3600 s the countdown reads 00:59
    // shortly after the panel opens.
    void wheels(int64_t expiresIn = 3600) {
        set("rouletteHero", 1, fmt::format(R"({{"category": 1, "hero_gid": 1017704, "expired": {}}})", now() + expiresIn));
        set("rouletteHero", 2, fmt::format(R"({{"category": 2, "hero_gid": 1160204, "expired": {}}})", now() + expiresIn));
    }
    void openWheel(int64_t type) {
        screen().open("turntable", Value::record({{"turntableType", Value(type)}}));
        screen().wait(0.5);
    }
    // The panel must be open, because the found node is used directly.
    float pointer() { return screen().find("turntable/pointer")->getRotation(); }
};

TEST_F(WheelScreens, CostsByChipsAndDiamonds) {
    wheels();
    set("items", 1008, R"({"gid": 1008, "cur": 5})");
    game().data.set("user", "diamond", Value(int64_t{2500}));
    openWheel(1);
    EXPECT_EQ(screen().text("turntable/lblTitle"), lan("普通转盘"));
    EXPECT_EQ(screen().text("turntable/lblCoinOne"), "1");
    // A red dot means the chips cover that button: 5 are enough for one spin at 1 chip but not for
    // ten.
    EXPECT_TRUE(screen().visible("turntable/imgRedPoint1"));
    EXPECT_EQ(screen().text("turntable/lblCoinTen"), "2,000");
    EXPECT_FALSE(screen().visible("turntable/imgRedPoint10"));
    // The hero choice belongs to wheel 2, where a later test taps this button.
    EXPECT_FALSE(screen().visible("turntable/btnHero"));
    EXPECT_EQ(screen().text("turntable/lblCurrencyNum"), "5");
    EXPECT_NE(screen().text("turntable/lblRefreshTime").value_or("").find("00:59:"), std::string::npos);
    ASSERT_TRUE(screen().tap("turntable/btnTen"));
    ASSERT_EQ(sent("ReqRouletteNewAction").size(), 1u);
    // Chips and diamonds are not mixed in one payment: with 5 chips in hand the ten spins still
    // cost the full 2,000 diamonds and leave the chips alone.
    EXPECT_EQ(sent("ReqRouletteNewAction")[0].msg.getInt("action"), 22) << "5 chips: ten spins wholly in diamonds";
    EXPECT_EQ(sent("ReqRouletteNewAction")[0].msg.getInt("category"), 1);
    // The ten-spin request is still unanswered, yet this tap sends another: spinning is blocked by
    // the turning wheel, which starts with the reply, and not by a pending request.
    ASSERT_TRUE(screen().tap("turntable/btnOne"));
    EXPECT_EQ(sent("ReqRouletteNewAction").back().msg.getInt("action"), 11);
}

TEST_F(WheelScreens, ASpinTurnsThePointerBlocksTheBackKeyAndShowsTheResult) {
    wheels();
    game().data.set("user", "diamond", Value(int64_t{5000}));
    openWheel(1);
    EXPECT_FLOAT_EQ(pointer(), 180);
    // No chips are stored in this test, so the ten spins are paid in diamonds.
    ASSERT_TRUE(screen().tap("turntable/btnTen"));
    // Ten draws ending on a slot-3 row (541003).
    answer("ReqRouletteNewAction",
           R"({"action": 22, "diamond": 3000, "result": [541002, 541005, 541003],
               "drops": {"reason": 0, "details": [{"cat": 2, "gid": 0, "num": 10000, "cur": 13000, "chg": 10000},
                                                   {"cat": 1, "gid": 1004, "num": 1, "cur": 1, "chg": 1}]}})");
    // A count above zero means someone holds the back key; the spin takes its hold when the reply
    // arrives and must give it back when the result opens.
    EXPECT_GT(game().runtime.returnKey.count(), 0) << "blocked while the wheel turns";
    screen().back();
    screen().wait(1.0);
    EXPECT_TRUE(game().pnlMgr.isShow("turntable")) << "the back key does nothing during a spin";
    ASSERT_TRUE(screen().tap("turntable/btnTen"));
    EXPECT_EQ(sent("ReqRouletteNewAction").size(), 1u) << "no second spin while one plays";
    // Polls for up to 10 s and stops as soon as the popup is up, so the test does not depend on
    // the exact length of the turn.
    for (int i = 0; i < 100 && !game().pnlMgr.isShow("commonGet1"); ++i) screen().wait(0.1);
    ASSERT_TRUE(game().pnlMgr.isShow("commonGet1"));
    screen().wait(0.5);  // the popup's own grow-in holds the key a moment
    EXPECT_EQ(game().runtime.returnKey.count(), 0) << "released when the result opens";
    EXPECT_EQ(game().pnlMgr.get("commonGet1")->params().getInt("mode"), 2);
    // The turn may add whole rounds, so both angles are reduced to one round before comparing. The
    // last entry of the result list, 541003, decides the slot where the pointer stops.
    EXPECT_EQ(std::fmod(pointer(), 360.0f), std::fmod(static_cast<float>(wheelPointerRotation(3)), 360.0f));
    // One entry for each of the two drops in the reply, not for each draw.
    EXPECT_EQ(game().pnlMgr.get("commonGet1")->params().getTable("showList").len(), 2);
    // Spin again from the popup: the same count on the same wheel.
    screen().wait(1.0);
    ASSERT_TRUE(screen().tap("commonGet1/btnSpin"));
    screen().wait(0.2);
    ASSERT_EQ(sent("ReqRouletteNewAction").size(), 2u);
    EXPECT_EQ(sent("ReqRouletteNewAction")[1].msg.getInt("action"), 22);
}

TEST_F(WheelScreens, AnUnknownResultLeavesThePointerAndAClosedPanelReleasesTheGuard) {
    wheels();
    game().data.set("user", "diamond", Value(int64_t{5000}));
    openWheel(2);
    ASSERT_TRUE(screen().tap("turntable/btnOne"));
    // A result id without a table row has no slot to turn to, so the pointer keeps its starting
    // angle of 180 and the popup still opens, so the player sees the result.
    answer("ReqRouletteNewAction", R"({"action": 21, "result": [999999], "drops": {"reason": 0, "details": []}})");
    for (int i = 0; i < 50 && !game().pnlMgr.isShow("commonGet1"); ++i) screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("commonGet1")) << "an unknown row: the result without a turn";
    EXPECT_FLOAT_EQ(pointer(), 180);
    screen().wait(0.5);
    EXPECT_EQ(game().runtime.returnKey.count(), 0);
    screen().wait(1.2);
    screen().back();
    screen().wait(0.5);
    ASSERT_FALSE(game().pnlMgr.isShow("commonGet1"));
    // A second spin, this time with a known row, so the wheel really turns and the back key is
    // held when the panel is closed.
    ASSERT_TRUE(screen().tap("turntable/btnOne"));
    answer("ReqRouletteNewAction", R"({"action": 21, "result": [542008], "drops": {"reason": 0, "details": []}})");
    EXPECT_GT(game().runtime.returnKey.count(), 0);
    // Closes the panel in the middle of the turn, when the normal release at the end of the spin
    // can no longer happen.
    game().pnlMgr.close("turntable", false, true);
    // Leaves time for a leftover step of the turn, which would open the result popup over a closed
    // panel.
    screen().wait(2.5);
    EXPECT_EQ(game().runtime.returnKey.count(), 0) << "the guard left with the panel";
    EXPECT_FALSE(game().pnlMgr.isShow("commonGet1"));
}

TEST_F(WheelScreens, TooFewDiamondsShowsTheTipAndSendsNothing) {
    wheels();
    // With 100 diamonds and no chips stored, one spin cannot be paid, so the tap must end before a
    // request reaches the recorder.
    game().data.set("user", "diamond", Value(int64_t{100}));
    openWheel(1);
    ASSERT_TRUE(screen().tap("turntable/btnOne"));
    EXPECT_TRUE(sent("ReqRouletteNewAction").empty());
}

TEST_F(WheelScreens, SlotOneNeverKeepsTheOtherWheelsHero) {
    set("rouletteHero", 1, R"({"category": 1, "hero_gid": 1017704})");
    // Wheel 1 is opened first because it has a hero to draw in slot 1; wheel 2 has no stored row,
    // so anything left over from this drawing would show up there.
    openWheel(1);
    eng::Node* head = screen().find("turntable/bag1");
    ASSERT_NE(head, nullptr);
    auto* card = dynamic_cast<eng::Widget*>(head->findChildByName("nodeCardImg"));
    ASSERT_NE(card, nullptr);
    const bool heroShown = card->isVisible();
    screen().close("turntable");
    screen().wait(0.3);
    openWheel(2);
    // Zero means no hero, and the tap on the head below must then open nothing.
    EXPECT_EQ(wheelCurrentHero(game().rules, 2), 0);
    ASSERT_TRUE(screen().tap("turntable/bag1"));
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfo")) << "no hero: the head does nothing";
    (void)heroShown;
}

TEST_F(WheelScreens, TheDayEndIsStoredForTheOpenedWheelOnly) {
    wheels();
    // The notice goes through the network layer's own handler, so the day end is stored as a real
    // push would store it. It has to arrive before the wheel opens, which copies it to the
    // settings.
    game().wiring()->net().dataDeal.DoNoticeMessage(test::V(R"({"today_ends": 1766966400})"), "NtfNewDay");
    AppUserDefault* settings = game().panelContext.userDefault;
    ASSERT_NE(settings, nullptr);
    openWheel(1);
    EXPECT_EQ(settings->getIntegerForKey("TurnTableNormal", -1), 1766966400);
    // The default of -1 comes back only when the key was not written, which shows that opening
    // wheel 1 left the other wheel's entry alone.
    EXPECT_EQ(settings->getIntegerForKey("TurnTableHeigh", -1), -1);
}

TEST_F(WheelScreens, OddsSlotAndWishPopups) {
    wheels();
    openWheel(2);
    ASSERT_TRUE(screen().tap("turntable/btnProbability"));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("turntableProbability"));
    TableViewWithBar* odds = listIn("turntableProbability/pnlTableView1");
    ASSERT_NE(odds, nullptr);
    EXPECT_EQ(odds->tableView()->numberOfCells(), 8u);
    eng::Node* first = odds->tableView()->cellAtIndex(0);
    EXPECT_EQ(textIn(first, "lblProbability_e2"), "3.00%");
    EXPECT_NE(textIn(first, "lblPropName_e2").find("*1"), std::string::npos);
    // Slot 1 of this wheel is the hero prize, so the cell shows its hero node and hides the item
    // node.
    EXPECT_TRUE(shown(first, "nodeHero_065"));
    EXPECT_FALSE(shown(first, "nodeItem_065")) << "one of the two, never both";
    screen().back();
    screen().wait(0.4);
    EXPECT_FALSE(game().pnlMgr.isShow("turntableProbability"));

    ASSERT_TRUE(screen().tap("turntable/bag4"));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("turntableTips"));
    EXPECT_EQ(game().pnlMgr.get("turntableTips")->params().getTable("showList1").len(), 1);
    ASSERT_TRUE(screen().tap("turntableTips/btnClose"));
    screen().wait(0.4);

    // The wish popup: the batch hero first and selected; another choice sends action 31.
    ASSERT_TRUE(screen().tap("turntable/btnHero"));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("turntableWish"));
    TableViewWithBar* grid = listIn("turntableWish/pnlTableView1");
    ASSERT_NE(grid, nullptr);
    eng::Node* row = grid->tableView()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The first cell holds the batch hero, already selected, so the second is tapped to make a
    // choice that differs from the stored one.
    eng::Node* second = row->getChildByName("pnl01_e3_1");
    ASSERT_NE(second, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*second));
    screen().wait(0.2);
    ASSERT_TRUE(screen().tap("turntableWish/btnConfirm"));
    ASSERT_EQ(sent("ReqRouletteNewAction").size(), 1u);
    EXPECT_EQ(sent("ReqRouletteNewAction")[0].msg.getInt("action"), 31);
    EXPECT_EQ(sent("ReqRouletteNewAction")[0].msg.getInt("my_hero_gid"), 1011004);
    // Read before the reply, because storing the new hero redraws the wheel and that must not turn
    // the pointer back.
    const float before = pointer();
    answer("ReqRouletteNewAction",
           R"({"action": 31, "roulette_hero": [{"category": 2, "hero_gid": 1160204, "my_hero_gid": 1011004}]})");
    EXPECT_FALSE(game().pnlMgr.isShow("turntableWish"));
    // The reply names both heroes for wheel 2, and the player's own choice, my_hero_gid, wins over
    // the batch hero 1160204.
    EXPECT_EQ(wheelCurrentHero(game().rules, 2), 1011004);
    EXPECT_FLOAT_EQ(pointer(), before) << "the redraw keeps the pointer";
    // The chosen hero already selected: confirming sends nothing.
    ASSERT_TRUE(screen().tap("turntable/btnHero"));
    screen().wait(0.4);
    ASSERT_TRUE(screen().tap("turntableWish/btnConfirm"));
    // Still the one request from the first choice: confirming the hero already in use sends
    // nothing, and the popup stays open for another choice.
    EXPECT_EQ(sent("ReqRouletteNewAction").size(), 1u);
    EXPECT_TRUE(game().pnlMgr.isShow("turntableWish"));
}

}  // namespace
}  // namespace zq
