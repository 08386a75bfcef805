#pragma once
// Typed views over the player data store: what code above the store reads instead of raw Values.
//
// Sections
//   Player values    getUserId, getUserLevel ... (0 before the login reply has stored the user record)
//   Holdings         getItemNum, getUserGold, checkEnough, getUserSetItem, isOpenAutoDecompose
//   HeroView         one my_hero record, and the lookups that hand them out
//
// Every getter reads the store at the moment of the call.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/dataMgr.h"

namespace zq {

// -- Player values ----------------------------------------------------------------------------------------

int64_t getUserId(dataMgr& store);
int64_t getUserSrvr(dataMgr& store);
int64_t getUserBornTime(dataMgr& store);
// An empty name gives the localised "新玩家" (through lan, when given); nothing stored reads "0", as every
// other user value reads 0.
std::string getUserName(dataMgr& store, const std::function<std::string(std::string_view)>& lan = {});
int64_t getUserAvatar(dataMgr& store);
int64_t getUserPower(dataMgr& store);
int64_t getUserLevel(dataMgr& store);
int64_t getUserPoint(dataMgr& store);
int64_t getUserVipLevel(dataMgr& store);
int64_t getUserVipPoint(dataMgr& store);
int64_t getUserDiamond(dataMgr& store);
int64_t get7daysLoginFlag(dataMgr& store);
// Writes through set, so its subscribers hear of it; the result of set.
bool set7daysLoginFlag(dataMgr& store, int64_t value);

// -- Holdings ---------------------------------------------------------------------------------------------

// The count held; 0 for an item not held.
int64_t getItemNum(dataMgr& store, int64_t id);
int64_t getUserGold(dataMgr& store);
// For a non-zero item id: whether that many are held; for the text "diamond": whether that many diamonds
// are held; anything else: none.
std::optional<bool> checkEnough(dataMgr& store, const Value& name, int64_t num);
// UserOption::BIT_FLAG: bit_flag of "user_option" (0 when absent); UserOption::COUNTRY: country ("" when absent); else nil.
Value getUserSetItem(dataMgr& store, int type);
bool isOpenAutoDecompose(dataMgr& store);

// -- HeroView ---------------------------------------------------------------------------------------------

// One hero record (own, borrowed or labyrinth); shares the stored record, so it sees later merges.
class HeroView {
public:
    explicit HeroView(Value record) : record_(std::move(record)) {}

    int64_t seqno() const { return record_.getInt("seqno"); }
    int64_t gid() const { return record_.getInt("gid"); }
    int64_t level() const { return record_.getInt("level"); }
    int64_t point() const { return record_.getInt("point"); }
    // The seqno of the equipment worn in slot 1 to 4, 0 for none.
    int64_t equip(int slot) const;
    std::array<int64_t, 4> equips() const { return {equip(1), equip(2), equip(3), equip(4)}; }
    int64_t hero_power() const { return record_.getInt("hero_power"); }
    bool is_lock() const { return record_.getBool("is_lock"); }
    // Only meaningful after resetHeroOriLevel.
    std::optional<int64_t> ori_level() const;

    const Value& record() const { return record_; }

private:
    Value record_;
};

// The held hero of that seqno, or none.
std::optional<HeroView> findHero(dataMgr& store, int64_t seqno);
// Calls fn(HeroView) for every held hero, in the store's order.
void forEachHero(dataMgr& store, const std::function<void(const HeroView&)>& fn);

}  // namespace zq
