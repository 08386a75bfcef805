/*
 * Turns the open parameters, the data store and the config tables into plain values that a
 * formation screen can draw. formationOpenOf reads the loose params into a FormationOpen, which
 * defaultLineup, buildCandidates and enemySideOf then work from. headStateOf judges one candidate
 * against the heroes already placed and gives the GrayReason that grayTip puts into words. Seqno
 * ranges tell mercenaries and labyrinth recruits from other heroes, and the run roster under
 * "my_pillage_hero" tells who has fallen.
 */
#include "game/battle/FormationRules.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "game/battle/CampHalo.h"
#include "game/config/BossCfg.h"
#include "game/config/HeroCfg.h"
#include "game/config/LabyrinthCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/data/DataViews.h"
#include "game/friends/Mercenary.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroSort.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
namespace {

// The level put on the card of a force boss or guild boss; only the hero and its power come from
// the tables.
constexpr int64_t kBossLevel = 120;

// The range is half open: seqnos from PillageHeroMinSeqno upward belong to recruits, so no seqno
// is both a mercenary and a recruit.
bool isMercenary(int64_t seqno) {
    return seqno >= MercenaryHeroMinSeqno && seqno < PillageHeroMinSeqno;
}
bool passes(int64_t forceType, int64_t force) {
    return forceType == num(ForceType::ForceTypeAll) || forceType == force;
}
// Seqno 0 marks an empty position and is refused before the lookup; a record without fields counts
// as a hero that is gone.
bool heroExists(dataMgr& store, int64_t seqno) {
    return seqno != 0 && getOneHeroDataBySeqno(store, seqno).record().size() > 0;
}

// The first roster record of an own hero, or of a recruit's slot.
std::optional<Value> rosterEntryOf(dataMgr& store, int64_t seqno) {
    const Value roster = store.get("my_pillage_hero");
    if (!roster.isTable()) return std::nullopt;
    // A recruit's seqno is PillageHeroMinSeqno plus its slot, so PillageHeroMinSeqno + 3 finds the
    // owner 1 entry of slot 3. An entry without a slot field is matched by its table key.
    // buildCandidates composes the seqno the same way, and the two must agree.
    if (seqno >= PillageHeroMinSeqno) {
        for (auto [slot, entry] : *roster.table())
            if (entry.isTable() && entry.getInt("owner") == 1 &&
                entry.getInt("slot", slot.asInt()) == seqno - PillageHeroMinSeqno)
                return entry;
        return std::nullopt;
    }
    // In owner 0 entries the gid field is compared with the hero's seqno, while in owner 1 entries
    // buildCandidates uses gid as the key of the hero table.
    for (auto [slot, entry] : *roster.table())
        if (entry.isTable() && entry.getInt("owner") == 0 && entry.getInt("gid") == seqno) return entry;
    return std::nullopt;
}
// A hero without a roster entry counts as alive, so heroes that have not joined the run are never
// held back by this test.
bool deadInRun(dataMgr& store, int64_t seqno) {
    const auto entry = rosterEntryOf(store, seqno);
    return entry && entry->getInt("cur_hp") <= 0;
}

// Two tiers with different gids can share a Code, and headStateOf compares this value to keep them
// out of one team. An unknown hero or a missing row gives no code, which then matches nobody.
std::optional<int64_t> codeOf(const RuleContext& ctx, dataMgr& store, int64_t seqno) {
    const int64_t gid = getOneHeroDataBySeqno(store, seqno).gid();
    if (gid == 0) return std::nullopt;
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
    if (!row) return std::nullopt;
    return row->Code;
}

// Drops positions outside 1 to TeamPosMaxNum as well as heroes that are gone, so a stored team
// with odd keys cannot reach code that indexes by position.
TeamPosMap existingOnly(dataMgr& store, const TeamPosMap& team) {
    TeamPosMap out;
    for (auto [pos, seqno] : team)
        if (pos >= 1 && pos <= TeamPosMaxNum && heroExists(store, seqno)) out[pos] = seqno;
    return out;
}

// Index i holds position i + 1. Group 0 means no group and leaves all cards empty.
std::array<std::optional<EnemyHead>, TeamPosMaxNum> groupCards(const RuleContext& ctx, int64_t groupId) {
    std::array<std::optional<EnemyHead>, TeamPosMaxNum> out;
    if (groupId == 0) return out;
    const auto cards = ctx.npc.enemyCards(groupId);
    for (size_t i = 0; i < out.size(); ++i)
        if (cards[i]) out[i] = EnemyHead{.gid = cards[i]->heroId, .level = cards[i]->level, .fallen = false};
    return out;
}

}  // namespace

