// The item detail on the screen, with real touches: each mode's areas, the quantity chosen by the slider,
// by minus and plus held down and by the typed number, the maxima of buying, composing and using, the
// idle item's preview, and what each action sends or refuses.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/Formats.h"
#include "game/net/MsgPack.h"
#include "game/rules/GiftOps.h"
#include "game/ui/PopupAnim.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Drives the item detail panel in its different modes and checks both what it shows and what it
// sends. A test stores holdings with hold(), opens the panel with a mode and a gift, changes the
// quantity by touch or typing, then reads the labels back. Requests land in sent through the
// observer, while composing goes to the opener's callback instead. Time moves only when the driver
// waits, so held buttons and opening animations need those waits.
constexpr int64_t kIdleAll = 1023;   // type 14, Param1 28800, Param2 19, Use 100
constexpr int64_t kFragment = 1101;  // 30 pieces per compose, Use 300
constexpr int64_t kTicket = 1007;    // Use 0
constexpr int64_t kFreeCard = 1015;  // type 20

// Starts each test with 0 diamonds, so a purchase falls short until the test itself raises the
// balance.
struct CommonProp : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setObserver(
            [this](const std::string&, const std::string&, const Value& msg) { sent.push_back(msg); });
        game().data.set("block", "cur_node", Value(int64_t{1010981}));
        game().data.set("user", "diamond", Value(int64_t{0}));
    }
    // Replaces the whole record of the item; with 0 the record stays and holds nothing.
    void hold(int64_t id, int64_t n) {
        game().data.set("items", id, Value::record({{"gid", Value(id)}, {"cur", Value(n)}}));
    }
    // Does not assert that the panel is up, because some tests expect it to close by itself during
    // the wait.
    void open(Value params, std::map<std::string, PanelCallback, std::less<>> cbs = {}) {
        PanelParams p(std::move(params));
        p.callbacks = std::move(cbs);
        screen().open("commonProp", std::move(p));
        screen().wait(0.4);
    }
    // A gift is a list of category, id and count, the count here fixed at 1.
    static Value gift(int64_t id, int64_t category = 1) {
        return Value::list({Value(category), Value(id), Value(int64_t{1})});
    }
    // A missing label reads "?", which matches none of the expected quantities.
    std::string num() { return screen().text("commonProp/lblNum").value_or("?"); }
    int percent() { return dynamic_cast<eng::Slider*>(screen().find("commonProp/sliderNum"))->getPercent(); }
    eng::EditBox* edit() { return dynamic_cast<eng::EditBox*>(screen().find("commonProp/editNum")); }
    // The tap starts the editing and the return key ends it; the quantity is read after the short
    // wait that follows.
    void type(std::string_view text) {
        ASSERT_TRUE(screen().tap("commonProp/editNum"));
        edit()->typeText(text);
        edit()->pressReturn();
        screen().wait(0.1);
    }
    // Pressed for `seconds` and released, on the virtual clock.
    void holdDown(std::string_view path, double seconds) {
        // Press and release are injected apart, with the clock run between them, and share touch
        // id 0 so that the release ends this very press. The position is taken once, before the
        // press.
        eng::EventDispatcher& d = screen().director().getEventDispatcher();
        const eng::Vec2 at = ScreenDriver::centreOf(*screen().find(path));
        d.injectTouchBegan(0, at);
        screen().wait(seconds);
        d.injectTouchEnded(0, at);
        screen().wait(0.05);
    }
    bool shown() { return game().pnlMgr.isShow("commonProp"); }
    std::vector<Value> sent;
};

