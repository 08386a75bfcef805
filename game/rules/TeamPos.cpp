/*
 * Resolves line-ups from two places, the server teams in dataMgr and the per-user settings on the
 * device, with kTeamKinds deciding which one a team type uses. Device reads go through
 * getClientTeamData, which drops heroes that can no longer be used; server reads walk the stored
 * member table with forEachMember. Position maps, hero counts and power are built on those two
 * paths. The main team draws on both: the stored server members once the user record carries the
 * edit mark, the device stage team before that.
 */
#include "game/rules/TeamPos.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroCounts.h"

namespace zq {
namespace {

struct TeamKindRow {
    TeamType type;
    TeamKind kind;
};

// A type without a row here gets TeamKind::None, so its position map reads empty and
// setClientTeamData writes nothing for it. A new team type therefore needs a row before it can be
// saved on the device.
constexpr std::array kTeamKinds = {
    TeamKindRow{TeamType::TeamTypeMain, TeamKind::Standing},
    TeamKindRow{TeamType::TeamTypeArenaDef, TeamKind::Standing},
    TeamKindRow{TeamType::TeamTypeMatch1, TeamKind::Standing},
    TeamKindRow{TeamType::TeamTypeMatch2, TeamKind::Standing},
    TeamKindRow{TeamType::TeamTypeMatch3, TeamKind::Standing},
    TeamKindRow{TeamType::TeamTypeTeamHangup, TeamKind::ServerIdle},
    TeamKindRow{TeamType::TeamTypeArenaAtk, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeBlock, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeTower, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeUnionBoss, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeForceBoss1, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeForceBoss2, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeForceBoss3, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeForceBoss4, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypePillage, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypePillageBoss, TeamKind::DeviceFight},
    TeamKindRow{TeamType::TeamTypeSoldier, TeamKind::DeviceFight},
};

constexpr int64_t kIdleTeam = num(TeamType::TeamTypeTeamHangup);
constexpr int64_t kSoldier = num(TeamType::TeamTypeSoldier);
constexpr int kSoldierSlots = 4;
constexpr int64_t kIdleTeamPositions = 100;

// The reader and the writer share this key, teamData_<type>_3 for position 3. Changing the format
// would orphan the line-ups already saved on devices.
std::string teamKey(int64_t teamType, int64_t position) {
    return fmt::format("teamData_{}_{}", teamType, position);
}

// A record that exists but has gid 0 counts as not held, the same as a missing one.
bool holdsOwnHero(dataMgr& store, int64_t seqno) {
    const auto hero = findHero(store, seqno);
    return hero && hero->gid() != 0;
}

// The stored server team's members; nil for a type the server never sent (peek: get would build an
// empty default team).
Value storedMembers(dataMgr& store, int64_t teamType) {
    const Value* team = store.peek("teams", KeyRef(teamType));
    if (!team || !team->isTable()) return Value();
    const Value heros = team->getTable("team_heros");
    return heros.isTable() ? heros : Value();
}

// Visits members in the table's own iteration order, which need not be position order. A member
// without a position field takes its integer table key instead, or 0 if the key is no integer.
// Empty entries (seqno 0) are passed on too, so each caller filters them itself.
template <class Fn>
void forEachMember(const Value& members, Fn&& fn) {
    if (!members.isTable()) return;
    for (auto [key, member] : *members.table()) {
        if (!member.isTable()) continue;
        fn(member.getInt("position", key.isInt() ? key.asInt() : 0), member.getInt("seqno", 0));
    }
}

// A hero whose power cannot be worked out adds 0, so one bad hero does not spoil a team's sum.
int64_t heroPower(const RuleContext& ctx, int64_t seqno) {
    PnlInfoParams params;
    params.seqno = seqno;
    return getHeroPower(ctx, params).value_or(0);
}

// The roster entry of the running labyrinth matching (owner, key): slot for a recruit, gid for an own hero.
std::optional<Value> rosterEntry(const Value& roster, int64_t owner, int64_t key) {
    if (!roster.isTable()) return std::nullopt;
    for (auto [slot, entry] : *roster.table()) {
        // An entry without an owner field reads as owner 0, an own hero.
        if (!entry.isTable() || entry.getInt("owner", 0) != owner) continue;
        const int64_t id =
            owner == 1 ? entry.getInt("slot", slot.isInt() ? slot.asInt() : 0) : entry.getInt("gid");
        if (id == key) return entry;
    }
    return std::nullopt;
}

}  // namespace

TeamKind teamKindOf(int64_t teamType) {
    for (const auto& row : kTeamKinds)
        if (num(row.type) == teamType) return row.kind;
    return TeamKind::None;
}

// ---- Device teams ----------------------------------------------------------------------------------------

ClientTeamData getClientTeamData(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType) {
    ClientTeamData out;
    if (!isDeviceTeamType(teamType)) return out;
    // Both labyrinth types are read under the kTeamLabyrinth keys, so the swap has to come before
    // the roster is fetched and before teamKey uses the type.
    if (teamType == kTeamLabyrinthBoss) teamType = kTeamLabyrinth;
    const Value roster = teamType == kTeamLabyrinth ? ctx.store.get("my_pillage_hero") : Value();
    for (int64_t p = 1; p <= TeamPosMaxNum; ++p) {
        const int64_t n = settings.getIntegerForKey(teamKey(teamType, p), 0);
        // A setting never written reads 0, the same value the writer stores for an empty position,
        // so both are skipped alike.
        if (n == 0) continue;
        bool take = false;
        if (teamType != kTeamLabyrinth) {
            take = holdsOwnHero(ctx.store, n);
        } else if (n > PillageHeroMinSeqno) {
            // Above the bound the number is a recruit, and taking the offset off gives its roster
            // slot: PillageHeroMinSeqno + 3 looks for slot 3 with owner 1. A recruit without a
            // cur_hp field counts as fallen.
            const auto recruit = rosterEntry(roster, 1, n - PillageHeroMinSeqno);
            take = recruit && recruit->getInt("cur_hp", 0) > 0;
        } else if (const auto own = rosterEntry(roster, 0, n)) {
            // An own hero on the roster must pass both tests: hp left in the labyrinth and still
            // held by the player.
            take = own->getInt("cur_hp", 0) > 0 && holdsOwnHero(ctx.store, n);
        } else {
            // With no roster entry there is no labyrinth hp to test, so holding the hero is
            // enough.
            take = holdsOwnHero(ctx.store, n);
        }
        if (take) out.team[p] = n;
    }
    if (teamType == kSoldier) {
        // All four slots are pushed even when nothing was saved, as {-1, 0}, so index s - 1 is
        // slot s for every reader.
        for (int s = 1; s <= kSoldierSlots; ++s)
            out.soldiers.push_back(
                {settings.getIntegerForKey(fmt::format("soldierData_{}_{}", teamType, s), -1),
                 settings.getIntegerForKey(fmt::format("soldierData_{}_soldierNum_{}", teamType, s), 0)});
    }
    return out;
}

void setClientTeamData(AppUserDefault& settings, int64_t teamType, const TeamPosMap& teamData,
                       const std::vector<std::optional<SoldierSlot>>& soldierData) {
    if (!isDeviceTeamType(teamType)) return;
    // The loop over positions drives the writes, not the map, so keys of teamData outside 1 to
    // TeamPosMaxNum are not saved.
    for (int64_t p = 1; p <= TeamPosMaxNum; ++p) {
        const auto it = teamData.find(p);
        // Skipping an absent position instead of writing 0 would leave the former hero stored and
        // bring it back on the next read.
        settings.setIntegerForKey(teamKey(teamType, p), it == teamData.end() ? 0 : it->second);
    }
    if (teamType == kSoldier) {
        // An emptied slot is written as -1 too, so a soldier taken out does not come back on the next read.
        for (int s = 1; s <= kSoldierSlots && s <= static_cast<int>(soldierData.size()); ++s) {
            const auto& slot = soldierData[static_cast<size_t>(s - 1)];
            if (!slot) continue;
            settings.setIntegerForKey(fmt::format("soldierData_{}_{}", teamType, s), slot->soldierUUID);
            settings.setIntegerForKey(fmt::format("soldierData_{}_soldierNum_{}", teamType, s),
                                      slot->soldierNum);
        }
    }
    settings.flush();
}

void setClientTeamData(AppUserDefault& settings, int64_t teamType, const std::vector<TeamMember>& teamData) {
    TeamPosMap team;
    for (const TeamMember& m : teamData) {
        // Dropped members leave their position out of the map, and the map form called below then
        // stores 0 there.
        if (m.position < 1 || m.position > TeamPosMaxNum || m.seqno == 0) continue;
        // The offset lets one number carry the owner as well: roster slot 2 with owner 1 is stored
        // as PillageHeroMinSeqno + 2, which getClientTeamData takes apart again. If two members
        // name the same position, the later one wins.
        team[m.position] =
            isLabyrinthTeam(teamType) && m.owner == 1 ? m.seqno + PillageHeroMinSeqno : m.seqno;
    }
    // No soldier slots are passed, so a soldier team saved this way keeps the soldiers already
    // stored.
    setClientTeamData(settings, teamType, team);
}

// ---- Queries ---------------------------------------------------------------------------------------------

TeamPosMap getTeamPosDataByTeamType(dataMgr& store, int64_t teamType) {
    TeamPosMap out;
    if (!isServerTeamType(teamType)) return out;
    const int64_t last = teamType == kIdleTeam ? kIdleTeamPositions : TeamPosMaxNum;
    // When two members claim one position, the one visited later stays in the map, while
    // getHeroNumByTeamType counts both.
    forEachMember(storedMembers(store, teamType), [&](int64_t position, int64_t seqno) {
        if (seqno == 0) return;
        if (position >= 1 && position <= last) out[position] = seqno;
    });
    return out;
}

TeamPosMap getTeamPosDataByTeamType(const RuleContext& ctx, const AppUserDefault& settings,
                                    int64_t teamType) {
    if (teamType == kTeamMain) {
        ctx.log.error("getTeamPosDataByTeamType: the main team is read through getMyMainTeam");
        return {};
    }
    if (isDeviceTeamType(teamType)) return getClientTeamData(ctx, settings, teamType).team;
    const TeamPosMap out = getTeamPosDataByTeamType(ctx.store, teamType);
    // The store form has no context to report through, so the members are walked a second time to
    // report the positions it left out. A duplicate position is not reported, since the map does
    // contain it.
    forEachMember(storedMembers(ctx.store, teamType), [&](int64_t position, int64_t seqno) {
        if (seqno != 0 && !out.contains(position)) ctx.missingRows.report("team entry position", position);
    });
    return out;
}

int64_t getHeroNumByTeamType(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType) {
    if (teamType == kTeamMain) {
        ctx.log.error("getHeroNumByTeamType: the main team is read through getMyMainTeam");
        return 0;
    }
    if (isDeviceTeamType(teamType))
        return static_cast<int64_t>(getClientTeamData(ctx, settings, teamType).team.size());
    int64_t count = 0;
    forEachMember(storedMembers(ctx.store, teamType), [&](int64_t, int64_t seqno) { count += seqno != 0; });
    return count;
}

// Unlike the map and count queries, this one accepts the main team and sums its stored server
// members.
int64_t getTeamPower(const RuleContext& ctx, const AppUserDefault& settings, int64_t teamType) {
    if (isDeviceTeamType(teamType))
        return getTeamPower(ctx, getTeamPosDataByTeamType(ctx, settings, teamType));
    int64_t sum = 0;
    const bool everyPosition = teamType == kIdleTeam;
    forEachMember(storedMembers(ctx.store, teamType), [&](int64_t position, int64_t seqno) {
        if (seqno != 0 && position >= 1 && (everyPosition || position <= TeamPosMaxNum))
            sum += heroPower(ctx, seqno);
    });
    return sum;
}

int64_t getTeamPower(const RuleContext& ctx, const TeamPosMap& tempTeamData) {
    int64_t sum = 0;
    for (const auto& [position, seqno] : tempTeamData)
        if (seqno != 0) sum += heroPower(ctx, seqno);
    return sum;
}

// Returns at the first difference, so only the keys compared up to then are filled in with 0.
// Because an absent key reads as 0, a position stored as 0 and a missing one are equal.
bool isChanged_team(TeamPosMap& oldTeam, TeamPosMap& newTeam, int64_t teamType) {
    const int64_t last = teamType == kIdleTeam ? kIdleTeamPositions : TeamPosMaxNum;
    auto differs = [&](int64_t key) { return oldTeam[key] != newTeam[key]; };  // [] writes the absent 0
    for (int64_t p = 1; p <= last; ++p)
        if (differs(p)) return true;
    return differs(TeamPosPet) || differs(TeamPosCaptain);
}

// ---- Main team -------------------------------------------------------------------------------------------

MainTeam getMyMainTeam(const RuleContext& ctx, const AppUserDefault& settings) {
    std::vector<int64_t> list;
    if (ctx.store.get("user").getInt("numEditMainTeam", 0) == 1) {
        struct Candidate {
            int64_t seqno, power, level, star, order, code;
        };
        std::vector<int64_t> codes;
        auto codeOf = [&](int64_t gid) -> std::optional<int64_t> {
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
            if (!row) {
                ctx.missingRows.report("t_kd_cfg_hero", gid);
                return std::nullopt;
            }
            return row->Code;
        };
        // Stored positions are ignored and gaps close up: two members visited at positions 2 and 5
        // end up at positions 1 and 2.
        forEachMember(storedMembers(ctx.store, kTeamMain), [&](int64_t, int64_t seqno) {
            if (seqno == 0 || list.size() >= static_cast<size_t>(TeamPosMaxNum)) return;
            list.push_back(seqno);
            // A member whose hero or config row is not found keeps its place in the list but adds
            // no code, so it bars no candidate below.
            if (const auto hero = findHero(ctx.store, seqno))
                if (const auto code = codeOf(hero->gid())) codes.push_back(*code);
        });
        if (list.size() < static_cast<size_t>(TeamPosMaxNum)) {
            std::vector<Candidate> candidates;
            forEachHero(ctx.store, [&](const HeroView& hero) {
                const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
                if (!row) {
                    ctx.missingRows.report("t_kd_cfg_hero", hero.gid());
                    return;
                }
                candidates.push_back(
                    {hero.seqno(), hero.hero_power(), hero.level(), row->Star, row->Order, row->Code});
            });
            // Power decides first, so 900 beats 800 at any level; level, star and then the lower
            // order only break ties. The sort is stable, so heroes equal in all four keep the
            // order in which forEachHero gave them.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Candidate& a, const Candidate& b) {
                                 if (a.power != b.power) return a.power > b.power;
                                 if (a.level != b.level) return a.level > b.level;
                                 if (a.star != b.star) return a.star > b.star;
                                 return a.order < b.order;
                             });
            for (const Candidate& c : candidates) {
                if (list.size() >= static_cast<size_t>(TeamPosMaxNum)) break;
                // The codes cover the stored members and the candidates already picked. That keeps
                // a listed hero from being added again, and of several heroes with one code only
                // the strongest gets in.
                if (std::find(codes.begin(), codes.end(), c.code) != codes.end()) continue;
                list.push_back(c.seqno);
                codes.push_back(c.code);
            }
        }
    } else {
        // Here gaps are kept: an empty position pushes 0, so every hero stays where the stage team
        // has it.
        const TeamPosMap stage = getClientTeamData(ctx, settings, num(TeamType::TeamTypeBlock)).team;
        for (int64_t p = 1; p <= TeamPosMaxNum; ++p) {
            const auto it = stage.find(p);
            list.push_back(it == stage.end() ? 0 : it->second);
        }
    }
    MainTeam out;
    for (int64_t p = 1; p <= TeamPosMaxNum; ++p) {
        const size_t i = static_cast<size_t>(p - 1);
        // The list can be shorter than the team when too few different heroes are held; the rest
        // is padded with seqno 0.
        out.team_heros.push_back({.position = p, .seqno = i < list.size() ? list[i] : 0, .owner = 0});
    }
    return out;
}

bool isCanEditMyMainTeam(dataMgr& store) {
    return getHeroDefrNum(store) >= TeamPosMaxNum;
}

}  // namespace zq
