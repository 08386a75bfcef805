/*
 * Puts the chosen level into one request and sends it.
 */
#include "game/net/api/VipApi.h"

namespace zq {

void VipApi::TakeVIPBonus(RpcCallback cb, OptInt level) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqTakeVIPBonus").set("level", level));
}

}  // namespace zq
