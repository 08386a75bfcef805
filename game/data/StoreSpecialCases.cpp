// The messages stored by name: the fourteen without a descriptor row, and two pre-steps.
//
// Every step tests the fields it uses first; an absent list counts as empty.
#include "game/data/StoreSpecialCases.h"

#include <optional>
#include <string>

#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// Gives no value for a field that is absent, nil or not a number. Callers compare the result
// directly, and an empty optional equals no number, so a missing action is never taken for action
// 0.
std::optional<int64_t> intField(const Value& body, std::string_view name) {
    const Value* v = sk::field(body, name);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asInt();
}

// The same slot writes for every equipment reply: a number at position p goes to equip_p (0 empties it).
void writeEquipSlots(dataMgr& store, const Value& uuid, const Value& equip) {
    // An unusable uuid cannot serve as an index, so nothing is written for it; callers may pass
    // the field untested.
    if (!sk::usable(uuid)) return;
    const Table* slots = equip.table();
    if (!slots) return;
    // Positions count from 1 and the slot names from 0, hence p - 1. A position the table lacks
    // leaves its slot alone: {1: 501, 3: 0} puts 501 in equip_1, empties equip_3 and keeps equip_2
    // and equip_4.
    for (int64_t p = 1; p <= 4; ++p) {
        const Value* v = slots->find(p);
        if (v && v->isNumber())
            store.setOneValue("my_hero", {sk::of(uuid), KeyRef(sk::kEquipSlots[p - 1])}, *v);
    }
}

// Deletes the entry of every listed record's seqno from the store field.
void deleteSeqnos(dataMgr& store, std::string_view field, const Value& records) {
    // A record without a usable seqno is passed over and the rest are still deleted. A nil list
    // deletes nothing, so callers hand over body fields untested.
    for (const Value& r : sk::elements(records))
        if (const Value* seqno = sk::field(r, "seqno"); seqno && sk::usable(*seqno))
            store.setType(field, sk::of(*seqno), Value(), true);
}

// Writes op_time and status (each when present) of a receipt into the held receipt of its seqno.
void mergeReceiptState(dataMgr& store, std::string_view field, const Value& receipt) {
    // The two state fields are written one by one, so the hero and other details of the held
    // receipt survive a reply that carries just its state.
    const Value* seqno = sk::field(receipt, "seqno");
    if (!seqno || !sk::usable(*seqno)) return;
    for (std::string_view f : {"op_time", "status"})
        if (const Value* v = sk::field(receipt, f)) store.setOneValue(field, {sk::of(*seqno), KeyRef(f)}, *v);
}

// With no index, the delete flag applies to the whole field. Handlers that receive a full list
// call this first, because storing by key would leave entries the new list no longer has.
void emptyField(dataMgr& store, std::string_view field) {
    store.setType(field, std::nullopt, Value(), true);
}

// -- Heroes and teams -------------------------------------------------------------------------------------

void teamSet(dataIndexMgr& mgr, const Value& body) {
    const Value* team = sk::field(body, "team");
    const Value* heros = sk::field(body, "team_heros");
    // The record needs both fields, since half a team would not describe it; the red dot below
    // needs just the team number.
    if (team && heros)
        mgr.apply("isInfoTeamRequired", Value::record({{"team", *team}, {"team_heros", *heros}}));
    if (team && mgr.constants().isChampionshipTeam(team->asInt())) mgr.pushEvent(eventId_redPoint_mathTeam);
}

// The reply concerns one hero, so hero_power is a single value written straight to that hero.
// Without a usable uuid the whole reply is dropped, cur_power included.
void heroSetEquips(dataIndexMgr& mgr, const Value& body) {
    const Value* uuid = sk::field(body, "uuid");
    if (!uuid || !sk::usable(*uuid)) return;
    writeEquipSlots(mgr.store(), *uuid, body.get("equip"));
    if (const Value* power = sk::field(body, "hero_power"))
        mgr.store().setOneValue("my_hero", {sk::of(*uuid), KeyRef("hero_power")}, *power);
    mgr.apply("isCurPower", body.get("cur_power"));
}

