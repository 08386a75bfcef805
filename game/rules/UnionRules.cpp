/*
 * Answers the union screens from locally held data: the player's standing, war god appointments,
 * boss pages, red points, and the checks on a typed name or flag. Fields of the union itself come
 * from my_ally, while the player's rank, join time and points come from the user values. Boss, war
 * god and page records are loosely shaped Values, so their shape is tested before use and a
 * missing one falls back to a default. Membership rests on getUnionRank, which the union red
 * points also depend on.
 */
#include "game/rules/UnionRules.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "game/config/BossCfg.h"
#include "game/config/LeagueCfg.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/StrUtil.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/net/push/PushState.h"
#include "game/rules/FuncUnlock.h"

namespace zq {

namespace {

// Null when the field is absent. The value still belongs to the store, so the helpers below copy
// out what they need at once.
const Value* unionValue(dataMgr& store, std::string_view f) {
    return store.peek("my_ally", f);
}
// A field that is present but not a number gives the fallback too; userInt instead hands whatever
// it finds to asInt.
int64_t unionInt(dataMgr& store, std::string_view f, int64_t fallback) {
    const Value* v = unionValue(store, f);
    return v && v->isNumber() ? v->asInt(fallback) : fallback;
}
std::string unionText(dataMgr& store, std::string_view f) {
    const Value* v = unionValue(store, f);
    return v && v->isString() ? v->asString() : std::string();
}
int64_t userInt(dataMgr& store, std::string_view f) {
    const Value* v = store.peek("user", f);
    return v ? v->asInt(0) : 0;
}

// A whole decimal integer, nothing before or after it.
std::optional<int64_t> strictInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t out = 0;
    // from_chars skips no leading space and takes no plus sign, and the end test turns away
    // trailing characters: "12" gives 12, while " 12", "+12" and "12a" give nullopt. A number too
    // large for int64_t sets ec and gives nullopt as well.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

// -- Standing ---------------------------------------------------------------------------------------------

// The player's union rank is stored among the user values; my_ally never carries it.
int64_t getUnionRank(dataMgr& store) {
    return userInt(store, "ally_rank");
}

// A missing ally_rank reads 0, so a player without that value counts as outside any union.
bool isJoinUnion(dataMgr& store) {
    return getUnionRank(store) > 0;
}

int64_t getJoinUnionTime(dataMgr& store) {
    return userInt(store, "op_time");
}

int64_t getUserUnionPoint(dataMgr& store) {
    return userInt(store, "ally_point");
}

int64_t getUnionID(dataMgr& store) {
    return unionInt(store, "ally_id", 0);
}
int64_t getUnionLevel(dataMgr& store) {
    // The fallback is level 1, not 0, so getGodOfWarNums still asks for the slots of a real level
    // when no union data is stored.
    return unionInt(store, "level", 1);
}
std::string getUnionName(dataMgr& store) {
    return unionText(store, "name");
}
std::string getUnionFlag(dataMgr& store) {
    return unionText(store, "flag");
}
std::string getUnionFullName(dataMgr& store) {
    // Both parts may be empty, and the brackets stay: with no union data the result is "[]".
    return "[" + getUnionFlag(store) + "]" + getUnionName(store);
}
int64_t getUnionPower(dataMgr& store) {
    return unionInt(store, "power", 0);
}
int64_t getUnionAvatar(dataMgr& store) {
    const int64_t badge = unionInt(store, "avatar", 1);
    // An absent badge, one that is no number and one beyond UnionFlagLimit all end up as badge 1.
    return badge >= 1 && badge <= UnionFlagLimit ? badge : 1;
}
int64_t getUnionLanguage(dataMgr& store) {
    return unionInt(store, "language", 1);
}
std::string getUnionBbs(dataMgr& store) {
    return unionText(store, "bbs");
}
std::string getUnionDeclaration(dataMgr& store) {
    return unionText(store, "declaration");
}

// The ally fields are present even when no union data is stored, as 0 and empty strings, so a
// reader need not test for them.
Value getMyUserWithAlly(dataMgr& store) {
    return Value::record({{"ally_flag", Value(getUnionFlag(store))},
                          {"ally_id", Value(getUnionID(store))},
                          {"ally_name", Value(getUnionName(store))},
                          {"avatar", Value(getUserAvatar(store))},
                          {"name", Value(getUserName(store))},
                          {"user_id", Value(getUserId(store))},
                          {"usr_lvl", Value(getUserLevel(store))},
                          {"vip_lvl", Value(getUserVipLevel(store))}});
}
int64_t getUnionActivity(dataMgr& store) {
    return unionInt(store, "activity", 0);
}
int64_t getUnionPoint(dataMgr& store) {
    return unionInt(store, "point", 0);
}
int64_t getUnionFunds(dataMgr& store) {
    return unionInt(store, "funds", 0);
}
int64_t getUnionManor(dataMgr& store) {
    return unionInt(store, "manor", 0);
}
Value getUnionQualification(dataMgr& store) {
    const Value* v = unionValue(store, "qualification");
    // The fallback is a fresh table that is not put into the store; the caller can read fields
    // from the result without a nil test.
    return v && v->isTable() ? *v : Value::newTable();
}
Value getAllyHelp(dataMgr& store) {
    Value help = store.get("ally_help");
    return help.isTable() ? help : Value::newTable();
}

// -- War gods ---------------------------------------------------------------------------------------------

int64_t getGodOfWarNums(dataMgr& store) {
    return unionWarGodSlots(getUnionLevel(store));
}

AppointAnswer isCanBeAppoint(dataMgr& store, const MyAlly& ally, double now) {
    std::vector<std::pair<int64_t, Value>> slots;
    if (const Table* t = ally.AllyMars.table())
        for (auto [key, record] : *t)
            if (record.isTable()) slots.emplace_back(record.getInt("slot", key.asInt()), record);
    // Slot order decides the answer: the loop below returns at the first record with a positive
    // expired, so the lowest such slot settles it and later ones are not looked at.
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int64_t filled = 0;
    for (const auto& [slot, record] : slots) {
        if (record.getInt("user_id") > 0) ++filled;
        const int64_t expired = record.getInt("expired");
        if (expired <= 0) continue;
        if (now >= static_cast<double>(expired)) return {.allowed = true};
        // The fraction of now is cut before subtracting, which rounds the wait up: expired 1060 at
        // now 1000.6 gives 60 seconds, not 59.
        return {.allowed = false, .secondsLeft = expired - static_cast<int64_t>(now)};
    }
    // Reached when no record carries a positive expired; then the number of taken slots alone
    // decides.
    return {.allowed = filled < getGodOfWarNums(store)};
}

// The has test keeps a record without a user_id from matching uid 0.
bool isGodWarByUid(int64_t uid, const Value& mars) {
    if (const Table* t = mars.table())
        for (auto [key, record] : *t)
            if (record.isTable() && record.has("user_id") && record.getInt("user_id") == uid) return true;
    return false;
}

// Looks only through the war god records in AllyMars, so a union member who is not listed there
// gives false.
bool isSameUnion(int64_t user_id, const MyAlly& ally) {
    return isGodWarByUid(user_id, ally.AllyMars);
}

// -- Titles -----------------------------------------------------------------------------------------------

std::string_view unionRankTitle(int64_t rank) {
    const auto n = static_cast<int64_t>(UnionRanks.size());
    if (rank < 1 || rank > n) return {};
    // UnionRanks is indexed from its end: with n titles, rank n reads index 0 and rank 1 reads
    // index n - 1.
    return UnionRanks[static_cast<size_t>(n - rank)];
}

UnionLevelSeen unionLevelSeen(std::string_view setting, int64_t unionId, int64_t level) {
    const std::string fresh = std::to_string(unionId) + ":" + std::to_string(level);
    const size_t colon = setting.find(':');
    const std::optional<int64_t> id =
        colon == std::string_view::npos ? std::nullopt : strictInt(setting.substr(0, colon));
    const std::optional<int64_t> seen =
        colon == std::string_view::npos ? std::nullopt : strictInt(setting.substr(colon + 1));
    // A setting that cannot be read, or that belongs to another union, is replaced without a
    // popup, so joining a union does not announce its present level.
    if (!id || !seen || *id != unionId) return {.store = fresh};
    // With "77:3" stored, union 77 at level 4 gives a popup and "77:4" to store. At level 3 or
    // lower nothing is shown and there is nothing to store.
    if (*seen < level) return {.popup = true, .store = fresh};
    return {};
}

namespace {
Value bossAt(const Value& bosses, int64_t slot) {
    const Value* record = bosses.isTable() ? bosses.find(slot) : nullptr;
    return record && record->isTable() ? *record : Value();
}
// A record can be found under a key and still not be live: its own slot field has to name that
// slot.
bool liveAt(const Value& record, int64_t slot) {
    return record.isTable() && record.getInt("slot") == slot;
}
}  // namespace

// A live record takes precedence over everything else, so rank and activity matter only for page 2
// without one. A page other than 1 and 2 without a live record gives the default page.
UnionBossPage unionBossPage(int64_t page, const Value& bosses, int64_t rank, int64_t activity) {
    const Value record = bossAt(bosses, page);
    if (liveAt(record, page)) {
        UnionBossPage out{.live = true,
                          .fightsLeft = record.getInt("max_fight") - record.getInt("has_fight"),
                          .maxFight = record.getInt("max_fight"),
                          .expired = record.getInt("expired")};
        out.action = out.fightsLeft > 0 ? UnionBossAction::Challenge : UnionBossAction::NoFights;
        return out;
    }
    // Page 1 needs no opening: without a live record it can be challenged at once, with the full
    // UnionBossOpenMaxCnt fights shown.
    if (page == 1)
        return {.action = UnionBossAction::Challenge,
                .fightsLeft = UnionBossOpenMaxCnt,
                .maxFight = UnionBossOpenMaxCnt};
    if (page == 2) {
        // Rank is tested before activity, so a member below the BOSS rank gets NoRight even when
        // activity is too low as well.
        if (rank < UnionRangeCfg.BOSS) return {.action = UnionBossAction::NoRight};
        return {.action = activity >= UnionBossOpenActivityNum ? UnionBossAction::Open
                                                               : UnionBossAction::LowActivity};
    }
    return {};
}

// Looser than liveAt: any non-zero slot field will do, it need not equal the slot asked for.
bool unionBossFightable(const Value& bosses, int64_t slot) {
    const Value record = bossAt(bosses, slot);
    return record.isTable() && record.getInt("slot") != 0 &&
           record.getInt("max_fight") - record.getInt("has_fight") > 0;
}

UnionBossBest unionBossBest(const CfgMgr& cfg, const Value& topScore, int64_t bossType) {
    UnionBossBest out;
    const Value user = topScore.get("user");
    // A missing or empty name leaves holder at its default, as a missing damage row does for the
    // two rewards.
    if (user.isTable() && !user.getString("name").empty()) out.holder = user.getString("name");
    out.score = topScore.getInt("score");
    if (const auto* row = unionBossBestDamageRow(cfg, bossType, topScore.getInt("level"))) {
        out.reward1 = row->Reward1;
        out.reward2 = row->Reward2;
    }
    return out;
}

// -- Red points -------------------------------------------------------------------------------------------

bool isComposeHeroInBag(const RuleContext& ctx) {
    const Value items = ctx.store.get("items");
    const Table* t = items.table();
    if (!t) return false;
    for (auto entry : *t)
        if (isComposeHeroInBag(ctx, entry.value.getInt("gid"))) return true;
    return false;
}

bool isComposeHeroInBag(const RuleContext& ctx, int64_t itemId) {
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(itemId);
    // Turning away Param3 of 0 or less also guards the division below. That division is whole:
    // with Param3 50, holding 49 gives 0 and holding 50 gives 1.
    if (!row || row->BagType != num(ItemBagType::ItemBagTypeFragment) || row->Param3 <= 0) return false;
    return getItemNum(ctx.store, itemId) / row->Param3 >= 1;
}

bool isHaveCanAttrackUnionBoss(const RuleContext& ctx) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_Union)) return false;
    // Outside a union there is no boss to fight, whatever the records left behind say.
    if (!isJoinUnion(ctx.store)) return false;
    const PushState* push = ctx.push();
    const Value bosses = push ? push->myAlly.boss : Value();
    // No boss data, or no record at slot 1, counts as a fight available, in line with page 1 of
    // unionBossPage. The return also ensures that bosses is a table, which the unchecked
    // dereference in the loop below relies on.
    if (bossAt(bosses, 1).isNil()) return true;
    for (const auto& row : ctx.cfg.t_kd_cfg_boss_guild()) {
        for (auto [slot, boss] : *bosses.table()) {
            // Records are matched by their boss value against the configured Npc, so a record of a
            // boss without a config row does not count.
            if (!boss.isTable() || boss.getInt("boss") != row.Npc) continue;
            if (boss.getInt("max_fight") - boss.getInt("has_fight") > 0) return true;
        }
    }
    return false;
}

