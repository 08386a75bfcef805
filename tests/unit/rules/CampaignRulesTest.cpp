// The campaign rules over a small campaign: the attack button in every state and mode, a tap on every
// class of node, the progress tests, the highest cleared chapter, labels, streets, idle produce and quick
// idle before and after the day's reset.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "game/campaign/AttackButton.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/UserPlus.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Districts 101 to 104 are chapters 1 to 4 of difficulty 1; 201 and 202 lie on other levels of streets 7
// and 8. Node 1990711 (chapter 12, position 7) is the campaign's last.
struct Campaign : ::testing::Test {
    // gtest builds a new Campaign for each TEST_F, so records, pushes and clock changes made in
    // one test don't reach the next. Within a test the loops share this one world, and its log
    // keeps lines from earlier cases.
    RuleWorld w;

    Campaign() {
        // Point matches the number of node rows a district has below: four for 101, five for 102,
        // one for 103, two for 104. A node added to one of them needs its Point raised as well, or
        // the chapter test loses its basis.
        w.rows("t_kd_cfg_stage", {{{"Id", 101}, {"Order", 1}, {"Point", 4}, {"Level", 1}, {"Street", 7}},
                                  {{"Id", 102}, {"Order", 2}, {"Point", 5}, {"Level", 1}},
                                  {{"Id", 103}, {"Order", 3}, {"Point", 1}, {"Level", 1}},
                                  {{"Id", 104}, {"Order", 4}, {"Point", 2}, {"Level", 1}},
                                  {{"Id", 201}, {"Order", 1}, {"Level", 2}, {"Street", 7}},
                                  {{"Id", 202}, {"Order", 1}, {"Level", 3}, {"Street", 8}}});
        // Stage comes from the id: 1010431 / 10000 = 101. For 1990711 that gives 199, which has no
        // district row. The two rewards are the same on all nodes, so the idle produce expected
        // below doesn't depend on the node chosen.
        auto node = [](int64_t id, int64_t chapter, int64_t order, int64_t type, int64_t unlockLv = 1) {
            return nlohmann::json{{"Id", id},       {"Name", chapter}, {"Stage", id / 10000},
                                  {"Order", order}, {"Type", type},    {"UnlockLv", unlockLv},
                                  {"Reward2", 100}, {"Reward3", 50}};
        };
        w.rows("t_kd_cfg_stage_point",
               {node(1010111, 1, 1, 22), node(1010212, 1, 2, 22), node(1010313, 1, 3, 21),
                node(1010431, 1, 4, 11), node(1020111, 2, 1, 31), node(1020212, 2, 2, 41),
                node(1020313, 2, 3, 10), node(1020421, 2, 4, 22), node(1020531, 2, 5, 22),
                node(1030111, 3, 1, 21), node(1040111, 4, 1, 22, 12), node(1040212, 4, 2, 23),
                node(1990711, 12, 7, 31)});
        // Which nodes lack a row here matters: 1020531 has none, which the button and tap tests
        // rely on, and 1010212 has no Hero, which gives the empty "need" list. 1020421 differs by
        // its Battle 2.
        w.rows("t_kd_cfg_point_npc", {{{"Id", 1010111}, {"Battle", 1}, {"Hero", {1, 100, 0, 0, 0}}},
                                      {{"Id", 1010212}, {"Battle", 1}},
                                      {{"Id", 1010313}, {"Battle", 1}},
                                      {{"Id", 1020421}, {"Battle", 2}},
                                      {{"Id", 1030111}, {"Battle", 1}},
                                      {{"Id", 1040111}, {"Battle", 1}},
                                      {{"Id", 1040212}, {"Battle", 1}}});
        // The resource building has its battle row in this table instead of the one above, so a
        // lookup has to try both: 1010431 is found as a Building and its popup opens.
        w.rows("t_kd_cfg_point_build", {{{"Id", 1010431}, {"Battle", 1}}});
        // Thirteen prices, read by the number of the coming use: the first is free, the second
        // costs 50, the third 80. Past the thirteenth the last price, 500, stays.
        w.rows("t_kd_cfg_gold_price",
               {{{"Id", 52055},
                 {"CostType", 2},
                 {"Param", {0, 50, 80, 100, 100, 200, 200, 300, 300, 400, 400, 500, 500}}}});
        // Comes after all the rows are in; the street lookups further down read w.cfg.indexes().
        w.index();
    }

