#pragma once
// ShopApi: buying missing items with diamonds, the currency shops, the lucky wheels and item selling.

#include "game/net/api/ApiCall.h"

namespace zq {

class ShopApi {
public:
    static constexpr ApiLabels kLabels{"shop", "_shop"};

    explicit ShopApi(const ApiCall& call) : call_(call) {}

    void MallBuy(RpcCallback cb, OptInt item_gid = {}, OptInt amount = {}) const;
    // action 0 query (when the goods have expired), 1 buy (the goods at idx), 2 refresh; category the shop
    // (1 the dismissal shop).
    void StoreAction(RpcCallback cb, OptInt action = {}, OptInt category = {}, OptInt idx = {}) const;
    // category: the wheel; my_hero_gid: the featured hero chosen.
    void RouletteNewAction(RpcCallback cb, OptInt action = {}, OptInt category = {},
                           OptInt my_hero_gid = {}) const;
    void ItemSell(RpcCallback cb, OptInt item_gid = {}, OptInt item_cnt = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
