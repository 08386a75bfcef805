// Record kinds of the own union, hero loans, friends' dispatch aid heroes, the championship and tip events.
#include <initializer_list>
#include <vector>

#include "game/core/Define.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// Writes the listed values into "my_ally": `always` ones even when absent (which clears them), `present`
// ones only when the record carries them.
void setAlly(dataIndexMgr& mgr, const Value& record, std::initializer_list<std::string_view> always,
             std::initializer_list<std::string_view> present = {}) {
    for (std::string_view f : always) mgr.store().setType("my_ally", f, record.get(f));
    for (std::string_view f : present)
        if (const Value* v = sk::field(record, f)) mgr.store().setType("my_ally", f, *v);
}

// -- Own union --------------------------------------------------------------------------------------------

void myAlly(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // Rank, time and points belong to the player, so they go to "user" and not to "my_ally".
    for (std::string_view f : {"ally_rank", "op_time", "ally_point"})
        if (const Value* v = sk::field(record, f)) mgr.store().setType("user", f, *v);
    // Two levels are both called "ally": the member taken here is the outer union record for
    // allyAlly, and that record's own "ally" member goes on to gameAlly, which writes the id, name
    // and flag.
    mgr.apply("isInfoAllyAlly", record.get("ally"));
    mgr.apply("isInfoAllyAllyRemind", record.get("ally_remind"));
    mgr.apply("isInfoUserAllyRemind", record.get("user_remind"));
    // Bosses are not written to a field here; each one is announced with its slot to whoever
    // listens to the store's event.
    for (const Value& boss : sk::elements(record.get("ally_boss"))) {
        const int64_t slot = boss.getInt("slot");
        // Slots count from 1, so a boss with slot 0 or below is passed over.
        if (slot > 0) mgr.store().events().unionBossStored.emit(slot, boss);
    }
}

void allyAlly(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    mgr.apply("isInfoGameAlly", record.get("ally"));
    // These texts are written only when sent, so a union record without them keeps the stored
    // ones.
    setAlly(mgr, record, {}, {"bbs", "declaration"});
    mgr.apply("isInfoAllyQualification", record.get("qualification"));
}

void gameAlly(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // The first four are written even when absent, so a record that lacks them clears them in the
    // store. Avatar and language keep their old values in that case.
    setAlly(mgr, record, {"ally_id", "level", "name", "flag"}, {"avatar", "language"});
}

void allyDetailRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    mgr.apply("isInfoAllyAlly", record.get("ally"));
    // All five are rewritten each time: a detail record without "funds" clears the stored funds.
    setAlly(mgr, record, {"power", "activity", "point", "funds", "manor"});
}

// The push names the union and, when they changed, the player's rank and time of joining or leaving.
void myAllyBrief(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    for (std::string_view f : {"ally_rank", "op_time"})
        if (const Value* v = sk::field(record, f)) mgr.store().setType("user", f, *v);
    // Only what was sent is written, unlike in gameAlly: a push with just a new flag must not wipe
    // the union's id and name.
    setAlly(mgr, record, {}, {"ally_id", "flag", "name"});
}

void allyQualification(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // The rules are replaced as one new table, not merged. A record with only level 20 leaves
    // auto_approve and power empty, whatever was stored before.
    Value rules = Value::newTable(0, 3);
    for (std::string_view f : {"auto_approve", "level", "power"}) rules.set(f, record.get(f));
    mgr.store().setType("my_ally", "qualification", rules);
}

// The count is sent out as an event under the counter's name and not written to a field here. A
// cnt_apply of 3 is emitted as "APPLY" with 3.
void setRemind(dataIndexMgr& mgr, std::string_view counter, const Value& record,
               std::string_view countField) {
    // An unsent count is a count of 0: the union screens compare the counters as numbers.
    mgr.store().events().unionRemindCounted.emit(counter, record.getInt(countField, 0));
}

void allyAllyRemind(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setRemind(mgr, "APPLY", record, "cnt_apply");
}
void userAllyRemind(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setRemind(mgr, "INVITE", record, "cnt_invite");
}

// The union screens read the application lists from their requests' replies.
void storesNothing(dataIndexMgr&, const Value&, const DealArgs&) {}