    // Replaces the whole block record, so an optional left empty means the field is absent, not
    // zero, and nothing remains from the case before. That also drops other block fields such as
    // instant_drops, so set those after calling this.
    void progress(std::optional<int64_t> clr, std::optional<int64_t> cur, int64_t level = 1) {
        w.store.setDataByField("block", Value::newTable());
        if (clr) w.store.set("block", "clr_node", Value(*clr));
        if (cur) w.store.set("block", "cur_node", Value(*cur));
        w.store.set("user", "usr_level", Value(level));
    }
    // Flattens an action into one line so that a table of cases can compare kind, name and
    // parameters at once. An OpenPanel action must carry a table in params, as it is dereferenced
    // without a test.
    static std::string describe(const BlockAction& a) {
        switch (a.kind) {
            case BlockAction::Kind::None:
                return "nothing";
            case BlockAction::Kind::OpenPanel: {
                std::map<std::string, std::string> byName;  // in name order, whatever the table's
                for (auto [k, v] : *a.params.table()) {
                    std::string value = v.isTable() ? "[" : tostring(v);
                    if (v.isTable()) {
                        // Script tables count from 1. A list of 1 and 100 becomes "[1,100]", and
                        // an empty one "[]".
                        for (int64_t i = 1; i <= v.len(); ++i)
                            value += (i > 1 ? "," : "") + tostring(v.get(i));
                        value += "]";
                    }
                    byName[k.toString()] = value;
                }
                std::string out = "open " + a.name;
                for (const auto& [k, v] : byName) out += " " + k + "=" + v;
                return out;
            }
            case BlockAction::Kind::CallHandler:
                return "call " + a.name;
            case BlockAction::Kind::Toast:
                return "toast " + a.text;
        }
        return "";
    }
};

// Equal clr and cur mean the current node is done and the next one decides the state. After
// 1030111 that is 1040111, in the next chapter, with UnlockLv 12: level 12 may unlock it, level 11
// may not. The unlock level is -1 where no next node is being weighed.
TEST_F(Campaign, TheButtonsStates) {
    struct Case {
        const char* name;
        std::optional<int64_t> clr, cur;
        int64_t level;
        BlockState state;
        int64_t unlockLevel;
    };
    const std::vector<Case> cases = {
        {"empty record: both absent count as equal, no next node", {}, {}, 1, BlockState::AllCleared, -1},
        {"new account", 0, 1010111, 1, BlockState::CanFight, -1},
        {"cleared, next node's level reached exactly", 1030111, 1030111, 12, BlockState::CanUnlock, 12},
        {"cleared, level too low", 1030111, 1030111, 11, BlockState::LevelTooLow, 12},
        {"the last node cleared", 1990711, 1990711, 99, BlockState::AllCleared, -1},
    };
    for (const Case& c : cases) {
        progress(c.clr, c.cur, c.level);
        const BlockStateInfo info = getBlockState(w.ctx);
        EXPECT_EQ(info.state, c.state) << c.name;
        EXPECT_EQ(info.unlockLevel, c.unlockLevel) << c.name;
    }
}

TEST_F(Campaign, TheButtonInEveryStateAndMode) {
    struct Case {
        const char* name;
        std::optional<int64_t> clr, cur;
        int64_t level;
        std::array<std::string, 4> byMode;  // modes 1 to 4
    };
    // Parameters appear in name order because describe sorts them. The "need" list is the Hero
    // column of the node's battle row.
    const std::string first = "open battleTeamSet need=[1,100,0,0,0] target_uid=1010111 teamType=1000001";
    const std::string second = "open battleTeamSet need=[] target_uid=1010212 teamType=1000001";
    const std::string third = "open blockBattleRpg blockNodeId=1010313";
    // States 2, 3 and 4 are CanUnlock, LevelTooLow and AllCleared. While there is a node to fight
    // the mode makes no difference; otherwise modes 3 and 4 stay silent, and modes 1 and 2 part
    // only in state 2. The 12 in the level toast is the next node's UnlockLv, not the player's
    // level of 3.
    const std::vector<Case> cases = {
        {"first node: the formation screen at once", 0, 1010111, 1, {first, first, first, first}},
        {"second node too", 1010111, 1010212, 1, {second, second, second, second}},
        {"from the third node the node popup", 1010212, 1010313, 1, {third, third, third, third}},
        {"a current node without its battle row opens nothing",
         1020421,
         1020531,
         1,
         {"nothing", "nothing", "nothing", "nothing"}},
        {"state 2",
         1030111,
         1030111,
         12,
         {"call street2_goNextBlock", "toast 请解锁下一章节", "nothing", "nothing"}},
        {"state 3",
         1030111,
         1030111,
         3,
         {"toast 玩家等级达到Lv.12后解锁下一关", "toast 玩家等级达到Lv.12后解锁下一关", "nothing",
          "nothing"}},
        {"state 4",
         1990711,
         1990711,
         3,
         {"toast 恭喜您，您已完成所有关卡", "toast 恭喜您，您已完成所有关卡", "nothing", "nothing"}},
    };
    for (const Case& c : cases) {
        progress(c.clr, c.cur, c.level);
        for (int mode = 1; mode <= 4; ++mode)
            EXPECT_EQ(describe(blockBottomButtonAction(w.ctx, mode)), c.byMode[static_cast<size_t>(mode - 1)])
                << c.name << ", mode " << mode;
    }
    // Left in the log by the fourth case, whose current node has no battle row.
    EXPECT_TRUE(w.logged("t_kd_cfg_point_npc: no row 1020531"));
    progress(0, 1010111);
    EXPECT_EQ(describe(blockBottomButtonAction(w.ctx)), first) << "mode 1 when none is given";
}

