/*
 * Answers questions about worn equipment and the two wheels from the store, the config rows and
 * the saved settings. The equipment checks go from a hero's slots through the my_equip records to
 * the config rows, and a lookup that finds nothing is skipped or gives an empty answer. The two
 * wheel checks share one helper and differ only in function type, settings key and flag; the
 * caller owns the flags and keeps them between calls.
 */
#include "game/equip/EquipRedDots.h"

#include <set>
#include <tuple>

#include "game/city/FuncUnlock.h"
#include "game/config/EquipCfg.h"
#include "game/data/DataViews.h"
#include "game/data/DayDot.h"
#include "game/data/NewHeroMarks.h"

namespace zq {

namespace {

// Better first: score, quality, then the tier id (a later tier of a line carries the higher id).
auto rankOf(const conf::t_kd_cfg_equip_row& row) {
    return std::make_tuple(row.Score, row.Quality, row.Id);
}

// The lock is tested first, so a shut wheel leaves its flag untouched and the day is first
// compared when the wheel is open.
bool wheelDot(const RuleContext& ctx, FuncType func, UserSettings& settings, std::string_view key,
              std::optional<bool>& flag) {
    if (!isUnlock_FuncType(ctx, func)) return false;
    const PushState* push = ctx.push();
    return dayDotShows(flag, settings.getStringForKey(key, ""), push ? push->NtfNewDay : Value());
}

}  // namespace

bool isExistEquip_hero(const RuleContext& ctx, int64_t seqno) {
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return false;
    for (int64_t piece : hero->equips())
        if (piece != 0) return true;
    return false;
}

AutoEquip getIsCanAutoEquip(const RuleContext& ctx, int64_t seqno) {
    AutoEquip out;
    const std::optional<HeroView> hero = findHero(ctx.store, seqno);
    if (!hero) return out;
    const auto* heroRow = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
    if (!heroRow) return out;
    // The pieces of all heroes are gathered, not just this hero's, so a proposal never takes a
    // piece off another hero.
    std::set<int64_t> worn;
    forEachHero(ctx.store, [&worn](const HeroView& h) {
        for (int64_t e : h.equips())
            if (e != 0) worn.insert(e);
    });
    const Value equips = ctx.store.get("my_equip");
    const Table* pieces = equips.table();
    for (int slot = 1; slot <= 4; ++slot) {
        const int64_t part = num(EquipTypeTable[static_cast<size_t>(slot - 1)]);
        const int64_t wornSeqno = hero->equip(slot);
        const Value* wornRecord = wornSeqno != 0 ? ctx.store.peek("my_equip", wornSeqno) : nullptr;
        // The row is null for an empty slot and also for a worn piece whose record or config row
        // is not found; in each case the best candidate is proposed without a comparison.
        const auto* wornRow = wornRecord ? ctx.cfg.get_t_kd_cfg_equip_by(wornRecord->getInt("gid")) : nullptr;
        const conf::t_kd_cfg_equip_row* best = nullptr;
        int64_t bestSeqno = 0;
        if (pieces) {
            for (auto [key, piece] : *pieces) {
                const int64_t pieceSeqno = piece.getInt("seqno");
                if (pieceSeqno == 0 || worn.contains(pieceSeqno)) continue;
                const auto* row = ctx.cfg.get_t_kd_cfg_equip_by(piece.getInt("gid"));
                if (!row || row->Type != part || row->HeroTpye != heroRow->Type) continue;
                // The strict comparison keeps the first of several equal pieces in the table's
                // order.
                if (!best || rankOf(*row) > rankOf(*best)) {
                    best = row;
                    bestSeqno = pieceSeqno;
                }
            }
        }
        // A worn (300, 3, 7) gives way to (300, 4, 2) on quality, but not to another (300, 3, 7),
        // so two equal pieces are never swapped back and forth.
        if (best && (!wornRow || rankOf(*best) > rankOf(*wornRow)))
            out.proposal.emplace_back(slot, bestSeqno);
    }
    out.can = !out.proposal.empty();
    return out;
}

bool getTurnTableNormalShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags) {
    return wheelDot(ctx, FuncType::FuncType_Turntable1, settings, "TurnTableNormal",
                    flags.isShowTurnTableNormal);
}

bool getTurnTableHeighShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags) {
    return wheelDot(ctx, FuncType::FuncType_Turntable2, settings, "TurnTableHeigh",
                    flags.isShowTurnTableHeigh);
}

std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId) {
    std::vector<int64_t> seqnos;
    const EquipCfg equips(ctx.cfg, ctx.log);
    forEachHero(ctx.store, [&](const HeroView& hero) {
        for (int64_t worn : hero.equips()) {
            if (worn == 0) continue;
            const Value* piece = ctx.store.peek("my_equip", KeyRef(worn));
            if (!piece) continue;
            const conf::t_kd_cfg_equip_row* row = equips.equip(piece->getInt("gid"));
            if (!row) continue;
            const std::optional<Gift> cost = EquipCfg::advanceCost(*row);
            // The category is compared as well as the id, so a cost of another kind with the same
            // number does not match. How many of the item are held plays no part.
            if (cost && cost->category == num(GiftType::GiftTypeItem) && cost->id == itemId) {
                seqnos.push_back(hero.seqno());
                // This leaves the callback for the current hero only; the walk goes on with the
                // next one. Without it a hero wearing two matching pieces would be listed twice.
                return;
            }
        }
    });
    return seqnos;
}

}  // namespace zq
