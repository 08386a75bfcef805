// Record kinds of heroes, equipment and teams.
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// An empty table counts as no hero, just like a missing record.
bool isHeldHero(const Value* record) { return record && record->isTable() && record->size() > 0; }

// Merges one hero record, which may be partial, into the store under its uuid. The uuid becomes
// both the key and the seqno field; a record without a usable one is dropped.
void infoMyHeroRequired(dataIndexMgr& mgr, const Value& hero, const DealArgs& args) {
    const Value* uuid = sk::field(hero, "uuid");
    if (!uuid || !sk::usable(*uuid)) return;
    const int64_t seqno = uuid->asInt();
    dataMgr& store = mgr.store();
    const Value* heldPtr = store.peek("my_hero", seqno);
    // This must be settled before the writes below, which fill the record. It differs from stored
    // for an empty table: that one is merged in place, yet its hero still counts as new.
    const bool held = isHeldHero(heldPtr);
    // A stored record is merged into in place (views of it see the merge), each key through the store so
    // that its subscribers hear it; a new one is filled first and stored whole, told once.
    const bool stored = heldPtr && heldPtr->isTable();
    Value record = stored ? *heldPtr : Value::newTable(0, 12);
    // Both ways of storing use this one list. A gid, level or point that the record leaves out is
    // not listed, so a merge keeps the old value.
    std::vector<std::pair<std::string_view, Value>> merged;
    merged.emplace_back("seqno", Value(seqno));
    for (std::string_view f : {"gid", "level", "point"})
        if (const Value* v = sk::field(hero, f)) merged.emplace_back(f, *v);
    // A partial record keeps the worn equipment; a new hero gets 0 where the record says nothing.
    for (std::string_view slot : sk::kEquipSlots) {
        // The record's own value wins, even a 0 that takes a piece off. A held hero whose stored
        // record lacks the slot gets 0 as well, so every slot has a value afterwards.
        if (const Value* v = sk::field(hero, slot))
            merged.emplace_back(slot, *v);
        else if (!held || !sk::field(record, slot))
            merged.emplace_back(slot, Value(0));
    }
    // Power gets no default, unlike the slots: without one in the record, a held hero keeps its
    // old power and a new hero has none.
    if (const Value* power = sk::field(hero, "hero_power")) merged.emplace_back("hero_power", *power);
    if (stored) {
        for (auto& [key, v] : merged)
            store.setOneValue("my_hero", {KeyRef(seqno), KeyRef(key)}, std::move(v));
    } else {
        for (auto& [key, v] : merged) record.set(key, std::move(v));
        store.setOneValue("my_hero", {KeyRef(seqno)}, record);
    }
    // Updates of a held hero end here; what follows is for first arrivals only.
    if (held) return;
    // The login reply lists heroes the player already owned, so they are not reported as new. The
    // red dot event below is still pushed for them.
    if (args.msgType != "ReqUserLogin" && mgr.hooks().addNewHero) mgr.hooks().addNewHero(seqno);
    mgr.pushEvent(eventId_redPoint_city_hero);
}

// The message type must be passed on, because infoMyHeroRequired uses it to tell a login from a
// gain.
void infoMyHero(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    sk::eachOf(mgr, "isInfoMyHeroRequired", list, DealArgs{.msgType = args.msgType});
}

// Accepts one seqno or a list of them and skips unusable ones. In the message tables this kind
// stands before my_hero, so a hero consumed and sent again in one reply arrives as new. Worn
// equipment records are not touched here.
void materialHero(dataIndexMgr& mgr, const Value& seqnos, const DealArgs&) {
    auto consume = [&](const Value& seqno) {
        if (sk::usable(seqno)) mgr.store().setType("my_hero", sk::of(seqno), Value(), true);
    };
    if (!seqnos.isTable()) return consume(seqnos);
    for (const Value& seqno : sk::elements(seqnos)) consume(seqno);
}

// Writes the single power field, so the rest of the hero stays as it was.
void infoHeroPowerRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    const Value* uuid = sk::field(record, "uuid");
    const Value* power = sk::field(record, "hero_power");
    if (!uuid || !power || !sk::usable(*uuid)) return;
    if (!isHeldHero(mgr.store().peek("my_hero", sk::of(*uuid)))) return;  // a power never creates a hero
    mgr.store().setOneValue("my_hero", {sk::of(*uuid), KeyRef("hero_power")}, *power);
}

// Adds codes behind those already held and does not look for duplicates: 3 followed by a list of 3
// and 5 gives 3, 3, 5.
void appendCodes(dataIndexMgr& mgr, std::string_view field, const Value& codes) {
    Value held = mgr.store().get(field);
    if (!codes.isTable()) {
        held.push(codes);
        return;
    }
    for (const Value& code : sk::elements(codes)) held.push(code);
}

// Only a list is accepted here; a lone code is ignored, while the bonused kind below takes either
// form.
void infoHeroGain(dataIndexMgr& mgr, const Value& codes, const DealArgs&) {
    if (codes.isTable()) appendCodes(mgr, "hero_gain", codes);
}

void infoHeroGainBonused(dataIndexMgr& mgr, const Value& codes, const DealArgs&) {
    appendCodes(mgr, "hero_gain_bonused", codes);
}

void infoMyEquipRequired(dataIndexMgr& mgr, const Value& equip, const DealArgs&) {
    // The wearer's power stays as the server sent it: replies that change equipment carry new powers.
    sk::setByKey(mgr, "my_equip", "seqno", equip);
}

// Only the hero list is kept from the record. It is written even when absent, so a team sent
// without one loses its old list.
void infoTeamRequired(dataIndexMgr& mgr, const Value& team, const DealArgs&) {
    const Value* type = sk::field(team, "team");
    if (!type || !sk::usable(*type)) return;
    mgr.store().setOneValue("teams", {sk::of(*type), KeyRef("team_heros")}, team.get("team_heros"));
    // This is a mark and not a counter: each main team record writes 1 again.
    if (type->asInt() == mgr.constants().TeamTypeMain) mgr.store().setType("user", "numEditMainTeam", Value(1));
}

void infoTeam(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    sk::eachOf(mgr, "isInfoTeamRequired", list, DealArgs{.msgType = args.msgType, .msg = args.msg, .extData = args.extData});
}

// List kinds reach their element kind by name, so the text given to eachElement or eachOf must
// match a row of this table.
constexpr KindRow kHeroKinds[] = {
    {"isInfoMyHeroRequired", infoMyHeroRequired},
    {"isInfoMyHero", infoMyHero},
    {"isMaterial_hero", materialHero},
    {"isInfoHeroPowerRequired", infoHeroPowerRequired},
    {"isInfoHeroPower", sk::eachElement<"isInfoHeroPowerRequired">},
    {"isInfoHeroGain", infoHeroGain},
    {"isInfoHeroGainBonused", infoHeroGainBonused},
    {"isInfoMyEquipRequired", infoMyEquipRequired},
    {"isInfoMyEquip", sk::eachElement<"isInfoMyEquipRequired">},
    {"isInfoTeamRequired", infoTeamRequired},
    {"isInfoTeam", infoTeam},
};

}  // namespace

std::span<const KindRow> heroKinds() { return kHeroKinds; }

}  // namespace zq
