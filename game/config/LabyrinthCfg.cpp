/*
 * Turns treasure rows into what is shown of them and counts the held treasures that matter to a
 * chosen team. The grade helpers switch on the quality, and the colour builds on the rank. The
 * team count looks up each held id, tests its row against the chosen heroes and sums the matches
 * by quality.
 */
#include "game/config/LabyrinthCfg.h"

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/core/StringExt.h"

namespace zq {

std::optional<int> treasureGradeRank(int64_t quality) {
    switch (quality) {
        case 4:
            return 2;
        case 7:
            return 3;
        case 11:
            return 4;
        default:
            return std::nullopt;
    }
}

std::optional<Rgb> treasureGradeColor(int64_t quality) {
    const auto rank = treasureGradeRank(quality);
    if (!rank) return std::nullopt;
    // Ranks start at 1 and the table at index 0: grade 7 has rank 3 and reads entry 2.
    return TaskDispatchQualityLevelTable[static_cast<size_t>(*rank - 1)].color;
}

std::string treasureGradeIcon(int64_t quality) {
    switch (quality) {
        case 4:
            return "image/street/peBuffIc03.png";
        case 7:
            return "image/street/peBuffIc02.png";
        case 11:
            return "image/street/peBuffIc01.png";
        default:
            return "";
    }
}

std::string treasurePicture(int64_t pic) {
    return "image/special/ui_game/" + std::to_string(pic) + ".png";
}

std::vector<std::string> treasureViewParams(const conf::t_kd_cfg_maze_treasure_row& treasure) {
    auto pieces = strext::split(treasure.ViewParm, "-");
    return pieces ? *pieces : std::vector<std::string>{};
}

bool treasureCountsFor(const conf::t_kd_cfg_maze_treasure_row& treasure, const TeamHero& hero) {
    return treasure.Force == 0 || hero.force == treasure.Force || hero.heroClass == treasure.Type;
}

std::map<int64_t, int64_t> treasureCountsByGrade(const CfgMgr& cfg, std::span<const int64_t> heldTreasures,
                                                 std::span<const TeamHero> chosen) {
    std::map<int64_t, int64_t> counts;
    for (int64_t id : heldTreasures) {
        const auto* treasure = cfg.get_t_kd_cfg_maze_treasure_by(id);
        if (!treasure) continue;
        // The search ends at the first match, so a treasure adds one however many heroes it suits.
        // An empty team counts nothing, not even treasures without a faction.
        if (std::any_of(chosen.begin(), chosen.end(),
                        [&](const TeamHero& h) { return treasureCountsFor(*treasure, h); }))
            ++counts[treasure->Quality];
    }
    return counts;
}

}  // namespace zq
