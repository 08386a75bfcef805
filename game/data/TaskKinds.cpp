// Record kinds of tasks, sign-in, campaign progress, summons, training, guide tasks, the investment event
// and dispatch missions.
#include <fmt/format.h>

#include <initializer_list>

#include "game/core/Define.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// Writes each listed value the record carries into the field, with notification.
void setPresent(dataIndexMgr& mgr, std::string_view field, const Value& record,
                std::initializer_list<std::string_view> names) {
    // The test is whether the record carries the member, not what its value is: a 0 or false that
    // was sent is written, and a member that was left out keeps its stored value. Partial records
    // can therefore be applied one after another.
    for (std::string_view f : names)
        if (const Value* v = sk::field(record, f)) mgr.store().setType(field, f, *v);
}

// Merges the named members of every progress entry into the progress field at the entry's key.
void mergeProgress(dataIndexMgr& mgr, std::string_view field, std::string_view keyField, const Value& entries,
                   std::initializer_list<std::string_view> names) {
    // Each member is written at its own path of key and member name, so an entry that carries only
    // some of them leaves the others as stored. A daily entry with category 3 and progress 5 ends
    // as [3].category = 3 and [3].progress = 5.
    for (const Value& entry : sk::elements(entries)) {
        const Value* key = sk::field(entry, keyField);
        // Without a usable key the entry has no place in the field. Only this entry is skipped;
        // the ones after it are still merged.
        if (!key || !sk::usable(*key)) continue;
        for (std::string_view f : names)
            if (const Value* v = sk::field(entry, f))
                mgr.store().setOneValue(field, {sk::of(*key), KeyRef(f)}, *v);
    }
}

// -- Tasks ------------------------------------------------------------------------------------------------

struct PeriodTask {
    // Store field of the period's own values, such as the refresh time and the points.
    std::string_view field;
    // Store field of the progress entries, keyed by category.
    std::string_view progressField;
    // Name handed to the reset timer. It has to equal the store field, because the timer reads the
    // task record from the field that bears its name.
    std::string_view timer;
    // Red-dot event pushed once the record is in the store.
    int eventId;
};
constexpr PeriodTask kDaily{"taskDaily", "taskDailyProgress", "taskDaily", eventId_redPoint_taskDaily};
constexpr PeriodTask kWeekly{"taskWeekly", "taskWeeklyProgress", "taskWeekly", eventId_redPoint_taskWeekly};

// Daily and weekly records have the same shape and differ only in the names held by the
// PeriodTask, so both kinds run through here.
void periodTask(dataIndexMgr& mgr, const PeriodTask& period, const Value& record) {
    // The refresh time is stored before the timer is asked for, since specialHandlerMgr reads
    // next_refresh back from the store when it arms. In the other order it would arm for the
    // previous time or not at all. A record without the member leaves the timer as it is.
    if (const Value* next = sk::field(record, "next_refresh")) {
        mgr.store().setType(period.field, "next_refresh", *next);
        // The hook is optional: when it is not set the time is stored and no timer is requested.
        if (mgr.hooks().insertResetTimer) mgr.hooks().insertResetTimer(period.timer);
    }
    setPresent(mgr, period.field, record, {"usr_level", "point", "taken"});
    // Progress is merged by category, so categories the record does not mention keep what is
    // stored. The category is also written as a member, next to serving as the key.
    if (const Value* progress = sk::field(record, "progress"))
        mergeProgress(mgr, period.progressField, "category", *progress, {"category", "progress"});
    // Pushed whatever the record carried, and after all the writes, so the red dot is worked out
    // over the new values.
    mgr.pushEvent(period.eventId);
}

void taskDailyRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    periodTask(mgr, kDaily, record);
}
void taskWeeklyRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    periodTask(mgr, kWeekly, record);
}

// The elements are stored through the single-record kind. The push that follows does not depend on
// the list having elements, so an empty list raises the event too.
void taskDaily(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoTaskDailyRequired", list, {});
    mgr.pushEvent(eventId_redPoint_taskDaily);
}

void taskWeekly(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoTaskWeeklyRequired", list, {});
    mgr.pushEvent(eventId_redPoint_taskWeekly);
}

// Progress is keyed by thread here, and the thread is not repeated inside the entry. An entry with
// thread 12, cur_step 3 and progress 40 gives [12].cur_step = 3 and [12].progress = 40.
void taskAchieveRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setPresent(mgr, "taskAchieve", record, {"point", "taken"});
    mergeProgress(mgr, "taskAchieveProgress", "thread", record.get("progress"), {"cur_step", "progress"});
    mgr.pushEvent(eventId_redPoint_taskAchieve);
}

