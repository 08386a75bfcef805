#pragma once
// MercenaryApi: hero loans.

#include "game/net/api/ApiCall.h"

namespace zq {

class MercenaryApi {
public:
    static constexpr ApiLabels kLabels{"mercenaryAction", "_mercenaryAction"};

    explicit MercenaryApi(const ApiCall& call) : call_(call) {}

    // action 1 apply to borrow, 2 cancel the application, 3 agree to lend, 4 refuse, 5 agree to all,
    // 6 refuse all, 9 give the hero back; tgt_user and tgt_hero name the owner and the hero with an
    // application (0 otherwise); seqno names the loan with the other actions.
    void MercenaryAction(RpcCallback cb, OptInt action = {}, OptInt tgt_user = {}, OptInt tgt_hero = {},
                         OptInt seqno = {}) const;
    void GetMercenaryLists(RpcCallback cb, OptInt action = {}, OptInt hero_gid = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
