#pragma once
// The login values: what the native login answer sets (the account, its login key and the game server to
// dial) and both restarts clear, except isBind, which outlives the soft restart. A value the answer left
// out stays nil, which is not 0.

#include "game/core/Value.h"

namespace zq {

struct LoginFields {
    Value server_status, account_id, login_key, server_id, googlefcm, haveGoogleFcm, fb_client, gg_client,
        serverip, server_port, gg_alias, fb_alias, is_gm;
};

}  // namespace zq