void taskAchieve(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoTaskAchieveRequired", list, {});
    mgr.pushEvent(eventId_redPoint_taskAchieve);
}

// Novice records bring progress only; there are no points or taken values to store beside it.
void taskNoviceRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    mergeProgress(mgr, "taskNoviceProgress", "thread", record.get("progress"), {"cur_step", "progress"});
    mgr.pushEvent(eventId_redPoint_taskNovice);
}

void taskNovice(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoTaskNoviceRequired", list, {});
    mgr.pushEvent(eventId_redPoint_taskNovice);
}

// The value goes into taskNovice, apart from taskNoviceProgress, so storing it leaves the progress
// entries untouched.
void taskNoviceExpired(dataIndexMgr& mgr, const Value& expired, const DealArgs&) {
    mgr.store().setType("taskNovice", "expired", expired);
}

// -- Sign-in and campaign ---------------------------------------------------------------------------------

void attendanceRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // No event is pushed for sign-in values; screens learn of them from the store's own
    // notification.
    setPresent(mgr, "attendance", record,
               {"rounds", "tick_days", "tick_lost", "tick_time", "continuous_days", "continuous_bonused"});
}

void attendance(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoAttendanceRequired", list, {});
}

void blockRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // The block's own values are merged first, then the nested drops record goes through its own
    // kind. Drops are thus stored in the same way whether they come inside a block record or
    // alone.
    setPresent(mgr, "block", record, {"clr_node", "cur_node", "status", "npc_clr", "instant_drops"});
    mgr.apply("isInfoBlockDropsRequired", record.get("block_drops"));
    // Campaign progress unlocks growth-fund rows.
    mgr.pushEvent(eventId_redPoint_mallActivity);
}

void blockDropsRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setPresent(mgr, "blockDrops", record, {"bgn_time", "bonus"});
}

// -- Summons, wishes, roulette ----------------------------------------------------------------------------

void heroRecruitRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setPresent(mgr, "recruit", record, {"recruit_point", "kingdom", "ext_slot"});
    // The switch is stored whenever it is sent, false included: turning it off must reach the store.
    if (const Value* v = sk::field(record, "auto_decompose"))
        mgr.store().setType("recruit", "auto_decompose", *v);
}

// The record names the camp by a zero-based index, while the store keys wishes by the ForceType
// number. kCamps translates one into the other, so the order of its entries is part of the message
// format and must not change. Index 1, for example, stores under ForceTypeHSD.
void heroWishRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    const Value* camp = sk::field(record, "idx_kingdom");
    // A record without a camp is dropped silently; one with a camp outside the table is logged
    // below.
    if (!camp) return;
    static constexpr ForceType kCamps[] = {ForceType::ForceTypeQLH, ForceType::ForceTypeHSD,
                                           ForceType::ForceTypeXDH, ForceType::ForceTypeJT};
    // A value that does not read as an integer becomes -1 and is refused by the same range check
    // as an index of 4 or more.
    const int64_t idx = camp->asInt(-1);
    if (idx < 0 || idx >= static_cast<int64_t>(std::size(kCamps))) {
        mgr.hooks().log.error(fmt::format("dataIndexMgr: wish for unknown camp index {}", tostring(*camp)));
        return;
    }
    // hero_gid is written even when the record lacks it, which clears the wish of that camp.
    mgr.store().setType("heroWish", num(kCamps[idx]), record.get("hero_gid"));
}

// The category is the key, so there is one stored record for each category.
void rouletteHeroRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    sk::setByKey(mgr, "rouletteHero", "category", record);
}

// -- Training base ----------------------------------------------------------------------------------------

void heroTrainerRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    sk::setByKey(mgr, "heroTrainer", "slot", record);
}
void heroTrainer(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoHeroTrainerRequired", list, {});
}
void heroTraineeRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    sk::setByKey(mgr, "heroTrainee", "slot", record);
}
void heroTrainee(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoHeroTraineeRequired", list, {});
}

// Stores the base's own values, then feeds both nested lists to the single-record kinds that the
// separate trainer and trainee lists also use. A change to either of those kinds affects this path
// as well.
void heroTrainRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setPresent(mgr, "heroTrain", record, {"level", "slots"});
    sk::eachOf(mgr, "isInfoHeroTrainerRequired", record.get("trainer"), {});
    sk::eachOf(mgr, "isInfoHeroTraineeRequired", record.get("trainee"), {});
}

// -- Guide tasks, investment ------------------------------------------------------------------------------

void taskGuideRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    // Guide tasks are kept as whole records by thread, unlike the achievement tasks, whose
    // progress is merged member by member.
    sk::setByKey(mgr, "taskGuide", "thread", record);
}
void taskGuide(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    sk::eachOf(mgr, "isInfoTaskGuideRequired", list, {});
}