// -- Hero loans -------------------------------------------------------------------------------------------

void myApplyRequired(dataIndexMgr& mgr, const Value& receipt, const DealArgs&) {
    sk::setByKey(mgr, "mercenary_my_apply", "seqno", receipt);
}

// The receipt is stored before the event is pushed, so the red dot sees it. The receipts the
// player sent, stored by myApplyRequired, raise no event.
void applyMeRequired(dataIndexMgr& mgr, const Value& receipt, const DealArgs&) {
    sk::setByKey(mgr, "mercenary_apply_me", "seqno", receipt);
    mgr.pushEvent(eventId_redPoint_mercenary_apply_me);
}

void myLendRequired(dataIndexMgr& mgr, const Value& receipt, const DealArgs&) {
    sk::setByKey(mgr, "mercenary_my_lend", "seqno", receipt);
}

void lendMeRequired(dataIndexMgr& mgr, const Value& receipt, const DealArgs&) {
    const Value* seqno = sk::field(receipt, "seqno");
    // Without a usable seqno nothing happens at all: no receipt, no borrowed hero and no red dot.
    if (!seqno || !sk::usable(*seqno)) return;
    dataMgr& store = mgr.store();
    store.setType("mercenary_lend_me", sk::of(*seqno), receipt);
    // The receipt and its hero are filed under the same seqno, which is what ties the borrowed
    // hero to the loan.
    sk::setBorrowedHero(mgr, *seqno, receipt.getTable("hero"));
    mgr.pushEvent(eventId_redPoint_mercenary_lend_me);
}

// -- Friends' dispatch aid heroes -------------------------------------------------------------------------

enum class AidReason : int64_t { FirstSync = 1, Added = 2, Changed = 3, Removed = 4 };

// Copies just these three members into a fresh table, so the stored entry neither carries the rest
// of the hero nor shares its table with the message.
Value aidHero(const Value& hero) {
    Value entry = Value::newTable(0, 3);
    for (std::string_view f : {"uuid", "gid", "level"}) entry.set(f, hero.get(f));
    return entry;
}

void dispatchHeroListRequired(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    // The friends' lists are synchronised by their own push only; its reason says how.
    if (args.msgType != "NtfDispatchHero" || !args.msg) return;
    const Value* userId = sk::field(list, "user_id");
    if (!userId || !sk::usable(*userId)) return;
    const auto reason = static_cast<AidReason>(args.msg->getInt("reason"));
    // The number comes straight from the message, so it is checked before the switch; an unknown
    // reason leaves the friend's list as it is.
    if (reason < AidReason::FirstSync || reason > AidReason::Removed) return;
    dataMgr& store = mgr.store();
    const std::vector<Value> heroes = sk::elements(list.get("dispatch_hero"));
    // A first sync starts from an empty table, so heroes missing from the message disappear; the
    // other reasons continue from the stored list. With A and B stored, a first sync of C leaves
    // C, adding C leaves A, B and C, and removing A leaves B.
    Value table =
        reason == AidReason::FirstSync ? Value::newTable() : store.get("dispatchHeroList", sk::of(*userId));
    // A friend with nothing stored yet starts with an empty table, so an addition or a change
    // works before any first sync.
    if (!table.isTable()) table = Value::newTable();
    for (const Value& hero : heroes) {
        const Value* uuid = sk::field(hero, "uuid");
        if (!uuid || !sk::usable(*uuid)) continue;
        switch (reason) {
            case AidReason::FirstSync:
            case AidReason::Added:
                table.set(sk::of(*uuid), aidHero(hero));
                break;
            case AidReason::Changed: {
                // A change touches only the members it carries: a hero sent with just uuid and
                // level keeps its stored gid.
                Value entry = table.getTable(sk::of(*uuid));
                // A change for a hero not in the list creates its entry. The entry is put into the
                // table before it is filled, and the members set afterwards reach it because both
                // names refer to the same table.
                if (!entry.isTable()) {
                    entry = Value::newTable(0, 3);
                    table.set(sk::of(*uuid), entry);
                }
                for (std::string_view f : {"uuid", "gid", "level"})
                    if (const Value* v = sk::field(hero, f)) entry.set(f, *v);
                break;
            }
            case AidReason::Removed:
                // Only the uuid matters for a removal.
                table.erase(sk::of(*uuid));
                break;
        }
    }
    // The edits above may have been made on the store's own table, so this write is what makes
    // them count as a change. It comes once, after all heroes, and also for an empty list: a first
    // sync without heroes stores an empty table.
    store.setType("dispatchHeroList", sk::of(*userId), table);
}

