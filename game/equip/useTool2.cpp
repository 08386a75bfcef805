// useTool2: how many of one bag item to use, compose or sell, handed to the opener's callback.
//   {actType (1 use, 2 decompose, 3 compose fragments, 4 sell fragments), gid, oneUseMaxNum, callback}
// The count starts at the most the action allows; minus, plus (repeating while held), the slider and the
// typed count stay within 1 .. the most, and a most of 0 keeps every control at 0. A compose hands the
// fragments it takes (conversions x Param3). Nothing is filled for a decompose.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/equip/BagRules.h"
#include "game/equip/EquipFeature.h"
#include "game/tutorial/GuideTips.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UiCommon.h"

namespace zq {

namespace {

// Passed as spaceTime to the long-touch handling of minus and plus, in seconds. At 0.05 a held
// button can repeat about 20 times a second.
constexpr float kStepSeconds = 0.05f;

// The plus and minus buttons, the slider and the typed count all end in setCount, the one place
// that writes numUse, so the label, the slider and the confirm button can't drift apart. init
// binds controls and handlers, onEnter then reads the parameters and fills the panel, and confirm
// reports the result. Code that changes the count should go through setCount too.
class useTool2 final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        explain_ = bind<eng::Text>("lblExplain");
        caption_ = bind<eng::Text>("lblCaption");
        count_ = bind<eng::Text>("lblNum");
        need_ = bind<eng::Text>("lblNeed");
        compose_ = bind("pnlCompose");
        slider_ = bind<eng::Slider>("sliderNum");
        ok_ = bind<eng::Widget>("btnOk");
        okLabel_ = bind<eng::Text>("btnOkLbl");
        onTap("btnClose", [this] {
            closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
            close();
        });
        onTap("shadow", [this] { close(); });
        onTap("btnOk", [this] { confirm(); });
        for (auto [name, step] : {std::pair{"btnMinus", -1}, std::pair{"btnPlus", 1}})
            touch2(
                bind<eng::Widget>(name),
                [this, step](eng::Widget&, TouchKind kind) {
                    // The Began event is skipped, so pressing down alone changes nothing; each
                    // other event delivered moves the count one step. Stepping past an end is
                    // harmless because setCount clamps: plus at 5 of 5 asks for 6 and stays at 5.
                    if (kind != TouchKind::Began) setCount(counts_.numUse + step);
                    return true;
                },
                LongTouchParams{.spaceTime = kStepSeconds});
        if (slider_)
            slider_->addEventListener([this](eng::Slider& s, eng::SliderEvent e) {
                if (e == eng::SliderEvent::PercentChanged)
                    setCount(chooserFromPercent(s.getPercent(), counts_.numMax));
            });
        if (count_->getParent()) {
            // The edit box is laid over the count label, with the same parent, position and text
            // colour, so tapping the number starts typing.
            edit_ = addEditBox(*count_->getParent(),
                               EditBoxParams{.size = {140, 40},
                                             .spriteSrc = "ui/image/special/ui_other/alpha.png",
                                             .point = count_->getPosition(),
                                             .color = count_->getTextColor(),
                                             .fontSize = 24,
                                             .inputMode = eng::EditBoxInputMode::Numeric,
                                             .maxLength = 9999});
            if (edit_) {
                edit_->setName("editNum");
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent e) {
                    // The label is hidden while typing so the old number doesn't show through the
                    // typed one. Return makes it visible again, even when nothing was typed.
                    if (e == eng::EditBoxEvent::Began) count_->setVisible(false);
                    if (e != eng::EditBoxEvent::Return) return;
                    // The text is read before the box is emptied. The box must end up empty
                    // because the label beneath it shows the resulting count. An empty entry
                    // leaves the count as it was.
                    const std::string typed = box.getText();
                    box.setText("");
                    count_->setVisible(true);
                    if (!typed.empty()) setCount(chooserParse(typed, counts_.numMax));
                });
            }
        }
    }

    void onEnter() override {
        action_ = static_cast<ChooserAction>(params().getInt("actType", 1));
        gid_ = params().getInt("gid", 0);
        // Resetting first keeps counts of an earlier opening from surviving the early return
        // below, which leaves both the count and the most at 0.
        counts_ = {};
        if (action_ == ChooserAction::Decompose || !ctx().rules) return;
        counts_ = chooserCounts(*ctx().rules, gid_, action_, params().getInt("oneUseMaxNum", 0));
        const auto* props = ctx().cfg ? ctx().cfg->get_t_kd_cfg_props_by(gid_) : nullptr;
        if (ctx().cells)
            if (eng::Node* cell = cellIn("nodeItem", "bagItem", "nodeBagBg"))
                fillItemCell(*ctx().cells, cell, ItemParams{.itemId = gid_, .isShowNum = true});
        title_->setString(props ? ctx().text.lan(Value(props->Name)) : std::string());
        // Both conditions are needed: the item must be a fragment and the action a compose. The
        // compose area and the explanation with its caption exclude each other, so this one flag
        // switches them all.
        const bool composing = counts_.fragment && action_ == ChooserAction::Compose;
        if (compose_) compose_->setVisible(composing);
        if (explain_) {
            explain_->setVisible(!composing);
            explain_->setString(props ? ctx().text.lan(Value(props->Explain)) : std::string());
        }
        if (caption_) {
            caption_->setVisible(!composing);
            caption_->setString(ctx().lan("使用数量") + " :");
        }
        if (composing) {
            // The first entry of Param4 is taken as the hero whose head is drawn. A missing item
            // row or an empty list gives 0.
            const int64_t hero = props && !props->Param4.empty() ? props->Param4.front() : 0;
            if (ctx().cells)
                if (eng::Node* cell = cellIn("nodeHero", "headBag01", "pnl01_headBag01"))
                    fillHeroHead(*ctx().cells, cell, HeadParams{.gid = hero, .numLevel = counts_.needCnt});
            need_->setString(std::to_string(counts_.needCnt));
        }
        const bool selling = counts_.fragment && action_ == ChooserAction::Sell;
        okLabel_->setString(ctx().lan(selling ? "出售" : "使用"));
        // This comes last because setCount depends on action_ and on the numMax and needCnt just
        // computed.
        setCount(counts_.numMax);
    }

    void playOpenAnimEnd() override { closeGuideTips(ctx().guideLines, ctx().director.getRunningScene()); }

    int64_t count() const { return counts_.numUse; }
    int64_t most() const { return counts_.numMax; }

