/*
 * Walks the loan receipts of the store through one helper, eachReceipt, and turns them into sorted
 * lists, counts and limits. The lists check and copy receipts, while the red dots take a cheaper
 * path: fieldsOf picks a few fields and firstPassing pops candidates from a heap until enough
 * pass. The dots compare op_time with a last-seen time kept as text in the settings, so a set
 * function writes it before the matching init function reads it. Ending the loans is the one step
 * that writes to the store. The equipment functions stand apart and work from the design tables.
 */
#include "game/friends/Mercenary.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>

#include "game/data/NewHeroMarks.h"
#include "game/data/RedDotEvents.h"
#include "game/rules/HeroAttribute.h"

namespace zq {
namespace {

// Cleared together when the loans end. A receipt list left out of this array would outlive the
// expiry.
constexpr std::array<std::string_view, 4> kReceiptFields = {"mercenary_my_apply", "mercenary_apply_me",
                                                            "mercenary_my_lend", "mercenary_lend_me"};
// Zero is a real status, so readers fall back to -1 for a missing one; with a fallback of 0 a
// receipt without status would count as a pending application.
constexpr int64_t kApplied = 0;
constexpr int64_t kLent = 1;

// Every record of a store field keyed by seqno, in the store's order.
template <class Fn>
void eachReceipt(const RuleContext& ctx, std::string_view field, Fn&& fn) {
    const Value all = ctx.store.get(field);
    // A field that is unset or not a table gives no calls, so the callers end up with an empty
    // list, a count of 0 or no seqno.
    if (!all.isTable()) return;
    for (auto [key, receipt] : *all.table())
        if (receipt.isTable()) fn(receipt);
}

bool ownHeroHeld(const RuleContext& ctx, int64_t uuid) {
    // A key whose value is not a table counts as not held, the same as a missing key.
    const Value* hero = ctx.store.peek("my_hero", KeyRef(uuid));
    return hero && hero->isTable();
}

// A whole number written by this code, nothing else: a damaged setting reads 0.
int64_t settingInt(UserSettings& settings, std::string_view key) {
    const std::string text = settings.getStringForKey(key, "0");
    int64_t value = 0;
    // The end pointer must reach the end of the text: "12x" parses as 12 but stops early and reads
    // 0. Empty text and a number past 64 bits give an error code and read 0 as well, which the
    // dots take as nothing seen yet.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void setSettingInt(UserSettings& settings, std::string_view key, int64_t value) {
    // Plain decimal text is the form settingInt accepts back in full.
    settings.setStringForKey(key, std::to_string(value));
    settings.flush();
}

// Receipt keys are a few letters, most told apart by the first: a call to compare bytes would cost more.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The values under `keys` (nullptr where missing or nil), found in one walk over the record's entries that
// stops once all are found: the dots read every receipt at the end of each stored message that touched the
// loans.
template <size_t N>
std::array<const Value*, N> fieldsOf(const Value* record, const std::array<std::string_view, N>& keys) {
    // Starts as all nullptr, so a missing record, a record that is no table and a missing key look
    // alike to the caller; intOf then turns each into its fallback. The pointers lead into the
    // record and own nothing.
    std::array<const Value*, N> out{};
    const Table* t = record ? record->table() : nullptr;
    if (!t) return out;
    if (t->readOnly()) {  // a view holds no entries of its own to walk
        for (size_t i = 0; i < N; ++i) out[i] = t->find(keys[i]);
        return out;
    }
    size_t found = 0;
    for (auto [key, value] : *t) {
        const std::string_view text = key.text();  // empty for a number
        if (text.empty()) continue;
        for (size_t i = 0; i < N; ++i)
            if (sameKey(text, keys[i])) {
                out[i] = &value;
                // Counts matches, so `keys` must not repeat: with a key listed twice, the inner
                // break would fill only its first place and the walk would never stop early.
                ++found;
                break;
            }
        if (found == N) break;
    }
    return out;
}

// Takes the nullable pointers of fieldsOf, which lets nested reads chain without tests: a missing
// hero gives a null uuid pointer and so 0.
int64_t intOf(const Value* v, int64_t fallback = 0) {
    return v ? v->asInt(fallback) : fallback;
}

// A receipt the dots may count, by where it stands in their order.
struct DotCandidate {
    // Pairs compare by op_time first and by seqno on a tie, so {50, 9} stands before {60, 2}, and
    // {50, 3} before both.
    std::pair<int64_t, int64_t> at;  // {op_time, seqno}
    const Value* receipt;
};

// The first `wanted` candidates in `before` order that pass `test`. The test (which reads the receipts'
// nested records) runs only on candidates taken from the heap, so usually on `wanted` of them.
template <class Before, class Test>
std::vector<DotCandidate> firstPassing(std::vector<DotCandidate> all, size_t wanted, Before before,
                                       Test test) {
    // make_heap puts the greatest first: invert the order to pop the first one.
    const auto after = [&before](const DotCandidate& a, const DotCandidate& b) { return before(b.at, a.at); };
    std::make_heap(all.begin(), all.end(), after);
    std::vector<DotCandidate> out;
    for (auto end = all.end(); end != all.begin() && out.size() < wanted; --end) {
        // pop_heap moves the first remaining candidate to end - 1, where the next line tests it;
        // the loop then shrinks the heap past it. A candidate that fails is dropped and the next
        // in order is tried, so `out` is in `before` order and may hold fewer than `wanted`, or
        // none.
        std::pop_heap(all.begin(), end, after);
        if (test(*(end - 1)->receipt)) out.push_back(*(end - 1));
    }
    return out;
}

// The newest op_time of the pending applications for held heroes; 0 without one.
int64_t newestApplyMe(const RuleContext& ctx) {
    std::vector<DotCandidate> pending;
    eachReceipt(ctx, "mercenary_apply_me", [&](const Value& r) {
        const auto [status, op_time] = fieldsOf<2>(&r, {"status", "op_time"});
        // An op_time of 0 or below is left out, since a result of 0 stands for no application. The
        // seqno place stays 0: only the time is returned, so ties need no order.
        if (intOf(status, -1) == kApplied && intOf(op_time) > 0) pending.push_back({{intOf(op_time), 0}, &r});
    });
    // std::greater makes the newest time come first. A receipt whose hero has no uuid fails the
    // test and the next newest takes its place: with times 90 (no uuid) and 70 the result is 70.
    const auto newest = firstPassing(std::move(pending), 1, std::greater<>(), [](const Value& r) {
        return intOf(fieldsOf<1>(fieldsOf<1>(&r, {"hero"})[0], {"uuid"})[0]) != 0;
    });
    return newest.empty() ? 0 : newest.front().at.first;
}

}  // namespace

MercenaryEquipSlots getMercenaryEquipTable(const RuleContext& ctx, int64_t heroGid, int64_t sum_equip_color,
                                           int64_t sum_equip_level) {
    MercenaryEquipSlots slots{};
    const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(heroGid);
    if (!hero) {
        ctx.log.warn(fmt::format("getMercenaryEquipTable: no hero row {}; four empty slots", heroGid));
        return slots;
    }
    const auto& index = ctx.cfg.indexes().mercenaryEquipCfgTable();
    const auto byType = index.find(hero->Type);
    for (size_t i = 0; i < slots.size(); ++i) {
        // The remainder of a split by four is at most 3: slots 1 to 3 take one more in turn.
        const auto share = [i](int64_t sum) {
            // A sum of 10 gives 10 / 4 = 2 with 2 left over, so the slots get 3, 3, 2, 2. The
            // clamp to 0 below keeps a negative sum from giving negative shares.
            return sum / 4 + (static_cast<int64_t>(i) < sum % 4 ? 1 : 0);
        };
        const int64_t rank = share(std::max<int64_t>(sum_equip_color, 0));
        const int64_t level = share(std::max<int64_t>(sum_equip_level, 0));
        const int64_t type = num(EquipTypeTable[i]);
        int64_t gid = 0;
        if (byType != index.end())
            if (const auto byRank = byType->second.find(rank); byRank != byType->second.end())
                if (const auto piece = byRank->second.find(type); piece != byRank->second.end()) gid = piece->second;
        // The slot stays {0, 0}: its share of the level sum is dropped, not moved to another slot.
        if (gid == 0) {
            ctx.log.debug(fmt::format("getMercenaryEquipTable: no piece for hero type {}, rank {}, type {}",
                                      hero->Type, rank, type));
            continue;
        }
        slots[i] = {gid, level};
    }
    return slots;
}

int64_t mercenaryHeroPower(const RuleContext& ctx, int64_t gid, int64_t level, const MercenaryEquipSlots& equip) {
    PnlInfoParams params;
    params.gid = gid;
    params.numLevel = level;
    params.equipTable = mercenaryInfoHero(gid, level, equip).equip;
    const auto info = getPnlInfo_hero(ctx, params);
    return info ? info->attr.numPower : 0;
}

HeroInfoHero mercenaryInfoHero(int64_t gid, int64_t level, const MercenaryEquipSlots& equip) {
    HeroInfoHero hero{.gid = gid, .level = level};
    // Empty slots are pushed too, so the list has four entries and a piece keeps its position.
    for (const MercenaryEquipSlot& slot : equip) hero.equip.push_back({slot.gid, slot.level});
    return hero;
}

std::vector<MercenaryLendEntry> getMercenaryList_my_lend(const RuleContext& ctx) {
    std::vector<MercenaryLendEntry> out;
    eachReceipt(ctx, "mercenary_my_lend", [&](const Value& loan) {
        if (loan.getInt("status", -1) != kLent) return;
        const int64_t uuid = loan.getTable("hero").getInt("uuid");
        const Value leaser = loan.getTable("leaser");
        if (uuid == 0 || !ownHeroHeld(ctx, uuid) || leaser.getInt("user_id") == 0) {
            ctx.log.error(fmt::format("mercenary: lent receipt {} has no held hero or no borrower; left out",
                                      loan.getInt("seqno")));
            return;
        }
        // ownHeroHeld has just found this key, which is why the pointer is read without a test.
        // Level and power come from the held hero, not from the receipt.
        const Value hero = *ctx.store.peek("my_hero", KeyRef(uuid));
        MercenaryLendEntry e{.uuid = uuid,
                             .gid = hero.getInt("gid"),
                             .level = hero.getInt("level"),
                             .power = hero.getInt("hero_power"),
                             .leaser = leaser};
        if (const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(e.gid)) {
            e.force = row->Force;
            e.star = row->Star;
            e.order = row->Order;
        }
        out.push_back(std::move(e));
    });
    std::sort(out.begin(), out.end(), [](const MercenaryLendEntry& a, const MercenaryLendEntry& b) {
        if (a.level != b.level) return a.level > b.level;
        if (a.star != b.star) return a.star > b.star;
        if (a.power != b.power) return a.power > b.power;
        if (a.order != b.order) return a.order < b.order;
        return a.uuid < b.uuid;
    });
    return out;
}

std::vector<Value> getMercenaryList_lend_me(const RuleContext& ctx) {
    std::vector<Value> out;
    eachReceipt(ctx, "mercenary_lend_me", [&](const Value& loan) {
        if (loan.getInt("status", -1) != kLent) return;
        const Value hero = loan.getTable("hero");
        const int64_t gid = hero.getInt("hero_gid");
        const Value lender = loan.getTable("lender");
        if (hero.getInt("uuid") == 0 || gid == 0 || lender.getInt("user_id") == 0) {
            ctx.log.error(fmt::format("mercenary: borrowed receipt {} has no hero or no lender; left out",
                                      loan.getInt("seqno")));
            return;
        }
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
        out.push_back(Value::record({{"seqno", Value(loan.getInt("seqno"))},
                                     {"uuid", Value(hero.getInt("uuid"))},
                                     {"gid", Value(gid)},
                                     {"level", Value(hero.getInt("hero_lvl"))},
                                     {"force", Value(row ? row->Force : 0)},
                                     {"star", Value(row ? row->Star : 0)},
                                     {"order", Value(row ? row->Order : 0)},
                                     {"lender", lender},
                                     {"sum_equip_color", Value(hero.getInt("sum_equip_color"))},
                                     {"sum_equip_level", Value(hero.getInt("sum_equip_level"))},
                                     {"op_time", Value(loan.getInt("op_time"))}}));
    });
    // The same order and the same tests as in initMercenaryRedPoint_lend_me; a change to one side
    // alone would make the dot judge other loans than the list shows.
    std::sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        if (a.getInt("op_time") != b.getInt("op_time")) return a.getInt("op_time") < b.getInt("op_time");
        return a.getInt("seqno") < b.getInt("seqno");
    });
    return out;
}

