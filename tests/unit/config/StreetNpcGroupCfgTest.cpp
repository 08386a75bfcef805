// The city map's places, strips and buildings; the record behind a stage node and its enemy group.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EconomyFixture.h"
#include "game/config/NpcGroupCfg.h"
#include "game/config/StreetCfg.h"

namespace zq {
namespace {

// Exercises two readers over the economy fixture: one for the city map with its places, drawing
// order and building taps, the other for stage nodes, enemy groups and lineup rules. Each test
// that needs tables builds its own EconomyWorld and hands its tables and log to the reader, so
// counts of logged lines start afresh per test. Rows fetched from the tables are then passed to
// free functions, which turn them into art paths, tap results, outputs and permissions.
TEST(StreetCfg, MapPlacesStripsAndDrawOrder) {
    EconomyWorld w;
    StreetCfg street(w.cfg(), w.log());
    const auto map = street.mapSize();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 960);
    EXPECT_EQ(map->height, 3737);

    const auto strips = street.strips();
    // The size check is fatal because the entries are indexed below. The bottoms rise from 0, so
    // the strips come back from the lowest upwards.
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0].bottom, 0);
    EXPECT_EQ(strips[1].bottom, 805);
    EXPECT_EQ(strips[2].bottom, 2085);
    EXPECT_EQ(strips[2].picture, "city/111003.png");

    const auto* slot1 = w.cfg().get_t_kd_cfg_street_set_by(1);
    ASSERT_NE(slot1, nullptr);
    const CityPlace p =
        cityPlace(*map, static_cast<double>(slot1->X1axis), static_cast<double>(slot1->Y1axis));
    EXPECT_DOUBLE_EQ(p.x, 59);
    EXPECT_DOUBLE_EQ(p.y, 2913);
    // The order grows with y: at y 449 a building gets 100000 - 3288 = 96712 and an animation
    // 96722. The gap of 10 puts an animation above a building at the same y, and still above one
    // up to 9 units higher in y.
    EXPECT_EQ(cityBuildingZOrder(*map, 449), 100000 - (3737 - 449));
    EXPECT_EQ(cityAnimationZOrder(*map, 449), 100010 - (3737 - 449));
    // The side of the centre line decides the skew. The place at x 59 gives 3 for a building and 5
    // for a decoration; x -1 gives 0 and -5, so only the decoration leans both ways.
    EXPECT_DOUBLE_EQ(cityBuildingSkew(p), 3) << "not left of the centre line";
    EXPECT_DOUBLE_EQ(cityBuildingSkew({.x = -1, .y = 0}), 0);
    EXPECT_DOUBLE_EQ(cityDecorationSkew({.x = -1, .y = 0}), -5);
    EXPECT_DOUBLE_EQ(cityDecorationSkew(p), 5);
}

TEST(StreetCfg, BuildingsOpenAndTap) {
    EconomyWorld w;
    StreetCfg street(w.cfg(), w.log());
    // Only function 113013 is open, which lets building 14002 open its function while 14005 stays
    // locked.
    const std::set<int64_t> open = {113013};
    const FuncOpenFn isOpen = [&](int64_t f) { return open.count(f) > 0; };

    const auto* b1 = street.buildingInSlot(1);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->Id, 14001);
    EXPECT_FALSE(streetSlotArt(*w.cfg().get_t_kd_cfg_street_set_by(1)).animation);
    EXPECT_EQ(streetSlotArt(*w.cfg().get_t_kd_cfg_street_set_by(1)).path, "city/112013.png");

    const auto* b12 = street.buildingInSlot(12);
    ASSERT_NE(b12, nullptr);
    EXPECT_EQ(b12->Id, 14009);
    // The animation flag tells how to read the path: slot 1 names a whole picture file, slot 12 a
    // spine path without an extension.
    const SlotArt art = streetSlotArt(*w.cfg().get_t_kd_cfg_street_set_by(12));
    EXPECT_TRUE(art.animation);
    EXPECT_EQ(art.path, "spine/city/112093");
    // Open does not mean that a tap does something. A building without a function passes
    // streetOpen, yet its tap is Nothing, so callers have to act on the tap's kind.
    EXPECT_TRUE(streetOpen(*b12, isOpen)) << "no function: counts as open";
    EXPECT_EQ(streetTap(*b12, isOpen).kind, StreetTapKind::Nothing);

    const auto* arena = w.cfg().get_t_kd_cfg_street_by(14005);
    EXPECT_FALSE(streetOpen(*arena, isOpen));
    const StreetTap locked = streetTap(*arena, isOpen);
    // A locked tap still carries its function type, so the caller knows which function the tip is
    // about.
    EXPECT_EQ(locked.kind, StreetTapKind::UnlockTip);
    EXPECT_EQ(locked.funcType, 114008);
    const StreetTap opens = streetTap(*w.cfg().get_t_kd_cfg_street_by(14002), isOpen);
    EXPECT_EQ(opens.kind, StreetTapKind::OpenFunction);
    EXPECT_EQ(opens.funcType, 113013);

    // The lookup runs from function type back to building id, and 0 stands for no building.
    EXPECT_EQ(street.buildingOfFuncType(114025), 14019);
    EXPECT_EQ(street.buildingOfFuncType(1), 0);
    const auto created = street.createdAnimations();
    ASSERT_EQ(created.size(), 2u) << "Type 2 rows are placed by the scene itself";
    EXPECT_EQ(created[0]->Spine, 431086);
    // An empty table is a valid state: looking up a row in it yields null.
    EXPECT_TRUE(w.cfg().t_kd_cfg_world_map().empty());
    EXPECT_EQ(w.cfg().get_t_kd_cfg_world_map_by(1), nullptr);
}

