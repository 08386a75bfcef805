/*
 * Builds the dialogue player and the highlight overlay on one host and plugs itself into the
 * driver, whose calls it hands on to those parts until it is destroyed.
 */
#include "game/tutorial/TutorialFeature.h"

#include "game/core/AppUserDefault.h"
#include "game/tutorial/StoryRules.h"
#include "game/tutorial/guideLayer.h"
#include "game/ui/PanelContext.h"

namespace zq {

// Declaration order matters: stories_ borrows *host_ and overlay_ borrows both, so the host is
// built first and destroyed last.
Tutorial::Tutorial(Env env)
    : ctx_(env.ctx),
      lines_(env.lines),
      host_(std::move(env.host)),
      stories_(std::make_unique<StoryDialog>(
          StoryDialog::Env{.ctx = env.ctx, .scene = *host_, .all = env.all, .handles = env.handles})),
      overlay_(std::make_unique<GuideOverlay>(
          GuideOverlay::Env{.ctx = env.ctx, .lines = env.lines, .scene = *host_, .stories = *stories_})) {
    lines_.hooks = this;
    lines_.story = this;
    lines_.streetMap = host_.get();
}

Tutorial::~Tutorial() {
    // This runs before the members are destroyed, so the driver drops its pointers while host_
    // still exists.
    lines_.hooks = nullptr;
    lines_.story = nullptr;
    lines_.streetMap = nullptr;
}

void Tutorial::showGuideTips(const GuideStepParams& params) {
    overlay_->showGuideTips(params);
}

void Tutorial::removeOverlay() {
    overlay_->remove();
}

bool Tutorial::isStoryPlayed(int64_t storyId) const {
    return ctx_.userDefault && zq::isStoryPlayed(*ctx_.userDefault, storyId);
}

}  // namespace zq
