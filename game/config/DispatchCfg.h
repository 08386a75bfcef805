#pragma once
// Dispatch missions: the levels (t_kd_cfg_send_level) and the missions (t_kd_cfg_send_task).
//
// Sections
//   Qualities   mission quality to star rank, its name and colour
//   Levels      the maximum level, whether the level popup opens, offered qualities, what the next level
//   needs Missions    composed id, the star requirement of the chosen heroes

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/CfgRows.h"
#include "game/core/Define.h"

namespace zq {

class CfgMgr;

// ---------------------------------------------------------------------------------------------------------
// Qualities
// ---------------------------------------------------------------------------------------------------------

// The six mission qualities in star-rank order (rank 1 to 6).
inline constexpr std::array<int64_t, 6> kDispatchQualities = {2, 4, 7, 11, 16, 22};
// Star rank 1 to 6 of a quality; any other value counts as rank 1.
int dispatchStarRank(int64_t quality);
// Name (a text key) and colour of the quality's star rank.
const TaskDispatchQualityLevel& dispatchQualityLevel(int64_t quality);

// ---------------------------------------------------------------------------------------------------------
// Levels
// ---------------------------------------------------------------------------------------------------------

// The highest Level of the table; 0 for an empty table.
int64_t dispatchMaxLevel(const CfgMgr& cfg);
// The level popup opens only below the maximum level.
bool dispatchLevelPopupOpens(const CfgMgr& cfg, int64_t level);
// The qualities a level offers (share not 0), in star-rank order, at most four.
std::vector<int64_t> dispatchOfferedQualities(const conf::t_kd_cfg_send_level_row& level);

inline constexpr std::string_view kDispatchNeedPersonal = "完成{1}个人悬赏{2}次";
inline constexpr std::string_view kDispatchNeedTeam = "完成{1}团队悬赏{2}次";

// ---------------------------------------------------------------------------------------------------------
// Missions
// ---------------------------------------------------------------------------------------------------------

// 63, the quality as two digits, the number as two digits: 630201 is mission 1 of quality 2.
constexpr int64_t sendTaskId(int64_t quality, int64_t number) {
    return 630000 + quality * 100 + number;
}
inline constexpr int64_t kSendTaskPersonal = 1;
inline constexpr int64_t kSendTaskTeam = 2;

// Whether the chosen heroes' stars meet the mission: Number of them with at least Star stars; a mission of
// Star 0 asks for nothing.
bool sendTaskStarsMet(const conf::t_kd_cfg_send_task_row& mission, std::span<const int64_t> heroStars);

}  // namespace zq
