/*
 * Builds the hero loan requests, one acting on a loan or application and one fetching lists, both
 * sent under the same labels.
 */
#include "game/net/api/MercenaryApi.h"

namespace zq {

void MercenaryApi::MercenaryAction(RpcCallback cb, OptInt action, OptInt tgt_user, OptInt tgt_hero,
                                   OptInt seqno) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqMercenaryAction")
                   .set("action", action)
                   .set("tgt_user", tgt_user)
                   .set("tgt_hero", tgt_hero)
                   .set("seqno", seqno));
}

// hero_gid is a separate key from the tgt_hero of MercenaryAction, so the two are not
// interchangeable on the wire.
void MercenaryApi::GetMercenaryLists(RpcCallback cb, OptInt action, OptInt hero_gid) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqGetMercenaryLists").set("action", action).set("hero_gid", hero_gid));
}

}  // namespace zq
