/*
 * Builds the purchase, shop, wheel and selling requests under one label set; no price, stock or
 * count is checked here before sending.
 */
#include "game/net/api/ShopApi.h"

namespace zq {

void ShopApi::MallBuy(RpcCallback cb, OptInt item_gid, OptInt amount) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqMallBuy").set("item_gid", item_gid).set("amount", amount));
}

void ShopApi::StoreAction(RpcCallback cb, OptInt action, OptInt category, OptInt idx) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqStoreAction").set("action", action).set("category", category).set("idx", idx));
}

// category means a wheel here but a shop in StoreAction, so its numbers are not shared between the
// two.
void ShopApi::RouletteNewAction(RpcCallback cb, OptInt action, OptInt category, OptInt my_hero_gid) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqRouletteNewAction")
                   .set("action", action)
                   .set("category", category)
                   .set("my_hero_gid", my_hero_gid));
}

// The count travels as item_cnt, while MallBuy names its own amount.
void ShopApi::ItemSell(RpcCallback cb, OptInt item_gid, OptInt item_cnt) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqItemSell").set("item_gid", item_gid).set("item_cnt", item_cnt));
}

}  // namespace zq
