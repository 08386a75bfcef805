#include "game/battle/StageLayout.h"

#include <algorithm>
#include <vector>

namespace zq {

BossFormation fitBossSide(const std::map<int64_t, eng::Vec2>& slots, eng::Size card, float wanted,
                          const BossSideBounds& b) {
    BossFormation out;
    out.slots = slots;
    out.scale = wanted;
    if (slots.empty() || card.width <= 0 || card.height <= 0) return out;

    // The rows that hold a card, the higher first.
    std::vector<std::vector<std::pair<int64_t, eng::Vec2>>> rows(2);
    for (const auto& [pos, at] : slots) rows[pos <= 3 ? 0 : 1].emplace_back(pos, at);
    std::erase_if(rows, [](const auto& row) { return row.empty(); });
    auto rowY = [](const auto& row) { return row.front().second.y; };
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b2) { return rowY(a) > rowY(b2); });

    float scale = wanted;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(),
                  [](const auto& a, const auto& b2) { return a.second.x < b2.second.x; });
        for (size_t i = 0; i < row.size(); ++i) {
            const float x = row[i].second.x;
            const float edge = std::min(x, b.width - x) - b.gap;
            scale = std::min(scale, 2 * edge / card.width);
            if (i > 0) scale = std::min(scale, (x - row[i - 1].second.x - b.gap) / card.width);
        }
    }
    const auto n = static_cast<float>(rows.size());
    const float room = b.high - b.low - 2 * b.gap - (n - 1) * b.gap;
    scale = std::max(0.f, std::min(scale, room / (n * card.height)));
    out.scale = scale;

    // Each row at its slot or, where that reaches too high, right under what stands above it; then all
    // of them up again as far as the lowest one sank under the lower bound.
    const float h = card.height * scale;
    std::vector<float> ys;
    float ceiling = b.high - b.gap;
    for (const auto& row : rows) {
        ys.push_back(std::min(rowY(row), ceiling - h / 2));
        ceiling = ys.back() - h / 2 - b.gap;
    }
    const float lift = std::max(0.f, b.low + b.gap + h / 2 - ys.back());
    for (size_t i = 0; i < rows.size(); ++i)
        for (const auto& [pos, at] : rows[i]) out.slots[pos] = {at.x, ys[i] + lift};
    return out;
}

}  // namespace zq
