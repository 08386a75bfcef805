/*
 * Builds the task, dispatch, bonus and event requests and passes each to the shared ApiCall, which
 * forwards it to the request sink. Nothing is kept between calls, so the builders can run in any
 * order, and the reply reaches the caller only through the callback moved along with the message.
 * The field names are the keys by which the message is later encoded, so they must match the
 * schema exactly.
 */
#include "game/net/api/ActivityApi.h"

namespace zq {

void ActivityApi::TaskDailyAction(RpcCallback cb, OptInt action, OptInt param) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskDailyAction").set("action", action).set("param", param));
}

void ActivityApi::TaskWeeklyAction(RpcCallback cb, OptInt action, OptInt param) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskWeeklyAction").set("action", action).set("param", param));
}

void ActivityApi::TaskAchieveAction(RpcCallback cb, OptInt action, OptInt thread) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskAchieveAction").set("action", action).set("thread", thread));
}

void ActivityApi::TaskNoviceAction(RpcCallback cb, OptInt action, OptInt thread) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskNoviceAction").set("action", action).set("thread", thread));
}

// The hero list keeps the caller's order, because its wire form pushes the ids one by one: {12,
// 40} stays 12 then 40. A team mission relies on this, as position alone tells the own hero from
// the borrowed one.
void ActivityApi::TaskDispatchAction(RpcCallback cb, OptInt action, OptInt category, OptInt seqno,
                                     OptIds hero, OptInt aid_user_id) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskDispatchAction")
                   .set("action", action)
                   .set("category", category)
                   .set("seqno", seqno)
                   .set("hero", hero)
                   .set("aid_user_id", aid_user_id));
}

void ActivityApi::TaskDispatchHeroAction(RpcCallback cb, OptInt action, OptInt uuid) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTaskDispatchHeroAction").set("action", action).set("uuid", uuid));
}

void ActivityApi::TakeFreeTopupBonus(RpcCallback cb, OptInt topup_gid) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqTakeFreeTopupBonus").set("topup_gid", topup_gid));
}

void ActivityApi::TakeMedalBonus(RpcCallback cb, OptInt type, OptInt slot, OptInt event) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTakeMedalBonus").set("type", type).set("slot", slot).set("event", event));
}

// Here param is a list, unlike the single integer of the daily and weekly tasks, so one day, say
// 3, still travels as a one-element list.
void ActivityApi::TakeEventBonus(RpcCallback cb, OptInt event, OptIds param) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqTakeEventBonus").set("event", event).set("param", param));
}

// These labels have no method, so ApiCall::send falls back to the message name and the sink gets
// "activity" with "ReqEvtInvest".
void ActivityApi::ReqEvtInvest(RpcCallback cb, OptInt action) const {
    call_.send(kEventLabels, std::move(cb), ApiMsg("ReqEvtInvest").set("action", action));
}

void ActivityApi::ReqEvtExchange(RpcCallback cb, OptInt gid, OptInt cnt) const {
    // value_or yields a plain integer, which selects the ApiMsg::set overload that always sets the
    // field: no cnt sends 1, while a given 0 stays 0.
    call_.send(kEventLabels, std::move(cb),
               ApiMsg("ReqEvtExchange").set("gid", gid).set("cnt", cnt.value_or(1)));
}

}  // namespace zq
