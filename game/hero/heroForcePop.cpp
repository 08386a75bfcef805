// heroForcePop: the factions. Four sit on a wheel in counter order, the pair that counters each other
// beside it; a tap turns the wheel (0.2 s, under a shield and with the back key held) and shows that
// faction's name and description with the fixed text on the counter rules. Opened with {forceType}; every
// opening starts again from that faction with the wheel at its rest. A value outside the six empties the
// name and description (logged) rather than showing the last opening's.

#include <fmt/format.h>

#include <array>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroWheel.h"
#include "game/hero/HeroWheelTurn.h"
#include "game/ui/Panel.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

constexpr int64_t kCounterRulesText = 480190;
constexpr float kRulesWidth = 320;

class heroForcePop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        eng::Node* wheel = bind("restrainBg1");
        eng::Node* pair = bind("restrainBg2");
        std::array<eng::Node*, 4> icons{};
        for (int i = 0; i < 4; ++i) icons[static_cast<size_t>(i)] = bind(fmt::format("camp{}", i + 1));
        turner_.attach(wheel, icons, root(), ctx().returnKey);
        rules_ = bind<eng::Text>("lblContent1");
        rulesView_ = bind<eng::ScrollView>("pnlScrollView1");
        name_ = bind<eng::Text>("lblName");
        desc_ = bind<eng::Text>("lblContent2");
        descView_ = bind<eng::ScrollView>("pnlScrollView2");
        if (wheel) {
            wheelTabs_ = &Tabs::extend(*wheel);
            wheelTabs_->init(
                {.onSelect = [this](int tag, const Value& p) { onWheel(tag, p.getBool("isTouch")); },
                 .sound = ctx().sound});
        }
        if (pair) {
            pairTabs_ = &Tabs::extend(*pair);
            pairTabs_->init(
                {.onSelect = [this](int tag, const Value&) { onPair(tag); }, .sound = ctx().sound});
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        const int64_t force = params().getInt("forceType", 0);
        const ForceTabs tabs = forceTabsOf(force);
        if (tabs.wheel == 0 && tabs.pair == 0) {
            ctx().error(fmt::format("heroForcePop: faction {} is none of the six; no faction shown", force));
            if (name_) name_->setString("");
            if (desc_) desc_->setString("");
        }
        curWheel_ = tabs.wheel;
        curPair_ = tabs.pair;
        lastWheel_ = curWheel_ == 0 ? 1 : 0;
        turner_.setAt(wheelRestRotation(curWheel_));
        if (wheelTabs_) wheelTabs_->setTab(curWheel_);
        if (pairTabs_) pairTabs_->setTab(curPair_);
    }

    void onExit() override { turner_.release(); }

private:
    void onWheel(int tab, bool touch) {
        if (touch) {
            const int start = curWheel_ != 0 ? curWheel_ : lastWheel_;
            turner_.turn(wheelQuarterTurns(start, tab));
        }
        curWheel_ = tab;
        curPair_ = 0;
        if (pairTabs_) pairTabs_->setTab(0, true);
        fill(kForceWheel[static_cast<size_t>(tab - 1)]);
    }

    void onPair(int tab) {
        if (curWheel_ != 0) lastWheel_ = curWheel_;
        curWheel_ = 0;
        if (wheelTabs_) wheelTabs_->setTab(0, true);
        curPair_ = tab;
        fill(kForcePair[static_cast<size_t>(tab - 1)]);
    }

    void fill(ForceType force) {
        fillScrollText(rulesView_, rules_, ctx().text.lan(kCounterRulesText), kRulesWidth);
        if (name_) name_->setString(ctx().lan(std::string(ForceTypeNameTable(force)) + "阵营"));
        fillScrollText(descView_, desc_, ctx().text.lan(ForceTypeDescLanCodeTable(force)), kWheelDescWidth);
    }

    WheelTurner turner_;
    Tabs* wheelTabs_ = nullptr;
    Tabs* pairTabs_ = nullptr;
    eng::Text* rules_ = nullptr;
    eng::ScrollView* rulesView_ = nullptr;
    eng::Text* name_ = nullptr;
    eng::Text* desc_ = nullptr;
    eng::ScrollView* descView_ = nullptr;
    int curWheel_ = 0;
    int curPair_ = 0;
    int lastWheel_ = 0;
};

}  // namespace

void registerHeroForcePopPanel(FeatureRegistry& registry) {
    registry.panels.add<heroForcePop>("heroForcePop");
}

}  // namespace zq
