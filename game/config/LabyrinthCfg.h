#pragma once
// Labyrinth treasures (t_kd_cfg_maze_treasure): grades, pictures, effect text parameters and which heroes
// of a team a treasure counts for.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/CfgRows.h"
#include "game/core/Define.h"

namespace zq {

class CfgMgr;

// 5, the grade as two digits, the treasure number as two digits: 50401 is treasure 1 of grade 4.
constexpr int64_t labyrinthTreasureId(int64_t quality, int64_t number) {
    return 50000 + quality * 100 + number;
}

// Grades 4, 7 and 11 take the dispatch star ranks 2, 3 and 4 for the name's colour; nullopt for others.
std::optional<int> treasureGradeRank(int64_t quality);
std::optional<Rgb> treasureGradeColor(int64_t quality);
// "image/street/peBuffIc03.png" (4), "...02.png" (7), "...01.png" (11); "" for another grade.
std::string treasureGradeIcon(int64_t quality);
std::string treasurePicture(int64_t pic);
// The values for {1}, {2}, ... of Explain1: ViewParm split at "-" ("2%-5%" -> "2%", "5%").
std::vector<std::string> treasureViewParams(const conf::t_kd_cfg_maze_treasure_row& treasure);

struct TeamHero {
    int64_t force = 0;
    int64_t heroClass = 0;
};
// A treasure counts for a hero of its faction, of its class, and for every hero when it has no faction.
bool treasureCountsFor(const conf::t_kd_cfg_maze_treasure_row& treasure, const TeamHero& hero);
// Grade -> how many held treasures count for at least one chosen hero. A held id without a row is skipped.
std::map<int64_t, int64_t> treasureCountsByGrade(const CfgMgr& cfg, std::span<const int64_t> heldTreasures,
                                                 std::span<const TeamHero> chosen);

}  // namespace zq
