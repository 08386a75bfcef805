// Union pushes: reminder counters, the player's own union, its member list and war gods, its bosses.

#include <string>
#include <unordered_map>

#include "game/core/Lang.h"
#include "game/core/keys/ChatKeys.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {
namespace {

// NtfMyAlly reasons.
constexpr int64_t kJoined = 1;
constexpr int64_t kExpelled = 4;

// NtfAllyMember reasons.
enum class MemberReason : int64_t {
    FullList = 1,
    Joined = 2,
    Expelled = 3,
    Left = 4,
    Promoted = 5,
    Demoted = 6,
    LeaderChanged = 7,  // two records: the new leader, then the former one
    WarGods = 8,
};

// "{1}" filled without a text table, so the toast still names the union.
std::string fillFirst(std::string text, const std::string& param) {
    // Replaces just the first "{1}"; 3 is the length of that marker. A text without the marker
    // comes back unchanged.
    if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, param);
    return text;
}

// Returns the same reference it was given, so a caller can write to the field straight away. A
// field that already holds a table keeps its contents; one that holds something else becomes an
// empty table.
Value& ensureTable(Value& v) {
    if (!v.isTable()) v = Value::newTable();
    return v;
}

// Merges a war-god list into the held records. The key is the entry's own slot field, not its
// position in the list, so two entries with one slot leave the later one. A value without a table
// changes nothing.
void storeWarGods(Value& mars, const Value& list) {
    if (const Table* t = list.table())
        for (const auto& [i, entry] : *t)
            if (entry.has("slot")) mars.set(entry.getInt("slot"), entry);
}

// Serves both the expelled and the left reasons, which differ in no way here. Just the first
// member record is read, and its user_id is looked up in the held list.
void memberLeft(NoticeApi& a, const Value& msg) {
    const Value first = msg.getTable("member").get(1);
    if (!first.has("user_id")) return skipped(a, "NtfAllyMember", "the leaving member's user_id");
    const int64_t userId = first.getInt("user_id");
    Value& members = a.state().myAlly.members;
    // The dereference relies on NtfAllyMember having made members a table before it calls this.
    Table& list = *members.table();
    for (int64_t i = 1; i <= list.len(); ++i) {
        // The list counts from 1 and may have a gap, hence the null test. The default of -1 keeps
        // an entry without a user_id from matching an id of 0.
        if (list.find(i) == nullptr || list.find(i)->getInt("user_id", -1) != userId) continue;
        // The aid-hero rule reads the member list, so it runs before the entry goes.
        callIf(a.context().ally.delDispatchQuitUnion, userId);
        list.remove(i);
        // At most one entry goes, the first with this id. Stopping here also means the index is
        // not used again on a list that has just changed.
        break;
    }
    // Runs even when the id was not found in the list.
    callIf(a.context().ally.RefreshUnionMain);
}

// Gathers the pushed ranks by user_id first, then walks the member list once, so the order of the
// records does not matter. This lets one routine serve a promotion, a demotion and the two records
// of a leader change. The caller must pass a table, since it is dereferenced unchecked.
void ranksChanged(NoticeApi& a, const Value& records) {
    std::unordered_map<int64_t, Value> rankOf;
    int64_t count = 0;
    for (const auto& [i, rec] : *records.table()) {
        ++count;
        // If a user_id comes twice, the first record's rank is kept.
        rankOf.try_emplace(rec.getInt("user_id"), rec.get("ally_rank"));
    }
    int64_t matched = 0;
    for (const auto& [i, member] : *a.state().myAlly.members.table()) {
        auto it = rankOf.find(member.getInt("user_id"));
        if (it == rankOf.end()) continue;
        Value m = member;
        m.set("ally_rank", it->second);
        // Ends the walk once as many members matched as there were records. With a leader change
        // of two records whose members stand at places 3 and 10, the walk stops at 10. An id that
        // is not in the list, or a repeated one, keeps the count from being reached, and the walk
        // then runs to the end.
        if (++matched >= count) break;
    }
    callIf(a.context().ally.RefreshUnionMain);
}

// Stores each entry under its slot and collects user ids for the member management screen. Both
// the list and AllyMars must be tables when this is called.
void warGodsChanged(NoticeApi& a, const Value& list) {
    Value& mars = a.state().myAlly.AllyMars;
    Value ids = Value::newTable();
    for (const auto& [i, entry] : *list.table()) {
        if (!entry.has("slot")) continue;
        const int64_t slot = entry.getInt("slot");
        // Slots of 0 or below are stored like the others but add no id for the screen.
        if (slot > 0) {
            // The id is that of the record held before this push, or the new entry's if the slot
            // had no record. If user 7 holds slot 2 and the push puts user 9 there, 7 is
            // collected; if slot 2 had no record, 9 is. A held record without a user_id adds
            // nothing.
            const Value* held = mars.find(slot);
            if (held != nullptr && held->has("user_id"))
                ids.push(held->get("user_id"));
            else if (held == nullptr && entry.getInt("user_id") > 0)
                ids.push(entry.get("user_id"));
        }
        // Must follow the lookup above: held points into this table, and the earlier holder is
        // gone from the slot once the new entry is written.
        mars.set(slot, entry);
    }
    if (ids.len() > 0) callHook(a, keys::unionMemberManage_Mar, ids);
}

}  // namespace

