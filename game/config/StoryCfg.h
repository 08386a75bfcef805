#pragma once
// Story dialogues, from t_kd_cfg_story_line: the lines of a story in order, and how each line is shown.
//
// Sections
//   Ids and lines   storyLineId, the speaker, figure, facing and text of a line
//   StoryCfg        the lines of a story
//
// Stories are named by a stage's Story, a node's StoryS and StoryE and a tutorial step; 0 means none.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids and lines
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t storyLineId(int64_t storyId, int64_t order) {
    return storyId * 100 + order;
}

// The figure shown when a line names none.
inline constexpr int64_t kStoryDefaultFigure = 442502;

// The speaker is the player: the player's own name and figure are shown.
bool storySpeakerIsPlayer(const conf::t_kd_cfg_story_line_row& line);
int64_t storyFigure(const conf::t_kd_cfg_story_line_row& line);
// Box and figure stand on the left (LinePos 11 and 21) or on the right (12 and 22).
bool storyOnLeft(const conf::t_kd_cfg_story_line_row& line);
// Face 0 keeps the figure as drawn on the left and mirrors it on the right; any other Face the reverse.
bool storyFigureMirrored(const conf::t_kd_cfg_story_line_row& line);

struct StoryText {
    int64_t text = 0;           // text id whose {1}, {2} ... the arguments fill
    std::vector<int64_t> args;  // text ids, drawn highlighted
};
// The first entry of Line; nullopt for a line without text.
std::optional<StoryText> storyText(const conf::t_kd_cfg_story_line_row& line);

// ---------------------------------------------------------------------------------------------------------
// StoryCfg
// ---------------------------------------------------------------------------------------------------------

class StoryCfg {
public:
    explicit StoryCfg(const CfgMgr& cfg, LogHook log = {});

    // The lines of a story by Order from 1 until the first gap; empty (reported once) for a story with
    // no line, and for story 0 (none, not reported).
    std::vector<const conf::t_kd_cfg_story_line_row*> lines(int64_t storyId) const;

private:
    const CfgMgr& cfg_;
    LogHook log_;
    mutable std::set<int64_t> reported_;  // each story without lines logs once
};

}  // namespace zq
