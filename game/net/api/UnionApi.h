#pragma once
// UnionApi: every union request: details and members, settings, applications and invitations both ways,
// ranks and the other member actions, the log, the list and search, founding, one-step joining and
// dissolving, and the union boss.
//
// A union is named by its ally_id, a player by the user id; a rank of 0 means all ranks where one filters.

#include "game/net/api/ApiCall.h"

namespace zq {

// The joining conditions of a union.
struct InfoAllyQualification {
    bool auto_approve = false;
    int64_t level = 0;
    int64_t power = 0;
};
Value toWire(const InfoAllyQualification& v);

class UnionApi {
public:
    static constexpr ApiLabels kLabels{"Union"};

    explicit UnionApi(const ApiCall& call) : call_(call) {}

    void getAllyDetail(RpcCallback cb) const;
    // ally_id 0 for the own union; ally_rank the rank to list, 0 for all.
    void getAllyMember(RpcCallback cb, OptInt ally_id = {}, OptInt ally_rank = {}) const;
    // Only the items to change are passed; several at once are allowed.
    void setAllyInfo(RpcCallback cb, OptInt language = {}, OptInt avatar = {}, OptText bbs = {},
                     OptText declaration = {}, std::optional<InfoAllyQualification> qualification = {}) const;
    // The player's own applications: action 0 query (target 0), 1 apply to union target, 9 delete.
    void userAllyApplyAction(RpcCallback cb, OptInt action = {}, OptInt target = {}) const;
    // Applications to the own union: action 0 query (target 0), 1 approve, 2 reject the applicant target.
    void allyAllyApplyAction(RpcCallback cb, OptInt action = {}, OptInt target = {}) const;
    // The own union's invitations: action 0 query, 1 invite the players of target, 2 recommend players
    // to invite (no target), 9 delete.
    void allyAllyInviteAction(RpcCallback cb, OptInt action = {}, OptIds target = {}) const;
    // Invitations the player received: action 0 query (target 0), 1 accept union target's and join it.
    void userAllyInviteAction(RpcCallback cb, OptInt action = {}, OptInt target = {}) const;
    // action 1 set target's rank to ally_rank, 2 expel, 3 leave (target 0), 4 hand over the leadership,
    // 5 make target a war god, 6 take the title back; ally_rank 0 but with action 1.
    void allyMemberAction(RpcCallback cb, OptInt action = {}, OptInt target = {},
                          OptInt ally_rank = {}) const;
    // seqno 0 for the newest entries, else the smallest seqno shown, to page back; count 1 to 100.
    void getAllyLog(RpcCallback cb, OptInt seqno = {}, OptInt count = {}) const;
    // reason 0 recommended, 1 by short name (ally_flag), 2 by name (ally_name), 3 by id (ally_id),
    // 11 by ranking (last_rank 0 for the first page, then the highest rank shown).
    void AllyList(RpcCallback cb, OptInt reason = {}, OptText ally_flag = {}, OptText ally_name = {},
                  OptInt ally_id = {}, OptInt last_rank = {}) const;
    // flag: the short name; declaration public, bbs the notice for members.
    void AllyCreate(RpcCallback cb, OptText name = {}, OptText flag = {}, OptInt avatar = {},
                    OptInt language = {}, OptText declaration = {}, OptText bbs = {}) const;
    void AllyAutoJoin(RpcCallback cb) const;
    void AllyDismiss(RpcCallback cb) const;
    void AllyBossOpen(RpcCallback cb, OptInt slot = {}) const;
    void AllyBossFight(RpcCallback cb, OptInt slot = {}, OptTeam team_heros = {}) const;
    // action 1 the best record, 2 the kills, 3 one kill's report (seqno); action and slot are required.
    void AllyBossAction(RpcCallback cb, int64_t action, int64_t slot, OptInt seqno = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
