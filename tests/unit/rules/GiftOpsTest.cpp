// The gift operations: the holding check, titles, display order, drop conversion and the faction counters.

#include <gtest/gtest.h>

#include "game/popups/CommonInfoTips.h"
#include "game/rules/GiftOps.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Leaves extra empty, so a test that needs it spells the Gift out in full, as the sorting test
// does.
Gift g(int64_t category, int64_t id, int64_t count) {
    return Gift{.category = category, .id = id, .count = count, .extra = {}};
}

// Shared tables and holdings. Rows leave out fields on purpose: a gift whose id has no row at all,
// such as item 9999, takes the missing-row path instead.
struct Gifts : ::testing::Test {
    RuleWorld w;
    Gifts() {
        w.rows("t_kd_cfg_props",
               {{{"Id", 1001}, {"Name", 11}, {"Explain", 12}, {"Pic", 320000}, {"Order", 2}},
                {{"Id", 1002}, {"Order", 1}}});
        // Quality and Score pull in opposite directions here, so the sorting test can tell which
        // of the two decides first.
        w.rows("t_kd_cfg_equip", {{{"Id", 2011101}, {"Quality", 2}, {"Score", 10}},
                                  {{"Id", 2021101}, {"Quality", 3}, {"Score", 5}}});
        w.rows("t_kd_cfg_hero",
               {{{"Id", 1010101}, {"Name", 21}, {"Tips", 22}, {"Star", 1}, {"Order", 2}, {"Force", 4}},
                {{"Id", 1010105}, {"Star", 5}, {"Order", 1}, {"Force", 1}},
                {{"Id", 1010201}, {"Star", 5}, {"Order", 3}, {"Force", 16}},
                {{"Id", 1010301}, {"Force", 32}}});
        // The holdings behind the check: 5 diamonds and 3 of item 1001. Nothing is stored for the
        // other categories, which is why categories 3 and 10 report 0 held.
        w.set("user", "diamond", "5");
        w.set("items", 1001, R"({"gid": 1001, "cur": 3})");
    }
};

TEST_F(Gifts, HoldingByCategoryNeverChangesTheGift) {
    // An empty have means the check is expected to return no record at all, which is different
    // from a record that holds 0.
    struct Case {
        Gift gift;
        int64_t num;
        bool full;
        std::optional<int64_t> have;
    };
    // The need is count times num, and holding exactly that much is enough: item 1001 needs 3 x 1
    // and 3 are held, so it is full, while category 2 needs 3 x 10 against 5. A need of 0 is full
    // even with 0 held. Categories 5, 7, 8 and 11 count as full and carry no record.
    const Case cases[] = {
        {g(3, 0, 5), 1, false, 0},       {g(10, 0, 5), 1, false, 0}, {g(10, 0, 0), 1, true, 0},
        {g(5, 1010101, 9), 1, true, {}}, {g(7, 0, 3), 1, true, {}},  {g(8, 2011101, 3), 1, true, {}},
        {g(11, 0, 1), 1, true, {}},      {g(2, 0, 3), 10, false, 5}, {g(1, 1001, 3), 1, true, 3},
    };
    for (const Case& c : cases) {
        // The check gets a copy, so the comparison with c.gift below can show whether the call
        // altered its argument.
        Gift gift = c.gift;
        const GiftCheck check = checkGift(w.ctx, gift, c.num);
        EXPECT_EQ(check.isFull, c.full) << gift.category;
        EXPECT_EQ(check.record.has_value(), c.have.has_value()) << gift.category;
        if (check.record) {
            EXPECT_EQ(check.record->have, *c.have);
        }
        EXPECT_EQ(gift, c.gift) << "the caller's gift stays as it was";
    }
    Gift diamonds = g(2, 0, 3);
    const GiftCheck check = checkGift(w.ctx, diamonds, 10);
    EXPECT_EQ(check.record->need, 30);
    EXPECT_EQ(check.record->icon, "ui/image/special/ui_property/341004.png");
    EXPECT_EQ(check.record->name, getTsNameAndContentByGift(w.ctx, diamonds).title);
}

