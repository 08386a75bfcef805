// menuLayer1: the arena and championship tiles, with the seasons' countdown lines redrawn every second
// while the menu is open (also beneath a feature screen). "menuLayer1_refresh" redraws the tiles and
// restarts the countdown; "menuLayer1_refreshRedPoint" the two dots only.
//
// Each line's label stands in a node of its own, the rich text that replaces it beside it.
//
// The championship tile of an open function asks the tip event first: in season it runs the function,
// out of season it toasts the countdown to the season start, without the event it does nothing.

#include "engine/ui/Text.h"
#include "game/city/MenuLayerBase.h"
#include "game/city/MenuRules.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/RuleContext.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/RichTextRuns.h"

namespace zq {

namespace {

constexpr std::string_view kTimerName = "menuLayer1_time";
constexpr std::string_view kRichName = "_richText";
constexpr eng::Color3B kValueGreen{76, 252, 72};

class menuLayer1 final : public MenuLayerBase {
public:
    menuLayer1(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : MenuLayerBase(
              ctx, std::move(hooks),
              {{"imgContent1", FuncType::FuncType_Arena}, {"imgContent2", FuncType::FuncType_Match}},
              {{GUIDE_LINE_TRIGGER_ARENA, 4}}, keys::menuLayer1_refresh) {}

    void init() override {
        MenuLayerBase::init();
        for (int i = 1; i <= 3; ++i) labels_[i - 1] = bind<eng::Text>("lblTime" + std::to_string(i));
        bgs_[0] = bind("imgTimeBg1");
        bgs_[1] = bind("imgTimeBg2");
        pnlRank_ = bind("pnlRank");
        pnlPower_ = bind("pnlPower");
        lblRank_ = bind<eng::Text>("lblRank");
        lblPower_ = bind<eng::Text>("lblPower");
    }

    void onEnter() override {
        MenuLayerBase::onEnter();
        setHandler(keys::menuLayer1_refreshRedPoint, [this](const Value&) {
            refreshDots();
            return Value();
        });
    }

    void refreshUI() override {
        MenuLayerBase::refreshUI();
        if (!isOnScreen()) return;
        unschedule(kTimerName);
        refreshTime();
        schedule(
            std::string(kTimerName), [this](float) { refreshTime(); }, 1.0f);
    }

    // One redraw of the three lines and the rank and power panels.
    void refreshTime() {
        if (pnlRank_) pnlRank_->setVisible(false);
        if (pnlPower_) pnlPower_->setVisible(false);
        const double now = hooks().rules() ? hooks().rules()->now() : 0;
        const Menu1Lines lines =
            menu1Lines(ctx().text, ctx().data.get("tipsEvent", num(TipsEvent::TipsEvent_Arena)),
                       ctx().data.get("tipsEvent", num(TipsEvent::TipsEvent_Match)), now);
        if (lines.rank && lines.power) {
            lblRank_->setString(*lines.rank);
            lblPower_->setString(*lines.power);
            if (pnlRank_) pnlRank_->setVisible(true);
            if (pnlPower_) pnlPower_->setVisible(true);
        }
        drawLine(0, lines.arena, 20);
        drawLine(1, lines.match, 20);
        drawLine(2, lines.phase, 24);
    }

protected:
    void tapTile(size_t index) override {
        if (tiles()[index].func == FuncType::FuncType_Match && unlocked(FuncType::FuncType_Match)) {
            const double now = hooks().rules() ? hooks().rules()->now() : 0;
            const MatchTileTap tap =
                matchTileTap(ctx().text, ctx().data.get("tipsEvent", num(TipsEvent::TipsEvent_Match)), now);
            if (tap.kind == MatchTileTap::Kind::Toast && ctx().hooks.showToast)
                ctx().hooks.showToast(tap.toast, 1);
            if (tap.kind != MatchTileTap::Kind::Open) return;
        }
        MenuLayerBase::tapTile(index);
    }

private:
    void drawLine(size_t i, const std::optional<MenuLine>& line, float size) {
        eng::Text* label = labels_[i];
        if (!label || !label->getParent()) return;
        eng::Node* parent = label->getParent();
        parent->removeChildByName(kRichName);
        if (!line) return;
        label->setVisible(false);
        std::vector<RichRun> runs = getRichTextFormatDataByParams(
            RichTextFormatParams{.strContent = line->text,
                                 .replaceData = {RichReplace{.text = line->value, .color = kValueGreen}},
                                 .defaultColor = eng::Color3B::white(),
                                 .defaultSize = size},
            ctx().log);
        auto rt = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {600, 0}, .ignore = true});
        rt->setName(std::string(kRichName));
        rt->setAnchorPoint({0.5f, 0.5f});
        rt->setPosition(label->getPosition());
        rt->addMany(runs, true);
        parent->addChild(rt);
        if (i < 2 && bgs_[i]) {
            const eng::Size s = rt->getVirtualRendererSize();
            bgs_[i]->setContentSize({s.width + 60, s.height + 10});
        }
    }

    std::array<eng::Text*, 3> labels_{};
    std::array<eng::Node*, 2> bgs_{};
    eng::Node* pnlRank_ = nullptr;
    eng::Node* pnlPower_ = nullptr;
    eng::Text* lblRank_ = nullptr;
    eng::Text* lblPower_ = nullptr;
};

}  // namespace

void registerMenuLayer1(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    panels.add("menuLayer1", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<menuLayer1>(ctx, hooks);
    });
}

}  // namespace zq