std::vector<MercenaryApplyGroup> getMercenaryList_apply_me(const RuleContext& ctx) {
    std::map<int64_t, MercenaryApplyGroup> byHero;
    eachReceipt(ctx, "mercenary_apply_me", [&](const Value& r) {
        if (r.getInt("status", -1) != kApplied) return;
        const int64_t uuid = r.getTable("hero").getInt("uuid");
        if (uuid == 0 || !ownHeroHeld(ctx, uuid)) return;
        MercenaryApplyGroup& g = byHero[uuid];
        g.uuid = uuid;
        g.entries.push_back({r.getTable("leaser"), r.getInt("seqno"), r.getInt("op_time")});
    });
    std::vector<MercenaryApplyGroup> out;
    out.reserve(byHero.size());
    for (auto& [uuid, g] : byHero) {
        std::sort(g.entries.begin(), g.entries.end(), [](const MercenaryApplyEntry& a, const MercenaryApplyEntry& b) {
            return a.op_time != b.op_time ? a.op_time < b.op_time : a.seqno < b.seqno;
        });
        out.push_back(std::move(g));
    }
    std::sort(out.begin(), out.end(), [](const MercenaryApplyGroup& a, const MercenaryApplyGroup& b) {
        // front() needs a filled group, and a group is created only in the step that adds its
        // first entry. Groups with oldest times 5 and 7 come out as 7, then 5, even if the first
        // also holds a 9.
        const int64_t ta = a.entries.front().op_time, tb = b.entries.front().op_time;
        return ta != tb ? ta > tb : a.uuid < b.uuid;
    });
    return out;
}

