/*
 * Reads typed values out of the dataMgr sections: account fields from "user" through userInt,
 * counts from "items", heroes from "my_hero" wrapped as HeroView. Nothing is cached here, so two
 * calls can differ if the store changed in between. checkEnough, ori_level and findHero return an
 * empty optional where there is no answer, rather than a default.
 */
#include "game/data/DataViews.h"

#include "engine/core/SafeMath.h"

namespace zq {

namespace {
int64_t userInt(dataMgr& store, std::string_view name) {
    return store.get("user", name).asInt(0);
}
}  // namespace

int64_t getUserId(dataMgr& store) {
    return userInt(store, "user_id");
}
int64_t getUserSrvr(dataMgr& store) {
    return userInt(store, "born_srvr");
}
int64_t getUserBornTime(dataMgr& store) {
    return userInt(store, "born_time");
}
int64_t getUserAvatar(dataMgr& store) {
    return userInt(store, "avatar");
}
int64_t getUserPower(dataMgr& store) {
    return userInt(store, "powers");
}
int64_t getUserLevel(dataMgr& store) {
    return userInt(store, "usr_level");
}
int64_t getUserPoint(dataMgr& store) {
    return userInt(store, "usr_point");
}
int64_t getUserVipLevel(dataMgr& store) {
    return userInt(store, "vip_level");
}
int64_t getUserVipPoint(dataMgr& store) {
    return userInt(store, "vip_point");
}
int64_t getUserDiamond(dataMgr& store) {
    return userInt(store, "diamond");
}
int64_t get7daysLoginFlag(dataMgr& store) {
    return userInt(store, "bit_flag_evt_7days_login");
}

bool set7daysLoginFlag(dataMgr& store, int64_t value) {
    return store.set("user", "bit_flag_evt_7days_login", Value(value));
}

std::string getUserName(dataMgr& store, const std::function<std::string(std::string_view)>& lan) {
    const Value name = store.get("user", "user_name");
    if (!name.isString()) return tostring(name);
    if (!name.str().empty()) return std::string(name.str());
    constexpr std::string_view kNewPlayer = "新玩家";
    // Calling an empty std::function throws, so lan is tested first and the text is used
    // untranslated without it.
    return lan ? lan(kNewPlayer) : std::string(kNewPlayer);
}

int64_t getItemNum(dataMgr& store, int64_t id) {
    return store.get("items", id).getInt("cur", 0);
}

int64_t getUserGold(dataMgr& store) {
    return getItemNum(store, store.constants().ItemId_Gold);
}

// Testing the optional itself only tells whether name was understood; the answer is the value
// inside. 5 held against 7 gives -2, so false; 5 against 5 gives 0, so true. The saturating
// subtraction keeps an extreme num from overflowing.
std::optional<bool> checkEnough(dataMgr& store, const Value& name, int64_t num) {
    if (name.isNumber() && name.asNumber() != 0)
        return eng::subSat(getItemNum(store, name.asInt()), num) >= 0;
    if (name.isString() && name.str() == "diamond") return eng::subSat(getUserDiamond(store), num) >= 0;
    return std::nullopt;
}

Value getUserSetItem(dataMgr& store, int type) {
    if (type == static_cast<int>(UserOption::BIT_FLAG)) {
        const Value v = store.get("user_option", "bit_flag");
        return v.isNil() ? Value(0) : v;
    }
    if (type == static_cast<int>(UserOption::COUNTRY)) {
        const Value v = store.get("user_option", "country");
        return v.isNil() ? Value("") : v;
    }
    return Value();
}

bool isOpenAutoDecompose(dataMgr& store) {
    return store.get("recruit", "auto_decompose").truthy();
}

// Slots count from 1, so slot 3 reads kSlots[2], "equip_3". A slot outside 1 to 4 gives 0, the
// same as an empty one.
int64_t HeroView::equip(int slot) const {
    static constexpr std::string_view kSlots[] = {"equip_1", "equip_2", "equip_3", "equip_4"};
    return slot >= 1 && slot <= 4 ? record_.getInt(kSlots[slot - 1]) : 0;
}

std::optional<int64_t> HeroView::ori_level() const {
    const Value* v = record_.find("ori_level");
    // Keeps a missing level distinct from a stored 0.
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asInt();
}

std::optional<HeroView> findHero(dataMgr& store, int64_t seqno) {
    const Value hero = store.get("my_hero", seqno);
    // An empty table counts as not held here, while forEachHero passes such a record on.
    if (!hero.isTable() || hero.size() == 0) return std::nullopt;
    return HeroView(hero);
}

void forEachHero(dataMgr& store, const std::function<void(const HeroView&)>& fn) {
    // The local holds the section while the loop walks the bare pointer from table().
    const Value heroes = store.get("my_hero");
    for (auto [seqno, hero] : *heroes.table())
        if (hero.isTable()) fn(HeroView(hero));
}

}  // namespace zq
