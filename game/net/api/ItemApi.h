#pragma once
// ItemApi: using items.

#include "game/net/api/ApiCall.h"

namespace zq {

class ItemApi {
public:
    static constexpr ApiLabels kLabels{"item", "_item"};

    explicit ItemApi(const ApiCall& call) : call_(call) {}

    // param: for a pack with a choice, the index of the chosen reward.
    void ItemUse(RpcCallback cb, OptInt item_gid = {}, OptInt amount = {}, OptKeyValue key_value = {},
                 OptIds param = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
