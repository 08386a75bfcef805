// The two hero pickers on the screen, with real taps: the free-select card's faction tabs, its single
// choice and preview; the training-slot picker's order, its first choice, its heroes that teach or train
// left out; both pickers' toasts without a choice and the requests they send.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/net/MsgPack.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Drives the free-select card and the training-slot picker with taps and checks which cells are
// listed, which one is marked and what is sent on confirm. SetUp() hooks an observer into the
// request route, so each outgoing message lands in sent, and an empty sent proves that a confirm
// without a choice stopped at the toast. cells() finds the visible cells in entry order;
// markedCells() and tapCell() both build on it, while entries() asks the table's config for the
// full count.
struct HeroPickers : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setObserver(
            [this](const std::string&, const std::string&, const Value& msg) { sent.push_back(msg); });
    }
    // The shown cells of a picker's list, in entry order.
    std::vector<eng::Node*> cells(std::string_view panel) {
        // Each node is kept with its tag because the order of children in the tree need not be the
        // order of entries; the sort by tag below restores it.
        std::vector<std::pair<int, eng::Node*>> found;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                // A cell is named "item" plus exactly one character, such as "item1". A match is
                // not searched further, and a hidden one is dropped; nodes with longer names such
                // as "item10" are walked like any other container.
                if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5) {
                    if (c->isVisible()) found.emplace_back(c->getTag(), c.get());
                } else {
                    walk(*c);
                }
            }
        };
        if (eng::Node* list = screen().find(std::string(panel) + "/myTableView")) walk(*list);
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<eng::Node*> out;
        for (auto& [tag, node] : found) out.push_back(node);
        return out;
    }
    // Entries of the list, the rows out of view among them.
    int entries(std::string_view panel) {
        // A missing list or table view gives -1, which keeps a broken lookup apart from a list
        // that is really empty and gives 0.
        eng::Node* node = screen().find(std::string(panel) + "/myTableView");
        if (!node) return -1;
        for (const auto& c : node->getChildren())
            if (auto* view = dynamic_cast<AnimatedTableView*>(c.get()))
                return view->config()->ITEM_MAX_TAG.value_or(0);
        return -1;
    }
    static bool marked(eng::Node* cell) {
        eng::Node* mark = cell->findChildByName("nodeCheckOn");
        return mark && mark->isVisible();
    }
    std::vector<int> markedCells(std::string_view panel) {
        std::vector<int> out;
        auto shown = cells(panel);
        // Positions count from 1 among the visible cells, while tapCell() counts from 0: tapping
        // index 1 is expected to mark {2}.
        for (size_t i = 0; i < shown.size(); ++i)
            if (marked(shown[i])) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    void tapCell(std::string_view panel, size_t index) {
        auto shown = cells(panel);
        // A failed ASSERT here leaves only this helper, not the calling test, but it does stop the
        // out-of-range access on the next line. The cells are looked up afresh at each tap, so no
        // node pointer is kept across a redraw.
        ASSERT_LT(index, shown.size());
        screen().tapAt(ScreenDriver::centreOf(*shown[index]->findChildByName("pnlHeadBag02")));
        screen().wait(0.2);
    }
    std::vector<Value> sent;
};