TEST(NpcGroupCfg, TheNodesKindChoosesItsRecord) {
    EconomyWorld w;
    NpcGroupCfg npc(w.cfg(), w.log());
    struct Case {
        const char* name;
        int64_t node;
        NodeRecordKind kind;
        int64_t group;
    };
    // The enemy row is preferred where a building row shares the node's id. A node without a
    // fitting record and an unknown node look the same to the caller: kind None and group 0, so
    // groupId() can be asked of either.
    const Case cases[] = {
        {"a Type 23 node reads the enemy row, not the building row of the same id", 1010611,
         NodeRecordKind::Enemy, 2101106},
        {"a minor enemy", 1010111, NodeRecordKind::Enemy, 2101101},
        {"a material building", 1020311, NodeRecordKind::Building, 2102103},
        {"a Type 22 node has no building record", 1020131, NodeRecordKind::None, 0},
        {"an unknown node", 1999999, NodeRecordKind::None, 0},
    };
    for (const Case& c : cases) {
        const NodeRecord rec = npc.nodeRecord(c.node);
        EXPECT_EQ(rec.kind, c.kind) << c.name;
        EXPECT_EQ(rec.groupId(), c.group) << c.name;
    }
    EXPECT_TRUE(nodeOpensPopup(npc.nodeRecord(1010111).battle()));
    EXPECT_FALSE(nodeOpensPopup(npc.nodeRecord(1010212).battle())) << "Battle 2 opens nothing";
    EXPECT_EQ(npc.nodeRecord(1010111).reward()->size(), 4u);

    const auto* money = w.cfg().get_t_kd_cfg_point_build_by(1020612);
    ASSERT_NE(money, nullptr);
    const auto out = buildingOutput(*money);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->type, 11);
    EXPECT_EQ(out->amount, 100);
    // Row 1020131 exists in the building table although nodeRecord gives None for that node above.
    // The output depends on the row alone, and no produce means no value instead of an amount of
    // 0.
    EXPECT_EQ(buildingOutput(*w.cfg().get_t_kd_cfg_point_build_by(1020131)), std::nullopt)
        << "Produce 0: no tip";
}

TEST(NpcGroupCfg, LineupRequirements) {
    // The base hero sits just inside or outside the limits below: level 20 against 21 and 19,
    // power 1000 against 1001.
    const LineupHero hero{.level = 20, .force = 4, .job = 2, .power = 1000};
    struct Case {
        const char* name;
        std::vector<int64_t> req;
        LineupHero hero;
        bool allowed, oneOff;
    };
    // The five entries are lowest level, highest level, faction mask, class mask and lowest power,
    // and 0 lifts that limit. Factions and classes are bit values: mask 3 is 1 | 2, so 3 & 4 = 0
    // refuses the base hero while 3 & 2 = 2 admits the other. In these cases a faction or class
    // mask makes the lineup one-off; level and power limits do not.
    const Case cases[] = {
        {"no requirement", {}, hero, true, false},
        {"all zero", {0, 0, 0, 0, 0}, hero, true, false},
        {"factions 1 and 2 refuse faction 4", {0, 0, 3, 0, 0}, hero, false, true},
        {"factions 1 and 2 admit faction 2",
         {0, 0, 3, 0, 0},
         {.level = 20, .force = 2, .job = 2, .power = 1000},
         true,
         true},
        {"class mask", {0, 0, 0, 2, 0}, hero, true, true},
        {"below the lowest level", {21, 0, 0, 0, 0}, hero, false, false},
        {"above the highest level", {0, 19, 0, 0, 0}, hero, false, false},
        {"below the lowest power", {0, 0, 0, 0, 1001}, hero, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineupHeroAllowed(c.req, c.hero), c.allowed) << c.name;
        EXPECT_EQ(lineupIsOneOff(c.req), c.oneOff) << c.name;
    }
}

TEST(NpcGroupCfg, EnemyCardsPowerAndLeadingHero) {
    EconomyWorld w;
    NpcGroupCfg npc(w.cfg(), w.log());
    const auto cards = npc.enemyCards(1);
    std::vector<bool> filled;
    // Cards are indexed by position, with position 1 at index 0 and gaps left as empty optionals.
    // Comparing the whole vector also fixes the number of slots at five.
    for (const auto& c : cards) filled.push_back(c.has_value());
    EXPECT_EQ(filled, (std::vector<bool>{true, false, true, true, false}))
        << "group 1 fills positions 1, 3 and 4";
    EXPECT_EQ(cards[0]->tip(), (Gift{.category = 6, .id = 1010400, .count = 1, .extra = Value()}));
    EXPECT_EQ(npc.enemyHeroes(6).size(), 5u);
    EXPECT_EQ(npc.power(1), 5000);
    EXPECT_EQ(npc.leadingHero(2101101), 1081404);
    EXPECT_EQ(npc.power(424242), std::nullopt);
    // The result is dropped on purpose. The power() call above has already met this missing group,
    // so asking again through another method must not add a second log line.
    npc.enemyCards(424242);
    EXPECT_EQ(w.logs.size(), 1u) << "a missing group logs once";
}

}  // namespace
}  // namespace zq