// Each side is written on its own, so one may be missing. With equip_a {1: 0} and equip_b {1:
// 501}, item 501 ends in slot 1 of uuid_b and slot 1 of uuid_a is empty. Here hero_power goes
// through its own kind, not directly to one hero.
void heroExchangeEquip(dataIndexMgr& mgr, const Value& body) {
    if (const Value* a = sk::field(body, "uuid_a")) writeEquipSlots(mgr.store(), *a, body.get("equip_a"));
    if (const Value* b = sk::field(body, "uuid_b")) writeEquipSlots(mgr.store(), *b, body.get("equip_b"));
    mgr.apply("isCurPower", body.get("cur_power"));
    mgr.apply("isInfoHeroPower", body.get("hero_power"));
}

// Action 1 locks and any other number unlocks; without an action nothing changes. Despite its
// name, seqno is a list here, and a bare number counts as an empty one.
void heroLock(dataIndexMgr& mgr, const Value& body) {
    const std::optional<int64_t> action = intField(body, "action");
    const Value* seqnos = sk::field(body, "seqno");
    if (!action || !seqnos) return;
    const Value locked(*action == 1);
    for (const Value& seqno : sk::elements(*seqnos))
        if (sk::usable(seqno)) mgr.store().setOneValue("my_hero", {sk::of(seqno), KeyRef("is_lock")}, locked);
}

void heroTrain(dataIndexMgr& mgr, const Value& body) {
    dataMgr& store = mgr.store();
    mgr.apply("isInfoHeroTrainee", body.get("trainee"));
    if (const Value* slots = sk::field(body, "slots")) store.setType("heroTrain", "slots", *slots);
    const Value uuid = body.get("uuid");
    const std::optional<int64_t> level = intField(body, "level");
    // A uuid or level of 0 means there is no hero level to write, and skipping it keeps the held
    // level from being overwritten with 0.
    if (uuid.asInt() != 0 && level && *level != 0 && sk::usable(uuid))
        store.setOneValue("my_hero", {sk::of(uuid), KeyRef("level")}, Value(*level));
    // Diamonds go through the descriptor of that name and not through a record kind, as in
    // taskDispatchAction.
    mgr.dealData(Descriptor::byName("diamond"), body.get("diamond"));
    mgr.apply("isInfoItem", body.get("items"));
    mgr.apply("isCurPower", body.get("cur_power"));
    mgr.apply("isInfoDropRequired", body.get("drops"));
    mgr.apply("isInfoHeroPower", body.get("hero_power"));
}

// -- Union, mall, events ----------------------------------------------------------------------------------

void allyBossFight(dataIndexMgr& mgr, const Value& body) {
    mgr.apply("isInfoDropRequired", body.get("drops"));
    const std::optional<int64_t> slot = intField(body, "slot");
    const Value* hasFight = sk::field(body, "has_fight");
    // The drops are already stored at this point, so a missing slot, flag or hook loses the fight
    // mark but not the rewards.
    if (!slot || !hasFight || !mgr.hooks().unionBoss) return;
    // The boss record is the union state's own, shared: writing it is what the union screens read.
    Value boss = mgr.hooks().unionBoss(*slot);
    if (boss.isTable()) boss.set("has_fight", *hasFight);
}

void topup(dataIndexMgr& mgr, const Value& body) {
    mgr.apply("isInfoDropRequired", body.get("drops"));
    // A top-up moves the first top-up event on: its record comes with the push.
    if (const Value* evt = sk::field(body, "evt_1st_topup_bonus"))
        mgr.apply("isInfoInfoEvt1stTopupBonusRequired", *evt);
    const Value* gid = sk::field(body, "topup_gid");
    if (!gid || !sk::usable(*gid)) return;
    dataMgr& store = mgr.store();
    // The product must already be held. Otherwise the writes below would be for an entry without
    // its other fields, such as maj_type.
    const Value* product = store.peek("topupItem", sk::of(*gid));
    if (!product || !product->isTable() || product->size() == 0) return;
    if (product->getInt("maj_type") == 10) {  // the first-purchase double-gold offer goes once bought
        // The entry that product points to is deleted here, so product must not be read
        // afterwards; the return sees to that.
        store.setType("topupItem", sk::of(*gid), Value(), true);
        return;
    }
    // For other products the new limits replace the held ones as the server sent them, with
    // nothing counted on this side.
    store.setOneValue("topupItem", {sk::of(*gid), KeyRef("limitation")}, body.get("limitation"));
    store.setOneValue("topupItem", {sk::of(*gid), KeyRef("cycle_bonus")}, body.get("cycle_bonus"));
}