TEST_F(HeroPickers, TheFreeSelectCardFiltersByFactionTabAndTakesOneHero) {
    screen().open("propFreeSelect", PanelParams(Value::record({{"gid", Value(1090)}})));
    screen().wait(0.5);
    EXPECT_EQ(entries("propFreeSelect"), 28) << "every faction with no tab selected";
    ASSERT_TRUE(screen().tap("propFreeSelect/ckTab1"));
    screen().wait(0.2);
    EXPECT_EQ(entries("propFreeSelect"), 7);
    ASSERT_TRUE(screen().tap("propFreeSelect/ckTab5"));
    screen().wait(0.2);
    EXPECT_EQ(entries("propFreeSelect"), 0) << "a faction the card offers nothing of";
    ASSERT_TRUE(screen().tap("propFreeSelect/ckTab5"));
    screen().wait(0.2);
    EXPECT_EQ(entries("propFreeSelect"), 28) << "the selected tab tapped again shows every faction";

    ASSERT_TRUE(screen().tap("propFreeSelect/btnConfirm"));
    EXPECT_EQ(toast(), "Choose 1 hero");
    EXPECT_TRUE(sent.empty());

    tapCell("propFreeSelect", 1);
    EXPECT_EQ(markedCells("propFreeSelect"), std::vector<int>{2});
    EXPECT_TRUE(screen().find("propFreeSelect/nodePreview")->isVisible());
    tapCell("propFreeSelect", 0);
    EXPECT_EQ(markedCells("propFreeSelect"), std::vector<int>{1}) << "one hero is chosen at a time";
    tapCell("propFreeSelect", 0);
    EXPECT_TRUE(markedCells("propFreeSelect").empty());
    EXPECT_FALSE(screen().find("propFreeSelect/nodePreview")->isVisible());

    // Index 6 is the seventh cell and lies in the second row. Had the redraw after the tap
    // scrolled the list so that other cells were visible, the mark would no longer be found at
    // position 7.
    tapCell("propFreeSelect", 6);
    EXPECT_EQ(markedCells("propFreeSelect"), std::vector<int>{7})
        << "a tap in the second row keeps it in view";
    ASSERT_TRUE(screen().tap("propFreeSelect/btnConfirm"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqItemUse");
    EXPECT_EQ(sent[0].getInt("item_gid"), 1090);
    EXPECT_EQ(sent[0].getInt("amount"), 1);
    EXPECT_EQ(sent[0].getTable("param").len(), 1);
    EXPECT_TRUE(game().pnlMgr.isShow("propFreeSelect")) << "it waits for the answer";
}

TEST_F(HeroPickers, TheTrainingPickerOrdersHeroesAndLeavesOutThoseInTheBase) {
    // Seqno: level, then star (by tier), then power; 4 trains and 5 teaches.
    struct Hero {
        int64_t seqno, gid, level, power;
    };
    // The expected order is 2, 3, 6, 1, and the values make each rule decide on its own. Hero 2
    // leads by level 100 despite its power of 100; hero 3 beats 6 and 1 by star although its power
    // is the lowest of the three; 6 beats 1 by 900 to 500. Heroes 4 and 5 have level 120 and would
    // head the list if they were not left out.
    for (const Hero& h : {Hero{1, 1010204, 80, 500}, Hero{2, 1010204, 100, 100}, Hero{3, 1010210, 80, 100},
                          Hero{4, 1010204, 120, 900}, Hero{5, 1010204, 120, 900}, Hero{6, 1010204, 80, 900}})
        game().data.set("my_hero", h.seqno,
                        Value::record({{"uuid", Value(h.seqno)},
                                       {"gid", Value(h.gid)},
                                       {"level", Value(h.level)},
                                       {"hero_power", Value(h.power)}}));
    game().data.set("heroTrainee", 1, Value::record({{"slot", Value(1)}, {"uuid", Value(4)}}));
    game().data.set("heroTrainer", 1, Value::record({{"slot", Value(1)}, {"uuid", Value(5)}}));
    // param1 is the training slot: the 2 given here comes back as the slot of the request checked
    // at the end.
    screen().open("commonMaterialPop", PanelParams(Value::record({{"param1", Value(2)}})));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("commonMaterialPop/lblTitle"), "Choose a hero");
    auto shown = cells("commonMaterialPop");
    ASSERT_EQ(shown.size(), 4u) << "the trainee and the trainer are not listed";
    EXPECT_FALSE(screen().visible("commonMaterialPop/lblEmpty"));
    EXPECT_EQ(markedCells("commonMaterialPop"), std::vector<int>{1}) << "the first is chosen at the start";

    tapCell("commonMaterialPop", 0);
    EXPECT_TRUE(markedCells("commonMaterialPop").empty());
    ASSERT_TRUE(screen().tap("commonMaterialPop/btnConfirm"));
    EXPECT_EQ(toast(), "Please choose a hero first");
    EXPECT_TRUE(sent.empty());

    // Level 100 first (2), then level 80 by star (3 at tier 10), then by power (6, then 1).
    for (size_t i = 0; i < 4; ++i) {
        // The first pass needs the list unmarked, as the tap before the empty confirm left it,
        // since tapping a chosen cell clears it. The last pass leaves the fourth cell chosen,
        // which is hero 1, so the uuid sent below also confirms the end of the order.
        tapCell("commonMaterialPop", i);
        EXPECT_EQ(markedCells("commonMaterialPop"), std::vector<int>{static_cast<int>(i) + 1})
            << "a tap moves the choice";
    }
    ASSERT_TRUE(screen().tap("commonMaterialPop/btnConfirm"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqHeroTrain");
    EXPECT_EQ(sent[0].getInt("action"), 2);
    EXPECT_EQ(sent[0].getInt("slot"), 2);
    EXPECT_EQ(sent[0].getInt("uuid"), 1) << "the last listed, the weakest of level 80";
}

}  // namespace
}  // namespace zq
