// The labyrinth run view: every action's merge (absent lists, the roster store, a map change keeping the
// roster and treasures, the reload, a reply without a map), the board's cards and their display states,
// reachability, the progress and the board offsets.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/data/dataMgr.h"
#include "game/data/handleMgr.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Ten levels of the server's shape: two nodes on odd levels, three on 2 to 8, one on 10.
std::string levelsTaken(int64_t takenUpTo = 0, int64_t path = 1) {
    // A path of 0 means the level has not been taken. levelsTaken(2) gives path 1 on levels 1 and
    // 2 and 0 on the rest; the defaults leave the whole map untaken.
    std::string out;
    for (int64_t l = 1; l <= 10; ++l) {
        const std::string nodes = l == 10 ? "[10]" : l % 2 ? "[11,17]" : "[12,16,18]";
        // The comma goes before each level but the first, so the joined text is a valid array.
        out += fmt::format(R"({}{{"level":{},"path":{},"nodes":{}}})", l == 1 ? "" : ",", l,
                           l <= takenUpTo ? path : 0, nodes);
    }
    return "[" + out + "]";
}

// lv is inserted as raw JSON and has to be a whole array, "[]" when a reply changes no level. The
// hero level and the equipment sums are fixed, as the roster entries take them over.
std::string mapJson(int64_t cur_map, int64_t level, int64_t node, int64_t status, const std::string& lv) {
    return fmt::format(R"({{"cur_map":{},"cur_level":{},"cur_node":{},"status":{},"hero_lvl":30,)"
                       R"("sum_equip_color":4,"sum_equip_level":7,"level":{}}})",
                       cur_map, level, node, status, lv);
}

struct LabyrinthRun : ::testing::Test {
    handleMgr handles;
    // Built from handles, so it must be declared after it: members are constructed in the order of
    // declaration.
    dataMgr store{handles};
    LabyrinthView view;
    std::vector<std::string> logs;
    LogHook log{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};

    LabyrinthThen merge(const std::string& json) { return mergeLabyrinthReply(view, V(json), store, log); }
    // extra goes in just before the closing brace and so must begin with a comma. The map it loads
    // is number 1 with nothing taken: level 0, node 0, status 9.
    void load(const std::string& extra = "") {
        ASSERT_EQ(
            merge(fmt::format(
                R"({{"action":0,"expired":5000,"map":{},)"
                R"("lab_npc":[{{"level":1,"node":1,"team_hero":[{{"gid":1,"hero_power":100}},)"
                R"({{"gid":2,"hero_power":23}}]}}],)"
                R"("lab_hero":[{{"slot":0,"owner":0,"hero_id":7,"cur_hp":50,"max_hp":100}},)"
                R"({{"slot":2,"owner":1,"hero_id":1000100,"cur_hp":0,"max_hp":90,"hero_level":12}}]{}}})",
                mapJson(1, 0, 0, 9, levelsTaken()), extra)),
            LabyrinthThen::Redraw);
    }
};

TEST_F(LabyrinthRun, ALoadFillsTheViewAndTheRoster) {
    // Stale values put in beforehand: a treasure, an offer and a roster slot 9. The load has to
    // drop the first and the last and keep the offer.
    view.buffList = {1};
    view.buffListForShow = {5, 6, 7};
    store.set("my_pillage_hero", 9, V(R"({"slot":9})"));
    load();
    EXPECT_TRUE(view.fullRedraw);
    EXPECT_TRUE(view.hasLevels);
    EXPECT_EQ(view.level.size(), 10u);
    EXPECT_EQ(view.expired, 5000);
    EXPECT_TRUE(view.buffList.empty()) << "a load without lab_buff empties the owned treasures";
    EXPECT_EQ(view.buffListForShow, (std::vector<int64_t>{5, 6, 7})) << "and keeps the offer";
    const Value roster = store.get("my_pillage_hero");
    // Slots 0 and 2 from the reply; a third entry would mean that slot 9 had survived.
    EXPECT_EQ(roster.size(), 2u) << "emptied first";
    // The reply's hero_id is stored as gid.
    EXPECT_EQ(roster.get(0).getInt("gid"), 7);
    EXPECT_EQ(roster.get(0).getInt("level"), 30) << "the map's hero level when the entry gives none";
    EXPECT_EQ(roster.get(2).getInt("level"), 12);
    EXPECT_EQ(roster.get(2).getInt("sum_equip_color"), 4);
    // The caller gets a table it can take the length of, even when the reply lists no shops.
    EXPECT_TRUE(view.shopAt(1, 2).isTable()) << "no shops: an empty list";
    EXPECT_EQ(view.shopAt(1, 2).len(), 0);
}

