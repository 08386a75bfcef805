// Record kinds of drops, friend points, options, the medal and conqueror tracks, research and key-values.
#include <fmt/format.h>

#include <array>

#include "game/core/Define.h"
#include "game/data/FriendPoint.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

// An unset hook reads as 0, so a caller cannot tell it from a player who has no points.
int64_t getFriendPoint(const dataIndexMgr& data) {
    const auto& get = data.hooks().getFriendPointValue;
    return get ? get() : 0;
}

// The point argument is the new total, not a change to add. Nothing is kept here, so what
// getFriendPoint returns afterwards depends on whoever takes the event.
void setFriendPoint(dataIndexMgr& data, int64_t point) {
    data.store().events().friendPointsCounted.emit(point);
}

namespace {

namespace sk = storekeys;

// Friend points from this many up count as enough for a friend-point summon.
constexpr int64_t kFriendPointsForSummon = 10;
// The signal carries no data. Every item detail sends it, whatever its gid, while friend points
// send it only from kFriendPointsForSummon up.
void summonUnseen(dataIndexMgr& mgr) {
    mgr.store().events().summonMeansGained.emit();
}

void setUser(dataIndexMgr& mgr, std::string_view name, const Value& value) {
    mgr.store().setType("user", name, value);
}

// The old level has to be read before the write replaces it, and a missing one counts as 0. With 3
// stored, a 5 raises the event; a second 5 only rewrites the value.
void vipLevel(dataIndexMgr& mgr, const Value& level) {
    const int64_t before = mgr.store().get("user", "vip_level").asInt(0);
    setUser(mgr, "vip_level", level);
    // The popup reads the new level from the store, so it opens only after the write.
    if (before < level.asInt(0)) mgr.store().events().vipLevelRaised.emit();
}

// One detail is stored in two passes. The switch handles the good named by cat, then the optional
// fields below are tried for every cat, so a detail of another category can still bring levels,
// heroes or equipment.
void dropDetail(dataIndexMgr& mgr, const Value& detail) {
    const Value* cur = sk::field(detail, "cur");
    switch (detail.getInt("cat")) {
        case num(GiftType::GiftTypeItem): {
            Value item = Value::newTable(0, 3);
            // The item kind stores the record it is given, so only these three fields are copied;
            // the detail's other fields would otherwise end up in the item.
            for (std::string_view f : {"gid", "cur", "chg"}) item.set(f, detail.get(f));
            mgr.apply("isInfoItemRequired", item);
            summonUnseen(mgr);
            break;
        }
        case num(GiftType::GiftTypeDiamond):
            // A detail without a total says nothing about the diamonds held; writing it would clear them.
            if (cur) setUser(mgr, "diamond", *cur);
            break;
        case num(GiftType::GiftTypeFriendPoint):
            // A missing or zero total is passed over. A total of 9 is told without the summon
            // signal, a total of 10 with it.
            if (cur && cur->asInt(0) > 0) {
                setFriendPoint(mgr, cur->asInt());
                if (cur->asInt() >= kFriendPointsForSummon) summonUnseen(mgr);
            }
            break;
        default:
            break;
    }
    // These are written only when the detail has them, so an ordinary drop leaves the stored level
    // and points alone.
    for (std::string_view f : {"usr_level", "usr_point"})
        if (const Value* v = sk::field(detail, f)) setUser(mgr, f, *v);
    // The VIP level goes through vipLevel and not setUser, since a rise must also be announced.
    if (const Value* v = sk::field(detail, "vip_level")) vipLevel(mgr, *v);
    if (const Value* v = sk::field(detail, "vip_point")) setUser(mgr, "vip_point", *v);
    struct Nested {
        std::string_view field;
        std::string_view kind;
    };
    // The rows are applied in this order, so a detail's equipment is stored before its heroes. The
    // medal and conqueror kinds write all their fields, so those two need whole records.
    static constexpr Nested kNested[] = {
        {"my_equip", "isInfoMyEquip"},    {"my_hero", "isInfoMyHero"},
        {"hero_gain", "isInfoHeroGain"},  {"hero_gain_bonused", "isInfoHeroGainBonused"},
        {"medal", "isInfoMedalRequired"}, {"conqueror", "isCInfoConquerorRequired"},
    };
    // Without a message name: heroes from drops are marked new.
    for (const Nested& n : kNested)
        if (const Value* v = sk::field(detail, n.field)) mgr.apply(n.kind, *v);
}

// A drop that is no table or has no details is only logged; it does not stop the rest of the
// message. The red dot event is pushed in both cases, once per drop and not per detail.
void infoDropRequired(dataIndexMgr& mgr, const Value& drop, const DealArgs& args) {
    const Value* details = drop.isTable() ? sk::field(drop, "details") : nullptr;
    if (!details) {
        mgr.hooks().log.debug(fmt::format("dataIndexMgr: {} drop without details", args.msgType));
    } else {
        for (const Value& detail : sk::elements(*details))
            if (detail.isTable()) dropDetail(mgr, detail);
    }
    mgr.pushEvent(eventId_redPoint_topupItem);
}

// The message type is passed on for the log line only. dropDetail does not receive it, so it never
// reaches the hero kinds.
void infoDrop(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    for (const Value& drop : sk::elements(list))
        mgr.apply("isInfoDropRequired", drop, DealArgs{.msgType = args.msgType});
}

// Unlike the drop path, a total of 0 gets through here, so a reply can report that the last points
// were spent. No summon signal is sent, whatever the total.
void friendPoint(dataIndexMgr& mgr, const Value& point, const DealArgs&) {
    if (point.isNumber()) setFriendPoint(mgr, point.asInt());
}

// Only these two options are stored, and one the record leaves out keeps its old value.
void infoUserOption(dataIndexMgr& mgr, const Value& options, const DealArgs&) {
    for (std::string_view f : {"bit_flag", "country"})
        if (const Value* v = sk::field(options, f)) mgr.store().setType("user_option", f, *v);
}

// Every value is written, so a value the record leaves out is cleared.
void storeTrack(dataIndexMgr& mgr, std::string_view field, const Value& track) {
    for (std::string_view f : {"medal", "expired", "bas_taken", "ext_taken", "time_to_buy_point"})
        mgr.store().setType(field, f, track.get(f));
    // Both tracks share this event. It is pushed once, after all five writes.
    mgr.pushEvent(eventId_redPoint_mallActivity);
}

void infoMedalRequired(dataIndexMgr& mgr, const Value& track, const DealArgs&) {
    storeTrack(mgr, "medal", track);
}
void conquerorRequired(dataIndexMgr& mgr, const Value& track, const DealArgs&) {
    storeTrack(mgr, "conqueror", track);
}

// The key is the same id field that the descriptor tables name for tech.
void infoTechRequired(dataIndexMgr& mgr, const Value& tech, const DealArgs&) {
    sk::setByKey(mgr, "tech", "gid", tech);
}

void infoTech(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    for (const Value& tech : sk::elements(list)) mgr.apply("isInfoTechRequired", tech);
}

// Values are kept two levels deep: cat 2, key 7, val 30 is stored as 30 under userKeyValue, 2, 7.
// A record without a usable cat or key is dropped.
void userKeyValueRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    const Value* cat = sk::field(record, "cat");
    const Value* key = sk::field(record, "key");
    if (!cat || !key || !sk::usable(*cat) || !sk::usable(*key)) return;
    mgr.store().setOneValue("userKeyValue", {sk::of(*cat), sk::of(*key)}, record.get("val"));
}

void userKeyValue(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    for (const Value& record : sk::elements(list)) mgr.apply("isInfoUserKeyValueRequired", record);
}

// Names are matched as text with those given to D::ofKind and mgr.apply, so a row can be renamed
// only together with them.
constexpr KindRow kDropKinds[] = {
    {"isInfoDropRequired", infoDropRequired},
    {"isInfoDrop", infoDrop},
    {"isFriendPoint", friendPoint},
    {"isInfoUserOption", infoUserOption},
    {"isInfoMedalRequired", infoMedalRequired},
    {"isCInfoConquerorRequired", conquerorRequired},
    {"isInfoTechRequired", infoTechRequired},
    {"isInfoTech", infoTech},
    {"isInfoUserKeyValueRequired", userKeyValueRequired},
    {"isInfoUserKeyValue", userKeyValue},
};

}  // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const KindRow> dropKinds() {
    return kDropKinds;
}

}  // namespace zq