size_t getMercenaryMyApplyNum(const RuleContext& ctx) {
    size_t n = 0;
    eachReceipt(ctx, "mercenary_my_apply", [&n](const Value&) { ++n; });
    return n;
}

// Counts the built list and not the receipts, so a loan the list leaves out takes none of the
// kMercenaryLendMeMax places.
size_t getMercenaryLendMeNum(const RuleContext& ctx) { return getMercenaryList_lend_me(ctx).size(); }

std::pair<bool, KdError> isCanMercenaryApply(const RuleContext& ctx) {
    KdError code = KdError::KD_ERROR_NONE;
    if (getMercenaryMyApplyNum(ctx) >= kMercenaryMyApplyMax) code = KdError::KD_ERROR_MERCENARY_MY_APPLY_NUM;
    if (getMercenaryLendMeNum(ctx) >= kMercenaryLendMeMax) code = KdError::KD_ERROR_MERCENARY_LEND_ME_NUM;
    return {code == KdError::KD_ERROR_NONE, code};
}

int64_t getMercenaryBattleCount(const RuleContext& ctx, BattleType battleType) {
    std::string_view key;
    if (battleType == BattleType::BattleTypeBlock)
        key = "cnt_mercenary_block";
    else if (battleType == BattleType::BattleTypeTower)
        key = "cnt_mercenary_tower";
    else
        return 0;
    const Value* count = ctx.store.peek("user", key);
    return count ? count->asInt() : 0;
}

