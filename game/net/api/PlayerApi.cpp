/*
 * Builds the profile lookup, rename and gift code requests, all under one label set, and leaves
 * replies to the caller's callback.
 */
#include "game/net/api/PlayerApi.h"

namespace zq {

void PlayerApi::GetUserProfile(RpcCallback cb, OptInt reason, OptInt user_id, OptText user_name) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqGetUserProfile")
                   .set("reason", reason)
                   .set("user_id", user_id)
                   .set("user_name", user_name));
}

// Avatar and name share one message, so a caller changing only the name passes an empty optional
// for avatar, which comes first.
void PlayerApi::UserRename(RpcCallback cb, OptInt avatar, OptText user_name, OptKeyValue key_value) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqUserRename")
                   .set("avatar", avatar)
                   .set("user_name", user_name)
                   .set("key_value", key_value));
}

void PlayerApi::GiftCode(RpcCallback cb, OptText gift_code) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqGiftCode").set("gift_code", gift_code));
}

}  // namespace zq
