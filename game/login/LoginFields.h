#pragma once
// The login values: what the native login answer sets (the account, its login key and the game server to
// dial) and both restarts clear, except isBind and gc_client, which outlive the soft restart. A value the
// answer left out stays nil, which is not 0. gc_alias is filled by no answer yet: a bound Game Center row
// keeps its label's own text.

#include "game/core/Value.h"

namespace zq {

struct LoginFields {
    Value server_status, account_id, login_key, server_id, googlefcm, haveGoogleFcm, fb_client, gg_client,
        serverip, server_port, gg_alias, fb_alias, is_gm;
    Value gc_client, gc_alias;
};

}  // namespace zq
