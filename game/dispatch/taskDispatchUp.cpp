// taskDispatchUp {level}: greets a rise of the dispatch level: the banner animation, the step from the
// level before to the new one and the qualities each unlocks. The title scales in on the animation's "hit"
// event; without the animation it stands at full scale. The shade and the back key close it at once.

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "game/core/GSound.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/ui/ResLoaders.h"

namespace zq {
namespace {

class taskDispatchUp final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        onTap("shadow", [this] { closeNow(); });
        title_ = child("title");
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("34003"));
        const int64_t level = params().getInt("level");
        setText("lblLvNow", "Lv." + std::to_string(level - 1));
        setText("lblLvNext", "Lv." + std::to_string(level));
        fillQualityColumn("lblNow", level - 1);
        fillQualityColumn("lblNext", level);
        if (title_) title_->setScale(0.01f);
        playBanner();
    }

    void onReturn() override { closeNow(); }

private:
    void closeNow() {
        if (ctx().panels) ctx().panels->close("taskDispatchUp", true);
    }

    void playBanner() {
        eng::Node* holder = child("imgVictory");
        if (holder && !spine_ && ctx().skeletons) {
            spine_ = createSpineByFormat(*ctx().skeletons, "spine:ui.431103", ctx().log);
            if (spine_) {
                spine_->setTwoColorTint(true);
                holder->addChild(spine_);
            }
        }
        if (!spine_ || !spine_->hasAnimation("1") || !spine_->hasAnimation("2")) {
            if (title_) title_->setScale(1);
            return;
        }
        spine_->setAnimation(0, "1", false);
        spine_->addAnimation(0, "2", true);
        spine_->setEventListener([this](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
            if (e.data && e.data->name == "hit" && title_) title_->runAction(eng::ScaleTo::create(0.066f, 1));
        });
        spine_->setCompleteListener([this](eng::SkeletonNode&, int, const std::string& animation) {
            if (animation == "1" && title_ && title_->getScale() < 1) title_->setScale(1);
        });
    }

    eng::Node* title_ = nullptr;
    std::shared_ptr<eng::SkeletonNode> spine_;
};

}  // namespace

void registerTaskDispatchUp(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    panels.add("taskDispatchUp", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatchUp>(ctx, hooks);
    });
}

}  // namespace zq
