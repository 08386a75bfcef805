// taskDispatchUp {level}: greets a rise of the dispatch level: the banner animation, the step from the
// level before to the new one and the qualities each unlocks. The title scales in on the animation's "hit"
// event; without the animation it stands at full scale. The shade and the back key close it at once.

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "game/core/GSound.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/mall/MallPage.h"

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

    void playBanner() { playLevelUpBanner(ctx(), child("imgVictory"), spine_, title_); }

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
