#pragma once
// The task red dots. Four are cached (daily, weekly, achievements, novice): each is recomputed only when
// storing a message raised its red-dot event, once per message, and every bar, menu and screen reads the
// stored flag. The dot of one novice day and the investment dot are worked out on each call.

#include "game/data/RedDotEvents.h"
#include "game/data/RuleContext.h"

namespace zq {

class TaskRedDots {
public:
    void initIsShowRedPoint_taskDaily(const RuleContext& ctx);
    void initIsShowRedPoint_taskWeekly(const RuleContext& ctx);
    void initIsShowRedPoint_taskAchieve(const RuleContext& ctx);
    void initIsShowRedPoint_taskNovice(const RuleContext& ctx);

    bool isShowRedPoint_taskDaily() const { return daily_; }
    bool isShowRedPoint_taskWeekly() const { return weekly_; }
    bool isShowRedPoint_taskAchieve() const { return achieve_; }
    bool isShowRedPoint_taskNovice() const { return novice_; }
    // The bottom bar's task page: daily, weekly or achievements; the novice dot does not count.
    bool isShowRedPoint_task() const { return daily_ || weekly_ || achieve_; }

    // Recomputes the flags of events 1001, 1002, 1003 and 1006 when they run.
    void registerEvents(RedDotEvents& events, const RuleContext& ctx);

private:
    bool daily_ = false;
    bool weekly_ = false;
    bool achieve_ = false;
    bool novice_ = false;
};

// tab 1 daily, 2 weekly: false without a usr_level above 0; else some task of the level is claimable or
// some chest of the level is at state 1.
bool isShowRedPoint_taskDailyOrWeekly(const RuleContext& ctx, int tab);
// Some novice line of the day is claimable.
bool isShowRedPointTaskNoviceByDay(const RuleContext& ctx, int64_t day);

// The investment money that pays one investment.
inline constexpr int64_t kInvestCost = 50;
// The investment record is there and its money pays an investment; the event's window is not looked at.
bool isShowRedPointInvest(dataMgr& store);

}  // namespace zq