TEST_F(LabyrinthRun, EveryActionsMerge) {
    load(R"(,"lab_buff":[50401])");
    // A step on the same map: paths and nodes by level number, a missing level entry dropped.
    EXPECT_EQ(
        merge(fmt::format(
            R"({{"action":1,"map":{},"lab_hero":[{{"slot":2,"owner":1,"hero_id":1000100,"cur_hp":40}}]}})",
            mapJson(1, 1, 2, 0,
                    R"([{"level":1,"path":2,"nodes":[11,17]},{"level":42,"path":1,"nodes":[1]}])"))),
        LabyrinthThen::FollowUp);
    EXPECT_FALSE(view.fullRedraw);
    // Level 42 matches nothing in the view: it is not appended, so the count below stays at 10.
    EXPECT_EQ(view.pathOf(1), 2);
    EXPECT_EQ(view.level.size(), 10u);
    // A load empties the roster first, while a step overwrites only the slots it lists. Slot 0
    // must still be there.
    EXPECT_EQ(store.get("my_pillage_hero").size(), 2u) << "other slots stay";
    EXPECT_EQ(store.get("my_pillage_hero", 2).getInt("cur_hp"), 40);

    // A fight: the enemy's team replaced, the offer opening the choice.
    EXPECT_EQ(
        merge(fmt::format(
            R"({{"action":2,"map":{},"lab_npc":[{{"level":1,"node":1,"team_hero":[{{"gid":1,"cur_hp":0}}]}}],)"
            R"("lab_pending_buff":[50501,50502,50503]}})",
            mapJson(1, 1, 2, 1, "[]"))),
        LabyrinthThen::RewardSelect);
    // The load gave this enemy two heads. One head now means the team was replaced, not merged
    // head by head.
    EXPECT_EQ(view.enemyAt(1, 1).getTable("team_hero").len(), 1);
    EXPECT_EQ(view.buffListForShow, (std::vector<int64_t>{50501, 50502, 50503}));
    // A treasure taken: only the first of lab_buff is added.
    EXPECT_EQ(
        merge(fmt::format(R"({{"action":9,"map":{},"lab_buff":[50502,50401]}})", mapJson(1, 1, 2, 9, "[]"))),
        LabyrinthThen::Redraw);
    // The reply repeats 50401, which is already owned. Adding the whole list would give four
    // entries.
    EXPECT_EQ(view.buffList, (std::vector<int64_t>{50401, 50502}));
    // A purchase: only the shops the reply lists.
    EXPECT_EQ(
        merge(fmt::format(
            R"({{"action":7,"map":{},"lab_shop":[{{"level":2,"node":2,"store_item":[{{"discount":1}}]}}]}})",
            mapJson(1, 1, 2, 9, "[]"))),
        LabyrinthThen::Redraw);
    EXPECT_EQ(view.shopAt(2, 2).len(), 1);
    // The chest, and a map change keeping the roster and the treasures.
    EXPECT_EQ(merge(fmt::format(R"({{"action":10,"map":{}}})", mapJson(1, 10, 1, 9, "[]"))),
              LabyrinthThen::ChestOpened);
    // The action is a step, but cur_map goes from 1 to 2, so the result is a full redraw instead
    // of the step's follow-up.
    EXPECT_EQ(
        merge(fmt::format(R"({{"action":1,"expired":6000,"map":{}}})", mapJson(2, 0, 0, 9, levelsTaken()))),
        LabyrinthThen::Redraw);
    EXPECT_TRUE(view.fullRedraw);
    EXPECT_EQ(view.cur_map, 2);
    EXPECT_FALSE(view.npc.isTable()) << "the new map's enemies: none listed";
    // What belongs to the run outlives the map: both heroes and both treasures stay, while the old
    // map's enemies are dropped.
    EXPECT_EQ(store.get("my_pillage_hero").size(), 2u);
    EXPECT_EQ(view.buffList.size(), 2u);

    // The reload, a reply without a map, an unknown action.
    const int64_t before = view.cur_level;
    // The reload is answered before a map is looked for; this reply has none either.
    EXPECT_EQ(merge(R"({"action":-2})"), LabyrinthThen::Reload);
    EXPECT_EQ(merge(R"({"action":3})"), LabyrinthThen::None);
    EXPECT_FALSE(logs.empty()) << "a reply without a map is logged";
    // The reply has a valid map at level 5, but an unknown action must not merge it: cur_level
    // stays where it was.
    EXPECT_EQ(merge(fmt::format(R"({{"action":4,"map":{}}})", mapJson(1, 5, 1, 0, "[]"))),
              LabyrinthThen::None);
    EXPECT_EQ(view.cur_level, before);
}