// The whole record is stored under the one key "info", so members missing from a new record do not
// survive from the old one.
void evtInvestUser(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    mgr.store().setType("investUser", "info", record);
}

// -- Dispatch missions ------------------------------------------------------------------------------------

void taskDispatchInfoRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    setPresent(mgr, "taskDispatchInfo", record, {"op_time", "level", "point_1", "point_2"});
}

// The arguments are rebuilt with the message type and the message only; the key of the list is not
// passed on to its elements.
void taskDispatchInfo(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    sk::eachOf(mgr, "isInfoTaskDispatchInfoRequired", list, DealArgs{.msgType = args.msgType, .msg = args.msg});
}

void taskDispatchTaskRequired(dataIndexMgr& mgr, const Value& mission, const DealArgs& args) {
    // Missions are kept only from the dispatch reply, which empties and prunes the lists itself.
    if (args.msgType != "ReqTaskDispatchAction") return;
    // args.key tells which list of the reply the mission came from, and the record itself is not
    // asked. A mission with seqno 7 under "task_team" goes to taskDispatchTeam at 7; under any
    // other key than these two it is not stored.
    if (args.key == "task_user")
        sk::setByKey(mgr, "taskDispatchUser", "seqno", mission);
    else if (args.key == "task_team")
        sk::setByKey(mgr, "taskDispatchTeam", "seqno", mission);
}

void taskDispatchHeroRequired(dataIndexMgr& mgr, const Value& hero, const DealArgs&) {
    sk::setByKey(mgr, "taskDispatchHero", "uuid", hero);
}

// The value arrives bare, not inside a record, so it is written straight into the player's own
// field.
void taskDispatchSlotMax(dataIndexMgr& mgr, const Value& slots, const DealArgs&) {
    mgr.store().setType("user", "taskDispatchSlotMax", slots);
}

// The first string is how a handler is reached: mgr.apply and sk::eachOf look kinds up by name, so
// renaming a row means renaming it at those calls too. List kinds either have a function of their
// own or use sk::eachElement with the element's kind as its argument.
constexpr KindRow kTaskKinds[] = {
    {"isInfoTaskDailyRequired", taskDailyRequired},
    {"isInfoTaskDaily", taskDaily},
    {"isInfoTaskWeeklyRequired", taskWeeklyRequired},
    {"isInfoTaskWeekly", taskWeekly},
    {"isInfoTaskAchieveRequired", taskAchieveRequired},
    {"isInfoTaskAchieve", taskAchieve},
    {"isInfoTaskNoviceRequired", taskNoviceRequired},
    {"isInfoTaskNovice", taskNovice},
    {"is_taskNovice_expired", taskNoviceExpired},
    {"isInfoAttendanceRequired", attendanceRequired},
    {"isInfoAttendance", attendance},
    {"isInfoBlockRequired", blockRequired},
    {"isInfoBlockDropsRequired", blockDropsRequired},
    {"isInfoHeroRecruitRequired", heroRecruitRequired},
    {"isInfoHeroWishRequired", heroWishRequired},
    {"isInfoHeroWish", sk::eachElement<"isInfoHeroWishRequired">},
    {"isInfoRouletteHeroRequired", rouletteHeroRequired},
    {"isInfoRouletteHero", sk::eachElement<"isInfoRouletteHeroRequired">},
    {"isInfoHeroTrainRequired", heroTrainRequired},
    {"isInfoHeroTrainerRequired", heroTrainerRequired},
    {"isInfoHeroTrainer", heroTrainer},
    {"isInfoHeroTraineeRequired", heroTraineeRequired},
    {"isInfoHeroTrainee", heroTrainee},
    {"isInfoTaskGuideRequired", taskGuideRequired},
    {"isInfoTaskGuide", taskGuide},
    {"is_InfoEvtInvestUser", evtInvestUser},
    {"isInfoTaskDispatchInfoRequired", taskDispatchInfoRequired},
    {"isInfoTaskDispatchInfo", taskDispatchInfo},
    {"isInfoTaskDispatchTaskRequired", taskDispatchTaskRequired},
    {"isInfoTaskDispatchTask", sk::eachElement<"isInfoTaskDispatchTaskRequired">},
    {"isInfoTaskDispatchHeroRequired", taskDispatchHeroRequired},
    {"isInfoTaskDispatchHero", sk::eachElement<"isInfoTaskDispatchHeroRequired">},
    {"isTaskDispatchSlotMax", taskDispatchSlotMax},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it for the whole
// run.
std::span<const KindRow> taskKinds() {
    return kTaskKinds;
}

}  // namespace zq
