/*
 * Resets the login-bound members in place, leaving the run's flags alone.
 */
#include "game/net/push/PushState.h"

namespace zq {

void PushState::init() {
    RankData.clear();
    NtfNewDay = Value();
    NtfKingdomPlus = Value();
    DATA_BOSS.clear();
    myAlly = MyAlly{};
}

}  // namespace zq