void takeEventBonus(dataIndexMgr& mgr, const Value& body) {
    mgr.apply("isInfoDropRequired", body.get("drops"));
    // The reply brings the next stage of the first top-up event (or -1).
    if (const Value* next = sk::field(body, "evt_1st_topup_bonus"))
        mgr.apply("isInfoInfoEvt1stTopupBonusRequired", *next);
    // Comes after the record above because that kind writes has_taken as well; in this order the
    // flag ends at 1 for event 2. A reply without an event number skips it.
    if (intField(body, "event") == 2) mgr.store().setType("evt_1st_topup_bonus", "has_taken", Value(1));
}

// -- Dispatch missions ------------------------------------------------------------------------------------

void taskDispatchAction(dataIndexMgr& mgr, const Value& body, std::string_view name) {
    dataMgr& store = mgr.store();
    const std::optional<int64_t> action = intField(body, "action");
    // Action 0 brings the full lists, so both are emptied before the applies below refill them.
    // For other actions the missions received are added to those held.
    if (action == 0) {
        emptyField(store, "taskDispatchUser");
        emptyField(store, "taskDispatchTeam");
    }
    mgr.apply("isInfoTaskDispatchInfoRequired", body.get("task_info"));
    // One kind serves both mission lists; the key in the arguments tells it which of the two it is
    // storing.
    mgr.apply("isInfoTaskDispatchTask", body.get("task_user"),
              DealArgs{.msgType = name, .msg = &body, .key = "task_user"});
    mgr.apply("isInfoTaskDispatchTask", body.get("task_team"),
              DealArgs{.msgType = name, .msg = &body, .key = "task_team"});
    // What a paid refresh took, else the bars would keep showing it.
    mgr.dealData(Descriptor::byName("diamond"), body.get("diamond"));
    mgr.apply("isInfoItem", body.get("items"));
    // Action 2 also removes the mission named by seqno. This runs after the lists are stored, so
    // the mission is gone even if the reply listed it again.
    if (action != 2) return;
    const Value* seqno = sk::field(body, "seqno");
    if (!seqno || !sk::usable(*seqno)) return;
    const std::optional<int64_t> category = intField(body, "category");
    // The category picks the field to delete from. A missing category equals neither constant, and
    // nothing is removed.
    if (category == mgr.constants().TaskDispatchTypeUser)
        store.setType("taskDispatchUser", sk::of(*seqno), Value(), true);
    else if (category == mgr.constants().TaskDispatchTypeTeam)
        store.setType("taskDispatchTeam", sk::of(*seqno), Value(), true);
}

// Supplies the message name, which a step's signature does not carry but the mission kind receives
// in its arguments.
void taskDispatchActionStep(dataIndexMgr& mgr, const Value& body) {
    taskDispatchAction(mgr, body, "ReqTaskDispatchAction");
}

// The entries of heroList hold the uuid alone; the full hero record goes to
// isInfoTaskDispatchHero.
Value uuidRecord(const Value& hero) {
    return Value::record({{"uuid", hero.get("uuid")}});
}

