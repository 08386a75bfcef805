#pragma once
// VipApi: VIP level rewards.

#include "game/net/api/ApiCall.h"

namespace zq {

class VipApi {
public:
    static constexpr ApiLabels kLabels{"vip", "_vip"};

    explicit VipApi(const ApiCall& call) : call_(call) {}

    // level: the VIP level whose reward is taken.
    void TakeVIPBonus(RpcCallback cb, OptInt level = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