FormationOpen formationOpenOf(const Value& params) {
    FormationOpen out;
    out.teamType = params.getInt("teamType", num(TeamType::TeamTypeBlock));
    out.target_uid = params.getInt("target_uid");
    const Value need = params.getTable("need");
    // Value lists count from 1, so the loop runs from 1 to len() inclusive; the vector it fills
    // counts from 0.
    for (int64_t i = 1; i <= need.len(); ++i) out.need.push_back(need.get(i).asInt());
    out.enemy_hero = params.getTable("enemy_hero");
    out.user_power = params.getInt("user_power");
    out.boss = params.getInt("boss");
    const Value buffs = params.getTable("buffList");
    for (int64_t i = 1; i <= buffs.len(); ++i) out.buffList.push_back(buffs.get(i).asInt());
    return out;
}

// Picks the source of the team by type first, then collects the heroes of the sibling championship
// teams, and applies the tutorial fallback last because it depends on what the first step left in
// position 1.
DefaultLineup defaultLineup(const RuleContext& ctx, const AppUserDefault& settings, const FormationOpen& open,
                            TutorialService* tutorial) {
    DefaultLineup out;
    const int64_t type = open.teamType;
    // Only the flag is set for a one-off stage, so its team stays empty and the tutorial fallback
    // below passes it by.
    if (type == kTeamBlock && lineupIsOneOff(open.need)) {
        out.isTempTeam = true;
    } else if (type == kTeamMain) {
        out.isTempTeam = true;
        TeamPosMap main;
        // getMyMainTeam gives a member list, so it is keyed by position again before the check
        // that the heroes still exist.
        for (const TeamMember& m : getMyMainTeam(ctx, settings).team_heros) main[m.position] = m.seqno;
        out.team = existingOnly(ctx.store, main);
    } else {
        out.team = existingOnly(ctx.store, getTeamPosDataByTeamType(ctx, settings, type));
    }
    const int64_t match1 = num(TeamType::TeamTypeMatch1);
    // The loop relies on the three match types having consecutive values. Opening the second team
    // collects the heroes of the first and third, and headStateOf greys candidates that share a
    // Code with one of them.
    if (type >= match1 && type <= num(TeamType::TeamTypeMatch3)) {
        for (int64_t other = match1; other < match1 + 3; ++other) {
            if (other == type) continue;
            for (auto [pos, seqno] : getTeamPosDataByTeamType(ctx, settings, other))
                if (pos <= TeamPosMaxNum && seqno != 0) out.otherMatchTeamHeroSeqnos.push_back(seqno);
        }
    }
    // The tutorial pointer may be null and is tested before use. A team that already has position
    // 1 filled is left as it was stored.
    if (type == kTeamBlock && !out.isTempTeam && IS_OPEN_GUIDE && tutorial && !out.team.contains(1)) {
        const auto [step, line] = tutorial->getLastGuideLinePro();
        if (line == GUIDE_LINE_SECOND_BATTLE_1 && step == 2) {
            std::vector<int64_t> seqnos;
            forEachHero(ctx.store, [&](const HeroView& h) { seqnos.push_back(h.seqno()); });
            // Sorting makes the choice independent of the store's order: seqnos 7, 3 and 9 put 3
            // in position 1 and 7 in position 2.
            std::sort(seqnos.begin(), seqnos.end());
            if (!seqnos.empty()) {
                // The stored team is cleared first, since a hero left in a later position could
                // otherwise stand in the line-up twice. With no own heroes this is skipped and the
                // team stays.
                out.team.clear();
                for (size_t i = 0; i < seqnos.size() && i < 2; ++i)
                    out.team[static_cast<int64_t>(i) + 1] = seqnos[i];
            }
        }
    }
    return out;
}

