/*
 * Picks a store table from the range a hero number falls in, then wraps the record found there.
 */
#include "game/rules/HeroBySeqno.h"

#include "game/core/Define.h"

namespace zq {

HeroView getOneHeroDataBySeqno(dataMgr& store, int64_t seqno) {
    if (seqno == 0) return HeroView(Value::newTable());
    std::string_view field = "my_hero";
    int64_t index = seqno;
    // The higher bound is tested first because such numbers would also pass the mercenary test
    // below.
    if (seqno >= PillageHeroMinSeqno) {
        field = "my_pillage_hero";
        index = seqno - PillageHeroMinSeqno;
    } else if (seqno >= MercenaryHeroMinSeqno) {
        field = "my_mercenary";
    }
    const Value* record = store.peek(field, KeyRef(index));
    return HeroView(record && record->isTable() ? *record : Value::newTable());
}

}  // namespace zq