bool isGetUserApply(const RuleContext& ctx, const UnionReminds& reminds) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_Union)) return false;
    return getUnionRank(ctx.store) >= UnionRangeCfg.APPROVE && reminds.APPLY > 0;
}

// Merges by plus_id: "del" removes the entry, any other kind replaces it in place or appends it.
// From entries 4 and 7, deleting 4 leaves 7, an update of 7 keeps its place, and a new 9 goes to
// the end. The flag repeated says whether records is a list or one single record.
void updateInfoKingdomPlus(Value& ntfKingdomPlus, const Value& records, std::string_view kind,
                           bool repeated) {
    if (!ntfKingdomPlus.isTable()) ntfKingdomPlus = Value::newTable();
    Value list = ntfKingdomPlus.get("kingdom_plus");
    std::vector<Value> entries = valuesOf(list);
    auto merge = [&](const Value& record) {
        // A record without a positive plus_id has nothing to be matched by and is passed over.
        if (!record.isTable() || record.getInt("plus_id") <= 0) return;
        const int64_t id = record.getInt("plus_id");
        auto it = std::find_if(entries.begin(), entries.end(),
                               [id](const Value& e) { return e.getInt("plus_id") == id; });
        if (kind == "del") {
            if (it != entries.end()) entries.erase(it);
        } else if (it != entries.end()) {
            *it = clone(record);
        } else {
            // Cloned so that the kept list shares no table with the incoming record.
            entries.push_back(clone(record));
        }
    };
    if (repeated) {
        for (const Value& record : valuesOf(records)) merge(record);
    } else {
        merge(records);
    }
    // The list is built anew from the entries, so a deletion leaves no gap in it.
    Value out = Value::newTable(entries.size());
    for (Value& e : entries) out.push(std::move(e));
    ntfKingdomPlus.set("kingdom_plus", std::move(out));
}

