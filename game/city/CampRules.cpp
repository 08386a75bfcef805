/*
 * Works out what the camp screens show and allow: faction tabs, bonds filled with own or lent
 * heroes, and the faction boss. Bond records come from the last kingdom push, own heroes from the
 * store grouped by hero code, and lent ones from dispatchHeroList. fetterRows joins these into
 * rows, whose levels and counts feed the text helpers, and asks isHaveBetterHero for the red dots.
 * For one slot, fetterCandidates lists the choices and fetterConfirm decides whether the pick is
 * sent. The functions keep no state of their own, so a screen must ask again after a push.
 */
#include "game/city/CampRules.h"

#include <algorithm>

#include "game/chat/ChatMgr.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/net/push/PushState.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroSort.h"
#include "game/rules/LentHeroes.h"

namespace zq {

namespace {

// Bond slots one lender's heroes may fill, counted over all bonds together.
constexpr int64_t kLenderLimit = 3;
// From this star up a hero is never reported as having a better one.
constexpr int64_t kTopStar = 8;

// Empty until the kingdom push has arrived, so callers simply loop over nothing.
std::vector<Value> bondRecords(const RuleContext& ctx) {
    const PushState* push = ctx.push();
    return push && push->NtfKingdomPlus.isTable() ? valuesOf(push->NtfKingdomPlus.get("kingdom_plus"))
                                                  : std::vector<Value>{};
}

// The stars that count as a step up. A 5-star tier therefore raises no dot over a 4-star hero, but
// a 6-star one does.
bool reachedStar(int64_t star) {
    return star == 4 || star == 6 || star == 8 || star == 10;
}

// Zero also means the player, as fetterCandidates writes 0 into the picks of own heroes.
bool isOwn(const RuleContext& ctx, int64_t userId) {
    return userId == 0 || userId == getUserId(ctx.store);
}

std::string ownName(const RuleContext& ctx) {
    return getUserName(ctx.store, [&ctx](std::string_view s) { return ctx.text.lan(s); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Factions
// ---------------------------------------------------------------------------------------------------------

const std::array<CampFaction, 4>& campFactions() {
    // The order of the entries is the order of the tabs, so moving one changes which tab a faction
    // gets. The first number is the force, which differs from the tab: force 4 is tab 3 and force
    // 8 is tab 4.
    static const std::array<CampFaction, 4> table = {{
        {1, FuncType::FuncType_KingdomTechQLH, FuncType::FuncType_KingdomBossQLH,
         TeamType::TeamTypeForceBoss1, 3, "每周1.3.5开启该阵营"},
        {2, FuncType::FuncType_KingdomTechHSD, FuncType::FuncType_KingdomBossHSD,
         TeamType::TeamTypeForceBoss2, 2, "每周2.4.6开启该阵营"},
        {4, FuncType::FuncType_KingdomTechXDH, FuncType::FuncType_KingdomBossXDH,
         TeamType::TeamTypeForceBoss3, 1, "每周2.4.6开启该阵营"},
        {8, FuncType::FuncType_KingdomTechJT, FuncType::FuncType_KingdomBossJT, TeamType::TeamTypeForceBoss4,
         4, "每周1.3.5开启该阵营"},
    }};
    return table;
}

// Tabs count from 1. A force not in the table falls back to the first tab.
int64_t campTabOfForce(int64_t force) {
    for (size_t i = 0; i < campFactions().size(); ++i)
        if (campFactions()[i].force == force) return static_cast<int64_t>(i) + 1;
    return 1;
}

const CampFaction& campFactionOfTab(int64_t tab) {
    // The clamp keeps the index within 0 to 3: tab 0 reads the first entry and tab 9 the last.
    return campFactions()[static_cast<size_t>(std::clamp<int64_t>(tab, 1, 4) - 1)];
}

std::string campBannerPic(int64_t tab) {
    return "image/rank/rankBar0" + std::to_string(campFactionOfTab(tab).banner) + ".png";
}

// ---------------------------------------------------------------------------------------------------------
// Lenders
// ---------------------------------------------------------------------------------------------------------

int64_t lenderSlotCount(const RuleContext& ctx, int64_t userId, int64_t cap) {
    int64_t n = 0;
    for (const Value& record : bondRecords(ctx))
        for (const Value& slot : valuesOf(record.get("hero")))
            if (slot.isTable() && slot.getInt("hero_id") > 0 && slot.getInt("user_id") == userId)
                if (++n >= cap) return n;
    return n;
}

bool isMaxUseOtherUserHero(const RuleContext& ctx, int64_t userId) {
    // The test for a positive id keeps own heroes, stored under 0, out of the limit.
    return userId > 0 && lenderSlotCount(ctx, userId, kLenderLimit) >= kLenderLimit;
}

LenderInfo lenderInfo(const RuleContext& ctx, const ChatMgr* chat, int64_t userId) {
    if (!chat) return {};
    const PushState* push = ctx.push();
    const auto [name, online] = chat->getFriendName(userId, push ? push->myAlly.members : Value());
    // An empty name together with a zero login value means the chat knows nothing of this user.
    // Such a lender counts as online, so missing data does not hide their heroes; only a known one
    // who fails the seven day check is offline.
    const bool known = !name.empty() || online != 0;
    return {name, !known || !ChatMgr::is7DayNoLogin(online, ctx.now())};
}

// Groups by the Code of the config row, so the same hero at different stars, each with its own
// gid, falls into one list. Star and order come from the config, the level from the hero itself. A
// hero without a config row is left out.
std::shared_ptr<const OwnHeroesByCode> ownHeroesByCode(const RuleContext& ctx) {
    return ctx.views.get<OwnHeroesByCode>("city.ownHeroesByCode", {"my_hero"}, [&] {
        OwnHeroesByCode out;
        forEachHero(ctx.store, [&](const HeroView& hero) {
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
            if (!row) return;
            out[row->Code].push_back({.seqno = hero.seqno(),
                                      .gid = hero.gid(),
                                      .level = hero.level(),
                                      .star = row->Star,
                                      .order = row->Order});
        });
        return out;
    });
}

// Keeps one entry for each gid under a code, because the dot check needs only id and star: five
// copies of one hero make a single tier.
std::shared_ptr<const HeroTiersByCode> ownHeroTiersByCode(const RuleContext& ctx) {
    return ctx.views.get<HeroTiersByCode>("city.ownHeroTiersByCode", {"my_hero"}, [&] {
        HeroTiersByCode out;
        for (const auto& [code, heroes] : *ownHeroesByCode(ctx)) {
            std::vector<HeroTier>& tiers = out[code];
            for (const OwnHeroOfCode& hero : heroes)
                if (std::none_of(tiers.begin(), tiers.end(),
                                 [&](const HeroTier& t) { return t.id == hero.gid; }))
                    tiers.push_back({.id = hero.gid, .star = hero.star});
        }
        return out;
    });
}

// True when a lent or own hero with the same code as heroId beats the given star. fetterRows calls
// it in two ways: for a filled slot with the hero's star and any false, and for an empty slot with
// star -1 and any true, where one hero of the code is enough.
bool isHaveBetterHero(const RuleContext& ctx, const ChatMgr* chat, int64_t heroId, int64_t star, bool any) {
    if (star >= kTopStar) return false;
    const auto* own = ctx.cfg.get_t_kd_cfg_hero_by(heroId);
    if (!own) return false;
    const int64_t code = own->Code;
    // A tier of the same code.
    auto qualifies = [&](int64_t id, int64_t tierStar) {
        // For a 4-star hero with any false, a 4-star or 5-star tier fails and a 6-star one passes.
        // With star -1 and any true, even a 1-star tier passes.
        if (tierStar <= star) return false;
        if (any) return star == -1 || reachedStar(tierStar);
        return id != heroId && reachedStar(tierStar);
    };
    if (const Table* lenders = ctx.store.get("dispatchHeroList").table()) {
        for (auto [userKey, heroes] : *lenders) {
            const int64_t userId = userKey.asInt();
            // A lender who is away or already fills three slots cannot supply the hero, so their
            // heroes raise no dot.
            if (!lenderInfo(ctx, chat, userId).online || isMaxUseOtherUserHero(ctx, userId)) continue;
            for (const Value& hero : valuesOf(heroes)) {
                const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.getInt("gid"));
                if (row && row->Code == code && qualifies(row->Id, row->Star)) return true;
            }
        }
    }
    const auto tiers = ownHeroTiersByCode(ctx);
    const auto it = tiers->find(code);
    return it != tiers->end() && std::any_of(it->second.begin(), it->second.end(),
                                             [&](const HeroTier& t) { return qualifies(t.id, t.star); });
}

// ---------------------------------------------------------------------------------------------------------
// Fetter page
// ---------------------------------------------------------------------------------------------------------

Value fetterRecord(const RuleContext& ctx, int64_t plusId) {
    // The first record of the bond wins; with none, an empty Value comes back.
    for (const Value& record : bondRecords(ctx))
        if (record.getInt("plus_id") == plusId) return record;
    return Value();
}

std::vector<FetterRow> fetterRows(const RuleContext& ctx, const ChatMgr* chat, int64_t force) {
    std::vector<FetterRow> out;
    const auto* rows = ctx.cfg.indexes().getCfgRelationByForce(force);
    if (!rows) return out;
    const std::vector<Value> records = bondRecords(ctx);
    const std::string myName = ownName(ctx);
    for (const auto& [place, row] : *rows) {
        FetterRow shown{.row = row};
        const int64_t codes[] = {row->Hero1, row->Hero2, row->Hero3};
        bool anyHeld = false;
        // Points into records, which must therefore stay unchanged while the rows are built.
        const Value* record = nullptr;
        for (int64_t slot = 1; slot <= 3; ++slot) {
            const int64_t code = codes[slot - 1];
            // An unused slot is skipped but the others keep their numbers: codes 12, 0 and 30 give
            // slots 1 and 3.
            if (code <= 0) continue;
            FetterSlot s{.slot = slot, .code = code};
            // The first record of this bond that holds a hero in this slot decides it.
            Value held;
            for (const Value& r : records) {
                if (r.getInt("plus_id") != row->Id) continue;
                // Remembers the bond's first record even if it holds no hero in this slot; the
                // row's level is read from it.
                if (!record) record = &r;
                const Value h = r.get("hero").get(slot);
                if (h.isTable() && h.getInt("hero_id") > 0) {
                    held = h;
                    break;
                }
            }
            if (held.isTable()) {
                anyHeld = true;
                const int64_t user = held.getInt("user_id");
                const int64_t seqno = held.getInt("hero_id");
                int64_t gid = 0;
                int64_t level = 0;
                std::string holder;
                // An own hero is looked up by its seqno in the store, a lent one in the lender's
                // dispatch list. If the own hero is gone, gid stays 0.
                if (isOwn(ctx, user)) {
                    if (const auto hero = findHero(ctx.store, seqno)) {
                        gid = hero->gid();
                        level = hero->level();
                    }
                    holder = myName;
                } else {
                    const Value lent = getDispatchHeroData(ctx.store, user, seqno);
                    gid = lent.getInt("gid");
                    level = lent.getInt("level");
                    holder = lenderInfo(ctx, chat, user).name;
                }
                // A held hero that leads to no config row leaves found false, so the slot is drawn
                // as an empty one. anyHeld is already set by then, and the row keeps its level.
                if (const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(gid)) {
                    s.found = true;
                    s.gid = gid;
                    s.seqno = seqno;
                    s.userId = user;
                    s.star = hero->Star;
                    s.level = level;
                    s.holder = holder;
                    s.redPoint = isHaveBetterHero(ctx, chat, gid, hero->Star, false);
                }
            }
            if (!s.found) {
                // An empty slot still needs a face, so one is picked among the heroes of the code.
                s.gid = getRandomHeroGidByCode(ctx, code);
                s.redPoint = s.addButton = isHaveBetterHero(ctx, chat, s.gid, -1, true);
            }
            if (s.found) {
                // The counts overlap: a 6-star hero adds to the first two and an 8-star one to all
                // three, so each reads as "at least this grade".
                if (s.star >= 3) ++shown.counts[0];
                if (s.star >= 6) ++shown.counts[1];
                if (s.star >= 8) ++shown.counts[2];
            }
            shown.slots.push_back(std::move(s));
        }
        // The record's level counts only while some slot holds a hero; otherwise the row shows 0.
        shown.level = anyHeld && record ? record->getInt("level") : 0;
        out.push_back(std::move(shown));
    }
    return out;
}

std::string fetterActivatedText(const TextLookup& text, const std::vector<FetterRow>& rows) {
    int64_t sum = 0;
    for (const FetterRow& r : rows) sum += r.level;
    // Each bond has three levels to reach, so four bonds at levels 3, 1, 0 and 2 read (6/12).
    return text.lan("激活条数") + "(" + std::to_string(sum) + "/" + std::to_string(3 * rows.size()) + ")";
}

// Tier 1 asks only for the number of heroes, tiers 2 and up also for a grade. The counts put the
// held number first: 2 heroes in a bond of 3 slots read (2/3).
std::string fetterTierText(const TextLookup& text, int tier, int64_t slotNum, int64_t count) {
    const std::string counts = "(" + std::to_string(count) + "/" + std::to_string(slotNum) + ")";
    if (tier <= 1) return text.lan("雇佣{1}个英雄", {Value(slotNum)}) + " " + counts;
    const std::string grade = text.lan(tier == 2 ? "精英" : "史诗") + "+";
    return text.lan("雇佣{1}个英雄为", {Value(slotNum)}) + grade + counts;
}

// Each entry is an effect id followed by its value. An empty entry or an id of 0 or less is
// skipped, and a missing value is taken as 0.
std::string fetterEffectText(const RuleContext& ctx, const std::vector<std::vector<int64_t>>& effects) {
    std::string out;
    for (const auto& entry : effects) {
        if (entry.empty() || entry[0] <= 0) continue;
        const EffectStr e =
            getOneEffectStr(ctx, entry[0], entry.size() > 1 ? static_cast<double>(entry[1]) : 0.0, 1);
        if (!out.empty()) out += "    ";
        out += e.name + e.value;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Slot popup
// ---------------------------------------------------------------------------------------------------------

std::vector<FetterCandidate> fetterCandidates(const RuleContext& ctx, const ChatMgr* chat, int64_t heroCode) {
    std::vector<FetterCandidate> out;
    auto add = [&](int64_t userId, int64_t seqno, int64_t gid, int64_t level, const std::string& name) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
        if (!row || row->Code != heroCode) return;
        out.push_back({.pick = {userId, seqno},
                       .gid = gid,
                       .level = level,
                       .star = row->Star,
                       .order = row->Order,
                       .userName = name});
    };
    if (const Table* lenders = ctx.store.get("dispatchHeroList").table()) {
        for (auto [userKey, heroes] : *lenders) {
            const int64_t userId = userKey.asInt();
            const LenderInfo lender = lenderInfo(ctx, chat, userId);
            if (!lender.online) continue;
            if (const Table* t = heroes.table())
                for (auto [seqKey, hero] : *t)
                    add(userId, hero.getInt("uuid", seqKey.asInt()), hero.getInt("gid"), hero.getInt("level"),
                        lender.name);
        }
    }
    const std::string myName = ownName(ctx);
    const auto own = ownHeroesByCode(ctx);
    if (const auto it = own->find(heroCode); it != own->end())
        for (const OwnHeroOfCode& hero : it->second)
            out.push_back({.pick = {0, hero.seqno},
                           .gid = hero.gid,
                           .level = hero.level,
                           .star = hero.star,
                           .order = hero.order,
                           .userName = myName});
    // Higher star first, then higher level, then lower user id, which puts own heroes ahead of
    // equal lent ones. An 8-star hero at level 1 still comes before a 6-star one at level 50. Full
    // ties keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [](const FetterCandidate& a, const FetterCandidate& b) {
        if (a.star != b.star) return a.star > b.star;
        if (a.level != b.level) return a.level > b.level;
        return a.pick.userId < b.pick.userId;
    });
    return out;
}

FetterConfirm fetterConfirm(const RuleContext& ctx, std::optional<HeroPick> first,
                            std::optional<HeroPick> selected) {
    // Comparing the optionals also covers a slot that was empty and stays so: nothing changed, so
    // nothing is sent.
    if (first == selected) return FetterConfirm::Close;
    // Checked only when a hero is selected. Clearing a filled slot leaves selected empty and goes
    // straight to Send.
    if (selected && isMaxUseOtherUserHero(ctx, selected->userId)) return FetterConfirm::LenderLimit;
    return FetterConfirm::Send;
}

// ---------------------------------------------------------------------------------------------------------
// Boss
// ---------------------------------------------------------------------------------------------------------

bool isForceBossOpen(const RuleContext& ctx, int64_t force) {
    const PushState* push = ctx.push();
    if (!push || !push->NtfNewDay.isTable()) return false;
    bool listed = false;
    for (const Value& f : valuesOf(push->NtfNewDay.get("kingdom_boss")))
        if (f.asInt(0) == force) listed = true;
    const double now = ctx.now();
    // Being listed is not enough, as the push may be from an earlier day. The start belongs to the
    // window and the end does not: from 1000 to 1100, the boss is open at 1000 and closed at 1100.
    return listed && push->NtfNewDay.getNumber("today_zero") <= now &&
           now < push->NtfNewDay.getNumber("today_ends");
}

// No fight data means the boss is not open. With 3 fights allowed and 1 used, the button reads
// 2/3; once nothing is left, or the used count exceeds the allowed one, it is Spent.
BossButton bossButton(const TextLookup& text, const BossFights* fights) {
    if (!fights) return {BossButton::State::NotOpen, text.lan("不在开启时间内")};
    const int64_t remaining = fights->max_fight - fights->has_fight;
    if (remaining <= 0) return {BossButton::State::Spent, text.lan("今日次数已用完")};
    return {BossButton::State::Open,
            text.lan("剩余挑战次数") + std::to_string(remaining) + "/" + std::to_string(fights->max_fight)};
}

}  // namespace zq
