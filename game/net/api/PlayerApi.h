#pragma once
// PlayerApi: the player's own profile: looking a player up, rename and avatar, gift codes.

#include "game/net/api/ApiCall.h"

namespace zq {

class PlayerApi {
public:
    static constexpr ApiLabels kLabels{"Player"};

    explicit PlayerApi(const ApiCall& call) : call_(call) {}

    void GetUserProfile(RpcCallback cb, OptInt reason = {}, OptInt user_id = {},
                        OptText user_name = {}) const;
    // A screen passes only what changes: the avatar alone, or the new name with the tutorial progress.
    void UserRename(RpcCallback cb, OptInt avatar = {}, OptText user_name = {},
                    OptKeyValue key_value = {}) const;
    void GiftCode(RpcCallback cb, OptText gift_code = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
