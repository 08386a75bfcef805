/*
 * Finds the reward band of a rank by scanning the given list from its front, and turns a band into
 * either a medal number or a text.
 */
#include "game/config/RankCfg.h"

#include <fmt/format.h>

namespace zq {

const conf::t_kd_cfg_ranking_row* rankBand(std::span<const conf::t_kd_cfg_ranking_row* const> bands,
                                           int64_t rank) {
    for (const auto* band : bands) {
        if (!band) continue;
        const bool inside =
            band->Top == kRankOpenTop ? rank >= band->Bottom : band->Bottom <= rank && rank <= band->Top;
        if (inside) return band;
    }
    return nullptr;
}

RankBandLabel rankBandLabel(const conf::t_kd_cfg_ranking_row& band) {
    // An open band is tested first because its Top is -1 and would otherwise be printed as a
    // number; Bottom 1001 gives "1000+".
    if (band.Top == kRankOpenTop) return {0, fmt::format("{}+", band.Bottom - 1)};
    if (band.Bottom == band.Top && band.Bottom >= 1 && band.Bottom <= 3)
        return {static_cast<int>(band.Bottom), ""};
    if (band.Bottom == band.Top) return {0, fmt::format("{}", band.Bottom)};
    return {0, fmt::format("{}-{}", band.Bottom, band.Top)};
}

}  // namespace zq
