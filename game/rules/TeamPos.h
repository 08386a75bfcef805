#pragma once
// Teams: who stands where in a line-up, where each kind of team is kept, and the queries every screen
// shares (hero count, position map, power, whether a line-up changed, the main team).
//
// Sections
//   Kinds          the one table that says which team types the server keeps and which the device keeps
//   Device teams   the line-ups each fight mode leaves in the per-user local settings
//   Queries        hero count, position map, power and the change test of any team type
//   Main team      the main team record and whether the player may edit it
//
// A position map is position -> hero number with only filled positions present. Hero numbers below
// MercenaryHeroMinSeqno are own heroes, those between the two bounds borrowed heroes, those above
// PillageHeroMinSeqno labyrinth recruits written as roster slot + PillageHeroMinSeqno.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/core/AppUserDefault.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"

namespace zq {

using TeamPosMap = std::map<int64_t, int64_t>;

// ---------------------------------------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------------------------------------

// Standing teams (main, arena defence, the championship teams) and the idle team live on the server;
// every fight mode's team lives on the device. The arena attack team is a device fight team although its
// number sits among the standing ones, so kinds come from this table, never from the number.
enum class TeamKind { None, Standing, ServerIdle, DeviceFight };
// None for a number that is no team type.
TeamKind teamKindOf(int64_t teamType);
inline bool isServerTeamType(int64_t teamType) {
    const TeamKind k = teamKindOf(teamType);
    return k == TeamKind::Standing || k == TeamKind::ServerIdle;
}
inline bool isDeviceTeamType(int64_t teamType) {
    return teamKindOf(teamType) == TeamKind::DeviceFight;
}

// The team types the fight and formation rules name, as numbers.
inline constexpr int64_t kTeamMain = num(TeamType::TeamTypeMain);
inline constexpr int64_t kTeamBlock = num(TeamType::TeamTypeBlock);
inline constexpr int64_t kTeamTower = num(TeamType::TeamTypeTower);
inline constexpr int64_t kTeamLabyrinth = num(TeamType::TeamTypePillage);
inline constexpr int64_t kTeamLabyrinthBoss = num(TeamType::TeamTypePillageBoss);
// A labyrinth fight: a node's or the boss's.
inline bool isLabyrinthTeam(int64_t teamType) {
    return teamType == kTeamLabyrinth || teamType == kTeamLabyrinthBoss;
}
// A fight of one of the four faction bosses.
inline bool isForceBossTeam(int64_t teamType) {
    return teamType >= num(TeamType::TeamTypeForceBoss1) && teamType <= num(TeamType::TeamTypeForceBoss4);
}

// ---------------------------------------------------------------------------------------------------------
// Device teams
// ---------------------------------------------------------------------------------------------------------

// One member of a line-up as the requests carry it; owner 1 marks a labyrinth recruit whose seqno is its
// roster slot.
struct TeamMember {
    int64_t position = 0;
    int64_t seqno = 0;
    int64_t owner = 0;
    bool operator==(const TeamMember&) const = default;
};

// A soldier slot of the soldier battle team: -1 for no soldier.
struct SoldierSlot {
    int64_t soldierUUID = -1;
    int64_t soldierNum = 0;
    bool operator==(const SoldierSlot&) const = default;
};

struct ClientTeamData {
    TeamPosMap team;
    std::vector<SoldierSlot> soldiers;  // four slots for TeamTypeSoldier, empty for every other type
};

// The device-kept team of a fight type, keeping only positions that still name a usable hero: an own hero
// still held, and for the labyrinth (both labyrinth types read one team) a roster hero still standing.
// Server types read empty.
ClientTeamData getClientTeamData(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType);

// Writes all five positions of a fight type's team (0 for an empty one) and flushes; for the soldier team
// also the given slots (index 0 is slot 1; a slot left as nullopt keeps what was stored). Server types
// write nothing.
void setClientTeamData(AppUserDefault& settings, int64_t teamType, const TeamPosMap& teamData,
                       const std::vector<std::optional<SoldierSlot>>& soldierData = {});
// The labyrinth form: members {position, owner, seqno}; a recruit (owner 1) is written with the
// PillageHeroMinSeqno offset. Any other fight type takes the seqnos as they stand.
void setClientTeamData(AppUserDefault& settings, int64_t teamType, const std::vector<TeamMember>& teamData);

// ---------------------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------------------

// Position -> seqno of the stored server team of that type, entries at positions 1 to TeamPosMaxNum
// (1 to 100 for the idle team) whose seqno is not 0; others are passed over (logged once). Nothing for a
// type the server never sent, and for device types.
TeamPosMap getTeamPosDataByTeamType(dataMgr& store, int64_t teamType);
// Any type: device types through getClientTeamData, server types as above. The main team is refused
// (an error line, empty): it is read through getMyMainTeam.
TeamPosMap getTeamPosDataByTeamType(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType);

// Heroes in the stored team: device types count the positions getClientTeamData fills; server types count
// every entry whose seqno is not 0, whatever its position. The main team is refused (an error line, 0).
int64_t getHeroNumByTeamType(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType);

// Summed hero power of the stored team. Device types over the position map; server types over the
// entries at positions up to TeamPosMaxNum (every position for the idle team).
int64_t getTeamPower(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType);
// Summed hero power of a line-up on screen; positions holding 0 are empty.
int64_t getTeamPower(const RuleContext& ctx, const TeamPosMap& tempTeamData);

// The two line-ups differ at a position (1 to 100 for the idle team, else 1 to TeamPosMaxNum) or in pet
// or captain. Absent entries are written into the maps as 0 as they are compared.
bool isChanged_team(TeamPosMap& oldTeam, TeamPosMap& newTeam, int64_t teamType);

// ---------------------------------------------------------------------------------------------------------
// Main team
// ---------------------------------------------------------------------------------------------------------

struct MainTeam {
    std::vector<TeamMember> team_heros;  // positions 1 to 5, seqno 0 for an empty one
};

// Once the server holds a main team: its members moved to the front in their stored order, topped up to
// five from the strongest own heroes of other codes (power, level, star descending, then order). Before:
// the device-kept stage team as it stands.
MainTeam getMyMainTeam(const RuleContext& ctx, const AppUserDefault& settings);
// At least TeamPosMaxNum different hero tiers are held.
bool isCanEditMyMainTeam(dataMgr& store);

}  // namespace zq
