// heroJobPop: the four jobs on a wheel like the faction popup's, with the chosen job's name and
// description. Opened with {heroType}; a value outside the four shows the first job.

#include <fmt/format.h>

#include <array>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroWheel.h"
#include "game/hero/HeroWheelTurn.h"
#include "game/ui/Panel.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Shows one job at a time and lets the player switch by turning a wheel. init binds four icons and
// makes the wheel a tab strip; onEnter sets the starting job and the wheel's resting angle, then
// selects its tab, so the same onTab that serves later taps also fills the first texts. cur_ keeps
// the tab shown last, from which the next turn is measured.
class heroJobPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        eng::Node* wheel = bind("restrainBg");
        std::array<eng::Node*, 4> icons{};
        for (int i = 0; i < 4; ++i) icons[static_cast<size_t>(i)] = bind(fmt::format("camp{}", i + 1));
        turner_.attach(wheel, icons, root(), ctx().returnKey);
        name_ = bind<eng::Text>("lblName");
        desc_ = bind<eng::Text>("lblContent2");
        descView_ = bind<eng::ScrollView>("pnlScrollView2");
        if (wheel) {
            tabs_ = &Tabs::extend(*wheel);
            tabs_->init({.onSelect = [this](int tag, const Value& p) { onTab(tag, p.getBool("isTouch")); },
                         .sound = ctx().sound});
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        cur_ = jobTabOf(params().getInt("heroType", 0));
        turner_.setAt(wheelRestRotation(cur_));
        if (tabs_) tabs_->setTab(cur_);
    }

    void onExit() override { turner_.release(); }

private:
    void onTab(int tab, bool touch) {
        // Must run before cur_ takes the new tab, as the turn is counted from the old one. A
        // selection that is no touch leaves the wheel where setAt put it.
        if (touch) turner_.turn(wheelQuarterTurns(cur_, tab));
        cur_ = tab;
        // Tabs count from 1 and the array from 0: tab 1 reads kJobWheel[0].
        const HeroType job = kJobWheel[static_cast<size_t>(tab - 1)];
        if (name_) name_->setString(ctx().lan(std::string(HeroTypeNameTable(job)) + "职业"));
        fillScrollText(descView_, desc_, ctx().text.lan(HeroTypeDescLanCodeTable(job)), kWheelDescWidth);
    }

    WheelTurner turner_;
    Tabs* tabs_ = nullptr;
    eng::Text* name_ = nullptr;
    eng::Text* desc_ = nullptr;
    eng::ScrollView* descView_ = nullptr;
    int cur_ = 1;
};

}  // namespace

void registerHeroJobPopPanel(FeatureRegistry& registry) {
    registry.panels.add<heroJobPop>("heroJobPop");
}

}  // namespace zq
