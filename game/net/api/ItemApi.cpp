/*
 * Packs an item use into one ReqItemUse message; param is a list even when it carries a single
 * chosen index.
 */
#include "game/net/api/ItemApi.h"

namespace zq {

void ItemApi::ItemUse(RpcCallback cb, OptInt item_gid, OptInt amount, OptKeyValue key_value,
                      OptIds param) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqItemUse")
                   .set("item_gid", item_gid)
                   .set("amount", amount)
                   .set("key_value", key_value)
                   .set("param", param));
}

}  // namespace zq
