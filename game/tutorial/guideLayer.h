#pragma once
// The highlight overlay "guideLayer": one tutorial step on the running scene at local z order 200, above
// the panels and below the story dialogue. By the step's row it plays a dialogue, shows nothing, or points
// a hand at the step's target with a tip bubble and an optional dark mask cut out around the target; it
// decides which touches reach the screen below while the step is up.
//
// The tip bubble (refreshGuideLblContent) is shared with the city map's building hand.

#include <cstdint>

#include "engine/core/Scheduler.h"
#include "game/tutorial/GuideLines.h"

namespace eng {
class Node;
}

namespace zq {

struct PanelContext;
class RunningScene;
class StoryDialog;

inline constexpr int kGuideLayerZOrder = 200;
inline constexpr const char* kGuideFloorImage = "ui/image/guide/rookieTest.png";

// Fills the bubble of the hand panel `widget` from the step row's Tips and offsets; nothing for a missing
// row or panel. The row as a record (Tips, TipsOffsetX, TipsOffsetY), as the city map holds it.
void refreshGuideLblContent(eng::Node* widget, const Value& guideCfgData, const PanelContext& ctx);
void refreshGuideLblContent(eng::Node* widget, const conf::t_kd_cfg_guide_row* row, const PanelContext& ctx);

// The centre of the node's content rectangle in its parent's space.
eng::Vec2 getCentrePos(const eng::Node& node);

class GuideOverlay {
public:
    struct Env {
        PanelContext& ctx;
        GuideLines& lines;
        const RunningScene& scene;
        // The dialogue player of a dialogue step.
        StoryDialog& stories;
    };
    explicit GuideOverlay(Env env);
    ~GuideOverlay();
    GuideOverlay(const GuideOverlay&) = delete;
    GuideOverlay& operator=(const GuideOverlay&) = delete;

    // The driver's showGuideTips.
    void showGuideTips(const GuideStepParams& params);
    // Removes the running scene's "guideLayer"; the follower stops with it.
    void remove();

private:
    struct Step;
    void build(const std::shared_ptr<Step>& step, eng::Node& layer);
    void buildHand(const std::shared_ptr<Step>& step, eng::Node& layer);
    void follow(const std::shared_ptr<Step>& step);
    void stopFollower();

    Env env_;
    eng::ScheduleId follower_ = 0;
};

}  // namespace zq