// Keeps two things in step: "taskDispatchHero", indexed by uuid, and the ordered heroList in
// "taskDispatchHeroOther". Action 0 replaces both, 1 adds heroes and 2 removes one. A change to
// either must be matched in the other.
void taskDispatchHeroAction(dataIndexMgr& mgr, const Value& body) {
    dataMgr& store = mgr.store();
    const std::optional<int64_t> action = intField(body, "action");
    const Value* heroes = sk::field(body, "hero");
    if (action == 0) {
        emptyField(store, "taskDispatchHero");
        emptyField(store, "taskDispatchHeroOther");
        if (heroes) {
            Value list = Value::newTable();
            for (const Value& hero : sk::elements(*heroes)) list.push(uuidRecord(hero));
            store.setType("taskDispatchHeroOther", "heroList", list);
            mgr.apply("isInfoTaskDispatchHero", *heroes);
        }
    } else if (action == 1) {
        if (heroes) {
            // The pushes below are not written back: they rely on this Value sharing the table
            // held in the store. That is why a new list is put in the store before it is filled.
            Value list = store.get("taskDispatchHeroOther", "heroList");
            if (!list.isTable()) {
                list = Value::newTable();
                store.setOneValue("taskDispatchHeroOther", {KeyRef("heroList")}, list);
            }
            for (const Value& hero : sk::elements(*heroes)) list.push(uuidRecord(hero));
            mgr.apply("isInfoTaskDispatchHero", *heroes);
        }
    } else if (action == 2) {
        // Just the first hero of the list is removed. With no list, or an empty one, uuid stays
        // nil, fails the usable test and nothing is deleted.
        const std::vector<Value> list = sk::elements(heroes ? *heroes : Value());
        const Value uuid = list.empty() ? Value() : list.front().get("uuid");
        if (sk::usable(uuid)) {
            Value heldList = store.get("taskDispatchHeroOther", "heroList");
            if (Table* t = heldList.table()) {
                for (int64_t pos = 1; pos <= t->len(); ++pos) {
                    // Stops at the first match, so the walk never goes on over a list whose length
                    // has just changed. With uuids 7, 9 and 12 held and 9 sent back, position 2 is
                    // removed.
                    if (const Value* entry = t->find(pos); entry && entry->get("uuid") == uuid) {
                        t->remove(pos);
                        break;
                    }
                }
            }
            // Outside the search, so the indexed record goes even when heroList had no entry for
            // it.
            store.setType("taskDispatchHero", sk::of(uuid), Value(), true);
        }
    }
    mgr.apply("isTaskDispatchSlotMax", body.get("slot_max"));
}

// -- Championship -----------------------------------------------------------------------------------------

void championshipAction(dataIndexMgr& mgr, const Value& body) {
    // Only action 0 carries the whole championship state; a reply with another action, or with
    // none, leaves the three fields untouched.
    if (intField(body, "action") != 0) return;
    dataMgr& store = mgr.store();
    // Emptied before the refill, so players and groups of an earlier state do not mix with the new
    // ones.
    emptyField(store, "championship");
    emptyField(store, "championshipUser");
    emptyField(store, "championshipGroup");
    for (std::string_view f : {"match", "honor"})
        if (const Value* v = sk::field(body, f)) store.setOneValue("championship", {KeyRef(f)}, *v);
    mgr.apply("isInfoChampionshipUser_clientDefine", body.get("player"));
    mgr.apply("isInfoArenaUserChampionshipGroup", body.get("group"));
}

// -- Hero loans -------------------------------------------------------------------------------------------

void getMercenaryLists(dataIndexMgr&, const Value&) {}