std::optional<int64_t> mercenaryOneKeySeqno(const RuleContext& ctx) {
    std::optional<int64_t> lowest;
    eachReceipt(ctx, "mercenary_apply_me", [&](const Value& r) {
        const int64_t seqno = r.getInt("seqno");
        // A seqno of 0 is what a missing one reads as, so it never becomes the lowest.
        if (r.getInt("status", -1) == kApplied && seqno != 0 && (!lowest || seqno < *lowest)) lowest = seqno;
    });
    return lowest;
}

bool checkMercenaryExpired(const RuleContext& ctx) {
    const Value* expired = ctx.store.peek("user", "mercenaryExpired");
    // At the exact expiry time the loans already end. Resetting mercenaryExpired to 0 below makes
    // the next call stop here, so the lists are cleared once per expiry time.
    if (!expired || !expired->isNumber() || expired->asNumber() <= 0 || ctx.now() < expired->asNumber())
        return false;
    for (std::string_view field : kReceiptFields) ctx.store.setType(field, std::nullopt, Value(), true);
    ctx.store.setType("my_mercenary", std::nullopt, Value(), true);
    ctx.store.setType("user", "mercenaryExpired", Value(0));
    ctx.store.setType("user", "cnt_mercenary_block", Value(0));
    ctx.store.setType("user", "cnt_mercenary_tower", Value(0));
    return true;
}

