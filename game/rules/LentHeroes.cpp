/*
 * Looks up the lender first, then the hero number in that lender's table; either miss gives an
 * empty table.
 */
#include "game/rules/LentHeroes.h"

namespace zq {

Value getDispatchHeroData(dataMgr& store, int64_t userId, int64_t seqno) {
    const Value* lent = store.peek("dispatchHeroList", userId);
    if (!lent || !lent->isTable()) return Value::newTable();
    const Value hero = lent->get(seqno);
    return hero.isTable() ? hero : Value::newTable();
}

}  // namespace zq