TEST_F(CommonProp, UseChoosesAQuantityBySliderButtonsAndTypingAndPreviewsWhatItGives) {
    // 250 are held but 100 may be used at once, so the quantity starts at 100, the smaller of the
    // two.
    hold(kIdleAll, 250);
    open(Value::record({{"mode", Value(int64_t{4})}, {"gift", gift(kIdleAll)}}));
    EXPECT_EQ(screen().text("commonProp/lblTitle"), "Item");
    EXPECT_EQ(screen().text("commonProp/lblAction"), "Use");
    EXPECT_EQ(num(), "100") << "it starts at the most that may be used at once";
    EXPECT_EQ(percent(), 100);
    // Per use: experience 32 x 28800 / 60, gold 72 x 28800 / 60, dust 10 x 8, shown for 100 uses.
    struct Slot {
        const char* path;
        float x;
        const char* count;
    };
    // One use gives 32 x 480 = 15,360 experience, so 100 uses give 1,536,000, shown as 1536K. Gold
    // is 72 x 480 x 100 = 3,456,000, and dust 80 x 100 = 8000, which is still written out in full.
    for (const Slot& s : {Slot{"commonProp/layerBg/pnlQuantity/pnlPreview/item1", 120, "1536K"},
                          Slot{"commonProp/layerBg/pnlQuantity/pnlPreview/item2", 340, "3456K"},
                          Slot{"commonProp/layerBg/pnlQuantity/pnlPreview/item3", 560, "8000"}}) {
        ASSERT_TRUE(screen().visible(s.path)) << s.path;
        EXPECT_EQ(screen().find(s.path)->getPositionX(), s.x) << s.path;
        EXPECT_EQ(screen().text(std::string(s.path) + "/lblCount"), s.count) << s.path;
    }

    ASSERT_TRUE(screen().tap("commonProp/btnMinus"));
    EXPECT_EQ(num(), "99") << "the release of a tap steps once";
    // One second has room for 20 steps of 0.05 s, from 99 down to about 79. The check asks just
    // for less than 90 and so leaves slack for a pause before the repeat begins.
    holdDown("commonProp/btnMinus", 1.0);
    const int afterHold = std::stoi(num());
    EXPECT_LT(afterHold, 90) << "held, it steps every 0.05 s";
    // Two seconds have room for 40 steps, more than are needed to climb back, so the quantity must
    // stop at the limit.
    holdDown("commonProp/btnPlus", 2.0);
    EXPECT_EQ(num(), "100") << "plus stops at the maximum";

    type("2");
    EXPECT_EQ(num(), "2");
    // With a maximum of 100 the percentage equals the quantity.
    EXPECT_EQ(percent(), 2);
    EXPECT_EQ(screen().text("commonProp/layerBg/pnlQuantity/pnlPreview/item3/lblCount"), "160")
        << "the preview follows";
    // Typed numbers are brought into range from both sides: 9999 falls to 100 and 0 rises to 1.
    type("9999");
    EXPECT_EQ(num(), "100");
    type("0");
    EXPECT_EQ(num(), "1");

    // Dragged to the far left the quantity stays 1.
    ASSERT_TRUE(screen().drag("commonProp/sliderNum", {-400, 0}));
    EXPECT_EQ(num(), "1");
    ASSERT_TRUE(screen().drag("commonProp/sliderNum", {400, 0}));
    EXPECT_EQ(num(), "100");

    // 7 is neither limit nor an earlier value, so finding it in the request shows that the typed
    // quantity is the one sent.
    type("7");
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqItemUse");
    EXPECT_EQ(sent[0].getInt("item_gid"), kIdleAll);
    EXPECT_EQ(sent[0].getInt("amount"), 7);
    EXPECT_TRUE(sent[0].get("param").isNil());
    EXPECT_TRUE(shown()) << "it waits for the answer";
}

