/*
 * Decides which red dots the city shows and, for streets, which words go with them. CityRedDots
 * keeps the rule context and the pointers in CityDotSources and works out each answer from the
 * store, the config tables and the push state when asked. streetDot is the widest entry: it maps a
 * street to its checks and keeps the first reason that holds. The heaviest check is isShowCampRed,
 * which weighs lent and own heroes against the faction's bond slots. Absent sources count as no
 * reason for a dot.
 */
#include "game/city/CityRedDots.h"

#include <algorithm>
#include <set>

#include "game/chat/ChatMgr.h"
#include "game/city/CampRules.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/data/DayDot.h"
#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/HeroTrain.h"
#include "game/net/push/PushState.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/HeroSort.h"
#include "game/rules/LentHeroes.h"
#include "game/rules/UnionRules.h"
#include "game/ui/FeatureOffers.h"

namespace zq {

namespace {

// Only these stars count as a step up for a slot that is already filled; the stars between them do
// not.
bool qualifyingStar(int64_t star) {
    return star == 4 || star == 6 || star == 8 || star == 10;
}

}  // namespace

bool isShowLabyrinthRed(const RuleContext& ctx, UserSettings& settings,
                        std::optional<bool>& isShowLabyrinth) {
    // The flag has three states: false ends the question here, while true and unset both go on to
    // the day's push.
    if (isShowLabyrinth.has_value() && !*isShowLabyrinth) return false;
    const PushState* push = ctx.push();
    const Value newDay = push ? push->NtfNewDay : Value();
    const Value additional = newDay.isTable() ? newDay.get("additional") : Value();
    const Value* begin = additional.isTable() ? additional.find("labyrinth_bgn") : nullptr;
    // Only the presence of the start mark is tested, not its value, so a day without one shows no
    // dot whatever the settings hold.
    if (!begin || begin->isNil()) return false;
    return dayDotShows(isShowLabyrinth, settings.getStringForKey("ShowPillageRed", ""), newDay);
}

std::vector<int64_t> CityRedDots::getNeedCheckRedPointHeroInHeroListLayer() const {
    return heroListDotHeroes(ctx_);
}

bool CityRedDots::isShowRedPoint_heroList_hero(int64_t seqno) const {
    return getIsCanAutoEquip(ctx_, seqno).can;
}

std::vector<int64_t> CityRedDots::heroListHeroesWithDot(const std::vector<int64_t>& seqnos) const {
    return zq::heroListHeroesWithDot(ctx_, seqnos);
}

bool CityRedDots::isShowRedPoint_hero_gain_bonused() const {
    return zq::isShowRedPoint_hero_gain_bonused(ctx_);
}

// The bonus check runs only when no listed hero has a dot, so either reason is enough.
bool CityRedDots::isShowRedPoint_city_hero() const {
    if (!heroListHeroesWithDot(getNeedCheckRedPointHeroInHeroListLayer()).empty()) return true;
    return isShowRedPoint_hero_gain_bonused();
}

bool CityRedDots::isShowPointRank() const {
    if (!isUnlock_FuncType(ctx_, FuncType::FuncType_Rank)) return false;
    const PushState* push = ctx_.push();
    if (!push) return false;
    // One claimable entry is enough; an empty rank map gives no dot.
    return std::any_of(push->RankData.begin(), push->RankData.end(),
                       [](const auto& entry) { return entry.second.isCan; });
}

// Answers true as soon as one slot of one bond could be filled or improved. It first gathers the
// candidates, then walks the faction's bonds slot by slot. Without push data the bonds count as
// empty, so a matching hero still lights the dot.
bool CityRedDots::isShowCampRed(int64_t forceType) const {
    const auto* rows = ctx_.cfg.indexes().getCfgRelationByForce(forceType);
    if (!rows) return false;
    const PushState* push = ctx_.push();
    const std::vector<Value> entries = push && push->NtfKingdomPlus.isTable()
                                           ? valuesOf(push->NtfKingdomPlus.get("kingdom_plus"))
                                           : std::vector<Value>{};
    const int64_t me = getUserId(ctx_.store);

    // Lenders' slots over the bonds of every faction.
    std::map<int64_t, int64_t> lentSlots;
    // A user_id of 0 or the player's own marks an own hero and is not counted. A lender with one
    // hero in each of two factions' bonds counts 2.
    for (const Value& entry : entries)
        for (const Value& slot : valuesOf(entry.get("hero")))
            if (slot.isTable() && slot.getInt("hero_id") > 0 && slot.getInt("user_id") != 0 &&
                slot.getInt("user_id") != me)
                ++lentSlots[slot.getInt("user_id")];

    // The candidates' tiers: lenders online within the week and not at their limit, then own heroes.
    std::vector<const conf::t_kd_cfg_hero_row*> candidates;
    const Value lenders = ctx_.store.get("dispatchHeroList");
    if (const Table* t = lenders.table()) {
        const Value members = push ? push->myAlly.members : Value();
        for (auto [userKey, heroes] : *t) {
            const int64_t userId = userKey.asInt();
            // Reading a lender with no slot in use adds a 0 to the map, which passes the limit.
            if (lentSlots[userId] >= kLenderFetterMax) continue;
            if (src_.chat) {
                const auto [name, online] = src_.chat->getFriendName(userId, members);
                // A lender with neither a name nor an online time is unknown, not absent, and
                // stays a candidate. Without a chat source no lender is dropped for being away.
                const bool known = !name.empty() || online != 0;
                if (known && ChatMgr::is7DayNoLogin(online, ctx_.now())) continue;
            }
            // Heroes whose gid has no config row are left out, so the pointers in candidates are
            // never null.
            for (const Value& hero : valuesOf(heroes))
                if (const auto* row = ctx_.cfg.get_t_kd_cfg_hero_by(hero.getInt("gid")))
                    candidates.push_back(row);
        }
    }
    // Then the own heroes, by the tiers they stand at.
    const auto ownTiers = ownHeroTiersByCode(ctx_);
    // Gives null for a hero code the player does not own, which the slot checks below test before
    // use.
    auto ownTiersOf = [&ownTiers](int64_t code) -> const std::vector<HeroTier>* {
        const auto it = ownTiers->find(code);
        return it != ownTiers->end() ? &it->second : nullptr;
    };

    for (const auto& [key, row] : *rows) {
        const Value* entry = nullptr;
        for (const Value& e : entries)
            if (e.getInt("plus_id") == row->Id) entry = &e;
        const int64_t codes[] = {row->Hero1, row->Hero2, row->Hero3};
        // The server's slots count from 1, so the same number reads the held hero directly and the
        // code at slot - 1.
        for (int64_t slot = 1; slot <= 3; ++slot) {
            const int64_t code = codes[slot - 1];
            // A code of 0 or less means that the bond has no such slot.
            if (code <= 0) continue;
            const Value held = entry ? entry->get("hero").get(slot) : Value();
            const conf::t_kd_cfg_hero_row* occupant = nullptr;
            if (held.isTable() && held.getInt("hero_id") > 0) {
                const int64_t user = held.getInt("user_id");
                const int64_t seqno = held.getInt("hero_id");
                int64_t gid = 0;
                // The seqno of an own hero is looked up in the player's heroes, that of a lent one
                // under its lender, since the two come from different lists.
                if (user == 0 || user == me) {
                    if (const auto hero = findHero(ctx_.store, seqno)) gid = hero->gid();
                } else {
                    gid = getDispatchHeroData(ctx_.store, user, seqno).getInt("gid");
                }
                // If the hero cannot be resolved to a config row, occupant stays null and the slot
                // is judged as vacant.
                occupant = ctx_.cfg.get_t_kd_cfg_hero_by(gid);
            }
            const std::vector<HeroTier>* own = ownTiersOf(code);
            if (occupant) {
                // Skips only this slot; the bond's other slots are still checked.
                if (occupant->Star >= kCampTopStar) continue;
                // A replacement must be another tier, have more stars and stand at a qualifying
                // star. Against an occupant of 4 stars, a candidate of 5 fails and one of 6
                // passes.
                auto better = [&](int64_t id, int64_t star) {
                    return id != occupant->Id && star > occupant->Star && qualifyingStar(star);
                };
                for (const auto* c : candidates)
                    if (c->Code == code && better(c->Id, c->Star)) return true;
                if (own)
                    for (const HeroTier& t : *own)
                        if (better(t.id, t.star)) return true;
            } else {
                // A vacant slot takes any hero of the right code, whatever its star.
                for (const auto* c : candidates)
                    if (c->Code == code) return true;
                if (own && !own->empty()) return true;
            }
        }
    }
    return false;
}

std::optional<std::string> CityRedDots::streetDot(int64_t streetId, bool full) {
    std::optional<std::string> first;
    // Keeps the first text, so the order of the calls sets the priority. The condition is an
    // argument and is worked out even when a reason is already held.
    auto reason = [&](bool holds, std::string_view text) {
        if (holds && !first) first = ctx_.text.lan(text);
    };
    // A feature's own answer comes before the checks below, which then cannot replace it.
    if (const StreetDotOffer* feature = src_.offers ? src_.offers->find<StreetDotOffer>() : nullptr)
        first = feature->streetDot(streetId);
    UserSettings* settings = src_.settings;
    switch (streetId) {
        case 14006:
            reason(isShowRedPointLvMore15(ctx_), "您有多余的普通头目可以遣散。");
            break;
        case 14004:
            reason(isShowRecruPoint(ctx_, src_.summonAlreadyShown && src_.summonAlreadyShown()),
                   "您获得了新的抽卡道具，可以进行头目召唤");
            break;
        case 14005: {
            const auto [log, tickets] =
                src_.arena ? isShowRedPoint_arenaFightLog(ctx_, *src_.arena, 3) : std::pair{false, false};
            reason(tickets, "竞技场挑战次数刷新了。");
            reason(log, "您有新的竞技场战斗记录。");
            // An empty string differs from no value: the dot holds, but with no words. It is set
            // only on a full check and only when no other reason was found.
            if (full && !first &&
                static_cast<int64_t>(
                    getTeamPosDataByTeamType(ctx_.store, num(TeamType::TeamTypeArenaDef)).size()) <
                    TeamPosMaxNum)
                first = std::string();
            break;
        }
        case 14019: {
            bool wheel = false;
            // The settings and the wheel flags are passed on by reference, so both pointers are
            // tested first; without either there is no dot.
            if (settings && src_.wheels)
                wheel = getTurnTableNormalShowRed(ctx_, *settings, *src_.wheels) ||
                        getTurnTableHeighShowRed(ctx_, *settings, *src_.wheels);
            reason(wheel, "幸运酒吧头目刷新了。");
            break;
        }
        case 14018:
            reason(isShowPointRank(), "您有新的奖励可以领取。");
            break;
        case 14013:
            reason(settings && isShowHeroTrainRed(ctx_, *settings), "特训基地有新的空槽位了。");
            reason(isShowHeroTrainNewRed(ctx_), "特训基地又可以解锁新的槽位了。");
            break;
        case 14012:
            reason(settings && src_.labyrinth && isShowLabyrinthRed(ctx_, *settings, *src_.labyrinth),
                   "新一轮劫掠游戏开始了。");
            break;
        case 14017:
            reason(isHaveCanAttrackUnionBoss(ctx_), "联盟通缉已刷新，请前往挑战。");
            reason(src_.unionReminds && isGetUserApply(ctx_, *src_.unionReminds), "有新的联盟申请需要审批");
            reason(isRefreshUnionShop(), "联盟商店");
            break;
        case 14007:
        case 14008:
        case 14010:
        case 14011: {
            // The last branch stands for 14011 alone because the case labels let no other street
            // in. A street added to the labels needs its own branch, or it would be read as
            // kForceTypeJT.
            const int64_t force = streetId == 14007   ? kForceTypeHSD
                                  : streetId == 14008 ? kForceTypeQLH
                                  : streetId == 14010 ? kForceTypeXDH
                                                      : kForceTypeJT;
            reason(isShowCampRed(force), "您有新的羁绊可以激活。");
            reason(isShowCampBossRed(force), "阵营首领已刷新，请前往挑战。");
            break;
        }
        default:
            break;
    }
    return first;
}

}  // namespace zq
