/*
 * Turns the held items and spare pieces into a material list, and a choice from that list into a
 * preview, an automatic fill and a request. The choice lives in each material's selectNum:
 * chosenPoints sums it, strengthenPreview spends the sum level by level, and oneKeyFill raises it
 * in place. strengthenRequest then reads the same list, so it must be given the list the player
 * sees.
 */
#include "game/equip/StrengthenRules.h"

#include <fmt/format.h>
#include <algorithm>
#include <tuple>

#include "game/data/DataViews.h"

namespace zq {

namespace {

// Sets `missing` on each call, so a caller can tell a missing row from a row whose Cost is 0.
int64_t levelCost(const RuleContext& ctx, int64_t quality, int64_t level, bool& missing) {
    const auto* row = getEquipUpInfo(ctx, level, quality);
    missing = row == nullptr;
    return row ? row->Cost : 0;
}

}  // namespace

std::vector<StrengthenMaterial> strengthenMaterials(const RuleContext& ctx) {
    std::vector<StrengthenMaterial> spares;
    // The kept list is read in place; only the groups worth points are copied.
    for (const SpareEquipGroup& g : *spareEquipGroups(ctx)) {
        const auto* level = getEquipUpInfo(ctx, g.equipStar, g.equipQuality);
        // A spare is worth its level's Recycle and the points already stored in it: 120 and 30
        // make 150. Without a level row only the stored points count.
        const int64_t points = (level ? level->Recycle : 0) + g.equipPoint;
        if (points <= 0) continue;
        StrengthenMaterial m;
        m.available = g.cnt;
        m.pointsPerUnit = points;
        m.group = g;
        spares.push_back(std::move(m));
    }
    // The sort key covers gid, level and points too, so the order does not depend on how the
    // groups were gathered.
    std::stable_sort(
        spares.begin(), spares.end(), [](const StrengthenMaterial& a, const StrengthenMaterial& b) {
            return std::tie(a.group.equipQuality, a.group.gid, a.group.equipStar, a.group.equipPoint) <
                   std::tie(b.group.equipQuality, b.group.gid, b.group.equipStar, b.group.equipPoint);
        });
    std::vector<StrengthenMaterial> list;
    for (const ItemEntry& item : getItemListByItemType(ctx, {num(ItemType::ItemTypeEuipPoint)})) {
        const auto* props = ctx.cfg.get_t_kd_cfg_props_by(item.gid);
        if (!props || props->Param1 <= 0 || item.cur <= 0) continue;
        list.push_back({.isItem = true,
                        .itemId = item.gid,
                        .order = item.order,
                        .available = item.cur,
                        .pointsPerUnit = props->Param1});
    }
    // Each item in Order goes to the front, so the highest Order stands first.
    std::reverse(list.begin(), list.end());
    for (StrengthenMaterial& m : spares) list.push_back(std::move(m));
    return list;
}

int64_t chosenPoints(const std::vector<StrengthenMaterial>& materials) {
    int64_t points = 0;
    for (const StrengthenMaterial& m : materials) points += m.selectNum * m.pointsPerUnit;
    return points;
}

StrengthenPiece strengthenPiece(const RuleContext& ctx, int64_t gid, int64_t equipStar, int64_t equipPoint) {
    const auto* row = ctx.cfg.get_t_kd_cfg_equip_by(gid);
    return {.level = equipStar,
            .point = equipPoint,
            .maxLev = row ? row->MaxLev : 0,
            .quality = row ? row->Quality : 0};
}

std::string strengthenLevelText(const RuleContext& ctx, int64_t level) {
    if (level == 0) return ctx.text.lan("未强化");
    return fmt::format("{}:{}", ctx.text.lan("强化等级"), level);
}

// Spends the stored and chosen points from the piece's level upward. With 30 stored, 100 chosen,
// level 2 costing 50 and level 3 costing 100, 130 points pay for level 2 and leave 80: Part at
// level 3, bar "80/100", 80 percent.
StrengthenPreview strengthenPreview(const RuleContext& ctx, const StrengthenPiece& piece, int64_t chosen) {
    StrengthenPreview p;
    const int64_t m = piece.maxLev;
    auto levelLabel = [&](int64_t level) { return fmt::format("{}:{}", ctx.text.lan("强化等级"), level); };
    auto rightLabel = [&](int64_t next) {
        return levelLabel(next) + (next >= m ? ctx.text.lan("(MAX)") : std::string());
    };
    int64_t r = piece.point + chosen;
    int64_t i = piece.level;
    while (i < m) {
        bool missing = false;
        const int64_t cost = levelCost(ctx, piece.quality, i, missing);
        // A Cost of 0 or less is treated like a missing row, since it would let the level rise
        // without using points.
        if (missing || cost <= 0) {
            if (ctx.log.write)
                ctx.log(LogHook::Level::Warn,
                        fmt::format("strengthen preview: quality {} has no level row for level {}",
                                    piece.quality, i));
            p = {.state = PreviewState::Part, .at = i, .rest = r, .cost = 0, .level = i, .full = true};
            p.left = strengthenLevelText(ctx, i);
            p.right = rightLabel(i + 1);
            p.bar = fmt::format("{}/0", r);
            return p;
        }
        if (r < cost) {
            p = {.state = PreviewState::Part, .at = i, .rest = r, .cost = cost, .level = i};
            p.left = strengthenLevelText(ctx, i);
            p.right = rightLabel(i + 1);
            p.bar = fmt::format("{}/{}", r, cost);
            p.percent = static_cast<int>(r * 100 / cost);
            return p;
        }
        // Points that end exactly on a level show that level's bar full instead of an empty bar
        // for the next one. `at` stays on the paid level while `level` is already one higher,
        // which oneKeyFill uses to aim at the following level.
        r -= cost;
        if (r == 0) {
            p = {.state = PreviewState::Exact, .at = i, .cost = cost, .level = i + 1, .full = i + 1 >= m};
            p.left = strengthenLevelText(ctx, i);
            p.right = rightLabel(i + 1);
            p.bar = i + 1 >= m ? std::string("MAX") : fmt::format("{}/{}", cost, cost);
            p.percent = 100;
            return p;
        }
        ++i;
    }
    // Reached when the points outrun the last level or the piece is already at its top. Points
    // left over are not reported; `rest` stays 0.
    p = {.state = PreviewState::Top, .at = m, .level = m, .full = true};
    p.left = levelLabel(m - 1);
    p.right = rightLabel(m);
    p.bar = "MAX";
    p.percent = 100;
    return p;
}

FillResult oneKeyFill(const RuleContext& ctx, const StrengthenPiece& piece,
                      std::vector<StrengthenMaterial>& materials) {
    if (piece.level >= piece.maxLev) return FillResult::AtMax;
    const int64_t chosen = chosenPoints(materials);
    const StrengthenPreview preview = strengthenPreview(ctx, piece, chosen);
    int64_t need = 0;
    // The cap at maxLev - 1 matters for a preview at the top, whose level is maxLev and has no
    // step to pay for.
    const int64_t last = std::min(preview.level, piece.maxLev - 1);
    for (int64_t l = piece.level; l <= last; ++l) {
        bool missing = false;
        need += levelCost(ctx, piece.quality, l, missing);
        if (missing) break;
    }
    // With the costs 50 and 100 and 130 points already in, the need is 150 - 130 = 20.
    need -= piece.point + chosen;
    // A full preview may not take more units, whatever the sum above says.
    if (preview.full) need = std::min<int64_t>(need, 0);
    bool added = false;
    for (StrengthenMaterial& m : materials) {
        if (need <= 0) break;
        // A unit worth nothing would be used up in the loop below without lowering the need.
        if (m.pointsPerUnit <= 0) continue;
        // Units are whole, so the last one may overshoot: a need of 20 takes two units of 15 and
        // ends at -10.
        while (need > 0 && m.selectNum < m.available) {
            ++m.selectNum;
            need -= m.pointsPerUnit;
            added = true;
        }
    }
    // Filled means that at least one unit was added, even if the need is not wholly met; Short is
    // left for the case where nothing could be added.
    if (added) return FillResult::Filled;
    return need > 0 ? FillResult::Short : FillResult::Full;
}

StrengthenRequest strengthenRequest(const std::vector<StrengthenMaterial>& materials) {
    StrengthenRequest req;
    for (const StrengthenMaterial& m : materials) {
        if (m.selectNum <= 0) continue;
        if (m.isItem) {
            req.items.emplace_back(m.itemId, m.selectNum);
        } else {
            // The count is bounded by the group's list, since the insert below takes that many
            // seqnos from its front.
            const auto n = std::min<size_t>(static_cast<size_t>(m.selectNum), m.group.equipUUIDs.size());
            req.pieces.insert(req.pieces.end(), m.group.equipUUIDs.begin(), m.group.equipUUIDs.begin() + n);
        }
    }
    return req;
}

}  // namespace zq