TEST_F(LabyrinthRun, CardsStatesAndReachability) {
    load();
    const auto cards = labyrinthCards(view, log);
    // Five odd levels of two nodes, four even ones of three and one on level 10: 10 + 12 + 1 = 23.
    ASSERT_EQ(cards.size(), 23u) << "the shape fills 23 cards";
    EXPECT_EQ(cards[0].x, 286);
    EXPECT_EQ(cards[0].y, 548);
    EXPECT_EQ(cards[2].x, 214);
    EXPECT_EQ(cards[22].x, 358);
    EXPECT_EQ(cards[22].y, 2564);
    // The tag puts level, index and kind side by side: 2 * 1000 + 3 * 100 + 18 = 2318.
    EXPECT_EQ(cards[4].faceTag(), 2318) << "level 2, index 3, revive";

    // Level 0, status 9, cur_node 0: both level-1 nodes selectable, level 2 face up, enemies further on
    // hidden, other kinds face up.
    auto state = [&](int64_t lvl, int64_t index) {
        for (const LabyrinthCard& c : cards)
            if (c.level == lvl && c.index == index) return labyrinthCardState(view, c);
        return int64_t{-1};
    };
    EXPECT_EQ(state(1, 1), 7);
    EXPECT_EQ(state(1, 2), 7);
    EXPECT_EQ(state(2, 1), 6);
    EXPECT_EQ(state(3, 1), 9) << "an enemy three levels ahead";
    EXPECT_EQ(state(3, 2), 10) << "a heal node is face up";
    EXPECT_EQ(state(4, 1), 9) << "a strong enemy";
    EXPECT_EQ(labyrinthProgress(view), 0);

    // Standing on an unresolved node of level 4.
    for (LabyrinthLevel& l : view.level)
        if (l.level <= 4) l.path = l.level == 4 ? 2 : 1;
    // Now on node 2 of level 4, with status 0 for a node not yet resolved.
    view.cur_level = 4;
    view.cur_node = 2;
    view.status = 0;
    EXPECT_EQ(labyrinthCardState(view, {.level = 4, .index = 2, .kind = 16}), 4);
    // Around the current node: 3 is the node passed over on the same level, 2 a taken node on an
    // earlier level, 1 one not taken there.
    EXPECT_EQ(labyrinthCardState(view, {.level = 4, .index = 1, .kind = 12}), 3);
    EXPECT_EQ(labyrinthCardState(view, {.level = 3, .index = 1, .kind = 11}), 2);
    EXPECT_EQ(labyrinthCardState(view, {.level = 3, .index = 2, .kind = 17}), 1);
    // Node 1 of level 5 can be reached from node 2, yet it is 6 and not the selectable 7, because
    // the current node is unresolved. That also shortens the view ahead: an enemy two levels on is
    // hidden here, while from the resolved level 0 it was face up.
    EXPECT_EQ(labyrinthCardState(view, {.level = 5, .index = 1, .kind = 11}), 6);
    EXPECT_EQ(labyrinthCardState(view, {.level = 6, .index = 1, .kind = 12}), 9);
    // Level 4 does not count until it is resolved, so the progress is 3.
    EXPECT_EQ(labyrinthProgress(view), 3);
    view.status = 1;
    EXPECT_EQ(labyrinthCardState(view, {.level = 4, .index = 2, .kind = 16}), 5);

    struct Case {
        int64_t lvl, from;
        std::vector<int64_t> reachable;
    };
    // Going from an odd level to an even one, node n leads to n and n + 1. From an even level to
    // an odd one it leads to n - 1 and n, cut to the two nodes there: from 1 only 1 is left, from
    // 3 only 2. Level 1 is open from the start and level 10 has a single node.
    for (const Case& c : {Case{2, 1, {1, 2}},
                          {2, 2, {2, 3}},
                          {3, 1, {1}},
                          {3, 2, {1, 2}},
                          {3, 3, {2}},
                          {1, 0, {1, 2}},
                          {10, 2, {1}}}) {
        std::vector<int64_t> got;
        const int64_t nodes = c.lvl == 10 ? 1 : (c.lvl % 2 ? 2 : 3);
        for (int64_t i = 1; i <= nodes; ++i)
            if (isLabyrinthReachable(c.lvl, i, c.from)) got.push_back(i);
        EXPECT_EQ(got, c.reachable) << "level " << c.lvl << " from " << c.from;
    }
}

