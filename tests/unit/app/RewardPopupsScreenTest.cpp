// The reward popups and the tip on the screen: slot places and frame sizes by gift count, the closable
// delay on the virtual clock, the close order, the wheel's spin button and glows, and a tip that stands
// beside its control and goes at the next touch.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/Formats.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Opens the reward popups through the screen driver of a running game and reads the laid-out nodes
// back, so the expected numbers are those of the real layout. gifts() builds the list a popup is
// given, slots() reduces its grid to sorted pairs, and the two background helpers read the size
// that came out. The tests go in rounds: open, wait on the virtual clock, read or tap, then leave
// and wait again before the next opening, because a popup needs time to come and to go.
struct RewardPopups : test::ScreenGame {
    // The visible slots of a popup's grid, by gift number: {tag, x}.
    std::vector<std::pair<int, float>> slots(std::string_view panel) {
        std::vector<std::pair<int, float>> out;
        eng::Node* list = screen().find(std::string(panel) + "/myTableView");
        if (!list) return out;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                // A slot is recorded without being entered, so nothing inside it can add a second
                // pair. The container "itemList" begins with "item" too and is excluded by name,
                // or the walk would stop at it and miss the slots within.
                if (c->getName().rfind("item", 0) == 0 && c->getName() != "itemList" && c->isVisible())
                    out.emplace_back(c->getTag(), c->getPositionX());
                else
                    walk(*c);
            }
        };
        walk(*list);
        // Pairs compare by tag first, so index 0 is the lowest gift number whatever the order of
        // the nodes in the tree.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each entry holds category, id and count. The counts run up from 10, so gifts(3) gives 10, 11
    // and 12.
    Value gifts(int n, int64_t category = 2) {
        Value list = Value::newTable();
        for (int i = 0; i < n; ++i)
            list.push(Value::list({Value(category), Value(int64_t{0}), Value(int64_t{10 + i})}));
        return list;
    }
    // The popup must be open, as the node found is used at once. The same holds for bgWidth().
    float bgHeight(std::string_view panel) {
        return screen().find(std::string(panel) + "/layerBg")->getContentSize().height;
    }
    float bgWidth(std::string_view panel) {
        return screen().find(std::string(panel) + "/layerBg")->getContentSize().width;
    }
};

TEST_F(RewardPopups, CommonGetCentresOneRowAndScrollsTwo) {
    screen().open("commonGet", PanelParams(Value::record({{"showList", gifts(5)}})));
    screen().wait(0.5);
    auto five = slots("commonGet");
    ASSERT_EQ(five.size(), 5u);
    // The slots stand 138 apart: 84, 222, 360, 498 and 636. The third is at the middle of the 720
    // width checked below.
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(five[i].second, 84 + 138 * static_cast<float>(i));
    EXPECT_FLOAT_EQ(bgHeight("commonGet"), 240);
    EXPECT_FLOAT_EQ(bgWidth("commonGet"), 720) << "five gifts take the width";
    EXPECT_EQ(screen().text("commonGet/lblTitle"), "Items obtained");
    screen().back();
    screen().wait(0.5);

    // Six is one gift more than a row holds. Mode 7 is passed to show that the title follows the
    // mode; the opening above gave none and got the plain title.
    screen().open("commonGet",
                  PanelParams(Value::record({{"showList", gifts(6)}, {"mode", Value(int64_t{7})}})));
    screen().wait(0.5);
    auto six = slots("commonGet");
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[5].first, 6);
    EXPECT_FLOAT_EQ(six[5].second, 84) << "the second row fills from the left";
    // One row gave 240, so the second row adds 130.
    EXPECT_FLOAT_EQ(bgHeight("commonGet"), 370);
    EXPECT_EQ(screen().text("commonGet/lblTitle"), "Obtained by automatic dismissal");
    screen().back();
    screen().wait(0.5);

    screen().open("commonGet", PanelParams(Value::record({{"showList", gifts(2)}})));
    screen().wait(0.5);
    auto two = slots("commonGet");
    ASSERT_EQ(two.size(), 2u);
    const float width = bgWidth("commonGet");
    EXPECT_LT(width, 720) << "a short row narrows the popup";
    // Half of the 138 step on either side of the middle keeps the two gifts as far apart as in a
    // full row.
    EXPECT_FLOAT_EQ(two[0].second, width / 2 - 69) << "centred in it";
    EXPECT_FLOAT_EQ(two[1].second, width / 2 + 69);
}

TEST_F(RewardPopups, ADelayedCommonGetClosesAfterASecondWithItsCallbackFirst) {
    std::vector<std::string> order;
    // Both recorders ask whether the popup is still shown as they run, so one list proves their
    // order and that both come before the popup is gone.
    game().own(game().runtime.otherHandler.set("refresh_btn", [&](const Value&) {
        order.push_back(game().pnlMgr.isShow("commonGet") ? "refresh_btn while shown" : "refresh_btn");
        return Value();
    }));
    PanelParams p(Value::record({{"showList", gifts(1)}, {"delay", Value(true)}}));
    p.callbacks["closeCallback"] = [&](const Value&) {
        order.push_back(game().pnlMgr.isShow("commonGet") ? "callback while shown" : "callback");
    };
    screen().open("commonGet", std::move(p));
    screen().wait(0.5);
    // The back key, the handler key and a tap on the shade are each tried about half a second in,
    // and none may close the popup or run a callback.
    screen().back();
    game().runtime.otherHandler.call("commonGet_close");
    screen().tap("commonGet/imgShade");
    screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("commonGet")) << "not closable in its first second";
    EXPECT_TRUE(order.empty());
    // With the waits of 0.5 and 0.1 before it, this brings the popup past 1.2 seconds, so the
    // close call refused above is now accepted.
    screen().wait(0.6);
    game().runtime.otherHandler.call("commonGet_close");
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("commonGet"));
    EXPECT_EQ(order, (std::vector<std::string>{"callback while shown", "refresh_btn while shown"}));
    EXPECT_FALSE(game().runtime.otherHandler.has("commonGet_close"));
}

