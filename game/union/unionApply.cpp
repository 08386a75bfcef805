// unionApply: the union's join conditions, automatic approval or approval by an officer and the lowest
// player level (0 to 200). It opens on the stored conditions (approval required and level 0 when none).
// The level field takes any text; a number (read strictly) replaces the shown level, a negative one showing
// 0, anything else keeps the level shown. Saving unchanged conditions closes without a request; a level
// that is no whole number from 0 to 200 gets the toast and keeps the popup; otherwise the conditions go to
// the server and its yes closes the popup. The panel tests no rank: the server decides.

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/ResPaths.h"
#include "game/ui/UiCommon.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionSettings.h"

namespace zq {
namespace {

using namespace rows;

std::string levelText(double level) {
    return level == std::floor(level) && std::fabs(level) < 1e15 ? std::to_string(static_cast<int64_t>(level))
                                                                  : fmt::format("{}", level);
}

class unionApply final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btn02", [this] { close(); });
        onTap("btn01", [this] { save(); });
        setText(root(), "title", ctx().lan("联盟申请条件"));
        setText(root(), "label01", ctx().lan("自动审批"));
        setText(root(), "label02", ctx().lan("需要审批"));
        setText(root(), "btn01Text", ctx().lan("保存"));
        setText(root(), "btn02Text", ctx().lan("取消"));
        boxes_[0] = bind<eng::CheckBox>("ck01");
        boxes_[1] = bind<eng::CheckBox>("ck02");
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i])
                boxes_[i]->addEventListener([this, i](eng::CheckBox&, eng::CheckBoxEvent) { choose(i == 0); });
        number_ = bind<eng::Text>("needNum01");
        if (eng::Widget* bg = bind<eng::Widget>("needBg01"); bg) {
            const eng::Size size = bg->getContentSize();
            edit_ = addEditBox(*bg, EditBoxParams{.size = size,
                                                  .spriteSrc = getAlpha(),
                                                  .tag = kEditTag,
                                                  .point = {size.width / 2, size.height / 2},
                                                  .color = number_->getTextColor(),
                                                  .fontSize = 24,
                                                  .returnType = eng::EditBoxReturnType::Done,
                                                  .maxLength = kEditMaxLength});
            if (edit_) {
                edit_->setName("editLevel");
                edit_->registerEventHandler([this](eng::EditBox& e, eng::EditBoxEvent ev) {
                    if (ev == eng::EditBoxEvent::Began) number_->setVisible(false);
                    if (ev != eng::EditBoxEvent::Return) return;
                    if (const std::optional<double> typed = readUnionLevel(e.getText())) level_ = *typed;
                    e.setText("");
                    drawLevel();
                });
            }
        }
    }

    void onEnter() override {
        const Value rules = getUnionQualification(ctx().data);
        currentAuto_ = rules.getBool("auto_approve");
        currentLevel_ = rules.getInt("level", 0);
        auto_ = currentAuto_;
        level_ = static_cast<double>(currentLevel_);
    }

    void onStart() override {
        choose(auto_);
        drawLevel();
    }

    bool automatic() const { return auto_; }
    double level() const { return level_; }

private:
    // The two boxes are one choice: tapping the chosen one keeps it chosen.
    void choose(bool automatic) {
        auto_ = automatic;
        if (boxes_[0]) boxes_[0]->setSelected(automatic);
        if (boxes_[1]) boxes_[1]->setSelected(!automatic);
    }

    void drawLevel() {
        number_->setVisible(true);
        number_->setString(levelText(level_));
    }

    void toast(const std::string& text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }

    void save() {
        if (auto_ == currentAuto_ && level_ == static_cast<double>(currentLevel_)) return close();
        const std::optional<int64_t> level = unionLevelToSave(level_);
        if (!level)
            return toast(ctx().text.lan("只能输入{1}~{2}之间的整数", {Value(InputMinLv), Value(InputMaxLv)}));
        if (!ctx().apis) return;
        ctx().apis->UnionApi.setAllyInfo(whileShown([this](const RpcRet& ret, const Value&) {
                                             if (ret.retcode != WCODE::OK) return;
                                             toast(ctx().lan("設置成功"));
                                             close();
                                         }),
                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                         InfoAllyQualification{.auto_approve = auto_, .level = *level, .power = 0});
    }

    std::array<eng::CheckBox*, 2> boxes_{};
    eng::Text* number_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    bool currentAuto_ = false, auto_ = false;
    int64_t currentLevel_ = 0;
    double level_ = 0;
};

}  // namespace

void registerUnionApply(PanelFactory& panels) {
    panels.add<unionApply>("unionApply");
}

}  // namespace zq
