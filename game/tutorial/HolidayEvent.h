#pragma once
// The holiday event's daily red dot. The event comes with the story and events screens; until then it
// never runs, so its dot is never due.

namespace zq {

inline bool isShowThanksGivingRed() {
    return false;
}

}  // namespace zq
