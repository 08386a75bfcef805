/*
 * Resolves a stage node to its enemy or building record and reads the computer team behind it. The
 * node's type picks the table, and the record then answers for its group, requirement, reward and
 * battle from whichever row it holds. The group id taken from there leads to the cards, power and
 * leading hero, which all go through one group lookup that reports a missing row. The lineup rules
 * work on the requirement list alone and need no table.
 */
#include "game/config/NpcGroupCfg.h"

#include "game/core/Define.h"

namespace zq {

namespace {

// Position of a condition in a requirement list, and its value (0 = none).
int64_t condition(const std::vector<int64_t>& requirement, size_t at) {
    // A list that is empty or too short reads as 0 past its end, so the callers need no length
    // check.
    return at < requirement.size() ? requirement[at] : 0;
}

}  // namespace

bool lineupHeroAllowed(const std::vector<int64_t>& requirement, const LineupHero& hero) {
    const int64_t minLevel = condition(requirement, 0);
    const int64_t maxLevel = condition(requirement, 1);
    const int64_t forces = condition(requirement, 2);
    const int64_t jobs = condition(requirement, 3);
    const int64_t minPower = condition(requirement, 4);
    if (minLevel != 0 && hero.level < minLevel) return false;
    if (maxLevel != 0 && hero.level > maxLevel) return false;
    // Factions are bits, and sharing one is enough: a mask of 5 admits force 1 or 4, while force 2
    // gives 0 and is refused. The class mask works the same way.
    if (forces != 0 && (hero.force & forces) == 0) return false;
    if (jobs != 0 && (hero.job & jobs) == 0) return false;
    if (minPower != 0 && hero.power < minPower) return false;
    return true;
}

bool lineupIsOneOff(const std::vector<int64_t>& requirement) {
    return condition(requirement, 2) != 0 || condition(requirement, 3) != 0;
}

NodeRecordKind nodeRecordKind(int64_t nodeType) {
    if (nodeType >= 11 && nodeType <= 14) return NodeRecordKind::Building;
    if (nodeType >= 21 && nodeType <= 29) return NodeRecordKind::Enemy;
    return NodeRecordKind::None;
}

int64_t NodeRecord::groupId() const {
    // The enemy row comes first here and in the other accessors. A record without either row
    // yields 0 or nullptr, so callers of the pointer accessors must check the result.
    const std::vector<int64_t>* npc = enemy ? &enemy->Npc : building ? &building->Npc : nullptr;
    return npc && !npc->empty() ? npc->front() : 0;
}

const std::vector<int64_t>* NodeRecord::requirement() const {
    return enemy ? &enemy->Hero : building ? &building->Hero : nullptr;
}

const GiftList* NodeRecord::reward() const {
    return enemy ? &enemy->Reward : building ? &building->Reward : nullptr;
}

int64_t NodeRecord::battle() const {
    return enemy ? enemy->Battle : building ? building->Battle : 0;
}

std::optional<BuildingOutput> buildingOutput(const conf::t_kd_cfg_point_build_row& building) {
    if (building.Produce <= 0) return std::nullopt;
    return BuildingOutput{.type = building.Type, .amount = building.Produce};
}

Gift EnemyCard::tip() const {
    return Gift{.category = static_cast<int64_t>(GiftType::GiftTypeHeroTips),
                .id = heroId,
                .count = level,
                .extra = Value()};
}

NpcGroupCfg::NpcGroupCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

NodeRecord NpcGroupCfg::nodeRecord(int64_t nodeId) const {
    NodeRecord rec;
    const auto* node = cfg_.get_t_kd_cfg_stage_point_by(nodeId);
    if (!node) {
        // Node id 0 returns an empty record without a report; any other unknown id is reported.
        if (nodeId != 0) missing_.report("t_kd_cfg_stage_point", nodeId);
        return rec;
    }
    switch (nodeRecordKind(node->Type)) {
        case NodeRecordKind::Enemy:
            rec.enemy = cfg_.get_t_kd_cfg_point_npc_by(nodeId);
            // The kind is set only once the row is found, so a kind other than None guarantees
            // that the matching pointer is not null.
            if (rec.enemy)
                rec.kind = NodeRecordKind::Enemy;
            else
                missing_.report("t_kd_cfg_point_npc", nodeId);
            break;
        case NodeRecordKind::Building:
            rec.building = cfg_.get_t_kd_cfg_point_build_by(nodeId);
            if (rec.building)
                rec.kind = NodeRecordKind::Building;
            else
                missing_.report("t_kd_cfg_point_build", nodeId);
            break;
        case NodeRecordKind::None:
            break;
    }
    return rec;
}

const conf::t_kd_cfg_npc_group_row* NpcGroupCfg::group(int64_t groupId) const {
    const auto* g = cfg_.get_t_kd_cfg_npc_group_by(groupId);
    if (!g) missing_.report("t_kd_cfg_npc_group", groupId);
    return g;
}

std::array<std::optional<EnemyCard>, 5> NpcGroupCfg::enemyCards(int64_t groupId) const {
    std::array<std::optional<EnemyCard>, 5> cards;
    const auto* g = group(groupId);
    if (!g) return cards;
    // Bounded by both sizes: entries past the fifth are ignored, and a shorter group leaves its
    // last positions empty.
    for (size_t i = 0; i < cards.size() && i < g->Npc.size(); ++i) {
        const auto& e = g->Npc[i];
        // An entry needs both hero id and level, and hero id 0 marks an empty position. The card
        // keeps its index, so {12, 30} in the third entry fills cards[2] even when the second is
        // empty.
        if (e.size() >= 2 && e[0] != 0) cards[i] = EnemyCard{.heroId = e[0], .level = e[1]};
    }
    return cards;
}

// Packs the filled cards in order, so an index here no longer tells the position.
std::vector<int64_t> NpcGroupCfg::enemyHeroes(int64_t groupId) const {
    std::vector<int64_t> heroes;
    for (const auto& card : enemyCards(groupId))
        if (card) heroes.push_back(card->heroId);
    return heroes;
}

std::optional<int64_t> NpcGroupCfg::power(int64_t groupId) const {
    const auto* g = group(groupId);
    if (!g) return std::nullopt;
    return g->Power;
}

std::optional<int64_t> NpcGroupCfg::leadingHero(int64_t groupId) const {
    const auto* g = group(groupId);
    if (!g) return std::nullopt;
    return g->Main;
}

}  // namespace zq
