/*
 * Collects a dialogue's rows by probing composed line ids, and works out from a single row who
 * speaks, which figure is drawn, on which side and with what text. The helpers depend on nothing
 * but the row passed in, while StoryCfg keeps a reference to the tables, so the CfgMgr must
 * outlive it.
 */
#include "game/config/StoryCfg.h"

#include <fmt/format.h>

#include "game/core/Define.h"

namespace zq {

bool storySpeakerIsPlayer(const conf::t_kd_cfg_story_line_row& line) {
    return line.Name == PlayerNameLanCode;
}

int64_t storyFigure(const conf::t_kd_cfg_story_line_row& line) {
    return line.Pic != 0 ? line.Pic : kStoryDefaultFigure;
}

// The last digit decides: 21 % 10 is 1, so left; 22 % 10 is 2, so right. Any other ending, 0
// included, also counts as right.
bool storyOnLeft(const conf::t_kd_cfg_story_line_row& line) {
    return line.LinePos % 10 == 1;
}

bool storyFigureMirrored(const conf::t_kd_cfg_story_line_row& line) {
    const bool right = !storyOnLeft(line);
    return line.Face == 0 ? right : !right;
}

std::optional<StoryText> storyText(const conf::t_kd_cfg_story_line_row& line) {
    if (line.Line.empty() || line.Line.front().empty()) return std::nullopt;
    const auto& entry = line.Line.front();
    // The entry {5, 8, 9} gives text 5 with args {8, 9}; an entry holding just the id gives no
    // args. The check above keeps front() and begin() + 1 valid.
    return StoryText{.text = entry.front(), .args = std::vector<int64_t>(entry.begin() + 1, entry.end())};
}

StoryCfg::StoryCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), log_(std::move(log)) {}

std::vector<const conf::t_kd_cfg_story_line_row*> StoryCfg::lines(int64_t storyId) const {
    std::vector<const conf::t_kd_cfg_story_line_row*> out;
    if (storyId == 0) return out;
    // Orders run from 1 without gaps and stay below 100, the width of the order in a line id.
    for (int64_t order = 1; order < 100; ++order) {
        // Story 12 covers ids 1201 to 1299; order 100 would give 1300, inside story 13's range.
        const auto* line = cfg_.get_t_kd_cfg_story_line_by(storyLineId(storyId, order));
        if (!line || line->StroyId != storyId) break;
        out.push_back(line);
    }
    if (out.empty() && reported_.insert(storyId).second)
        log_.error(fmt::format("t_kd_cfg_story_line: story {} has no line", storyId));
    return out;
}

}  // namespace zq
