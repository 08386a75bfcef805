#pragma once
// specialHandlerMgr: one one-shot timer per named task period ("taskDaily", "taskWeekly") that puts the
// stored task records into the state of a new period at the server's next_refresh, so the task data and an
// open task screen change at that moment even when no message arrives.
//
// Sections
//   Hooks      what the timers need from the runtime and the design tables (injected)
//   Names      insert / remove / clear of the remembered names, and (re)arming
//
// At most one timer is armed per name; arming again replaces it. A firing does not arm the next period:
// the server's next task record does. After rewriting the records a firing raises the period's task
// red-dot event, so the dots match the reset data; an open task screen redraws from the written records
// itself. The timers run on the engine scheduler given to the constructor, which must outlive this object;
// destroying it cancels every armed timer.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scheduler.h"
#include "game/core/Value.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------------------

struct ResetTimerHooks {
    // The current server time in seconds (getServerTime); absent reads 0.
    std::function<double()> serverTime;
    // The distinct task categories (the Type values) of a period's task table: the daily task table for
    // "taskDaily", the weekly one for "taskWeekly".
    std::function<std::vector<int64_t>(std::string_view timerName)> taskCategories;
};

// ---------------------------------------------------------------------------------------------------------
// specialHandlerMgr
// ---------------------------------------------------------------------------------------------------------

class specialHandlerMgr {
public:
    // The data model must outlive this object; its store holds the task records.
    specialHandlerMgr(dataIndexMgr& data, eng::Scheduler& scheduler, ResetTimerHooks hooks);
    ~specialHandlerMgr();
    specialHandlerMgr(const specialHandlerMgr&) = delete;
    specialHandlerMgr& operator=(const specialHandlerMgr&) = delete;

    // Remembers the name, then re-arms its timer.
    void insert(std::string_view name);
    // Forgets the name and cancels its timer.
    void remove(std::string_view name);
    // Forgets every name and cancels every timer (the restarts).
    void clear();
    // Cancels the name's timer, then arms it again when its stored next_refresh lies in the future. Names
    // other than the two task periods arm nothing.
    void resetSchedulerByName(std::string_view name);
    void resetAllScheduler();

    bool isRemembered(std::string_view name) const { return names_.find(name) != names_.end(); }
    bool isArmed(std::string_view name) const { return armed_.find(name) != armed_.end(); }

private:
    void cancel(std::string_view name);
    void fire(std::string_view name, Value record);

    dataIndexMgr& data_;
    eng::Scheduler& scheduler_;
    ResetTimerHooks hooks_;
    std::set<std::string, std::less<>> names_;
    std::map<std::string, eng::ScheduleId, std::less<>> armed_;
};

}  // namespace zq