TEST_F(Gifts, TitlesAndThePlaceholder) {
    EXPECT_EQ(getTsNameAndContentByGift(w.ctx, g(11, 0, 1)).title, "策划未配置礼包格式11");
    EXPECT_EQ(getTsNameAndContentByGift(w.ctx, g(11, 0, 1)).content, "策划未配置礼包格式11");
    // Hero 1010101 has a row with a Name, yet category 5 still gives the placeholder; the hero's
    // name is reached through the tips category below.
    EXPECT_EQ(getTsNameAndContentByGift(w.ctx, g(5, 1010101, 1)).title, "策划未配置礼包格式5");
    // For this category the count is read as the hero's level, so 120 ends up as Lv.120 behind the
    // name.
    const GiftTexts tip = getTsNameAndContentByGift(w.ctx, g(num(GiftType::GiftTypeHeroTips), 1010101, 120));
    EXPECT_EQ(tip.title, "21(Lv.120)");
    // A category that does have titles falls back to the same placeholder when the row is missing,
    // and the table's name goes to the log.
    EXPECT_EQ(getTsNameAndContentByGift(w.ctx, g(1, 9999, 1)).title, "策划未配置礼包格式1") << "no row";
    EXPECT_TRUE(w.logged("t_kd_cfg_props"));
}

TEST_F(Gifts, DisplayOrderGroupsAndSorts) {
    // Item 9999 has no row and drops out, so eleven gifts go in and ten come back. Item 1002 goes
    // in with an extra of 7 and is expected with none.
    const GiftList sorted =
        sortShowList(w.ctx, {g(2, 0, 100), g(10, 0, 5), g(1, 1001, 1), g(8, 2011101, 3), g(5, 1010101, 1),
                             g(1, 9999, 1), Gift{.category = 1, .id = 1002, .count = 2, .extra = Value(7)},
                             g(8, 2021101, 1), g(5, 1010105, 1), g(5, 1010201, 1), g(5, 1010101, 30)});
    // For heroes the count is the level, so 1010101 at 30 leads both five-star heroes, while the
    // same hero at 1 comes last. The two five-star heroes follow Order, 1 before 3, as do the
    // items, 1002 before 1001. For equipment Quality 3 with Score 5 goes ahead of Quality 2 with
    // Score 10.
    const GiftList expected = {g(10, 0, 5),      g(2, 0, 100),     g(5, 1010101, 30), g(5, 1010105, 1),
                               g(5, 1010201, 1), g(5, 1010101, 1), g(1, 1002, 2),     g(1, 1001, 1),
                               g(8, 2021101, 1), g(8, 2011101, 3)};
    EXPECT_EQ(sorted, expected) << "medals, others, heroes (level, star, power, order), items, equipment";
    EXPECT_TRUE(sortShowList(w.ctx, {}).empty());
}

TEST_F(Gifts, DropsBonusesAndTheRewardPopup) {
    // cat, gid and num become category, id and count; a missing gid reads as 0 and cur is ignored.
    const Value one =
        test::V(R"({"details": [{"cat": 2, "num": 60, "cur": 99}, {"cat": 1, "gid": 1001, "num": 2}]})");
    EXPECT_EQ(getCommenGetFormatDataByDropData(one), (GiftList{g(2, 0, 60), g(1, 1001, 2)}));
    // A list of drops is flattened in its order, and an entry without details adds nothing.
    const Value two = test::V(
        R"([{"details": [{"cat": 2, "num": 1}]}, {"reason": 1}, {"details": [{"cat": 3, "num": 4}]}])");
    EXPECT_EQ(getCommenGetFormatDataByDropData(two), (GiftList{g(2, 0, 1), g(3, 0, 4)}));
    // A detail without num yields no gift, so this list comes out empty.
    EXPECT_TRUE(
        getCommenGetFormatDataByDropData(test::V(R"([{"reason": 1}, {"details": [{"cat": 3}]}])")).empty());
    // Bonus data is the bare list of entries, with no details around it.
    EXPECT_EQ(getCommenGetFormatDataByBonusData(test::V(R"([{"cat": 1, "gid": 1002, "num": 5}])")),
              (GiftList{g(1, 1002, 5)}));

    std::vector<std::string> opened;
    bool called = false;
    // Stands in for the panel opener: it notes panel, mode and list length, then runs
    // closeCallback at once as if the player had closed the panel. That makes called a proof that
    // the callback was handed on.
    const OpenPanelFn open = [&](std::string_view panel, PanelParams params) {
        opened.push_back(std::string(panel) + " " + std::to_string(params.values.getInt("mode")) + " " +
                         std::to_string(params.values.getTable("showList").len()));
        if (auto cb = params.callbacks["closeCallback"]) cb(Value());
    };
    showCommenGetByInfoDrop(open, test::V(R"({"details": []})"), 5, {}, [&] { called = true; });
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(called) << "nothing to show never runs the callback";
    // The drop itself is empty, so the one entry shown comes from the extra list. The third
    // argument is 6 while the panel gets mode 5, so that argument is not passed on unchanged as
    // the mode.
    showCommenGetByInfoDrop(open, test::V(R"({"details": []})"), 6, {g(8, 2011101, 1)},
                            [&] { called = true; });
    EXPECT_EQ(opened, (std::vector<std::string>{"commonGet 5 1"}));
    EXPECT_TRUE(called);
}