private:
    // Puts one named piece of a layout into a holder of this panel and returns it for filling, or
    // null when the holder, the layout or the piece is missing. The holder is emptied before
    // loading, so reopening doesn't stack cells, and a failed load leaves it empty.
    eng::Node* cellIn(std::string_view holderName, std::string_view layout, std::string_view rootName) {
        eng::Node* holder = bind(holderName);
        if (!holder) return nullptr;
        holder->removeAllChildren();
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        eng::Node* cell = load ? load.root->findChildByName(rootName) : nullptr;
        if (!cell) return nullptr;
        // This shared pointer keeps the cell alive between leaving its old parent and joining the
        // holder; without it, removal could destroy the cell.
        auto keep = cell->shared_from_this();
        cell->removeFromParent(false);
        holder->addChild(keep);
        return cell;
    }

    void setCount(int64_t value) {
        // Clamping comes first, so everything below works from the stored count and not from the
        // raw request.
        counts_.numUse = chooserClamp(value, counts_.numMax);
        count_->setString(std::to_string(counts_.numUse));
        // The percentage is a whole number rounded down, so the slider only approximates the
        // count: 7 of 30 gives 700 / 30 = 23. The test for a most of 0 avoids a division by zero.
        if (slider_)
            slider_->setPercent(counts_.numMax > 0 ? static_cast<int>(counts_.numUse * 100 / counts_.numMax)
                                                   : 0);
        // Only a compose with a known fragment need greys and disables the button at 0. The other
        // actions leave it touchable and rely on the check in confirm.
        if (action_ == ChooserAction::Compose && counts_.needCnt > 0) {
            ok_->setTouchEnabled(counts_.numUse > 0);
            if (ctx().cells) ctx().cells->colors().turnGray(*ok_, counts_.numUse <= 0);
        }
    }

    void confirm() {
        // With a callback, a count of 0 is ignored and the panel stays open. Without one there is
        // nobody to tell, so the tap simply closes the panel.
        if (counts_.numUse <= 0 && callback("callback")) return;
        // The callback receives one list in the order gid, amount, action type, and it runs before
        // the panel closes. The amount comes from chooserResult, since for a compose it differs
        // from the count on screen.
        if (const PanelCallback done = callback("callback"))
            done(Value::list(
                {Value(gid_), Value(chooserResult(counts_, action_)), Value(static_cast<int64_t>(action_))}));
        close();
    }

    ChooserAction action_ = ChooserAction::Use;
    int64_t gid_ = 0;
    ChooserCounts counts_;
    eng::Text* title_ = nullptr;
    eng::Text* explain_ = nullptr;
    eng::Text* caption_ = nullptr;
    eng::Text* count_ = nullptr;
    eng::Text* need_ = nullptr;
    eng::Node* compose_ = nullptr;
    eng::Slider* slider_ = nullptr;
    eng::Widget* ok_ = nullptr;
    eng::Text* okLabel_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
};

}  // namespace

void registerUseTool2Panel(FeatureRegistry& registry) {
    registry.panels.add<useTool2>("useTool2");
}

}  // namespace zq
