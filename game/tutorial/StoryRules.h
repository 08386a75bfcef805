#pragma once
// Which story a campaign moment plays: a district's opening story, a stage node's start and end stories.
// A story is new until the dialogue player has shown it to its end; the played flag is the per-user local
// setting "stroy_<id>" (spelled so), shared with the tutorial's dialogue steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "game/data/RuleContext.h"

namespace zq {

class AppUserDefault;

inline constexpr int kStoryModeStart = 1;  // StoryS; any mode but 2 reads it
inline constexpr int kStoryModeEnd = 2;    // StoryE

std::string storyPlayedKey(int64_t storyId);
bool isStoryPlayed(const AppUserDefault& settings, int64_t storyId);

using StoryPlayed = std::function<bool(int64_t storyId)>;

// (isNew, story): the node's start or end story (0 when it has none), none when the node has no row.
std::pair<bool, std::optional<int64_t>> isExistNewStoryByBlockNodeId(const RuleContext& ctx,
                                                                     const StoryPlayed& played,
                                                                     int64_t blockNodeId, int mode);
// The district's story to play on entering it: only the district of the player's current node, only a
// story that is set and new; 0 otherwise.
int64_t blockStoryToPlay(const RuleContext& ctx, const StoryPlayed& played, int64_t blockId);

}  // namespace zq
