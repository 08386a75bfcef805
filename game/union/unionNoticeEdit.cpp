// unionNoticeEdit {type = 1 the internal notice or 2 the public declaration, callback}: the text with its
// display width over 200. At or above the kind's rank gate the text can be edited and confirmed; below it
// the popup only shows the text, in a taller area. An edit replaces the shown text (cut after the character
// that reaches the limit), even when it returns empty. Confirming an unchanged text closes; otherwise the
// changed field is saved, and on the server's yes the union home redraws, the callback runs and the popup
// closes. A refusal keeps the edited text.

#include <fmt/format.h>

#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionSettings.h"

namespace zq {
namespace {

using namespace rows;

constexpr float kReadOnlyGrowth = 100;

class unionNoticeEdit final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        label_ = bind<eng::Text>("editLabel");
        area_ = bind<eng::Widget>("textArea");
        areaSize_ = area_->getContentSize();
        confirm_ = bind<eng::Widget>("btn01");
        onTouchEnded(confirm_, [this] { confirm(); });
        setText(root(), "btn01Text", ctx().lan("确定"));
        if (area_) {
            edit_ = addEditBox(*area_, EditBoxParams{.size = areaSize_,
                                                     .spriteSrc = getAlpha(),
                                                     .tag = kEditTag,
                                                     .point = {areaSize_.width / 2, areaSize_.height / 2},
                                                     .color = label_->getTextColor(),
                                                     .fontSize = 24,
                                                     .inputMode = eng::EditBoxInputMode::Any,
                                                     .inputFlag = eng::EditBoxInputFlag::InitialCapsSentence,
                                                     .returnType = eng::EditBoxReturnType::Done,
                                                     .maxLength = kEditMaxLength});
            if (edit_) {
                edit_->setName("editBox");
                edit_->registerEventHandler([this](eng::EditBox& e, eng::EditBoxEvent ev) {
                    if (ev == eng::EditBoxEvent::Began) e.setText("");
                    if (ev != eng::EditBoxEvent::Return) return;
                    text_ = unionNoticeCut(e.getText());
                    e.setText("");
                    drawText();
                });
            }
        }
    }

    void onEnter() override {
        kind_ = params().getInt("type", 1) == 2 ? UnionNoticeKind::Declaration : UnionNoticeKind::Notice;
        start_ = kind_ == UnionNoticeKind::Notice ? getUnionBbs(ctx().data) : getUnionDeclaration(ctx().data);
        text_ = start_;
        setText(root(), "title", ctx().lan(kind_ == UnionNoticeKind::Notice ? "公告" : "对外宣言"));
        rank_ = getUnionRank(ctx().data);
        drawText();
    }

    void onStart() override {
        const bool editable = rank_ >= unionNoticeGate(kind_);
        confirm_->setVisible(editable);
        if (edit_) {
            edit_->setVisible(editable);
            edit_->setTouchEnabled(editable);
        }
        if (area_) {
            const eng::Size size{areaSize_.width, areaSize_.height + (editable ? 0 : kReadOnlyGrowth)};
            area_->setContentSize(size);
            label_->setPositionY(size.height - 10);
        }
    }

    const std::string& text() const { return text_; }

private:
    void drawText() {
        label_->setString(text_);
        setText(root(), "number", fmt::format("{}/{}", getStringLen(text_), UnionNoticeMaxLength));
    }

    void confirm() {
        if (text_ == start_) return close();
        if (!ctx().apis) return;
        std::optional<std::string> bbs, declaration;
        (kind_ == UnionNoticeKind::Notice ? bbs : declaration) = text_;
        PanelCallback done = callback("callback");
        ctx().apis->UnionApi.setAllyInfo(whileShown([this, done](const RpcRet& ret, const Value& reply) {
                                             if (ret.retcode != WCODE::OK) return;
                                             if (reply.isTable())
                                                 ctx().otherHandler.call(keys::unionMain_updateBaseInfo,
                                                                         reply);
                                             if (done) done(Value());
                                             close();
                                         }),
                                         std::nullopt, std::nullopt, bbs, declaration);
    }

    eng::Text* label_ = nullptr;
    eng::Widget* area_ = nullptr;
    eng::Widget* confirm_ = nullptr;
    eng::Size areaSize_{};
    std::shared_ptr<eng::EditBox> edit_;
    UnionNoticeKind kind_ = UnionNoticeKind::Notice;
    std::string start_, text_;
    int64_t rank_ = 0;
};

}  // namespace

void registerUnionNoticeEdit(PanelFactory& panels) {
    panels.add<unionNoticeEdit>("unionNoticeEdit");
}

}  // namespace zq