// The node has its stage row but no row in either battle table. Being the first node it would go
// straight to the formation screen, so this covers the missing row on that path as well as on the
// popup's.
TEST_F(Campaign, TheFormationShortcutNeedsItsBattleRow) {
    RuleWorld bare;
    bare.rows("t_kd_cfg_stage_point", {{{"Id", 1010111}, {"Stage", 101}, {"Type", 10}}});
    bare.index();
    bare.set("block", "clr_node", "0");
    bare.set("block", "cur_node", "1010111");
    EXPECT_EQ(blockBottomButtonAction(bare.ctx).kind, BlockAction::Kind::None);
    EXPECT_TRUE(bare.logged("stage node 1010111 has no battle row"));
}

TEST_F(Campaign, ATapOnEveryKindOfNode) {
    struct Case {
        const char* name;
        int64_t clr, cur, tap;
        std::string want;
    };
    // A locked node can still open its popup, as the boss and the building show, while a cleared
    // one does nothing. The last case has clr equal to cur: being current no longer counts once
    // the node is cleared.
    const std::vector<Case> cases = {
        {"the current node", 1010212, 1010313, 1010313, "open blockBattleRpg blockNodeId=1010313"},
        {"a cleared node", 1010212, 1010313, 1010111, "nothing"},
        {"a locked boss further on: its popup, battle disabled there", 1010212, 1010313, 1030111,
         "open blockBattleRpg blockNodeId=1030111"},
        {"a locked resource building", 1010212, 1010313, 1010431, "open blockBattleRpg blockNodeId=1010431"},
        {"a soldier battle", 1010212, 1010313, 1020421, "nothing"},
        {"a chest", 1010212, 1010313, 1020111, "nothing"},
        {"a shop", 1010212, 1010313, 1020212, "nothing"},
        {"a home", 1010212, 1010313, 1020313, "nothing"},
        {"a node without a battle row", 1010212, 1010313, 1020531, "nothing"},
        {"a node without a row", 1010212, 1010313, 4242, "nothing"},
        {"the current node once cleared", 1030111, 1030111, 1030111, "nothing"},
    };
    for (const Case& c : cases) {
        progress(c.clr, c.cur);
        EXPECT_EQ(describe(blockNodeEventAction(w.ctx, c.tap)), c.want) << c.name;
    }
}

