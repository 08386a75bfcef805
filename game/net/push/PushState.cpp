#include "game/net/push/PushState.h"

namespace zq {

void PushState::init() {
    RankData.clear();
    NtfNewDay = Value();
    NtfKingdomPlus = Value();
    myAlly = MyAlly{};
}

}  // namespace zq
