#pragma once
// The rank reward bands of the arena and the championship (t_kd_cfg_ranking): which band a rank falls in
// and how a band is labelled. The band lists themselves are the index getRankRewardData.

#include <cstdint>
#include <span>
#include <string>

#include "config/CfgRows.h"

namespace zq {

// EventId x 1000 + Type x 100 + n, n the band's place in its list from 1.
constexpr int64_t rankingId(int64_t eventId, int64_t type, int64_t n) {
    return eventId * 1000 + type * 100 + n;
}
inline constexpr int64_t kRankEventArena = 11;
inline constexpr int64_t kRankEventChampionship = 12;
inline constexpr int64_t kRankOpenTop = -1;

// The first band in list order holding the rank (an open band holds every rank from its Bottom); nullptr
// when none does, as for rank 0.
const conf::t_kd_cfg_ranking_row* rankBand(std::span<const conf::t_kd_cfg_ranking_row* const> bands,
                                           int64_t rank);

struct RankBandLabel {
    int medal = 0;     // 1, 2 or 3: the medal picture of that place; 0: the text
    std::string text;  // "4-10"; an open band "1000+"
    bool operator==(const RankBandLabel&) const = default;
};
RankBandLabel rankBandLabel(const conf::t_kd_cfg_ranking_row& band);

}  // namespace zq