int64_t mercenaryBattleCountFor(const RuleContext& ctx, int64_t teamType) {
    if (teamType == kTeamBlock) return getMercenaryBattleCount(ctx, BattleType::BattleTypeBlock);
    if (teamType == kTeamTower) return getMercenaryBattleCount(ctx, BattleType::BattleTypeTower);
    return 0;
}

// Every own hero with a table row in the sort's order, each counted as meeting the fight's needs: the
// part of the pick list that only the heroes decide, kept until they are written to. A stable sort by the
// needs afterwards gives what the sort with the needs as first key gives.
static std::vector<Candidate> sortedOwnCandidates(const RuleContext& ctx, SortType sort) {
    std::vector<HeroListRow> rows;
    std::vector<Candidate> own;
    std::unordered_map<int64_t, size_t> ownAt;  // seqno -> place in own, to follow the sorted rows
    forEachHero(ctx.store, [&](const HeroView& h) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(h.gid());
        // A hero without a table row is reported and left out, because camp, star and order all
        // come from that row.
        if (!row) {
            ctx.missingRows.report("t_kd_cfg_hero", h.gid());
            return;
        }
        const Candidate c{.seqno = h.seqno(),
                          .level = h.level(),
                          .force = row->Force,
                          .star = row->Star,
                          .order = row->Order,
                          .numEnough1 = 1,
                          .gid = h.gid()};
        // The place is taken before push_back, when size() is still the index the new candidate
        // will get.
        ownAt[c.seqno] = own.size();
        own.push_back(c);
        rows.push_back({.seqno = c.seqno,
                        .level = c.level,
                        .star = c.star,
                        .force = c.force,
                        .order = c.order,
                        .numEnough1 = c.numEnough1,
                        .power = h.hero_power()});
    });
    // The needs list is passed empty on purpose of the cache: the stored order must not depend on
    // one fight's needs.
    sortHeroList(ctx, rows, {}, sort);
    std::vector<Candidate> out;
    out.reserve(rows.size());
    // Only rows is sorted, own keeps the store's order, so each candidate is fetched through
    // ownAt. The at() call expects the sort to keep the same seqnos.
    for (const HeroListRow& r : rows) out.push_back(own[ownAt.at(r.seqno)]);
    return out;
}

