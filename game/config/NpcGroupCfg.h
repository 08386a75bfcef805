#pragma once
// What stands behind a stage node and the computer teams it fights: t_kd_cfg_point_npc (enemy nodes),
// t_kd_cfg_point_build (resource-building nodes) and t_kd_cfg_npc_group (enemy groups, shared with the
// tower floors, the union boss and the faction bosses).
//
// Sections
//   Requirements   the lineup requirement of a node
//   Node records   the record a node's kind selects, its group, how it is fought, a building's output
//   NpcGroupCfg    the rows: node records, enemy cards, the group's power and leading figure
//
// Both node tables are keyed by the node id and a node id may stand in both; the node's Type in
// t_kd_cfg_stage_point decides which one is read.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Requirements
// ---------------------------------------------------------------------------------------------------------

// A hero as the requirement sees it.
struct LineupHero {
    int64_t level = 0;
    int64_t force = 0;  // faction code, a bit
    int64_t job = 0;    // class code, a bit
    int64_t power = 0;
};

// Hero of a node's `Hero` list ({} or five numbers, 0 = no condition): lowest level, highest level,
// faction mask, class mask, lowest power. A hero failing any condition cannot join the lineup.
bool lineupHeroAllowed(const std::vector<int64_t>& requirement, const LineupHero& hero);
// A requirement naming a faction or a class is fought with a one-off lineup that is not stored.
bool lineupIsOneOff(const std::vector<int64_t>& requirement);

// ---------------------------------------------------------------------------------------------------------
// Node records
// ---------------------------------------------------------------------------------------------------------

enum class NodeRecordKind { None, Enemy, Building };
// By node Type: 11 to 14 a building, 21 to 29 an enemy, any other none.
NodeRecordKind nodeRecordKind(int64_t nodeType);

// Battle 1 is a hero fight and opens the node popup; the old troop fights (2, 3) open nothing.
constexpr bool nodeOpensPopup(int64_t battle) {
    return battle == 1;
}

struct NodeRecord {
    NodeRecordKind kind = NodeRecordKind::None;
    const conf::t_kd_cfg_point_npc_row* enemy = nullptr;
    const conf::t_kd_cfg_point_build_row* building = nullptr;

    int64_t groupId() const;  // the first Npc entry, 0 without one
    const std::vector<int64_t>* requirement() const;
    const GiftList* reward() const;
    int64_t battle() const;
};

struct BuildingOutput {
    int64_t type = 0;  // 11 money, 12 material, 14 troops
    int64_t amount = 0;
};
// The output tip after a won building node; nullopt when Produce is not above 0.
std::optional<BuildingOutput> buildingOutput(const conf::t_kd_cfg_point_build_row& building);

// ---------------------------------------------------------------------------------------------------------
// NpcGroupCfg
// ---------------------------------------------------------------------------------------------------------

struct EnemyCard {
    int64_t heroId = 0;
    int64_t level = 0;
    // The tip a tap opens: {GiftTypeHeroTips, hero id, level}.
    Gift tip() const;
};

class NpcGroupCfg {
public:
    explicit NpcGroupCfg(const CfgMgr& cfg, LogHook log = {});

    // The record of a node, chosen by its Type; kind None when the node is unknown, of another kind, or
    // its record is missing (reported once).
    NodeRecord nodeRecord(int64_t nodeId) const;
    // The group; nullptr (reported once) without its row.
    const conf::t_kd_cfg_npc_group_row* group(int64_t groupId) const;
    // Positions 1 to 5 (index 0 to 4): the hero and level of a filled entry, nullopt for an empty one.
    std::array<std::optional<EnemyCard>, 5> enemyCards(int64_t groupId) const;
    // The hero ids of the filled entries, for the camp halo of the enemy.
    std::vector<int64_t> enemyHeroes(int64_t groupId) const;
    std::optional<int64_t> power(int64_t groupId) const;
    // The hero that titles the group and stands for it: the battle statistics show it for a computer
    // opponent whose user id is the group id.
    std::optional<int64_t> leadingHero(int64_t groupId) const;

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
