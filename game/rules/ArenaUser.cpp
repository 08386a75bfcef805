/*
 * Derives challenge counts, point changes and labels from arena records, and merges partial
 * records into the cached one. getArenaCount goes through getArenaTicketCount, so both treat a
 * passed reset time alike.
 */
#include "game/rules/ArenaUser.h"

#include <algorithm>

#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"

namespace zq {

ArenaTickets getArenaTicketCount(const RuleContext& ctx, const Value& arenaUser) {
    const int64_t max = arenaUser.getInt("ticket_max");
    // With ticket_max 5, ticket_buy 2 and ticket_cur 1 the result is {1, 7} before the reset and
    // {5, 5} from it on. A record without ticket_reset always takes the stored counts.
    if (arenaUser.has("ticket_reset") && ctx.now() >= arenaUser.getNumber("ticket_reset", 0))
        return {max, max};
    return {arenaUser.getInt("ticket_cur"), max + arenaUser.getInt("ticket_buy")};
}

int64_t getArenaCount(const RuleContext& ctx, const Value& arenaUser) {
    return getArenaTicketCount(ctx, arenaUser).left + getItemNum(ctx.store, num(ItemId::ItemId_AreneaTicket));
}

void setArenaUserData(dataMgr& store, const Value& arenaUser) {
    if (!arenaUser.isTable()) return;
    Value arena = store.get("arena");  // created when missing
    Value user = arena.getTable("arena_user");
    if (!user.isTable()) {
        arena.set("arena_user", Value::newTable());
        // Read again so the loop fills the table just set, not the earlier non-table value.
        user = arena.getTable("arena_user");
    }
    for (auto [key, value] : *arenaUser.table()) user.set(key.toValue(), value);
}

int64_t arenaOwnChange(const Value& arenaFight) {
    return arenaFight.getBool("is_attacker") ? arenaFight.getInt("atk_chg_point")
                                             : arenaFight.getInt("def_chg_point");
}

std::string arenaPointLabel(const TextLookup& text, bool isWin, int64_t change) {
    return (isWin ? "+" : "") + getFormatNum(change) + " " + text.lan("积分");
}

std::string arenaFightAge(const TextLookup& text, double now, double battleTime) {
    return getTimeTips(text, std::max(0.0, now - battleTime));
}

}  // namespace zq
