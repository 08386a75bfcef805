/*
 * Turns each hero and equipment call into one named request message and hands it, with the
 * caller's callback, to the shared ApiCall. The builders keep no state, check no argument and
 * never read a reply; results reach the caller through cb alone. The string keys are the wire
 * field names, so renaming a C++ parameter is harmless while changing a key alters the request.
 * The toWire overloads turn the record structs into table values for the requests that carry them.
 */
#include "game/net/api/HeroApi.h"

namespace zq {

// An unset field leaves its key out altogether, so a default InfoHeroWish becomes an empty table,
// which is the record a query sends.
Value toWire(const InfoHeroWish& v) {
    Value r = Value::newTable();
    if (v.idx_kingdom) r.set("idx_kingdom", toWire(*v.idx_kingdom));
    if (v.hero_gid) r.set("hero_gid", toWire(*v.hero_gid));
    return r;
}

// All three keys are written every time, even when a material list is empty, unlike the optional
// fields of a wish.
Value toWire(const Gradate& v) {
    return Value::record(
        {{"uuid", Value(v.uuid)}, {"maj_uuid", toWire(v.maj_uuid)}, {"min_uuid", toWire(v.min_uuid)}});
}

Value toWire(const MaterialItem& v) {
    return Value::record({{"gid", Value(v.gid)}, {"cur", Value(v.cur)}});
}

void HeroApi::HeroTrain(RpcCallback cb, OptInt action, OptInt slot, OptInt uuid) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqHeroTrain").set("action", action).set("slot", slot).set("uuid", uuid));
}

void HeroApi::GetHeroDetail(RpcCallback cb, OptInt action, OptInt target_uid, OptInt uuid) const {
    call_.send(
        kLabels, std::move(cb),
        ApiMsg("ReqGetHeroDetail").set("action", action).set("target_uid", target_uid).set("uuid", uuid));
}

// uuid is a list of heroes here and in HeroDecompose, while HeroRollback sends a single number
// under the same key.
void HeroApi::HeroReset(RpcCallback cb, OptIds uuid) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqHeroReset").set("uuid", uuid));
}

void HeroApi::HeroDecompose(RpcCallback cb, OptIds uuid) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqHeroDecompose").set("uuid", uuid));
}

void HeroApi::HeroRollback(RpcCallback cb, OptInt uuid) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqHeroRollback").set("uuid", uuid));
}

// kingdom is the last argument but is set before key_value; each value is bound to its key by
// name, so only the argument order matters to callers.
void HeroApi::HeroRecruit(RpcCallback cb, OptInt action, OptInt method, OptInt counts, OptKeyValue key_value,
                          OptInt kingdom) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqHeroRecruit")
                   .set("action", action)
                   .set("method", method)
                   .set("counts", counts)
                   .set("kingdom", kingdom)
                   .set("key_value", key_value));
}

// The message is a named variable because the wish needs a step of its own: it is wrapped in a
// one-element list. With action 0 and a default wish, hero_wish goes out as a list holding one
// empty table; with no wish, this method sets no such key.
void HeroApi::HeroWishAction(RpcCallback cb, OptInt action, std::optional<InfoHeroWish> hero_wish) const {
    ApiMsg msg("ReqHeroWishAction");
    msg.set("action", action);
    if (hero_wish) msg.setValue("hero_wish", Value::list({toWire(*hero_wish)}));
    call_.send(kLabels, std::move(cb), std::move(msg));
}

void HeroApi::HeroLevelUp(RpcCallback cb, OptInt uuid, OptInt to_level, OptKeyValue key_value) const {
    call_.send(
        kLabels, std::move(cb),
        ApiMsg("ReqHeroLevelUp").set("uuid", uuid).set("to_level", to_level).set("key_value", key_value));
}

void HeroApi::BatchHeroGradate(RpcCallback cb, std::optional<std::vector<Gradate>> gradate) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqBatchHeroGradate").set("gradate", gradate));
}

void HeroApi::TeamSet(RpcCallback cb, OptInt team, OptTeam team_heros, OptKeyValue key_value) const {
    call_.send(
        kLabels, std::move(cb),
        ApiMsg("ReqTeamSet").set("team", team).set("team_heros", team_heros).set("key_value", key_value));
}

void HeroApi::HeroSetEquips(RpcCallback cb, OptInt uuid, OptIds equip, OptKeyValue key_value) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqHeroSetEquips").set("uuid", uuid).set("equip", equip).set("key_value", key_value));
}

// seqno is the one piece being strengthened, and material_equip lists other pieces by seqno; in
// EquipDecompose the key seqno holds a list instead.
void HeroApi::EquipUpgrade(RpcCallback cb, OptInt seqno,
                           std::optional<std::vector<MaterialItem>> material_item, OptIds material_equip,
                           OptInt action) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqEquipUpgrade")
                   .set("seqno", seqno)
                   .set("material_item", material_item)
                   .set("material_equip", material_equip)
                   .set("action", action));
}

void HeroApi::EquipDecompose(RpcCallback cb, OptIds seqno) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqEquipDecompose").set("seqno", seqno));
}

// A single slot serves both heroes, so a swap is between the same slot of uuid_a and uuid_b.
void HeroApi::HeroExchangeEquip(RpcCallback cb, OptInt uuid_a, OptInt uuid_b, OptInt slot) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqHeroExchangeEquip").set("uuid_a", uuid_a).set("uuid_b", uuid_b).set("slot", slot));
}

void HeroApi::TakeHeroGainBonus(RpcCallback cb, OptInt hero_gain) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqTakeHeroGainBonus").set("hero_gain", hero_gain));
}

void HeroApi::ReqHeroTrial(RpcCallback cb, OptInt uuid) const {
    call_.send(kLabels, std::move(cb), ApiMsg("ReqHeroTrial").set("uuid", uuid));
}

}  // namespace zq