TEST_F(CommonProp, UseWithoutAnythingToUseIsInertOrClosesAtOnce) {
    // With none held the quantity still shows 1, its lower bound, so the label alone does not tell
    // that there is something to use; the tap must send nothing.
    hold(kIdleAll, 0);
    open(Value::record({{"mode", Value(int64_t{4})}, {"gift", gift(kIdleAll)}}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(num(), "1");
    EXPECT_FALSE(edit()->isTouchEnabled());
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    EXPECT_TRUE(sent.empty()) << "never an amount of 0";
    game().pnlMgr.close("commonProp", true);
    screen().wait(0.3);

    // Five of each are held, so the closing comes from the item itself and not from an empty
    // stock.
    for (int64_t id : {kTicket, int64_t{999999}}) {
        hold(id, 5);
        open(Value::record({{"mode", Value(int64_t{4})}, {"gift", gift(id)}}));
        EXPECT_FALSE(shown()) << id << ": an item that cannot be used here closes at once";
    }
}

TEST_F(CommonProp, ComposeStartsAtWhatThePiecesMakeAndHandsThePiecesToTheOpener) {
    // 25 pieces make no whole compose of 30. The quantity stays at its lower bound 1, and the
    // label sets the 25 held against the 30 that one compose needs.
    hold(kFragment, 25);
    std::vector<Value> composed;
    // The callback captures composed by reference, so the vector has to outlive the panel. The map
    // is copied into each open() call and can serve twice.
    std::map<std::string, PanelCallback, std::less<>> cbs{
        {"callback", [&](const Value& v) { composed.push_back(v); }}};
    open(Value::record({{"mode", Value(int64_t{2})}, {"gift", gift(kFragment)}}), cbs);
    EXPECT_EQ(screen().text("commonProp/lblCaption"), "Quantity to compose");
    EXPECT_EQ(num(), "1");
    EXPECT_EQ(percent(), 100);
    EXPECT_FALSE(edit()->isTouchEnabled());
    EXPECT_EQ(screen().text("commonProp/lblCompose"), "25/30");
    ASSERT_TRUE(screen().drag("commonProp/sliderNum", {-300, 0}));
    EXPECT_EQ(percent(), 100) << "the slider cannot be dragged";
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    EXPECT_TRUE(composed.empty());
    EXPECT_TRUE(shown());
    game().pnlMgr.close("commonProp", true);
    screen().wait(0.3);

    // 95 / 30 gives 3 composes with 5 pieces left over, hence 95/90; one step down needs 2 x 30 =
    // 60.
    hold(kFragment, 95);
    open(Value::record({{"mode", Value(int64_t{2})}, {"gift", gift(kFragment)}}), cbs);
    EXPECT_EQ(num(), "3");
    EXPECT_EQ(screen().text("commonProp/lblCompose"), "95/90");
    ASSERT_TRUE(screen().tap("commonProp/btnMinus"));
    EXPECT_EQ(screen().text("commonProp/lblCompose"), "95/60");
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    screen().wait(0.3);
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].get(1).asInt(), kFragment);
    // The second entry counts pieces, not composes: 2 x 30 = 60. The third is 3 although two
    // composes were chosen, so it is not the quantity.
    EXPECT_EQ(composed[0].get(2).asInt(), 60);
    EXPECT_EQ(composed[0].get(3).asInt(), 3);
    EXPECT_TRUE(sent.empty()) << "the opener composes";
    EXPECT_FALSE(shown());
}

