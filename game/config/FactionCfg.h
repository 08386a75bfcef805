#pragma once
// Readers of the faction tables: team halos, faction bonds, the hero gallery and its lists, faction leaders.
//
// Sections
//   Halos     which halo rows a lineup's factions make active
//   Bonds     the composed bond id and the effects a bond level grants
//   Gallery   the gallery page, lists by faction, wish lists, the free hero pick, avatars, leaders

#include <cstdint>
#include <span>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Halos
// ---------------------------------------------------------------------------------------------------------

// The halo rows a lineup makes active, ascending. Mercenaries (32) join the largest main faction (1, 2, 4,
// 8); at most one of rows 1 to 4: 4 when that makes five, 3 four, 2 three with the second-largest main
// faction at exactly two (without mercenaries), 1 three. Shadows (16) never count there; they make rows
// 11 to 15 active by their count, all thresholds reached together.
std::vector<int64_t> activeHalos(std::span<const int64_t> factions);

// The same over hero ids, each counted by its row's faction. A hero without a row is left out (logged).
std::vector<int64_t> activeHalosOfHeroes(const CfgMgr& cfg, const LogHook& log,
                                         std::span<const int64_t> heroIds);

// ---------------------------------------------------------------------------------------------------------
// Bonds
// ---------------------------------------------------------------------------------------------------------

// 3000 + faction x 100 + the bond's place within its faction.
constexpr int64_t relationIdOf(int64_t faction, int64_t place) {
    return 3000 + faction * 100 + place;
}

// The {effect id, value} entries bond `bondId` grants every hero of its lines at `bondLevel`: Effect3 from
// level 1, then Effect6 from 2, then Effect8 from 3. None for level 0, and (logged) for a bond without a row.
std::vector<std::vector<int64_t>> relationEffects(const CfgMgr& cfg, const LogHook& log, int64_t bondId,
                                                  int64_t bondLevel);

// ---------------------------------------------------------------------------------------------------------
// Gallery
// ---------------------------------------------------------------------------------------------------------

using GalleryRow = conf::t_kd_cfg_gallery_row;
using GalleryLeaderRow = conf::t_kd_cfg_gallery_leader_row;

// The line whose avatar every player may take, obtained or not.
inline constexpr int64_t kAlwaysAvatarCode = 202;

// Every entry, by faction in the order 32, 16, 1, 2, 8, 4 (others last), then by Order.
std::vector<const GalleryRow*> galleryPage(const CfgMgr& cfg);
// The entries of one faction (every entry for 0), by Order.
std::vector<const GalleryRow*> galleryOfFaction(const CfgMgr& cfg, int64_t faction);
// The entries offered in wish lists (non-zero List) of one faction, or of all for 0 grouped by faction
// code ascending, by Order; the wished hero is the entry's List tier.
std::vector<const GalleryRow*> galleryWishList(const CfgMgr& cfg, int64_t faction);
// The entries of the free hero pick (non-zero Select) of one faction, or of all for 0, by Select.
std::vector<const GalleryRow*> freeHeroPick(const CfgMgr& cfg, int64_t faction);
// The avatars a player may choose: entries whose code is obtained, and kAlwaysAvatarCode, by Order.
std::vector<const GalleryRow*> avatarList(const CfgMgr& cfg, std::span<const int64_t> obtainedCodes);
// The leaders of one faction: those whose line is obtained first, then by Order. A leader whose hero has
// no row counts as not obtained (logged).
std::vector<const GalleryLeaderRow*> leaderList(const CfgMgr& cfg, const LogHook& log, int64_t faction,
                                                std::span<const int64_t> obtainedCodes);

}  // namespace zq