// Filters and re-sorts a copy of the cached own heroes, builds borrowed heroes or recruits
// straight into the result, and appends the own heroes last. Loans and recruits therefore lead the
// list whatever the needs are.
std::vector<Candidate> buildCandidates(const RuleContext& ctx, const FormationOpen& open, int64_t forceType,
                                       SortType sortType) {
    const bool labyrinth = isLabyrinthTeam(open.teamType);
    // Any sort type but gradation becomes the level sort, so there are at most two cached lists.
    const SortType sort = sortType == SortType::SortTypeGradation ? sortType : SortType::SortTypeLevel;
    // The view is keyed by sort and tied to "my_hero" alone. Camp, labyrinth state and needs must
    // be applied after it: inside the callback they would stick to the cached list and be served
    // to the next fight.
    const auto sorted =
        ctx.views.get<std::vector<Candidate>>(fmt::format("battle.ownCandidates.{}", num(sort)), {"my_hero"},
                                              [&] { return sortedOwnCandidates(ctx, sort); });
    std::vector<Candidate> own;
    own.reserve(sorted->size());
    for (const Candidate& c : *sorted) {
        if (!passes(forceType, c.force)) continue;
        if (labyrinth && (c.level <= 1 || deadInRun(ctx.store, c.seqno))) continue;
        own.push_back(c);
        // Every candidate is an own hero: without a need there is nothing to look up, hero by hero.
        if (!open.need.empty()) own.back().numEnough1 = getNumEnoughGoToBattle(ctx, c.seqno, open.need);
    }
    // Without needs every candidate meets them alike and the sort would keep the order it was given.
    if (!open.need.empty())
        std::stable_sort(own.begin(), own.end(),
                         [](const Candidate& a, const Candidate& b) { return a.numEnough1 > b.numEnough1; });
    std::vector<Candidate> out;
    if (open.teamType == kTeamBlock || open.teamType == kTeamTower) {
        // Loans keep the order the list gives them. They are marked as meeting the needs without a
        // check, so headStateOf does not lock them for that.
        for (const Value& loan : getMercenaryList_lend_me(ctx)) {
            const int64_t gid = loan.getInt("gid");
            const auto* row = gid != 0 ? ctx.cfg.get_t_kd_cfg_hero_by(gid) : nullptr;
            if (!row || !passes(forceType, row->Force)) continue;
            out.push_back({.seqno = loan.getInt("seqno"),
                           .level = loan.getInt("level"),
                           .force = row->Force,
                           .star = row->Star,
                           .order = row->Order,
                           .numEnough1 = 1,
                           .gid = gid});
        }
    }
    if (labyrinth) {
        const Value roster = ctx.store.get("my_pillage_hero");
        std::vector<std::pair<int64_t, Value>> recruits;
        if (roster.isTable())
            for (auto [key, entry] : *roster.table())
                if (entry.isTable() && entry.getInt("owner") == 1)
                    recruits.emplace_back(entry.getInt("slot", key.asInt()), entry);
        // Recruits are collected and sorted by slot first, so the order shown does not hang on how
        // the table is walked.
        std::sort(recruits.begin(), recruits.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [slot, entry] : recruits) {
            // Recruits pass the same two tests as own heroes in the labyrinth: above level 1 and
            // with hit points left.
            if (entry.getInt("cur_hp") <= 0 || entry.getInt("level") <= 1) continue;
            const int64_t gid = entry.getInt("gid");
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
            if (!row || !passes(forceType, row->Force)) continue;
            out.push_back({.seqno = slot + PillageHeroMinSeqno,
                           .level = entry.getInt("level"),
                           .force = row->Force,
                           .star = row->Star,
                           .order = row->Order,
                           .numEnough1 = 1,
                           .gid = gid});
        }
    }
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

// A position stored with seqno 0 is as free as one with no entry: {1: 5, 2: 0, 3: 9} gives 2. The
// result can lie past the last position, so check it before placing a hero there.
int64_t getSelectedListNextIndex(const TeamPosMap& selected) {
    for (int64_t pos = 1; pos <= TeamPosMaxNum; ++pos)
        if (!selected.contains(pos) || selected.at(pos) == 0) return pos;
    return TeamPosMaxNum + 1;
}

// Works in order: reasons tied to the hero itself, then whether it is placed, then clashes with
// the other placed heroes, and last the tab override. Lock and grey are separate, so a hero that
// misses the needs is locked without being grey.
HeadState headStateOf(const RuleContext& ctx, const HeadInput& in) {
    HeadState out;
    const int64_t seqno = in.row.seqno;
    out.isLocked = in.row.numEnough1 == 0;
    if (isMercenary(seqno) && in.mercenaryBattleCount > 0) out.reason = GrayReason::MercenarySpent;
    // Tested after the mercenary rule, so Dead replaces MercenarySpent when both hold.
    if (!in.labyrinthList && deadInRun(ctx.store, seqno)) out.reason = GrayReason::Dead;
    out.isGray = out.reason != GrayReason::None;
    std::optional<int64_t> placedAt;
    for (auto [pos, s] : in.selected)
        if (s == seqno && s != 0) placedAt = pos;
    // A placed hero skips the clash tests below. It is either selected or, when it may no longer
    // fight, named for removal through removeFrom.
    if (placedAt) {
        if (out.isGray)
            out.removeFrom = placedAt;
        else
            out.isSelected = true;
    } else if (!out.isGray) {
        const auto code = codeOf(ctx, ctx.store, seqno);
        // The other != seqno test keeps a hero from clashing with itself, and a hero without a
        // known code clashes with nobody.
        auto sameCode = [&](int64_t other) {
            return code && other != seqno && codeOf(ctx, ctx.store, other) == code;
        };
        for (auto [pos, s] : in.selected)
            if (s != 0 && sameCode(s)) out.reason = GrayReason::SameCode;
        // Each test runs only while no reason is set, so a shared Code, in this team or a sibling
        // team, wins over the limit of one mercenary.
        if (out.reason == GrayReason::None)
            for (int64_t s : in.otherMatchTeamHeroSeqnos)
                if (sameCode(s)) out.reason = GrayReason::SameCode;
        if (out.reason == GrayReason::None && isMercenary(seqno))
            for (auto [pos, s] : in.selected)
                if (s != seqno && isMercenary(s)) out.reason = GrayReason::OneMercenary;
        out.isGray = out.reason != GrayReason::None;
    }
    // Tab 2 forces lock and grey but leaves reason alone, so a head here can be grey with reason
    // None, for which grayTip returns an empty string.
    if (in.tabCurTag == 2) {
        out.isLocked = true;
        out.isGray = true;
    }
    return out;
}

// Uses the same two conditions as headStateOf and must change together with it. It returns
// positions rather than seqnos and leaves the selection untouched, so the caller can erase them
// afterwards.
std::vector<int64_t> placedHeroesToDrop(const RuleContext& ctx, const TeamPosMap& selected, int64_t teamType,
                                        int64_t mercenaryBattleCount) {
    std::vector<int64_t> out;
    const bool labyrinth = isLabyrinthTeam(teamType);
    for (auto [pos, seqno] : selected) {
        if (seqno == 0) continue;
        const bool spent = isMercenary(seqno) && mercenaryBattleCount > 0;
        const bool dead = !labyrinth && deadInRun(ctx.store, seqno);
        if (spent || dead) out.push_back(pos);
    }
    return out;
}

std::string grayTip(const RuleContext& ctx, GrayReason reason, int64_t teamType) {
    const TextLookup& t = ctx.text;
    switch (reason) {
        case GrayReason::SameCode:
            return t.lan("队伍中已包含此头目");
        case GrayReason::MercenarySpent: {
            // Tower has its own name; every other team type gets the stage name.
            const std::string name = t.lan(teamType == kTeamTower ? "无尽试炼" : "关卡");
            const Value* expired = ctx.store.peek("user", "mercenaryExpired");
            const int64_t end = expired ? expired->asInt() : 0;
            // A missing mercenaryExpired reads as 0 and, like a time already past, is clamped to 0
            // seconds.
            const int64_t s = std::max<int64_t>(0, end - static_cast<int64_t>(std::floor(ctx.now())));
            // Both divisions round down: 100000 s gives 1 day, and the 13600 s left over give 3
            // hours. Less than an hour shows as 0 days and 0 hours.
            const int64_t days = s / 86400;
            const int64_t hours = (s - days * 86400) / 3600;
            return t.lan("{1}每周只能使用1次佣兵，{2}天{3}小时后可使用佣兵。",
                         {Value(name), Value(days), Value(hours)});
        }
        case GrayReason::OneMercenary:
            return t.lan("本场战斗最多可使用1个佣兵");
        case GrayReason::Dead:
            return t.lan("已经阵亡");
        case GrayReason::None:
            break;
    }
    return {};
}

// Each fight mode finds its enemy in a different place: an npc group, a boss row or the enemy_hero
// parameter. A team type that matches no branch gives an empty side.
EnemySide enemySideOf(const RuleContext& ctx, const FormationOpen& open) {
    EnemySide out;
    const int64_t type = open.teamType;
    auto fromGroup = [&](int64_t groupId, std::optional<int64_t> power) {
        out.cards = groupCards(ctx, groupId);
        out.power = power.value_or(0);
        if (groupId != 0) out.haloGids = ctx.npc.enemyHeroes(groupId);
    };
    // A boss fills position 1 only, and its power is the ATK of its hero row. Hero 0, passed when
    // the boss row is missing, leaves the side empty.
    auto boss = [&](int64_t heroId) {
        if (heroId == 0) return;
        out.cards[0] = EnemyHead{.gid = heroId, .level = kBossLevel, .fallen = false};
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(heroId);
        out.power = row ? row->ATK : 0;
        out.haloGids = {heroId};
    };
    if (type == kTeamBlock) {
        const int64_t group = ctx.npc.nodeRecord(open.target_uid).groupId();
        fromGroup(group, group != 0 ? ctx.npc.power(group) : std::nullopt);
    } else if (type == kTeamTower) {
        const auto* floor = ctx.cfg.get_t_kd_cfg_tower_by(open.target_uid);
        if (!floor) {
            ctx.missingRows.report("t_kd_cfg_tower", open.target_uid);
            return out;
        }
        fromGroup(floor->Npc, floor->Power);
    } else if (type == num(TeamType::TeamTypeArenaAtk)) {
        for (int64_t pos = 1; pos <= TeamPosMaxNum; ++pos) {
            const Value e = open.enemy_hero.getTable(pos);
            const int64_t gid = e.getInt("gid");
            if (gid == 0) continue;
            out.cards[static_cast<size_t>(pos - 1)] =
                EnemyHead{.gid = gid, .level = e.getInt("lvl"), .fallen = false};
            out.haloGids.push_back(gid);
        }
        // Arena power is the number handed in by the opener, not a sum over the cards.
        out.power = open.user_power;
    } else if (isForceBossTeam(type)) {
        const auto* row = forceBossOf(ctx.cfg, open.target_uid);
        if (!row) ctx.missingRows.report("t_kd_cfg_boss_force", open.target_uid);
        boss(row ? row->Hero : 0);
    } else if (type == num(TeamType::TeamTypeUnionBoss)) {
        // The guild boss is looked up by open.boss, while the force boss above uses target_uid.
        const auto* row = ctx.cfg.get_t_kd_cfg_boss_guild_by(open.boss);
        if (!row) ctx.missingRows.report("t_kd_cfg_boss_guild", open.boss);
        boss(row ? row->Hero : 0);
    } else if (isLabyrinthTeam(type)) {
        const Value heroes = open.enemy_hero.getTable("team_hero");
        const int64_t level = open.enemy_hero.getInt("hero_level");
        // A labyrinth boss fight reads position 1 alone, even if the table holds more entries.
        const int64_t last = type == kTeamLabyrinthBoss ? 1 : TeamPosMaxNum;
        for (int64_t pos = 1; pos <= last; ++pos) {
            const Value e = heroes.getTable(pos);
            const int64_t gid = e.getInt("gid");
            if (gid == 0) continue;
            const bool fallen = e.getInt("cur_hp") <= 0;
            out.cards[static_cast<size_t>(pos - 1)] = EnemyHead{.gid = gid, .level = level, .fallen = fallen};
            out.haloGids.push_back(gid);
            // A fallen enemy keeps its card and its place in haloGids but adds no power: 500, 300
            // fallen and 200 give 700.
            if (!fallen) out.power += e.getInt("hero_power");
        }
    }
    return out;
}

// Looks up camp and class of the placed heroes once, then tests each treasure against that list.
// Heroes without a table row are left out and activate nothing.
std::array<LineupTreasureCounter, 3> treasureCounters(const RuleContext& ctx,
                                                      const std::vector<int64_t>& buffList,
                                                      const TeamPosMap& selected) {
    std::array<LineupTreasureCounter, 3> out{};
    std::vector<TeamHero> heroes;
    for (auto [pos, seqno] : selected) {
        const int64_t gid = getOneHeroDataBySeqno(ctx.store, seqno).gid();
        if (const auto* row = gid != 0 ? ctx.cfg.get_t_kd_cfg_hero_by(gid) : nullptr)
            heroes.push_back({.force = row->Force, .heroClass = row->Type});
    }
    for (int64_t id : buffList) {
        const auto* t = ctx.cfg.get_t_kd_cfg_maze_treasure_by(id);
        if (!t) {
            ctx.missingRows.report("t_kd_cfg_maze_treasure", id);
            continue;
        }
        // Any other quality maps to -1 and is skipped, so it appears in neither total nor active.
        const int index = t->Quality == 11 ? 0 : t->Quality == 7 ? 1 : t->Quality == 4 ? 2 : -1;
        if (index < 0) continue;
        LineupTreasureCounter& c = out[static_cast<size_t>(index)];
        ++c.total;
        // A treasure counts once however many heroes match: two of quality 11, one of them
        // matching three heroes, give active 1 and total 2.
        if (std::any_of(heroes.begin(), heroes.end(),
                        [&](const TeamHero& h) { return treasureCountsFor(*t, h); }))
            ++c.active;
    }
    return out;
}

FormationFit formationFitFor(double usableHeight) {
    FormationFit f;
    const double h = std::max(usableHeight, 960.0);
    // From 1280 up the scales stay 1 and the extra height goes to both list and bottom: 1400 gives
    // a list of 450 and a bottom of 595.
    if (h >= 1280) {
        f.listHeight += h - 1280;
        f.bottomHeight += h - 1280;
        return f;
    }
    // Runs in a straight line from 0.8 at 960 to 1 at 1280. A height of 1120 gives 0.9, so the
    // list becomes 297, a row 112.5, the bottom 442 and a row holds 6 heads.
    f.s2 = 0.8 + 0.2 * (h - 960) / (1280 - 960);
    f.listHeight *= f.s2;
    f.rowHeight *= f.s2;
    f.bottomHeight = 475 - 330 * (1 - f.s2);
    // A small margin keeps 0.8 exactly at seven heads where the division rounds just below.
    f.headsPerRow = static_cast<int>(std::floor(720 / (177 * 0.7 * f.s2) + 1e-9));
    // The upper part gets what is left after a fixed 195 and the bottom, so bottomHeight must be
    // set first. At 1120 that is 483, and near 1280 s1 approaches 1, which joins the branch above
    // without a jump.
    f.s1 = (h - 195 - f.bottomHeight) / 610;
    f.topHeight = 610 * f.s1;
    return f;
}

int64_t getHeroCommandSoldierNum(const RuleContext& ctx, int64_t seqno) {
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return 0;
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
    if (!row) return 0;
    // COM 50 with COMUp 5 gives 95 at level 10. The max keeps a level of 0 from taking soldiers
    // away.
    return row->COM + row->COMUp * std::max<int64_t>(0, hero->level() - 1);
}

std::vector<SoldierAttr> soldierAttrsOf(const RuleContext& ctx, int64_t seqno) {
    std::vector<SoldierAttr> out;
    if (seqno == 0) return out;
    // The count row is added before the hero is looked up, so a seqno that is not held still gives
    // one row with value 0.
    out.push_back({.mType = 1000, .value = getHeroCommandSoldierNum(ctx, seqno)});
    const auto hero = findHero(ctx.store, seqno);
    const auto* lv = hero ? ctx.cfg.get_t_kd_cfg_hero_level_by(hero->level()) : nullptr;
    if (!lv) return out;
    // The place in this array becomes the mType of the row, so the order must stay Add0 to Add4.
    // With only Add2 set to 155 the result gains the row {2, 155}.
    const std::array<int64_t, 5> adds{lv->Add0, lv->Add1, lv->Add2, lv->Add3, lv->Add4};
    for (size_t i = 0; i < adds.size(); ++i)
        if (adds[i] != 0) out.push_back({.mType = static_cast<int64_t>(i), .value = adds[i]});
    return out;
}

std::pair<std::string, std::string> soldierAttrText(const TextLookup& text, const SoldierAttr& attr) {
    // 1000 is tested first because its value is a plain count, while the boosts are stored in
    // tenths of a percent.
    if (attr.mType == 1000) return {text.lan("带兵数量"), std::to_string(attr.value)};
    return {text.lan("{1}阶兵强化", {Value(attr.mType)}), fmt::format("{}%", attr.value / 10)};
}

std::string soldierAttrIcon(const SoldierAttr& attr) {
    if (attr.mType == 1000) return "AttriIcon_CommandSoldier";
    return fmt::format("AttriIcon_{}Gradation", attr.mType);
}

}  // namespace zq