TEST_F(CommonProp, BuyStartsAtOneStopsAt99AndPaysOnlyWithDiamondsHeld) {
    game().data.set("mall", kTicket,
                    Value::record({{"gid", Value(kTicket)}, {"ori_price", Value(int64_t{30})}}));
    open(Value::record({{"mode", Value(int64_t{1})}, {"gift", gift(kTicket)}}));
    EXPECT_EQ(num(), "1");
    ASSERT_TRUE(screen().tap("commonProp/btnPlus"));
    EXPECT_EQ(num(), "2");
    // The price comes from the game's own rules for two tickets, matching the quantity on screen,
    // so a change in the price data does not break the test. It must be above 0, or the empty
    // purse would already cover it.
    const int64_t price = getCostByNeedTable(
        game().rules, GiftList{Gift{.category = 1, .id = kTicket, .count = 2, .extra = {}}});
    ASSERT_GT(price, 0) << "the mall prices the ticket";
    EXPECT_EQ(screen().text("commonProp/lblNeed"), getFormatNum(price) + "/");
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    EXPECT_TRUE(sent.empty()) << "short of diamonds nothing goes out";
    EXPECT_EQ(game().dialogs.openNames().size(), 1u) << "the mall is offered";
    // The offer is dismissed before the panel underneath is used again.
    screen().back();
    screen().wait(0.3);

    // No diamonds are held here, so the stop at 99 is a fixed limit and not what the player can
    // afford.
    type("9999");
    EXPECT_EQ(num(), "99");
    // The quantity goes back to 2 because the price was worked out for two. The balance is then
    // set to exactly that price while the panel is open: equality is enough to pay, and the
    // purchase has to see the new balance.
    type("2");
    game().data.set("user", "diamond", Value(price));
    ASSERT_TRUE(screen().tap("commonProp/btnAction"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqMallBuy");
    EXPECT_EQ(sent[0].getInt("item_gid"), kTicket);
    EXPECT_EQ(sent[0].getInt("amount"), 2);
}

TEST_F(CommonProp, AShopGoodIsBoughtByItsShopsRequestAndAGoodThatIsNoItemClosesAtOnce) {
    // The good carries its own place and price: idx 4 for 50, checked against the diamonds held.
    const Value good = Value::record({{"idx", Value(int64_t{4})},
                                      {"price", Value::record({{"cat", Value(int64_t{2})},
                                                               {"gid", Value(int64_t{0})},
                                                               {"num", Value(int64_t{50})}})}});
    open(Value::record({{"mode", Value(int64_t{3})},
                        {"gift", gift(kFragment)},
                        {"shopType", Value(int64_t{1})},
                        {"shopData", good}}));
    EXPECT_TRUE(screen().visible("commonProp/pnlSingle"));
    EXPECT_FALSE(screen().visible("commonProp/pnlQuantity"));
    EXPECT_EQ(screen().text("commonProp/lblShopNeed"), "50/");
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    EXPECT_TRUE(sent.empty());
    screen().wait(kOpenAnimSeconds);  // the diamond-shop dialog grows in before the back key answers it
    screen().back();
    screen().wait(0.3);
    game().data.set("user", "diamond", Value(int64_t{50}));
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqStoreAction");
    EXPECT_EQ(sent[0].getInt("action"), 1);
    // The category repeats the shopType passed in, and idx comes from the good's own record.
    EXPECT_EQ(sent[0].getInt("category"), 1);
    EXPECT_EQ(sent[0].getInt("idx"), 4);
    game().pnlMgr.close("commonProp", true);
    screen().wait(0.3);

    // Shop type 5 goes out by a different request, whose pos is the index parameter 2 and not the
    // good's idx 4. Clearing sent first lets the size check count this purchase alone.
    sent.clear();
    open(Value::record({{"mode", Value(int64_t{3})},
                        {"gift", gift(kFragment)},
                        {"shopType", Value(int64_t{5})},
                        {"shopData", good},
                        {"index", Value(int64_t{2})}}));
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqLabyrinthAction");
    EXPECT_EQ(sent[0].getInt("action"), 7);
    EXPECT_EQ(sent[0].getInt("pos"), 2);
    game().pnlMgr.close("commonProp", true);
    screen().wait(0.3);

    // This gift has category 2 and id 0, so there is no item to detail.
    open(Value::record({{"mode", Value(int64_t{3})}, {"gift", gift(0, 2)}, {"shopType", Value(int64_t{1})}}));
    EXPECT_FALSE(shown());
}

TEST_F(CommonProp, AFreeSelectCardHandsOverToItsPickerAndViewOnlyShowsNoAction) {
    hold(kFreeCard, 1);
    open(Value::record({{"mode", Value(int64_t{5})}, {"gift", gift(kFreeCard)}}));
    EXPECT_EQ(screen().text("commonProp/lblSingle"), "Use");
    ASSERT_TRUE(screen().tap("commonProp/btnSingle"));
    // The wait covers the change from one panel to the other: the detail has to be gone and the
    // picker up.
    screen().wait(0.4);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(game().pnlMgr.isShow("propFreeSelect"));
    game().pnlMgr.close("propFreeSelect", true);
    screen().wait(0.3);

    hold(kIdleAll, 1234);
    // Without a mode neither action area appears, and the number held is written with a thousands
    // separator.
    open(Value::record({{"gift", gift(kIdleAll)}}));
    EXPECT_EQ(screen().text("commonProp/lblOwned"), "Owned: 1,234");
    EXPECT_FALSE(screen().visible("commonProp/pnlQuantity"));
    EXPECT_FALSE(screen().visible("commonProp/pnlSingle"));
    screen().back();
    screen().wait(0.3);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace zq
