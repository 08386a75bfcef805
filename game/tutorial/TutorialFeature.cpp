#include "game/tutorial/TutorialFeature.h"

#include "game/core/AppUserDefault.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/StoryDialog.h"
#include "game/tutorial/StoryRules.h"
#include "game/tutorial/guideLayer.h"
#include "game/ui/PanelContext.h"

namespace zq {

Tutorial::Tutorial(Env env)
    : lines_(env.lines),
      stories_(std::make_unique<StoryDialog>(
          StoryDialog::Env{.ctx = env.ctx, .scene = env.scene, .all = env.all, .handles = env.handles})) {
    StoryDialog& stories = *stories_;
    overlay_ = std::make_unique<GuideOverlay>(
        GuideOverlay::Env{.ctx = env.ctx,
                          .lines = env.lines,
                          .scene = env.scene,
                          .execStory = [&stories](int64_t id, std::function<void()> end) {
                              stories.execStory(id, std::move(end));
                          }});
    GuideOverlay& overlay = *overlay_;
    lines_.hooks = GuideLines::Hooks{
        .showGuideTips = [&overlay](const GuideStepParams& p) { overlay.showGuideTips(p); },
        .removeOverlay = [&overlay] { overlay.remove(); },
        .sendKeyValue = std::move(env.sendKeyValue),
        .recordNewTaskEvent = std::move(env.recordNewTaskEvent),
    };
    PanelContext& ctx = env.ctx;
    lines_.story = GuideLines::Story{
        .execStory = [&stories](int64_t id,
                                std::function<void()> end) { stories.execStory(id, std::move(end)); },
        .isStoryPlayed =
            [&ctx](int64_t id) { return ctx.userDefault && isStoryPlayed(*ctx.userDefault, id); },
    };
}

Tutorial::~Tutorial() {
    lines_.hooks = {};
    lines_.story = {};
}

}  // namespace zq
