/*
 * Works out what the bag shows and how many of an item the player may use, compose or sell at
 * once. buildBagLists groups held items by bag type and adds the spare equipment; bagRows and
 * tutorialGoldCell turn such a list into grid rows and a cell. For the amount chooser,
 * chooserCounts sets the limits, typed text and slider percentages pass through chooserClamp, and
 * chooserResult gives the final number. The functions keep no state of their own between calls.
 */
#include "game/equip/BagRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "game/data/DataViews.h"

namespace zq {

std::map<int64_t, std::vector<BagEntry>> buildBagLists(const RuleContext& ctx) {
    std::map<int64_t, std::vector<BagEntry>> lists;
    const Value items = ctx.store.get("items");
    if (const Table* held = items.table()) {
        for (auto [key, item] : *held) {
            if (!item.isTable()) continue;
            const int64_t gid = item.getInt("gid");
            const auto* props = ctx.cfg.get_t_kd_cfg_props_by(gid);
            if (!props || props->BagType == 0) continue;
            const int64_t cur = getItemNum(ctx.store, gid);
            if (cur <= 0 || props->BagType <= 20) continue;
            lists[props->BagType].push_back({.gid = gid, .cur = cur, .order = props->Order});
        }
    }
    // The kept list is read in place and its groups copied once, straight into the entries.
    const auto kept = spareEquipGroups(ctx);
    std::vector<const SpareEquipGroup*> spares;
    spares.reserve(kept->size());
    for (const SpareEquipGroup& g : *kept) spares.push_back(&g);
    // Negated fields sort downwards: best quality first, then gid upwards, then higher star and
    // more points first.
    std::stable_sort(spares.begin(), spares.end(), [](const SpareEquipGroup* x, const SpareEquipGroup* y) {
        return std::make_tuple(-x->equipQuality, x->gid, -x->equipStar, -x->equipPoint) <
               std::make_tuple(-y->equipQuality, y->gid, -y->equipStar, -y->equipPoint);
    });
    for (auto& [type, list] : lists)
        std::stable_sort(list.begin(), list.end(),
                         [](const BagEntry& a, const BagEntry& b) { return a.order < b.order; });
    // The index creates the equipment list even when there are no spares, and clear drops whatever
    // the item loop put under this type, so the groups are its only source.
    std::vector<BagEntry>& equip = lists[num(ItemBagType::ItemBagTypeEquip)];
    equip.clear();
    equip.reserve(spares.size());
    for (const SpareEquipGroup* g : spares)
        equip.push_back({.gid = g->gid, .cur = g->cnt, .order = 0, .equip = *g});
    return lists;
}

BagRows bagRows(size_t entries, float viewHeight) {
    BagRows rows;
    // Rounds up, so one entry past a full row opens another row.
    rows.itemRows = static_cast<int64_t>((entries + kBagCellsPerRow - 1) / kBagCellsPerRow);
    rows.filler = rows.itemRows > 0 &&
                  static_cast<float>(rows.itemRows) * kBagRowHeight >= viewHeight - kBagFillerHeight;
    return rows;
}

std::optional<GridCell> tutorialGoldCell(const std::vector<BagEntry>& consumables) {
    for (size_t k = 0; k < consumables.size(); ++k) {
        const int64_t id = consumables[k].gid;
        if ((id >= 1051 && id <= 1054) || (id >= 1061 && id <= 1064)) {
            const auto pos = static_cast<int64_t>(k) + 1;
            const int64_t row = (pos + kBagCellsPerRow - 1) / kBagCellsPerRow;
            // Row and column count from 1; the last cell of a row keeps column kBagCellsPerRow
            // instead of becoming 0 of the next.
            return GridCell{.row = row, .column = pos - (row - 1) * kBagCellsPerRow};
        }
    }
    return std::nullopt;
}

ChooserCounts chooserCounts(const RuleContext& ctx, int64_t gid, ChooserAction action, int64_t oneUseMaxNum) {
    ChooserCounts c;
    if (action == ChooserAction::Decompose) return c;
    const auto* props = ctx.cfg.get_t_kd_cfg_props_by(gid);
    const int64_t held = getItemNum(ctx.store, gid);
    c.numMax = held;
    c.fragment = props && props->Type == num(ItemType::ItemTypeHeroFragment);
    if (c.fragment && action == ChooserAction::Compose) {
        c.needCnt = props->Param3;
        // Counted in heroes, not fragments: 130 held at 50 each give 2, and a Use of 50 lowers
        // that to 1. A Use of 0 sets no cap.
        c.numMax = props->Param3 > 0 ? held / props->Param3 : 0;
        const int64_t byUse = props->Param3 > 0 ? props->Use / props->Param3 : 0;
        if (byUse > 0 && byUse < c.numMax) c.numMax = byUse;
    } else if (c.fragment && action == ChooserAction::Sell) {
        if (props->SellNo > 0 && props->SellNo < c.numMax) c.numMax = props->SellNo;
    } else if (!c.fragment && held > oneUseMaxNum) {
        c.numMax = std::max<int64_t>(0, oneUseMaxNum);
    }
    c.numUse = c.numMax;
    return c;
}

int64_t chooserClamp(int64_t value, int64_t most) {
    // Must come first, because std::clamp is undefined when its upper bound is below 1, the lower
    // one.
    if (most <= 0) return 0;
    return std::clamp<int64_t>(value, 1, most);
}

int64_t chooserParse(std::string_view text, int64_t most) {
    int64_t value = 0;
    bool digits = !text.empty();
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            digits = false;
            break;
        }
        const int64_t d = ch - '0';
        // Tested before multiplying, so a very long number stops at the largest int64_t instead of
        // overflowing.
        value = value > (std::numeric_limits<int64_t>::max() - d) / 10 ? std::numeric_limits<int64_t>::max()
                                                                       : value * 10 + d;
    }
    // One foreign character discards the whole input: with most at 50, "12a" gives 1, as do "" and
    // "0", while "99" gives 50.
    if (!digits || value < 1) value = 1;
    return chooserClamp(value, most);
}

int64_t chooserFromPercent(double percent, int64_t most) {
    // Rounds up: 50 percent of 7 is 3.5 and gives 4; 0 percent is lifted to 1 by the clamp.
    const double raw = std::ceil(percent / 100.0 * static_cast<double>(most));
    return chooserClamp(static_cast<int64_t>(raw), most);
}

int64_t chooserResult(const ChooserCounts& counts, ChooserAction action) {
    // Composing returns the fragments spent: 2 heroes at 50 each give 100.
    if (counts.fragment && action == ChooserAction::Compose) return counts.numUse * counts.needCnt;
    return counts.numUse;
}

}  // namespace zq
