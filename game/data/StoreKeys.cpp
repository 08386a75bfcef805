/*
 * Turns the hero of a loan receipt into a "my_mercenary" record, passing its level and equipment
 * sums to the mercenaryPower hook to get its power. Without that hook the power is 0.
 */
#include "game/data/StoreKeys.h"

namespace zq::storekeys {

void setBorrowedHero(dataIndexMgr& mgr, const Value& seqno, const Value& hero) {
    const int64_t gid = hero.getInt("hero_gid");
    // Returns before any write, so a record already held at this seqno stays.
    if (gid == 0) return;
    const MercenaryHero borrowed{.hero_gid = gid,
                                 .hero_lvl = hero.getInt("hero_lvl"),
                                 .sum_equip_color = hero.getInt("sum_equip_color"),
                                 .sum_equip_level = hero.getInt("sum_equip_level")};
    // The server sends no power for a borrowed hero: the hero rules compute it from the spread equipment.
    const int64_t power = mgr.hooks().mercenaryPower ? mgr.hooks().mercenaryPower(borrowed) : 0;
    // The seqno serves as uuid too, so the record belongs to the loan and deleting by the
    // receipt's seqno finds it.
    mgr.store().setType("my_mercenary", of(seqno),
                        Value::record({{"uuid", seqno},
                                       {"seqno", seqno},
                                       {"gid", Value(gid)},
                                       {"level", Value(borrowed.hero_lvl)},
                                       {"point", Value(0)},
                                       {"equip_1", Value(0)},
                                       {"equip_2", Value(0)},
                                       {"equip_3", Value(0)},
                                       {"equip_4", Value(0)},
                                       {"hero_power", Value(power)}}));
}

}  // namespace zq::storekeys
