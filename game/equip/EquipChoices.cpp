/*
 * Finds the pieces a hero could put in one slot and the hero who wears a given piece.
 * equipmentChoices walks the store's my_equip table, drops what wearerOf reports as taken, and
 * matches the rest against the config rows by part and by the hero's class before ranking them.
 * Both functions only read the store, so the answer holds until the heroes or pieces change.
 */
#include "game/equip/EquipChoices.h"

#include <algorithm>
#include <tuple>

#include "game/config/EquipCfg.h"
#include "game/data/DataViews.h"

namespace zq {

int64_t wearerOf(const RuleContext& ctx, int64_t equipSeqno);

std::vector<int64_t> equipmentChoices(const RuleContext& ctx, int64_t heroSeqno, int64_t equipType) {
    std::vector<int64_t> out;
    const auto hero = findHero(ctx.store, heroSeqno);
    if (!hero) return out;
    const auto* heroRow = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
    if (!heroRow) return out;
    int64_t worn = 0;
    for (int slot = 1; slot <= 4; ++slot)
        if (num(EquipTypeTable[static_cast<size_t>(slot - 1)]) == equipType) worn = hero->equip(slot);
    struct Choice {
        std::tuple<int64_t, int64_t, int64_t> rank;
        int64_t seqno;
    };
    std::vector<Choice> choices;
    const Value equips = ctx.store.get("my_equip");
    if (const Table* pieces = equips.table()) {
        for (auto [key, piece] : *pieces) {
            const int64_t seqno = piece.getInt("seqno");
            // Seqno 0 is dropped before wearerOf is asked, because an empty slot also reads 0 and
            // would match it.
            if (seqno == 0 || seqno == worn || wearerOf(ctx, seqno) != 0) continue;
            const auto* row = ctx.cfg.get_t_kd_cfg_equip_by(piece.getInt("gid"));
            if (!row || row->Type != equipType || row->HeroTpye != heroRow->Type) continue;
            choices.push_back({{row->Score, row->Quality, row->Id}, seqno});
        }
    }
    // The score decides first: (500, 4, 12), (500, 4, 11), (480, 5, 30) is the sorted order
    // although the last has the highest quality. Equal ranks keep the table's order.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& a, const Choice& b) { return a.rank > b.rank; });
    for (const Choice& c : choices) out.push_back(c.seqno);
    return out;
}

int64_t wearerOf(const RuleContext& ctx, int64_t equipSeqno) {
    int64_t wearer = 0;
    forEachHero(ctx.store, [&](const HeroView& h) {
        // The walk is not cut short by a match, so the test for 0 is what keeps the first wearer
        // found.
        for (int64_t e : h.equips())
            if (e == equipSeqno && wearer == 0) wearer = h.seqno();
    });
    return wearer;
}

}  // namespace zq
