/*
 * Turns a stored next_refresh into a scheduled callback which, on firing, moves the task record on
 * to its next period. Inserting a name remembers it and arms it from the store, so the refresh
 * time has to be stored before that call. Remembered names outlast a firing while handles are held
 * only for pending timers, which lets all names be armed again later. The firing writes the
 * records first and then runs the red-dot event over them.
 */
#include "game/data/TaskResetTimers.h"

#include "engine/core/SafeMath.h"

namespace zq {

namespace {

struct ResetPeriod {
    std::string_view name;  // the timer's name and the store field of the task record
    std::string_view progressField;
    // Length of the period in seconds: 86400 is one day, 604800 is seven.
    int64_t seconds;
    int eventId;
};
constexpr ResetPeriod kPeriods[] = {
    {"taskDaily", "taskDailyProgress", 86400, eventId_redPoint_taskDaily},
    {"taskWeekly", "taskWeeklyProgress", 604800, eventId_redPoint_taskWeekly},
};

// Null for a name that is not a task period; such names can be remembered but never armed.
const ResetPeriod* periodOf(std::string_view name) {
    for (const ResetPeriod& p : kPeriods)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

specialHandlerMgr::specialHandlerMgr(dataIndexMgr& data, eng::Scheduler& scheduler, ResetTimerHooks hooks)
    : data_(data), scheduler_(scheduler), hooks_(std::move(hooks)) {}

specialHandlerMgr::~specialHandlerMgr() {
    clear();
}

void specialHandlerMgr::insert(std::string_view name) {
    names_.emplace(name);
    resetSchedulerByName(name);
}

void specialHandlerMgr::remove(std::string_view name) {
    if (auto it = names_.find(name); it != names_.end()) names_.erase(it);
    cancel(name);
}

void specialHandlerMgr::clear() {
    names_.clear();
    // The callbacks capture this object, so each must be taken off the scheduler before its handle
    // is forgotten.
    for (auto& [name, id] : armed_) scheduler_.unschedule(id);
    armed_.clear();
}

void specialHandlerMgr::cancel(std::string_view name) {
    auto it = armed_.find(name);
    if (it == armed_.end()) return;
    scheduler_.unschedule(it->second);
    armed_.erase(it);
}

void specialHandlerMgr::resetSchedulerByName(std::string_view name) {
    const ResetPeriod* period = periodOf(name);
    if (!period) return;
    cancel(name);
    // The firing works on this same stored record.
    Value record = data_.store().get(period->name);
    const double next = record.getNumber("next_refresh");
    const double now = hooks_.serverTime ? hooks_.serverTime() : 0;
    // A missing or past reset arms nothing, and the earlier timer is already cancelled by now.
    // With next_refresh 1000 and a server time of 940 the timer runs in 60 seconds.
    if (next <= 0 || now >= next) return;
    const eng::ScheduleId id = scheduler_.scheduleOnce(
        [this, timer = std::string(period->name), record](float) { fire(timer, record); },
        static_cast<float>(next - now), this);
    armed_.emplace(std::string(period->name), id);
}

void specialHandlerMgr::resetAllScheduler() {
    const std::vector<std::string> names(names_.begin(), names_.end());
    for (const std::string& name : names) resetSchedulerByName(name);
}

void specialHandlerMgr::fire(std::string_view name, Value record) {
    // The lookup cannot give null here, because only names that passed periodOf are ever armed.
    const ResetPeriod& period = *periodOf(name);
    // A one-shot entry: the scheduler has dropped it already, so only its handle is forgotten.
    if (auto it = armed_.find(name); it != armed_.end()) armed_.erase(it);
    dataMgr& store = data_.store();
    // The next period starts one period after the stored reset, however late this timer ran.
    const Value* next = record.find("next_refresh");
    // An integer time stays an integer and saturates instead of overflowing; other numbers are
    // added as doubles. A weekly reset stored as 1000000 becomes 1604800.
    const Value advanced =
        next && next->isInt() ? Value(eng::addSat(next->asInt(), period.seconds))
                              : Value(record.getNumber("next_refresh") + static_cast<double>(period.seconds));
    store.setType(period.name, "next_refresh", advanced);
    store.setType(period.name, "usr_level", Value(1));
    store.setType(period.name, "point", Value(0));
    store.setType(period.name, "taken", Value(0));
    // Progress can be reset only for the categories the hook lists; without the hook it stays as
    // stored.
    if (hooks_.taskCategories) {
        for (int64_t category : hooks_.taskCategories(period.name)) {
            store.setOneValue(period.progressField, {KeyRef(category), KeyRef("category")}, Value(category));
            store.setOneValue(period.progressField, {KeyRef(category), KeyRef("progress")}, Value(0));
        }
    }
    // Outside any stored message: run the period's red dot now, over the records just reset.
    data_.clearEvent();
    data_.pushEvent(period.eventId);
    data_.execEvent();
    // Empties the queue again, so the event just run is not left for the next execEvent.
    data_.clearEvent();
}

}  // namespace zq
