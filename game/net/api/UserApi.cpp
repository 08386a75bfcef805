/*
 * Requests are built as one ApiMsg each and sent through the shared ApiCall, which must outlive
 * this object. UserKeyValue goes out under its own label set, the others under kLabels.
 * SendCrashLog alone takes no callback and gets its fields from a ready-made report.
 */
#include "game/net/api/UserApi.h"

namespace zq {

Value toWire(const KingdomPlusHero& v) {
    return Value::record({{"user_id", Value(v.user_id)}, {"hero_id", Value(v.hero_id)}});
}

void UserApi::UserKeyValue(RpcCallback cb, OptKeyValue key_value) const {
    call_.send(kKeyValueLabels, std::move(cb), ApiMsg("ReqUserKeyValue").set("key_value", key_value));
}

void UserApi::LeaderBoardAction(RpcCallback cb, OptInt action, OptInt category, OptInt target) const {
    call_.send(
        kLabels, std::move(cb),
        ApiMsg("ReqLeaderBoardAction").set("action", action).set("category", category).set("target", target));
}

// Here kingdom is a bit, while LeaderBoardAction counts the factions by position: the faction with
// bit 4 is category 3 there.
void UserApi::KingdomBossAction(RpcCallback cb, OptInt action, OptInt kingdom, OptTeam team_heros) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqKingdomBossAction")
                   .set("action", action)
                   .set("kingdom", kingdom)
                   .set("team_heros", team_heros));
}

void UserApi::KingdomTechAction(RpcCallback cb, OptInt action, OptInt tech_id) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqKingdomTechAction").set("action", action).set("tech_id", tech_id));
}

// An unset hero is not the same as one with hero_id 0, which asks to empty the slot.
void UserApi::KingdomPlusAction(RpcCallback cb, OptInt action, OptInt plus_id, OptInt slot,
                                OptKingdomPlusHero hero) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqKingdomPlusAction")
                   .set("action", action)
                   .set("plus_id", plus_id)
                   .set("slot", slot)
                   .set("hero", hero));
}

void UserApi::GetAccountRoles(RpcCallback cb) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqGetAccountRoles"));
}

void UserApi::SendCrashLog(const std::string& str) const {
    const DeviceRecord* device = call_.deviceInfo();
    // The runtime builds the report's fields, so the error hook and this builder cannot drift apart.
    const Value report = crashLogRequest(str, device);
    // Only fields the report holds are copied, so a missing script_version is left out instead of
    // being sent as nil. The pointers from find are used while report is still alive.
    ApiMsg msg(kCrashLogRequest);
    for (const char* field : {"log", "script_version", "device"})
        if (const Value* v = report.find(field)) msg.setValue(field, *v);
    // The callback does nothing but is still a callable one, so an answer has somewhere to go.
    call_.send(
        kLabels, [](const RpcRet&, const Value&) {}, std::move(msg));
}

}  // namespace zq
