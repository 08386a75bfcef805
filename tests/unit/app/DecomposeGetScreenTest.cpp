// The recycle preview on the screen: its title, button and price by mode, its rows, and the reset that
// checks its diamonds before anything goes out.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/net/MsgPack.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// The observer copies each outgoing message into `sent`, so tests can tell both what a tap sent
// and that it sent nothing. It is set after the base SetUp because it needs the built game.
struct DecomposeGet : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setObserver(
            [this](const std::string&, const std::string&, const Value& msg) { sent.push_back(msg); });
    }
    // Eleven item gifts and the three heroes 1, 2, 3.
    PanelParams params(int64_t mode) {
        Value gifts = Value::newTable();
        // The last value runs from 100 to 110, so no two of the eleven entries are equal.
        for (int i = 0; i < 11; ++i)
            gifts.push(Value::list({Value(1), Value(int64_t{1001}), Value(int64_t{100 + i})}));
        Value params =
            Value::record({{"showList", gifts}, {"seqnoTable", Value::list({Value(1), Value(2), Value(3)})}});
        // Mode 0 leaves the key out altogether, which tests the panel's default and not a stored
        // zero.
        if (mode) params.set("mode", Value(mode));
        return PanelParams(params);
    }
    size_t visibleSlots() {
        size_t n = 0;
        std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            for (const auto& c : node.getChildren()) {
                // A slot is a five-character name such as item3 and is counted only when visible,
                // without looking inside it. Any other node is searched further, so a name like
                // item10 would be walked into and not counted.
                if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5)
                    n += c->isVisible();
                else
                    walk(*c);
            }
        };
        // A missing list gives 0, which fails the caller's comparison instead of crashing.
        if (eng::Node* list = screen().find("decomposeGet/myTableView")) walk(*list);
        return n;
    }
    std::vector<Value> sent;
};

TEST_F(DecomposeGet, EachModeNamesItsActionAndOnlyTheResetShowsAPrice) {
    struct Case {
        int64_t mode;  // 0: none given
        const char* title;
        const char* button;
        bool price;
    };
    for (const Case& c :
         {Case{0, "Returns of dismissing", "Dismiss", false}, Case{2, "Returns of resetting", "Reset", true},
          Case{3, "Returns of rolling back", "Roll back", false}}) {
        screen().open("decomposeGet", params(c.mode));
        screen().wait(0.3);
        EXPECT_EQ(screen().text("decomposeGet/lblTitle"), c.title) << c.mode;
        EXPECT_EQ(screen().text("decomposeGet/lblConfirm"), c.button) << c.mode;
        EXPECT_EQ(screen().find("decomposeGet/imgDiamond")->isVisible(), c.price) << c.mode;
        EXPECT_EQ(screen().find("decomposeGet/lblCost")->isVisible(), c.price) << c.mode;
        if (c.price) {
            EXPECT_EQ(screen().text("decomposeGet/lblCost"), "60") << "20 diamonds for each of three";
        }
        // Eleven gifts fill two rows and one slot of the third; that row's other four slots must
        // be hidden or the count would be higher.
        EXPECT_EQ(visibleSlots(), 11u) << "three rows of five, the last with one";
        screen().back();
        screen().wait(0.3);
        EXPECT_FALSE(game().pnlMgr.isShow("decomposeGet")) << "the back key closes it";
    }
}

TEST_F(DecomposeGet, AResetForThreeHeroesNeedsSixtyDiamonds) {
    // At 20 diamonds for each of three heroes the reset costs 60, so 59 is the largest amount that
    // must be refused.
    game().data.set("user", "diamond", Value(59));
    screen().open("decomposeGet", params(2));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("decomposeGet/btnConfirm"));
    screen().wait(0.3);
    EXPECT_TRUE(sent.empty()) << "nothing goes out while the diamonds fall short";
    EXPECT_EQ(game().dialogs.openNames().size(), 1u) << "the not-enough dialog offers the mall";
    EXPECT_TRUE(game().pnlMgr.isShow("decomposeGet"));

    screen().back();  // the dialog goes
    screen().wait(0.3);
    ASSERT_TRUE(game().dialogs.openNames().empty());
    // Exactly the price is enough. The preview was not reopened, so the tap has to read the
    // current diamonds and not those from when it opened.
    game().data.set("user", "diamond", Value(60));
    ASSERT_TRUE(screen().tap("decomposeGet/btnConfirm"));
    screen().wait(0.1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqHeroReset");
    const Value uuid = sent[0].getTable("uuid");
    ASSERT_EQ(uuid.len(), 3);
    // Value lists count from 1, and the heroes go out in the order they were given.
    for (int64_t i = 1; i <= 3; ++i) EXPECT_EQ(uuid.get(i).asInt(), i);
}

TEST_F(DecomposeGet, ARollbackSendsOnlyTheFirstHeroAndAnEmptyPreviewNothing) {
    screen().open("decomposeGet", params(3));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("decomposeGet/btnConfirm"));
    screen().wait(0.1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqHeroRollback");
    // Three heroes were passed in, but a rollback carries a single number here, where the reset
    // carries a list.
    EXPECT_EQ(sent[0].getInt("uuid"), 1);
    game().pnlMgr.close("decomposeGet", true);
    screen().wait(0.3);

    // The rollback message is still recorded, so it is dropped before checking that the next tap
    // sends nothing.
    sent.clear();
    // This preview names a hero but has no `showList`. Confirming it must send nothing and leave
    // the panel open.
    screen().open("decomposeGet",
                  PanelParams(Value::record({{"seqnoTable", Value::list({Value(1)})}, {"mode", Value(1)}})));
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("decomposeGet/btnConfirm"));
    screen().wait(0.1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(game().pnlMgr.isShow("decomposeGet"));
}

}  // namespace
}  // namespace zq