// The size is in bytes: exactly three give 1, any other length, an empty text included, gives 4.
int64_t unionSearchReason(std::string_view text) {
    return text.size() == 3 ? 1 : 4;
}

int64_t unionBadgeShown(int64_t avatar) {
    return avatar >= 1 && avatar <= UnionFlagLimit ? avatar : 1;
}

std::string unionShownName(const Value& ally) {
    return inviteName(ally.getString("flag"), ally.getString("name"));
}

Value unionPageRecord(const Value& detail, const Value& row) {
    const Value inner = detail.get("ally");
    // Without a usable detail the list row is shown as it is, or an empty table if there is no row
    // either.
    if (!detail.isTable() || !inner.isTable()) return row.isTable() ? row : Value::newTable();
    // A list-shaped record: its ally is the identity record itself.
    if (!inner.get("ally").isTable()) return detail;
    // From here the identity sits one level deeper, at detail.ally.ally. The parts are gathered
    // into the flat shape of a list record, the detail's values going before the row's.
    Value out = Value::newTable();
    out.set("ally", inner.get("ally"));
    out.set("activity", detail.has("activity") ? detail.get("activity") : row.get("activity"));
    const Value& declared = inner.has("declaration") ? inner.get("declaration") : row.get("declaration");
    if (!declared.isNil()) out.set("declaration", declared);
    const Value& condition =
        inner.get("qualification").isTable() ? inner.get("qualification") : row.get("qualification");
    if (condition.isTable()) out.set("qualification", condition);
    for (const char* key : {"cur_member", "max_member", "is_applying", "rank", "power"})
        if (row.has(key)) out.set(key, row.get(key));
    // The row's own count wins. Without one, the counts under members are added up: 1, 4 and 20
    // give 25.
    if (!out.has("cur_member"))
        if (const Table* counts = detail.get("members").table()) {
            int64_t n = 0;
            for (auto [k, c] : *counts) n += c.asInt(0);
            out.set("cur_member", Value(n));
        }
    return out;
}