TEST_F(LabyrinthRun, ProgressOffsetsAndOddShapes) {
    struct Case {
        int64_t map, level, status, n;
    };
    // Ten per finished map plus the level, less one while the node is unresolved, and at most 30:
    // map 4 at level 10 would be 40 and gives 30; map 1 at level 5 with status 0 gives 4.
    for (const Case& c : {Case{4, 10, 9, 30}, {2, 0, 9, 10}, {1, 5, 0, 4}, {3, 10, 2, 30}}) {
        view.cur_map = c.map;
        view.cur_level = c.level;
        view.status = c.status;
        EXPECT_EQ(labyrinthProgress(view), c.n) << "map " << c.map << " level " << c.level;
    }
    // With a view height of 1280 the three results fit 400 - y, held between 0 and -2360: 300
    // would give 100 and stops at 0, 2800 would give -2400 and stops at 640 - 3000, and 1000 gives
    // -600 unchanged.
    EXPECT_EQ(labyrinthBoardOffset(300, 1280), 0);
    EXPECT_EQ(labyrinthBoardOffset(2800, 1280), 640 - 3000);
    EXPECT_EQ(labyrinthBoardOffset(1000, 1280), -600);

    // Levels outside 1 to 10 are skipped and nodes past the 23rd get no card, each logged.
    view.level = {{.level = 0, .path = 0, .nodes = {11}}, {.level = 11, .path = 0, .nodes = {11}}};
    // Three nodes on each of ten levels make 30, seven more than there are cards.
    for (int64_t l = 1; l <= 10; ++l) view.level.push_back({.level = l, .path = 0, .nodes = {11, 11, 11}});
    EXPECT_EQ(labyrinthCards(view, log).size(), 23u);
    // Two lines in all for two skipped levels and seven surplus nodes, so the log does not grow
    // with each thing dropped.
    EXPECT_EQ(logs.size(), 2u);
}

}  // namespace
}  // namespace zq
