/*
 * Each method builds one ApiMsg named after its request, sets the arguments under their wire field
 * names and hands it, with the caller's callback, to the shared ApiCall. That object is held by
 * reference and must outlive this one. Nothing is checked or defaulted on the way: an unset
 * optional reaches set as it is, and keeping action, target and the rest consistent is up to the
 * caller. No state is kept between calls.
 */
#include "game/net/api/UnionApi.h"

namespace zq {

// All three conditions are always written. A caller who changes only level must fill in the other
// two as well, or they go out as false and 0.
Value toWire(const InfoAllyQualification& v) {
    return Value::record(
        {{"auto_approve", Value(v.auto_approve)}, {"level", Value(v.level)}, {"power", Value(v.power)}});
}

void UnionApi::getAllyDetail(RpcCallback cb) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqGetAllyDetail"));
}

// An explicit 0 is a set value (own union, all ranks), while a left-out argument is an empty
// optional; the two reach set differently.
void UnionApi::getAllyMember(RpcCallback cb, OptInt ally_id, OptInt ally_rank) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqGetAllyMember").set("ally_id", ally_id).set("ally_rank", ally_rank));
}

// The text order here is bbs, then declaration, the reverse of AllyCreate. Both are OptText, so
// the compiler does not notice a swap.
void UnionApi::setAllyInfo(RpcCallback cb, OptInt language, OptInt avatar, OptText bbs, OptText declaration,
                           std::optional<InfoAllyQualification> qualification) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqSetAllyInfo")
                   .set("language", language)
                   .set("avatar", avatar)
                   .set("bbs", bbs)
                   .set("declaration", declaration)
                   .set("qualification", qualification));
}

void UnionApi::userAllyApplyAction(RpcCallback cb, OptInt action, OptInt target) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqUserAllyApplyAction").set("action", action).set("target", target));
}

void UnionApi::allyAllyApplyAction(RpcCallback cb, OptInt action, OptInt target) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyAllyApplyAction").set("action", action).set("target", target));
}

// Unlike the three neighbouring actions, target is a list of ids, so one call can invite several
// players and a single one still needs a list.
void UnionApi::allyAllyInviteAction(RpcCallback cb, OptInt action, OptIds target) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyAllyInviteAction").set("action", action).set("target", target));
}

void UnionApi::userAllyInviteAction(RpcCallback cb, OptInt action, OptInt target) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqUserAllyInviteAction").set("action", action).set("target", target));
}

// The rank is set whatever the action is, so callers pass 0 themselves when they expel or hand
// over.
void UnionApi::allyMemberAction(RpcCallback cb, OptInt action, OptInt target, OptInt ally_rank) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyMemberAction")
                   .set("action", action)
                   .set("target", target)
                   .set("ally_rank", ally_rank));
}

// To page back after showing entries 120 down to 101, pass seqno 101. The range of count is not
// enforced here.
void UnionApi::getAllyLog(RpcCallback cb, OptInt seqno, OptInt count) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqGetAllyLog").set("seqno", seqno).set("count", count));
}

// The reason decides which of the other arguments counts, and the caller has to pair them. For the
// ranking, reason 11 starts with last_rank 0; after ranks 1 to 20 the next call passes 20.
void UnionApi::AllyList(RpcCallback cb, OptInt reason, OptText ally_flag, OptText ally_name, OptInt ally_id,
                        OptInt last_rank) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyList")
                   .set("reason", reason)
                   .set("ally_flag", ally_flag)
                   .set("ally_name", ally_name)
                   .set("ally_id", ally_id)
                   .set("last_rank", last_rank));
}

// The name comes before the flag here but after it in AllyList, and both have the same type.
void UnionApi::AllyCreate(RpcCallback cb, OptText name, OptText flag, OptInt avatar, OptInt language,
                          OptText declaration, OptText bbs) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyCreate")
                   .set("name", name)
                   .set("flag", flag)
                   .set("avatar", avatar)
                   .set("language", language)
                   .set("declaration", declaration)
                   .set("bbs", bbs));
}

void UnionApi::AllyAutoJoin(RpcCallback cb) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqAllyAutoJoin"));
}

void UnionApi::AllyDismiss(RpcCallback cb) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqAllyDismiss"));
}

void UnionApi::AllyBossOpen(RpcCallback cb, OptInt slot) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqAllyBossOpen").set("slot", slot));
}

void UnionApi::AllyBossFight(RpcCallback cb, OptInt slot, OptTeam team_heros) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyBossFight").set("slot", slot).set("team_heros", team_heros));
}

// Plain integers make action and slot impossible to leave out; only seqno can be unset.
void UnionApi::AllyBossAction(RpcCallback cb, int64_t action, int64_t slot, OptInt seqno) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqAllyBossAction").set("action", action).set("slot", slot).set("seqno", seqno));
}

}  // namespace zq