// The action number of the reply selects which loan list changes; a reply without one is ignored.
// Unlike ntfMercenary, this step pushes no red dot events itself.
void mercenaryAction(dataIndexMgr& mgr, const Value& body) {
    dataMgr& store = mgr.store();
    const std::optional<int64_t> action = intField(body, "action");
    if (!action) return;
    switch (*action) {
        case 1:
            mgr.apply("isCInfoMercenary_my_applyRequired", body.get("my_apply"));
            break;
        // Takes the player's own application out by its seqno.
        case 2:
            if (const Value* seqno = sk::field(body, "seqno"); seqno && sk::usable(*seqno))
                store.setType("mercenary_my_apply", sk::of(*seqno), Value(), true);
            break;
        case 3:
        case 5: {
            const Value* lent = sk::field(body, "my_lend");
            if (!lent) break;
            mgr.apply("isCInfoMercenary_my_lend", *lent);
            std::vector<Value> lentHeroes;
            for (const Value& receipt : sk::elements(*lent)) {
                const Value* seqno = sk::field(receipt, "seqno");
                // Once lent, the application is answered and leaves "mercenary_apply_me". A seqno
                // of 0 names no application and is skipped.
                if (seqno && sk::usable(*seqno) && seqno->asInt() != 0)
                    store.setType("mercenary_apply_me", sk::of(*seqno), Value(), true);
                const Value uuid = receipt.getTable("hero").get("uuid");
                if (!uuid.isNil()) lentHeroes.push_back(uuid);
            }
            // A hero is lent to one player only: every other application for it is void.
            std::vector<Value> voided;
            for (auto [seqno, application] : *store.get("mercenary_apply_me").table()) {
                const Value uuid = application.getTable("hero").get("uuid");
                for (const Value& lentUuid : lentHeroes)
                    if (!uuid.isNil() && uuid == lentUuid) voided.push_back(seqno.toValue());
            }
            // Deleted after the walk, since removing entries from the table while iterating it
            // would upset the loop. If application 5 lends hero 40, then 5 is already gone,
            // application 6 for hero 40 is deleted here, and 7 for hero 41 stays.
            for (const Value& seqno : voided)
                store.setType("mercenary_apply_me", sk::of(seqno), Value(), true);
            break;
        }
        // Both actions change just the state of the listed applications, which remain in the list.
        case 4:
        case 6:
            for (const Value& receipt : sk::elements(body.get("apply_me")))
                mergeReceiptState(store, "mercenary_apply_me", receipt);
            break;
        // Here lend_me is a single receipt, not a list as in ntfMercenary. The receipt stays held
        // with its new state, while the borrowed hero is removed from "my_mercenary".
        case 9:
            if (const Value* lendMe = sk::field(body, "lend_me")) {
                mergeReceiptState(store, "mercenary_lend_me", *lendMe);
                // A returned hero leaves the team slots that named it.
                if (const Value* seqno = sk::field(*lendMe, "seqno"); seqno && sk::usable(*seqno))
                    store.setType("my_mercenary", sk::of(*seqno), Value(), true);
            }
            break;
        default:
            break;
    }
}

// Refreshes heroes of loans already held. A receipt whose seqno is not in "mercenary_lend_me" is
// skipped, so an update cannot create a loan.
void mercenaryHeroUpdated(dataIndexMgr& mgr, const Value& body) {
    dataMgr& store = mgr.store();
    for (const Value& receipt : sk::elements(body.get("lend_me"))) {
        const Value* seqno = sk::field(receipt, "seqno");
        if (!seqno || !sk::usable(*seqno)) continue;
        const Value* heldPtr = store.peek("mercenary_lend_me", sk::of(*seqno));
        if (!heldPtr || !heldPtr->isTable()) continue;
        Value held = *heldPtr;
        const Value hero = receipt.get("hero");
        // Just the hero is replaced; op_time, status and the rest of the held receipt stay.
        held.set("hero", hero);
        store.setType("mercenary_lend_me", sk::of(*seqno), held);
        // The player's own record of the hero is rebuilt too, so that its level and power follow
        // the updated equipment.
        sk::setBorrowedHero(mgr, *seqno, hero);
    }
}