TEST_F(Gifts, FactionCounters) {
    // The order of the arguments matters: Force 4 counters 1 but not the other way round. Forces
    // 16 and 32 counter each other, so both directions hold below.
    EXPECT_TRUE(checkHeroForceCounter(w.ctx, 1010101, 1010105)) << "4 over 1";
    EXPECT_FALSE(checkHeroForceCounter(w.ctx, 1010105, 1010101));
    EXPECT_TRUE(checkHeroForceCounter(w.ctx, 1010201, 1010301));
    EXPECT_TRUE(checkHeroForceCounter(w.ctx, 1010301, 1010201));
}

TEST(InfoTips, PlacementBesideTheNode) {
    const eng::Size screen{720, 1280}, box{300, 100};
    // x and y are the node's centre, with y growing upwards: a 40 x 40 node at (100, 100) has its
    // right and top edges at 120.
    auto at = [&](float x, float y, float w, float h) {
        return infoTipsCentre(Value::record({{"node", Value::record({{"x", Value(double(x))},
                                                                     {"y", Value(double(y))},
                                                                     {"width", Value(double(w))},
                                                                     {"height", Value(double(h))}})}}),
                              box, screen);
    };
    // Exact float comparison works because the expected coordinates are small whole numbers, which
    // a float holds without rounding.
    auto eq = [](eng::Vec2 a, eng::Vec2 b) { return a.x == b.x && a.y == b.y; };
    EXPECT_TRUE(eq(at(100, 100, 40, 40), {120 + 150, 120 + 50})) << "above right, corner on corner";
    // The right side has no room, as 670 + 300 passes 720, so the box ends at the node's left
    // edge, 630.
    EXPECT_TRUE(eq(at(650, 100, 40, 40), {630 - 150, 120 + 50})) << "above left";
    EXPECT_TRUE(eq(at(100, 1250, 40, 40), {120 + 150, 1230 - 50})) << "below right";
    EXPECT_TRUE(eq(at(650, 1250, 40, 40), {630 - 150, 1230 - 50})) << "below left";
    // Neither side can take the box: 460 + 300 is beyond 720 and 260 - 300 is below 0. It is
    // therefore centred on the node, resting on its top edge at 320.
    EXPECT_TRUE(eq(at(360, 300, 200, 40), {360, 320 + 50})) << "above, centred";
    // The same wide node higher up: its top edge is 1220, and 1220 + 100 passes 1280.
    EXPECT_TRUE(eq(at(360, 1200, 200, 40), {360, 640})) << "nothing fits: the screen centre";
    EXPECT_TRUE(eq(infoTipsCentre(Value::newTable(), box, screen), {360, 640}));
    const Value both = Value::record({{"pos", Value::record({{"x", Value(700.0)}, {"y", Value(10.0)}})},
                                      {"node", Value::record({{"x", Value(100.0)}, {"y", Value(100.0)}})}});
    EXPECT_TRUE(eq(infoTipsCentre(both, box, screen), {720 - 150, 100 / 2}))
        << "pos wins, moved in as far as keeps the box on the screen";
    const Value topBar = Value::record({{"pos", Value::record({{"x", Value(530.0)}, {"y", Value(1240.0)}})}});
    // Only y moves: 1240 + 50 would pass the top at 1280, so the centre drops to 1230, while x
    // fits as given.
    EXPECT_TRUE(eq(infoTipsCentre(topBar, box, screen), {530, 1280 - 50})) << "a top-bar icon's tip";
    const Value inside = Value::record({{"pos", Value::record({{"x", Value(300.0)}, {"y", Value(500.0)}})}});
    EXPECT_TRUE(eq(infoTipsCentre(inside, box, screen), {300, 500})) << "on the screen: as given";
    // No x keeps an 800 wide box inside 720, so that axis is centred, while y is still moved in
    // from 10 to 50.
    EXPECT_TRUE(eq(keepBoxOnScreen({10, 10}, {800, 100}, screen), {360, 50})) << "wider than the screen";
    EXPECT_EQ(infoTipsBoxSize(0, 40).height, 95) << "an empty title adds no height";
}

}  // namespace
}  // namespace zq
