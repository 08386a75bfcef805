/*
 * Looks up the story set on a stage node or district and tells whether it is still new. The caller
 * passes the played test as a function; when that is empty, each story counts as new.
 */
#include "game/tutorial/StoryRules.h"

#include <fmt/format.h>

#include "game/core/AppUserDefault.h"
#include "game/rules/CampaignRules.h"

namespace zq {

std::string storyPlayedKey(int64_t storyId) {
    return fmt::format("stroy_{}", storyId);
}

bool isStoryPlayed(const AppUserDefault& settings, int64_t storyId) {
    return settings.getBoolForKey(storyPlayedKey(storyId), false);
}

std::pair<bool, std::optional<int64_t>> isExistNewStoryByBlockNodeId(const RuleContext& ctx,
                                                                     const StoryPlayed& played,
                                                                     int64_t blockNodeId, int mode) {
    const auto* node = ctx.cfg.get_t_kd_cfg_stage_point_by(blockNodeId);
    if (!node) return {false, std::nullopt};
    const int64_t story = mode == kStoryModeEnd ? node->StoryE : node->StoryS;
    // A node without a story gives {false, 0}; a node without a row has already returned {false,
    // nullopt}.
    return {story != 0 && !(played && played(story)), story};
}

int64_t blockStoryToPlay(const RuleContext& ctx, const StoryPlayed& played, int64_t blockId) {
    const BlockProgress progress = getBlockProgress(ctx.store);
    if (!progress.cur_node) return 0;
    // The district is derived from the player's current node, so entering any other district, such
    // as one already passed, gives 0.
    const std::optional<int64_t> current = getBlockIdByBlockNodeId(ctx, *progress.cur_node);
    if (!current || *current != blockId) return 0;
    const auto* stage = ctx.cfg.get_t_kd_cfg_stage_by(blockId);
    if (!stage || stage->Story == 0 || (played && played(stage->Story))) return 0;
    return stage->Story;
}

}  // namespace zq
