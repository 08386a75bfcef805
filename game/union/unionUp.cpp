// unionUp {level}: the union rose to this level; the new limits, each with an up arrow, the officer limit's
// only when it grew over the level before.

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/LeagueCfg.h"
#include "game/core/GSound.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

// Fills four rows from one config lookup and plays the title effect. init binds the widgets by row
// number; onEnter starts the title, then writes the rows for the level it was given. The name,
// number and arrow arrays share one index, so entry i of each belongs to the same row.
constexpr int kRows = 4;
constexpr float kTitleScaleIn = 0.066F;

class unionUp final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Widget>("imgTitle");
        anim_ = bind<eng::Widget>("nodeAnim");
        // The layout counts its rows from 1, so index 0 binds row1 and index 3 binds row4.
        for (int i = 0; i < kRows; ++i) {
            const std::string row = "layerBg/pnlRows/row" + std::to_string(i + 1);
            names_[i] = bind<eng::Text>(row + "/lblName");
            numbers_[i] = bind<eng::Text>(row + "/lblNum");
            arrows_[i] = bind<eng::Widget>(row + "/imgArrow");
        }
        // Only the back key and the shade close it; no closing effect.
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("34003"));
        playTitle();
        const int64_t level = params().getInt("level");
        // With no config or no row for the level, the three limits show 0 while the level itself
        // still shows.
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_leag_level_by(level) : nullptr;
        const char* names[kRows] = {"工会等级", "成员上限", "理事上限", "工会活跃上限"};
        const int64_t values[kRows] = {level, row ? row->Member : 0, row ? row->Official : 0,
                                       row ? row->PointMax : 0};
        const bool arrows[kRows] = {true, true, ctx().cfg && unionOfficialRaised(*ctx().cfg, level), true};
        for (int i = 0; i < kRows; ++i) {
            if (names_[i]) names_[i]->setString(ctx().lan(names[i]));
            if (numbers_[i]) numbers_[i]->setString(std::to_string(values[i]));
            if (arrows_[i]) arrows_[i]->setVisible(arrows[i]);
        }
    }

private:
    void playTitle() {
        // The title starts as a speck and waits for the animation's "hit" event to grow; with no
        // skeleton, or when the animation does not start, it is set to full size at once.
        title_->setScale(0.01F);
        // The skeleton is kept after the first entry, so entering again replays it instead of
        // adding a second child.
        if (!spine_ && anim_ && ctx().skeletons) {
            spine_ = createSpineByFormat(*ctx().skeletons, "spine:ui.431103", ctx().log);
            if (spine_) anim_->addChild(spine_);
        }
        if (!spine_) {
            title_->setScale(1);
            return;
        }
        spine_->setEventListener([this](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
            if (e.data && e.data->name == "hit") title_->runAction(eng::ScaleTo::create(kTitleScaleIn, 1));
        });
        // "1" plays once and hands over to the looping "2"; the name test keeps a completion of
        // "2" from restarting the loop.
        spine_->setCompleteListener([](eng::SkeletonNode& node, int, const std::string& animation) {
            if (animation == "1") node.setAnimation(0, "2", true);
        });
        if (!spine_->setAnimation(0, "1", false)) title_->setScale(1);
    }

    eng::Widget* title_ = nullptr;
    eng::Widget* anim_ = nullptr;
    std::shared_ptr<eng::SkeletonNode> spine_;
    std::array<eng::Text*, kRows> names_{};
    std::array<eng::Text*, kRows> numbers_{};
    std::array<eng::Widget*, kRows> arrows_{};
};

}  // namespace

void registerUnionUp(PanelFactory& panels) {
    panels.add<unionUp>("unionUp");
}

}  // namespace zq