// Action 1 sets is_applying and 9 clears it; any other action leaves the rows alone. True means
// that a row of that union was found, even if its mark already had the same value.
bool applyUnionApplyMark(std::vector<Value>& rows, int64_t action, int64_t allyId) {
    if (action != 1 && action != 9) return false;
    bool changed = false;
    for (Value& r : rows)
        if (r.get("ally").getInt("ally_id") == allyId) {
            r.set("is_applying", Value(action == 1));
            changed = true;
        }
    return changed;
}

// Rows count from 1: row 2 gives image/tower/rank02.png, and row 0 or anything past 3 gives an
// empty path.
std::string unionListRankPic(size_t row) {
    if (row < 1 || row > 3) return {};
    return "image/tower/rank0" + std::to_string(row) + ".png";
}

namespace {

// An empty text passes, since all_of holds over nothing; both callers test the length first. Bytes
// of non-ASCII characters fail.
bool asciiLettersOrDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

constexpr std::string_view kTooShort = "输入字符不能少于3个";
constexpr std::string_view kNotLettersOrDigits = "必须为英文或数字";

}  // namespace

UnionEntryCheck unionNameCheck(std::string_view name) {
    if (getStringLen(name) < 3) return {false, kTooShort};
    return {true, {}};
}

UnionEntryCheck unionFlagCheck(std::string_view flag) {
    if (getStringLen(flag) < UnionFlagWidth) return {false, kTooShort};
    // Only the first UnionFlagWidth of the flag is tested, so a longer one can pass here and still
    // fail unionCreateEntriesValid, which wants the exact width.
    if (!asciiLettersOrDigits(getStringByLen(flag, UnionFlagWidth))) return {false, kNotLettersOrDigits};
    return {true, {}};
}

std::string unionNameEntry(std::string_view typed) {
    return getStringLen(typed) > UnionNameMaxWidth ? getStringByLen(typed, UnionNameMaxWidth)
                                                   : std::string(typed);
}

std::string unionFlagEntry(std::string_view typed) {
    return getStringLen(typed) > UnionFlagWidth ? getStringByLen(typed, UnionFlagWidth) : std::string(typed);
}

bool unionCreateEntriesValid(std::string_view name, std::string_view flag) {
    return getStringLen(name) >= 3 && getStringLen(flag) == UnionFlagWidth && asciiLettersOrDigits(flag);
}

std::string inviteName(std::string_view tag, std::string_view name) {
    // The size is in bytes. "ABC" with "Wolves" gives "[ABC]Wolves"; a tag of any other size, an
    // empty one included, is left out together with its brackets.
    if (tag.size() == 3) return "[" + plainUtf8(tag) + "]" + plainUtf8(name);
    return plainUtf8(name);
}

}  // namespace zq