TEST_F(Campaign, ProgressTestsAndLookups) {
    progress({}, {});
    EXPECT_FALSE(isClear_blockNode(w.ctx, 1010111)) << "nothing is cleared before the record arrives";
    EXPECT_FALSE(isUnlock_blockNode(w.ctx, 1010111));
    // Cleared up to the third node, standing on the fourth, which is chapter 1's last.
    progress(1010313, 1010431);
    EXPECT_TRUE(isClear_blockNode(w.ctx, 1010313));
    // The extra true leaves out the latest cleared node itself: 1010313 no longer counts, while
    // 1010212 before it still does.
    EXPECT_FALSE(isClear_blockNode(w.ctx, 1010313, true));
    EXPECT_TRUE(isClear_blockNode(w.ctx, 1010212, true));
    EXPECT_TRUE(isUnlock_blockNode(w.ctx, 1010431));
    EXPECT_FALSE(isUnlock_blockNode(w.ctx, 1020111));
    EXPECT_TRUE(isUnlock_block(w.ctx, 101));
    EXPECT_FALSE(isUnlock_block(w.ctx, 102));
    // Battle is possible on the current node, but not on the cleared one before it.
    EXPECT_TRUE(isCanBattleByBlockNodeId(w.ctx, 1010431));
    EXPECT_FALSE(isCanBattleByBlockNodeId(w.ctx, 1010313));

    EXPECT_EQ(getBlockIdByBlockNodeId(w.ctx, 1020421), 102);
    EXPECT_EQ(getBlockNodeBigType(w.ctx, 1010431), BlockNodeBigType::BlockNodeBigTypeResBuild);
    EXPECT_EQ(getBlockNodeBigType(w.ctx, 1020313), BlockNodeBigType::BlockNodeBigTypeHome);
    EXPECT_EQ(getBlockNodeBigType(w.ctx, 4242), std::nullopt);
    // Two separate notions of big: one for how a node is drawn, one for what it is. 1040212 and
    // 1010431 give opposite answers to them, so one test can't stand in for the other.
    EXPECT_TRUE(isBigBlockNodeForShow(w.ctx, 1040212)) << "Type 23";
    EXPECT_FALSE(isBigBlockNodeForShow(w.ctx, 1010431));
    EXPECT_TRUE(isBigBlockNode(w.ctx, 1010431)) << "a resource building";
    EXPECT_FALSE(isBigBlockNode(w.ctx, 1040212)) << "a small monster, however drawn";
    // The kind tells which battle table held the row; a chest has a row in neither.
    EXPECT_EQ(getBlockNodeCfgDataByBlockNodeId(w.ctx, 1010431).kind, NodeRecordKind::Building);
    EXPECT_EQ(getBlockNodeCfgDataByBlockNodeId(w.ctx, 1020111).kind, NodeRecordKind::None);

    // The label joins the Name and Order columns. The id would suggest 199, but Name says 12.
    EXPECT_EQ(getBlockNodeSeqno(w.ctx, 1990711), "12-7");
    EXPECT_EQ(getBlockNodeSeqno(w.ctx, 4242), "");
    EXPECT_TRUE(w.logged("t_kd_cfg_stage_point: no row 4242"));

    // Street 7 has district 101 on level 1 and 201 on level 2, and the lowest level wins. An
    // unknown street gives 0 here, whereas the index lookup below gives nullopt for a level the
    // street lacks.
    EXPECT_EQ(getMinBlockIdByStreetGid(w.ctx, 7), 101);
    EXPECT_EQ(getMinBlockIdByStreetGid(w.ctx, 8), 202);
    EXPECT_EQ(getMinBlockIdByStreetGid(w.ctx, 9), 0);
    EXPECT_EQ(w.cfg.indexes().getStreetLevelData(7), (StreetLevels{.minLevel = 1, .maxLevel = 2}));
    EXPECT_EQ(w.cfg.indexes().getStreetBlockData(7, 2), 201);
    EXPECT_EQ(w.cfg.indexes().getStreetBlockData(7, 3), std::nullopt);
}

TEST_F(Campaign, TheHighestFullyClearedChapter) {
    struct Case {
        std::optional<int64_t> clr;
        int64_t chapter;
    };
    // A chapter counts once its last node is cleared: 1020421 is fourth of five, so the answer
    // stays 1, and 1040111 is first of two, so it stays 3. The current node is held at 1990711
    // throughout, showing that clr alone decides. A missing clr gives 0, as zero does.
    for (const Case& c : std::vector<Case>{{{}, 0},
                                           {0, 0},
                                           {1010313, 0},
                                           {1010431, 1},
                                           {1020421, 1},
                                           {1030111, 3},
                                           {1040111, 3},
                                           {1040212, 4}}) {
        progress(c.clr, 1990711);
        EXPECT_EQ(getClearBlockNode(w.ctx), c.chapter) << c.clr.value_or(-1);
    }
}

TEST_F(Campaign, IdleProduceWithTheVipRaises) {
    // User-plus values are thousandths added to 1: 500 gives 100 x 1.5 = 150 hero exp, and 105
    // gives the factor 1.105 for glory points.
    w.set("userPlus", 9759, R"({"gid": 9759, "val": 500})");
    w.set("userPlus", 9760, R"({"gid": 9760, "val": 105})");
    EXPECT_EQ(getHangUpHeroExpProduce(w.ctx, 1010111), 150);
    EXPECT_EQ(getHangUpGloryPointProduce(w.ctx, 1010111), 55) << "50 x 1.105, rounded down";
    EXPECT_EQ(getHangUpHeroExpProduce(w.ctx, 4242), 0);
}