// The reason decides which of the lists in the push are used. A missing reason reads as 0 and
// falls to the default, yet "expired" is still stored and the red dots are still pushed.
void ntfMercenary(dataIndexMgr& mgr, const Value& body) {
    dataMgr& store = mgr.store();
    if (const Value* expired = sk::field(body, "expired"))
        store.setType("user", "mercenaryExpired", *expired);
    const Value myApply = body.get("my_apply"), applyMe = body.get("apply_me");
    const Value myLend = body.get("my_lend"), lendMe = body.get("lend_me");
    switch (intField(body, "reason").value_or(0)) {
        case 1:  // OnLogin
            mgr.apply("isCInfoMercenary_my_apply", myApply);
            mgr.apply("isCInfoMercenary_apply_me", applyMe);
            mgr.apply("isCInfoMercenary_my_lend", myLend);
            mgr.apply("isCInfoMercenary_lend_me", lendMe);
            break;
        // When the loans run out all five fields go together, including the borrowed heroes, which
        // would otherwise outlive their receipts.
        case 2:  // Expired
            for (std::string_view f :
                 {"mercenary_my_apply", "mercenary_apply_me", "mercenary_my_lend", "mercenary_lend_me",
                  "my_mercenary"})
                emptyField(store, f);
            break;
        case 3:  // ApplyCommit
            mgr.apply("isCInfoMercenary_apply_me", applyMe);
            break;
        case 4:  // ApplyCancel
            deleteSeqnos(store, "mercenary_apply_me", applyMe);
            break;
        // The accepted application and the new loan share a seqno, so the receipts in lend_me also
        // name the entries to take out of "mercenary_my_apply".
        case 5:  // ApplyAccept
            deleteSeqnos(store, "mercenary_my_apply", lendMe);
            mgr.apply("isCInfoMercenary_lend_me", lendMe);
            break;
        case 7:  // ApplyInvalid
            deleteSeqnos(store, "mercenary_my_apply", myApply);
            break;
        case 9:  // HeroRemoved
            deleteSeqnos(store, "mercenary_my_lend", myLend);
            break;
        // Both fields are indexed by the receipt's seqno, so one list clears the receipt and the
        // borrowed hero.
        case 10:  // HeroInvalid
            deleteSeqnos(store, "mercenary_lend_me", lendMe);
            deleteSeqnos(store, "my_mercenary", lendMe);
            break;
        case 11:  // HeroUpdated
            mercenaryHeroUpdated(mgr, body);
            break;
        default:  // 6 ApplyRefused, 8 HeroReturned: nothing to store
            break;
    }
    // Pushed for every reason, without working out which list changed; pushEvent keeps an id once,
    // so repeats cost nothing.
    mgr.pushEvent(eventId_redPoint_mercenary_apply_me);
    mgr.pushEvent(eventId_redPoint_mercenary_lend_me);
}

// -- Pre-steps --------------------------------------------------------------------------------------------

void hangupPre(dataIndexMgr& mgr, const Value&) {
    // The reply's idle-reward record refills the list only when it carries one.
    mgr.store().setType("hangup", "bonuss", Value::newTable());
}

// Copies just the fields the message carries, so changing one setting does not wipe the other
// three.
void setAllyInfoPre(dataIndexMgr& mgr, const Value& body) {
    for (std::string_view f : {"avatar", "bbs", "language", "declaration"})
        if (const Value* v = sk::field(body, f)) mgr.store().setType("my_ally", f, *v);
}

// Each row ties a message name to its step. ReqGetMercenaryLists has an empty step, so its reply
// changes nothing in the store here.
constexpr StoreStep kSpecialCases[] = {
    {"ReqTeamSet", teamSet},
    {"ReqHeroSetEquips", heroSetEquips},
    {"ReqHeroExchangeEquip", heroExchangeEquip},
    {"ReqHeroLock", heroLock},
    {"ReqHeroTrain", heroTrain},
    {"ReqAllyBossFight", allyBossFight},
    {"NtfTopup", topup},
    {"ReqTaskDispatchAction", taskDispatchActionStep},
    {"ReqTaskDispatchHeroAction", taskDispatchHeroAction},
    {"ReqArenaUserChampionshipAction", championshipAction},
    {"ReqGetMercenaryLists", getMercenaryLists},
    {"ReqMercenaryAction", mercenaryAction},
    {"NtfMercenary", ntfMercenary},
    {"ReqTakeEventBonus", takeEventBonus},
};

// Kept apart from the table above because these prepare the store for the normal handling:
// hangupPre must run before the reply's record is stored, or it would wipe the new list.
constexpr StoreStep kPreSteps[] = {
    {"ReqHangup", hangupPre},
    {"ReqSetAllyInfo", setAllyInfoPre},
};

}  // namespace

// Both spans view constant arrays that live for the whole run, so callers may keep them.
std::span<const StoreStep> storeSpecialCases() {
    return kSpecialCases;
}
std::span<const StoreStep> storePreSteps() {
    return kPreSteps;
}

}  // namespace zq
