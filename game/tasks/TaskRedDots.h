#pragma once
// The red dots of the tasks and events that the shared bars show. The task and novice-task dots are the
// cached results the task screens work out; until they are built the caches stay unset (no dot).

#include "game/data/dataMgr.h"

namespace zq {

struct TaskRedDots {
    bool task = false;    // isShowRedPoint_task: a daily, weekly or achievement task can be claimed
    bool novice = false;  // isShowRedPoint_taskNovice
};

// The business investment's points have reached 50.
inline bool isShowRedPointInvest(dataMgr& store) {
    return store.get("investUser", "info").getInt("point") >= 50;
}

}  // namespace zq