TEST_F(Campaign, QuickIdleCountAndPriceAroundTheReset) {
    const double reset = w.now + 600;
    w.push.NtfNewDay = test::V(fmt::format(R"({{"today_ends": {}}})", reset));
    // VIP level 1 and the user-plus value 1 together allow two uses a day, one more than the base.
    w.set("user", "vip_level", "1");
    w.set("userPlus", 9767, R"({"gid": 9767, "val": 1})");
    struct Case {
        int64_t used;
        double at;
        QuickIdleInfo info;
        int64_t price;
    };
    // The info holds uses left, reset time and the number of the coming use. With 1 used: 2 - 1 =
    // 1 left, the coming use is the 2nd, price 50. With 20 used, none are left rather than -18. A
    // negative count reads as 0, and from the very moment of the reset the stored count is taken
    // as 0 too.
    const std::vector<Case> cases = {
        {0, w.now, {2, reset, 1}, 0},      {1, w.now, {1, reset, 2}, 50}, {2, w.now, {0, reset, 3}, 80},
        {20, w.now, {0, reset, 21}, 500},  {-3, w.now, {2, reset, 1}, 0}, {2, reset, {2, reset, 1}, 0},
        {20, reset + 1, {2, reset, 1}, 0},
    };
    for (const Case& c : cases) {
        w.set("block", "instant_drops", std::to_string(c.used));
        w.now = c.at;
        EXPECT_EQ(getBlockHangUp_quickInfo(w.ctx), c.info) << c.used << " at +" << c.at - reset;
        const auto cost = getBlockHangUp_quickCost(w.ctx);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->category, 2);
        EXPECT_EQ(cost->count, c.price) << c.used << " at +" << c.at - reset;
    }

    // The clock still stands one second past the old reset. With the push gone there is no reset
    // to compare with, so the stored count of 1 holds again.
    w.push.NtfNewDay = Value();
    w.set("block", "instant_drops", "1");
    EXPECT_EQ(get_today_ends(w.ctx), std::nullopt);
    EXPECT_EQ(getBlockHangUp_quickInfo(w.ctx), (QuickIdleInfo{1, std::nullopt, 2})) << "no reset time yet";
    w.set("user", "vip_level", "0");
    EXPECT_EQ(getBlockHangUp_quickMaxCount(w.store), 1) << "VIP 0: one use whatever the user-plus value";
}

// Param is a list within a list here, unlike the fixture's flat one. The result must be nullopt
// and not a count of 0, since 0 is a real price: the first use is free.
TEST_F(Campaign, AnUnreadableQuickIdlePriceIsNoPrice) {
    RuleWorld broken;
    broken.rows("t_kd_cfg_gold_price", {{{"Id", 52055}, {"CostType", 2}, {"Param", {{0, 50}}}}});
    EXPECT_EQ(getBlockHangUp_quickCost(broken.ctx), std::nullopt);
    // The temporary world lives until the end of the full expression, so its ctx stays valid
    // during the call.
    EXPECT_EQ(getBlockHangUp_quickCost(RuleWorld().ctx), std::nullopt) << "no row at all";
}

// Runs the same decisions through the exec functions and records which callback each one reaches;
// panel parameters are dropped, as the tests above cover them.
TEST_F(Campaign, CarryingOutGoesThroughTheUi) {
    std::vector<std::string> done;
    const CampaignUi ui{
        .openPanel = [&](std::string_view panel, Value) { done.push_back("open " + std::string(panel)); },
        .toast = [&](const std::string& t) { done.push_back("toast " + t); },
        .callHandler = [&](std::string_view key) { done.push_back("call " + std::string(key)); },
    };
    progress(1010212, 1010313);
    execBlockBottomButtonEvent(w.ctx, ui);
    execBlockNodeEvent(w.ctx, ui, 1030111);
    execBlockNodeEvent(w.ctx, ui, 1010111);
    progress(1990711, 1990711);
    execBlockBottomButtonEvent(w.ctx, ui, 2);
    execBlockBottomButtonEvent(w.ctx, ui, 4);
    // Five calls leave three entries: the tap on the cleared 1010111 and the button in mode 4
    // reach no callback.
    EXPECT_EQ(done, (std::vector<std::string>{"open blockBattleRpg", "open blockBattleRpg",
                                              "toast 恭喜您，您已完成所有关卡"}));
    applyBlockAction(CampaignUi{}, BlockAction::toast("x"));  // an empty ui does nothing
}

}  // namespace
}  // namespace zq
