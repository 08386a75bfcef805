#pragma once
// What the screens ask of the tutorial and the story dialogues: whether a step is due (and running it),
// ending the step on screen, the stored main progress, and the district and node stories. The screens
// hold the interface, so a test drives them with a scripted double.
//
// GuideService is the game's: steps go through the driver (GuideLines), the progress is read from the
// store's "userKeyValue", and the stories play through the driver's dialogue player;
// a story already played, or none, calls back at once.

#include <cstdint>
#include <functional>
#include <utility>

#include "game/data/RuleContext.h"
#include "game/net/api/ApiCall.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/StoryRules.h"

namespace zq {

inline constexpr bool IS_OPEN_GUIDE = true;
inline constexpr int64_t GUIDE_LINE_FIRST_BATTLE_1 = 11000;
inline constexpr int64_t GUIDE_LINE_SECOND_BATTLE_1 = 12000;
inline constexpr int64_t GUIDE_LINE_THIRD_BATTLE_1 = 13000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO = 9060000;
// The x2-speed trigger line: its step 2 points at the battle screen's speed control.
inline constexpr int64_t GUIDE_LINE_TRIGGER_BATTLE_SEED = 9056000;
// Main lines run up to this id, soft lines up to kGuideSoftLineMax, trigger lines above.
inline constexpr int64_t kGuideMainLineMax = 500000;
inline constexpr int64_t kGuideSoftLineMax = 1000000;

class TutorialService {
public:
    virtual ~TutorialService() = default;
    // Whether that step may run now; with exec it runs (its end callback follows its dialogue). Nothing
    // while another step shows, and for line 0.
    virtual bool checkGuideLine(int64_t line, int64_t order, std::function<void()> guideEndCallback = {},
                                bool isNeedExec = true) = 0;
    virtual void closeGuideTips() = 0;
    // The progress of the step on screen, sent as key_value with the requests that carry it; none when no
    // step shows, for a soft line, and for a step whose progress is never sent.
    virtual OptKeyValue getKeyValueFormatDataByLineIdAndOrder() { return std::nullopt; }
    // The SpecialType of the step on screen, 0 when none (13: the formation screen's drag step).
    virtual int64_t getCurGuideSpecialType() { return 0; }
    // (step, line) of the stored main progress; (0, 0) when none.
    virtual std::pair<int64_t, int64_t> getLastGuideLinePro() = 0;
    // The district's opening story when due, then the callback; else the callback at once.
    virtual void checkBlockStory(int64_t blockId, std::function<void()> callback) = 0;
    // The node's end story (mode 2) or start story (any other mode) when due, then the callback; else the
    // callback at once.
    virtual void checkBlockNodeStory(int64_t blockNodeId, std::function<void()> callback,
                                     int mode = kStoryModeEnd) = 0;
    // (true, story) when the node's end (or start) story is set and not yet played; else (false, story or 0).
    virtual std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t blockNodeId,
                                                                  int mode = kStoryModeEnd) = 0;
};

class GuideService final : public TutorialService {
public:
    // Both outlive the service.
    GuideService(GuideLines& lines, const RuleContext& rules) : lines_(lines), rules_(rules) {}

    bool checkGuideLine(int64_t line, int64_t order, std::function<void()> guideEndCallback = {},
                        bool isNeedExec = true) override;
    void closeGuideTips() override { lines_.closeGuideTips(); }
    OptKeyValue getKeyValueFormatDataByLineIdAndOrder() override;
    int64_t getCurGuideSpecialType() override { return lines_.getCurGuideSpecialType(); }
    std::pair<int64_t, int64_t> getLastGuideLinePro() override;
    void checkBlockStory(int64_t blockId, std::function<void()> callback) override;
    void checkBlockNodeStory(int64_t blockNodeId, std::function<void()> callback,
                             int mode = kStoryModeEnd) override;
    std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t blockNodeId,
                                                          int mode = kStoryModeEnd) override;

private:
    void play(int64_t storyId, std::function<void()> callback);
    // The driver's played flag; empty without a dialogue player.
    StoryPlayed played() const;
    GuideLines& lines_;
    const RuleContext& rules_;
};

}  // namespace zq
