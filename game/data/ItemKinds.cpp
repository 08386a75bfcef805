// Record kinds of items, the player's total power and the player's profile.
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/SafeMath.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// Items are keyed by gid, and a record without a usable one is dropped. Gold is an item too.
void infoItemRequired(dataIndexMgr& mgr, const Value& item, const DealArgs&) {
    const Value* gid = sk::field(item, "gid");
    if (!gid || !sk::usable(*gid)) return;
    mgr.store().setType("items", sk::of(*gid), item);  // a count of 0 removes the item
    // Gold listeners are called after the write, so they find the new amount in the store.
    if (gid->asInt() == mgr.constants().ItemId_Gold) mgr.listen().execListenEvent(kListenRefreshGold);
}

void infoItem(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    for (const Value& item : sk::elements(list)) mgr.apply("isInfoItemRequired", item, args);
}

// A number, or a text holding one; anything else counts 0.
double numberOf(const Value& v) {
    if (v.isNumber()) return v.asNumber();
    if (!v.isString()) return 0;
    // strtod needs a terminated text, which a string view does not promise, so it works on a copy.
    const std::string text(v.str());
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12" gives 12, but "12a" stops early and gives 0.
    return end != text.c_str() && *end == '\0' ? d : 0;
}

// Both power kinds store through here, so the listeners hear of every new total, after it is
// written.
void storePower(dataIndexMgr& mgr, Value powers) {
    mgr.store().setType("user", "powers", std::move(powers));
    mgr.listen().execListenEvent(kListenRefreshPower);
}

// Whole powers add up as integers, saturating, so large ones keep every digit; fractional ones add up apart
// and join the total at the end.
void repeatedPower(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    int64_t whole = 0;
    double fractional = 0;
    bool anyFractional = false;
    for (const Value& power : sk::elements(list)) {
        // Integers skip the double, which cannot hold every whole number above 2^53.
        const double d = power.isInt() ? 0 : numberOf(power);
        // Whole values sent as doubles or texts also join the integer sum. For 100, "50" and 2.5,
        // whole becomes 150 and fractional 2.5, and 152.5 is stored.
        const std::optional<int64_t> i = power.isInt() ? power.asInt() : eng::wholeInt64(d);
        if (i) {
            whole = eng::addSat(whole, *i);
        } else {
            fractional += d;
            anyFractional = true;
        }
    }
    // Without fractions the total never passes through a double. An empty list also ends here and
    // stores 0.
    if (!anyFractional) {
        storePower(mgr, Value(whole));
        return;
    }
    const double sum = static_cast<double>(whole) + fractional;
    // Fractions can add up to a whole number: 150, 0.5 and 0.5 are stored as the integer 151.
    const std::optional<int64_t> wholeSum = eng::wholeInt64(sum);
    storePower(mgr, wholeSum ? Value(*wholeSum) : Value(sum));
}

// The value is a finished total that replaces the old one as sent, with no conversion of texts.
void curPower(dataIndexMgr& mgr, const Value& power, const DealArgs&) {
    storePower(mgr, power);
}

// Some wire names differ from the stored ones, such as usr_lvl and usr_level. Absent fields keep
// their stored value. The VIP level is written directly, so a higher one here does not raise
// vipLevelRaised.
void infoGameUserRequired(dataIndexMgr& mgr, const Value& user, const DealArgs&) {
    struct Rename {
        std::string_view wire;
        std::string_view stored;
    };
    static constexpr Rename kFields[] = {{"user_id", "user_id"},   {"name", "user_name"},
                                         {"avatar", "avatar"},     {"usr_lvl", "usr_level"},
                                         {"vip_lvl", "vip_level"}, {"born_srvr", "born_srvr"}};
    for (const Rename& f : kFields)
        if (const Value* v = sk::field(user, f.wire)) mgr.store().setOneValue("user", {KeyRef(f.stored)}, *v);
}

constexpr KindRow kItemKinds[] = {
    {"isInfoItemRequired", infoItemRequired},
    {"isInfoItem", infoItem},
    {"isRepeatedPower", repeatedPower},
    {"isCurPower", curPower},
    {"isInfoGameUserRequired", infoGameUserRequired},
};

}  // namespace

std::span<const KindRow> itemKinds() {
    return kItemKinds;
}

}  // namespace zq