// -- Championship and tip events --------------------------------------------------------------------------

void championshipUserRequired(dataIndexMgr& mgr, const Value& player, const DealArgs&) {
    sk::setByKey(mgr, "championshipUser", "user_id", player);
}

// Only the user_id is kept, under its group; the rest of the record is not stored.
void championshipGroupRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    const Value* group = sk::field(record, "group");
    if (group && sk::usable(*group))
        mgr.store().setType("championshipGroup", sk::of(*group), record.get("user_id"));
}

void tipsEventRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    const Value* reason = sk::field(record, "reason");
    if (!reason || !sk::usable(*reason)) return;
    // The parameters are stored for each usable reason, and before the push, so the red dot finds
    // them. Only the two reasons tested below raise an event.
    mgr.store().setType("tipsEvent", sk::of(*reason), record.get("params"));
    if (reason->asInt() == num(TipsEvent::TipsEvent_Match))
        mgr.pushEvent(eventId_redPoint_mathTeam);
    else if (reason->asInt() == num(TipsEvent::TipsEvent_ArenaFightLog))
        mgr.pushEvent(eventId_redPoint_arenaFightLog);
}

// A kind that is a single record may have two names for one handler, as the own union does. The
// two application lists have rows that deliberately store nothing. Nested records are reached
// through these names, so the strings must match those passed to mgr.apply.
constexpr KindRow kUnionKinds[] = {
    {"isInfoMyAllyRequired", myAlly},
    {"isInfoMyAlly", myAlly},
    {"isInfoAllyAlly", allyAlly},
    {"isInfoGameAlly", gameAlly},
    {"isInfoAllyDetailRequired", allyDetailRequired},
    {"isInfoAllyQualification", allyQualification},
    {"isMyAllyBrief", myAllyBrief},
    {"isInfoAllyAllyRemind", allyAllyRemind},
    {"isInfoUserAllyRemind", userAllyRemind},
    {"isInfoUserAllyApply", storesNothing},
    {"isInfoAllyAllyApply", storesNothing},
    {"isCInfoMercenary_my_applyRequired", myApplyRequired},
    {"isCInfoMercenary_my_apply", sk::eachElement<"isCInfoMercenary_my_applyRequired">},
    {"isCInfoMercenary_apply_meRequired", applyMeRequired},
    {"isCInfoMercenary_apply_me", sk::eachElement<"isCInfoMercenary_apply_meRequired">},
    {"isCInfoMercenary_my_lendRequired", myLendRequired},
    {"isCInfoMercenary_my_lend", sk::eachElement<"isCInfoMercenary_my_lendRequired">},
    {"isCInfoMercenary_lend_meRequired", lendMeRequired},
    {"isCInfoMercenary_lend_me", sk::eachElement<"isCInfoMercenary_lend_meRequired">},
    {"isInfoDispatchHeroListRequired", dispatchHeroListRequired},
    {"isInfoDispatchHeroList", sk::eachElement<"isInfoDispatchHeroListRequired">},
    {"isInfoChampionshipUser_clientDefineRequired", championshipUserRequired},
    {"isInfoChampionshipUser_clientDefine", sk::eachElement<"isInfoChampionshipUser_clientDefineRequired">},
    {"isInfoArenaUserChampionshipGroupRequired", championshipGroupRequired},
    {"isInfoArenaUserChampionshipGroup", sk::eachElement<"isInfoArenaUserChampionshipGroupRequired">},
    {"isInfoTipsEventRequired", tipsEventRequired},
    {"isInfoTipsEvent", sk::eachElement<"isInfoTipsEventRequired">},
};

}  // namespace

std::span<const KindRow> unionKinds() {
    return kUnionKinds;
}

}  // namespace zq