void NtfAllyAllyRemind(NoticeApi& api) {
    listen(api, "NtfAllyAllyRemind", [](const NoticeApi& a, const Value& msg) {
        const Value remind = msg.getTable("ally_remind");
        if (remind.isNil()) return skipped(a, "NtfAllyAllyRemind", "ally_remind");
        // The count is handed over before the update hook is called, so a redraw made by that hook
        // can already use it.
        callIf(a.context().ally.setRemind, UnionRemind::APPLY, remind.getInt("cnt_apply"));
        callIf(a.context().ally.UpdateApplyRemind);
    });
}

void NtfUserAllyRemind(NoticeApi& api) {
    // The invitations show on the next opening of the union screens; nothing is redrawn.
    listen(api, "NtfUserAllyRemind", [](const NoticeApi& a, const Value& msg) {
        const Value remind = msg.getTable("user_remind");
        if (remind.isNil()) return skipped(a, "NtfUserAllyRemind", "user_remind");
        callIf(a.context().ally.setRemind, UnionRemind::INVITE, remind.getInt("cnt_invite"));
    });
}

void NtfMyAlly(NoticeApi& api) {
    // Promotions and demotions (2, 3) are fully applied by storing.
    listen(api, "NtfMyAlly", [](const NoticeApi& a, const Value& msg) {
        const int64_t reason = msg.getInt("reason");
        // Expulsion needs nothing from my_ally, so it is dealt with before that record is asked
        // for.
        if (reason == kExpelled) return callIf(a.context().ally.clearUnionData);
        if (reason != kJoined) return;
        const Value ally = msg.getTable("my_ally");
        if (ally.isNil()) return skipped(a, "NtfMyAlly", "my_ally");
        // A flag of "AB" and a name of "Wolf" give "[AB]Wolf". Without a positive ally_id the name
        // stays empty, and the toast still appears but names no union.
        const std::string name = ally.getInt("ally_id") > 0
                                     ? "[" + ally.getString("flag") + "]" + ally.getString("name")
                                     : std::string();
        callIf(a.context().ally.JoinUnionCloseLayer);
        const std::string text = a.context().text ? a.context().text->lan("成功加入了{1}", {Value(name)})
                                                  : fillFirst("成功加入了{1}", name);
        callIf(a.context().screens.toast, text, 2);
    });
}

void NtfAllyMember(NoticeApi& api) {
    listen(api, "NtfAllyMember", [](NoticeApi& a, const Value& msg) {
        MyAlly& ally = a.state().myAlly;
        // Both fields become tables before the switch because the branches below dereference or
        // write to them without checking.
        ensureTable(ally.members);
        ensureTable(ally.AllyMars);
        const Value records = msg.getTable("member");
        // There is no default case: a reason outside the enum passes through with no change beyond
        // the two tables above.
        switch (static_cast<MemberReason>(msg.getInt("reason"))) {
            case MemberReason::FullList:
                // An empty list is not sent at all. A copy, because later pushes edit the list in place
                // and the stored push must not change with it.
                ally.members = records.isNil() ? Value::newTable() : clone(records);
                callIf(a.context().ally.RefreshUnionMain);
                callHook(a, keys::repGetUnionMember);
                // War gods the push does not name keep their records.
                storeWarGods(ally.AllyMars, msg.get("ally_mars"));
                return;
            case MemberReason::Joined:
                // A join is read from the first record alone, which goes to the end of the held
                // list.
                if (!records.get(1).isTable()) return skipped(a, "NtfAllyMember", "the new member");
                ally.members.push(records.get(1));
                callIf(a.context().ally.RefreshUnionMain);
                return;
            case MemberReason::Expelled:
            case MemberReason::Left:
                return memberLeft(a, msg);
            case MemberReason::Promoted:
            case MemberReason::Demoted:
            case MemberReason::LeaderChanged:
                // Rank changes need at least one record; an empty list stops here, so no refresh
                // is called for it.
                if (records.len() == 0) return skipped(a, "NtfAllyMember", "the rank records");
                return ranksChanged(a, records);
            case MemberReason::WarGods: {
                const Value mars = msg.getTable("ally_mars");
                // Stops a missing list before warGodsChanged dereferences its table.
                if (mars.isNil()) return skipped(a, "NtfAllyMember", "ally_mars");
                return warGodsChanged(a, mars);
            }
        }
    });
}

void NtfAllyBoss(NoticeApi& api) {
    listen(api, "NtfAllyBoss", [](NoticeApi& a, const Value& msg) {
        const Value boss = msg.getTable("ally_boss");
        // A push without a boss record ends silently, while one whose boss lacks a slot is logged,
        // since there is no key to store it under.
        if (boss.isNil()) return;
        if (!boss.has("slot")) return skipped(a, "NtfAllyBoss", "the boss's slot");
        // Replaces the whole record of this slot and leaves the other slots alone. The table is
        // created on first use, as no earlier step here prepares it.
        ensureTable(a.state().myAlly.boss).set(boss.getInt("slot"), boss);
    });
}

}  // namespace zq::push