void initMercenaryRedPoint_apply_me(const RuleContext& ctx, UserSettings& settings, MercenaryDots& dots) {
    const int64_t newest = newestApplyMe(ctx);
    dots.apply_me = newest != 0 && newest > settingInt(settings, kApplyMeSeenKey);
}

void setMercenaryRedPoint_lend_meSeqno_apply_me_lastOpenLayer(const RuleContext& ctx, UserSettings& settings,
                                                              MercenaryDots& dots) {
    // Write first, then recompute: the dot then compares the newest time with itself and goes out.
    setSettingInt(settings, kApplyMeSeenKey, newestApplyMe(ctx));
    initMercenaryRedPoint_apply_me(ctx, settings, dots);
}

void initMercenaryRedPoint_lend_me(const RuleContext& ctx, UserSettings& settings, MercenaryDots& dots) {
    // The first three loans in the list's order (oldest op_time first), without building the list: this
    // runs at the end of every stored message that touched the loans.
    const int64_t seen = settingInt(settings, kLendMeSeenKey);
    std::vector<DotCandidate> lent;
    eachReceipt(ctx, "mercenary_lend_me", [&](const Value& loan) {
        const auto [status, op_time, seqno] = fieldsOf<3>(&loan, {"status", "op_time", "seqno"});
        if (intOf(status, -1) == kLent) lent.push_back({{intOf(op_time), intOf(seqno)}, &loan});
    });
    const auto oldest =
        firstPassing(std::move(lent), kMercenaryLendMeMax, std::less<>(), [](const Value& loan) {
            const auto [hero, lender] = fieldsOf<2>(&loan, {"hero", "lender"});
            const auto [uuid, gid] = fieldsOf<2>(hero, {"uuid", "hero_gid"});
            return intOf(uuid) != 0 && intOf(gid) != 0 && intOf(fieldsOf<1>(lender, {"user_id"})[0]) != 0;
        });
    // One newer loan among the first three is enough: times 10, 20 and 30 with 20 seen light the
    // dot; with 30 seen it is off.
    dots.lend_me = std::any_of(oldest.begin(), oldest.end(), [seen](const DotCandidate& e) { return e.at.first > seen; });
}

void setMercenaryOpTime_lend_me_lastOpenLayer(const RuleContext& ctx, UserSettings& settings,
                                              MercenaryDots& dots, int64_t op_time) {
    setSettingInt(settings, kLendMeSeenKey, op_time);
    if (op_time != 0) initMercenaryRedPoint_lend_me(ctx, settings, dots);
}

void wireMercenaryRedDots(RedDotEvents& events, const RuleContext& ctx, std::function<UserSettings*()> settings,
                          MercenaryDots& dots) {
    // Both actions hold ctx and dots by reference, so these must outlive the registrations;
    // `settings` is copied and asked at each event.
    events.addAction(eventId_redPoint_mercenary_apply_me, [&ctx, settings, &dots] {
        if (UserSettings* s = settings ? settings() : nullptr) initMercenaryRedPoint_apply_me(ctx, *s, dots);
    });
    events.addAction(eventId_redPoint_mercenary_lend_me, [&ctx, settings, &dots] {
        if (UserSettings* s = settings ? settings() : nullptr) initMercenaryRedPoint_lend_me(ctx, *s, dots);
    });
}

}  // namespace zq
