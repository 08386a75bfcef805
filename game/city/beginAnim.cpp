// beginAnim: the opening story of a brand-new account, four pictures with a line each. While the timeline
// "Story" plays only the skip button closes it; after its last frame a tap anywhere closes it, and it
// closes by itself 5 s later.
// Closing switches to page 3, the campaign map, whose switch closes the story with every other panel.

#include <fmt/format.h>

#include <iterator>

#include "engine/assets/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/city/CityFeature.h"
#include "game/core/Define.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

constexpr float kAutoCloseSeconds = 5;
constexpr int64_t kSkipText = 607002;
// The line under each of the story's pictures, in the layout's scene order.
constexpr int64_t kStoryLines[] = {607003, 607005, 607006, 607007};

class beginAnim final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        panel_ = bind<eng::Widget>("Panel_1");
        for (size_t i = 0; i < std::size(kStoryLines); ++i)
            if (auto* line = dynamic_cast<eng::Text*>(child(fmt::format("Panel_1/scene{}/lblStory", i + 1))))
                line->setString(ctx().text.lan(Value(kStoryLines[i])));
        if (auto* skip = dynamic_cast<eng::Button*>(child("skip")))
            skip->setTitleText(ctx().text.lan(Value(kSkipText)));
        onTap("skip", [this] { finish(); });
        onTap(panel_, [this] { finish(); });
    }
    void onEnter() override {
        panel_->setTouchEnabled(false);
        autoClosePending_ = false;
        timeline_ = ctx().layouts.createTimeline("beginAnim");
        if (!timeline_) {
            ctx().error("panel \"beginAnim\": its layout has no timeline; the story ends at once");
            storyEnded();
            return;
        }
        root()->addAnimator(timeline_);
        timeline_->setLastFrameCallFunc([this] { storyEnded(); });
        if (!timeline_->play("Story", false)) storyEnded();
    }
    void onStart() override {}
    // The back key does nothing while the story is shown.
    void onReturn() override {}
    void onEnd() override {}
    void onExit() override {
        if (timeline_) {
            timeline_->clearLastFrameCallFunc();
            root()->removeAnimator(timeline_.get());
            timeline_.reset();
        }
        autoClosePending_ = false;
    }

private:
    void storyEnded() {
        panel_->setTouchEnabled(true);
        if (autoClosePending_) return;
        autoClosePending_ = after(kAutoCloseSeconds, [this] { finish(); });
    }
    void finish() {
        // Showing the street page closes every panel above it, this one included, and may free it: only
        // the manager is used from here on.
        pnlMgr* panels = ctx().panels;
        panels->showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET));
        panels->close("beginAnim");
    }

    eng::Widget* panel_ = nullptr;
    std::shared_ptr<eng::Timeline> timeline_;
    bool autoClosePending_ = false;
};

}  // namespace

void registerBeginAnimPanel(FeatureRegistry& registry) {
    registry.panels.add<beginAnim>("beginAnim");
}

}  // namespace zq
