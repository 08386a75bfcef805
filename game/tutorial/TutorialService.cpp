/*
 * Answers the screens by forwarding step calls to the driver and by asking the story rules which
 * story is due. A due story goes to the dialogue player together with the callback; in the other
 * cases the callback runs here, before the call returns.
 */
#include "game/tutorial/TutorialService.h"

namespace zq {

bool GuideService::checkGuideLine(int64_t line, int64_t order, std::function<void()> guideEndCallback,
                                  bool isNeedExec) {
    const auto check =
        lines_.checkGuideLine(GuideStepParams{line, order, std::move(guideEndCallback)}, isNeedExec);
    // An empty result reads as false, the same as a step that is not due.
    return check && check->due;
}

std::pair<int64_t, int64_t> GuideService::getLastGuideLinePro() {
    return lines_.getLastGuideLinePro();
}

OptKeyValue GuideService::getKeyValueFormatDataByLineIdAndOrder() {
    return lines_.getKeyValueFormatDataByLineIdAndOrder();
}

StoryPlayed GuideService::played() const {
    if (!lines_.story) return {};
    // The function holds a reference to the dialogue player, so it is made afresh for each check
    // and not kept.
    return [&stories = *lines_.story](int64_t storyId) { return stories.isStoryPlayed(storyId); };
}

void GuideService::play(int64_t storyId, std::function<void()> callback) {
    if (lines_.story) {
        lines_.story->execStory(storyId, std::move(callback));
        return;
    }
    // Without a dialogue player the story is skipped and the caller's flow still goes on.
    if (callback) callback();
}

void GuideService::checkBlockStory(int64_t blockId, std::function<void()> callback) {
    // 0 stands for no story due, so it cannot serve as a real story's id.
    if (const int64_t story = blockStoryToPlay(rules_, played(), blockId); story != 0) {
        play(story, std::move(callback));
        return;
    }
    if (callback) callback();
}

void GuideService::checkBlockNodeStory(int64_t blockNodeId, std::function<void()> callback, int mode) {
    const auto [isNew, story] = isExistNewStoryByBlockNodeId(blockNodeId, mode);
    if (isNew) {
        play(story, std::move(callback));
        return;
    }
    if (callback) callback();
}

std::pair<bool, int64_t> GuideService::isExistNewStoryByBlockNodeId(int64_t blockNodeId, int mode) {
    const auto [isNew, story] = zq::isExistNewStoryByBlockNodeId(rules_, played(), blockNodeId, mode);
    return {isNew, story.value_or(0)};
}

}  // namespace zq