TEST_F(RewardPopups, TheWheelPopupPricesItsSpinAndGlowsOnce) {
    // Seven of item 1009 do not cover ten spins, so the label shows the diamond price times ten.
    // With ten of them, set further down, it shows 10 instead.
    game().data.set("items", 1009, test::V(R"({"gid": 1009, "cur": 7})"));
    Value list = gifts(1);
    list.push(Value::list({Value(int64_t{1}), Value(int64_t{1001}), Value(int64_t{3})}));
    list.push(Value::list({Value(int64_t{5}), Value(int64_t{0}), Value(int64_t{30})}));
    auto open = [&] {
        screen().open("commonGet1",
                      PanelParams(Value::record({{"showList", list}, {"mode", Value(int64_t{4})}})));
        screen().wait(0.5);
    };
    open();
    EXPECT_TRUE(screen().visible("commonGet1/btnSpin"));
    EXPECT_FLOAT_EQ(screen().find("commonGet1/btnConfirm")->getPositionX(), 195);
    // The price is read from the published rules, so the check follows the table. Without a price
    // the test ends here, before the value is used.
    const auto price = game().rules.prices.published().TurnTableType2_Num1_DiamondCost;
    ASSERT_TRUE(price.has_value());
    EXPECT_EQ(screen().text("commonGet1/lblCost"), getFormatNum(*price * 10)) << "7 chips: ten diamond spins";
    EXPECT_EQ(screen().text("commonGet1/lblSpin"), "Spin ten times");
    // Counts the glow nodes at any depth of the grid. The first count is only kept for comparison
    // with the second opening.
    auto glows = [&] {
        int n = 0;
        std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            for (const auto& c : node.getChildren()) {
                n += c->getName() == "nodeSpine";
                walk(*c);
            }
        };
        walk(*screen().find("commonGet1/myTableView"));
        return n;
    };
    const int first = glows();
    screen().tap("commonGet1/btnConfirm");
    screen().wait(0.5);
    game().data.set("items", 1009, test::V(R"({"gid": 1009, "cur": 10})"));
    open();
    EXPECT_EQ(screen().text("commonGet1/lblCost"), "10") << "10 chips pay the spins";
    EXPECT_EQ(glows(), first) << "reopening does not stack glows";
}

TEST_F(RewardPopups, TheRewardPreviewSizesToItsRows) {
    screen().open("commonRewardPop", PanelParams(Value::record({{"showList", gifts(1)}})));
    screen().wait(0.5);
    EXPECT_FLOAT_EQ(bgHeight("commonRewardPop"), 250);
    EXPECT_FLOAT_EQ(bgWidth("commonRewardPop"), 320) << "a single gift in a popup of its size";
    auto one = slots("commonRewardPop");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].second, 55);
    screen().back();
    screen().wait(0.5);
    screen().open("commonRewardPop", PanelParams(Value::record({{"showList", gifts(5)}})));
    screen().wait(0.5);
    EXPECT_FLOAT_EQ(bgHeight("commonRewardPop"), 360);
    EXPECT_FLOAT_EQ(bgWidth("commonRewardPop"), 520);
    auto five = slots("commonRewardPop");
    ASSERT_EQ(five.size(), 5u);
    EXPECT_FLOAT_EQ(five[0].second, 55);
    // A row holds four here, 110 apart: 55, 165, 275 and 385. The fifth gift, at index 4, starts
    // the next row at 55 again.
    EXPECT_FLOAT_EQ(five[3].second, 385);
    EXPECT_FLOAT_EQ(five[4].second, 55);
}

TEST_F(RewardPopups, ATappedCellShowsItsTipWhichTheNextTouchCloses) {
    screen().open("commonGet", PanelParams(Value::record({{"showList", gifts(1)}})));
    screen().wait(1.5);  // the obtain animation gives the list its touches back
    eng::Node* list = screen().find("commonGet/myTableView");
    ASSERT_NE(list, nullptr);
    eng::Node* bg = list->findChildByName("nodeBagBg");
    ASSERT_NE(bg, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*bg));
    screen().wait(0.2);
    ASSERT_TRUE(game().pnlMgr.isShow("commonInfoTips"));
    EXPECT_EQ(screen().text("commonInfoTips/lblTitle"), game().text.lan(int64_t{401013}));
    eng::Node* box = screen().find("commonInfoTips/layerBg");
    const eng::Vec2 c = ScreenDriver::centreOf(*bg);
    EXPECT_GT(box->getPositionX(), c.x) << "above right of the cell";
    EXPECT_GT(box->getPositionY(), c.y);
    // This point is near the lower-left corner, away from the tip, so closing it does not depend
    // on hitting it.
    screen().tapAt({20, 20});
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("commonInfoTips"));
}

}  // namespace
}  // namespace zq
