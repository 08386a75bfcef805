// unionCreate: founding a union, opened without params. The name (width 3 to 15, a wide character that
// crosses the limit kept) and the tag (three ASCII letters or digits) are held in their shown labels, the
// edit boxes only collect typing; the badge starts at 1 and changes through the badge editor. The create
// button tests the entries, then the diamonds, and sends the founding; on the server's OK the union home
// opens on the reply's detail and the union list closes. A refusal keeps the entries.

#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/shop/DiamondShop.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionHome.h"

namespace zq {
namespace {

// Collects a name, a tag and a badge and sends them as a request to found a union. Typing goes
// through onEdit, which checks the text, moves the finished entry into its label and empties the
// edit box. That label is then the sole holder of the entry, and the field's hinted flag tells it
// from the hint shown in the same place. create reads the entries back through entry(), tests them
// again and closes the panel after the server's OK.
constexpr const char* kValidIcon = "image/ckIcon03.png";
constexpr const char* kInvalidIcon = "image/error.png";
constexpr std::string_view kNameHint = "3-15个字符以内";
constexpr std::string_view kFlagHint = "3个字符";

class unionCreate final : public Panel {
public:
    unionCreate(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("badgeBtn", [this] { editBadge(); });
        onTap("btn01", [this] { create(); });
        if (auto* cost = bind<eng::Text>("goldNum")) cost->setString(getFormatUnit(UnionCreateDiamonds));
        // The layout numbers its widgets from 1: field 0, the name, takes inputGray1, icon1,
        // error1 and inputBg1, and field 1, the tag, takes those ending in 2.
        for (int field = 0; field < 2; ++field) {
            Field& f = fields_[field];
            const std::string n = std::to_string(field + 1);
            f.shown = bind<eng::Text>("inputGray" + n);
            f.icon = bind<eng::ImageView>("icon" + n);
            f.message = bind<eng::Text>("error" + n);
            if (eng::Node* bg = bind("inputBg" + n); bg && f.shown) {
                f.edit = createEdit(*bg, f.shown);
                // field is captured by value because the loop variable is gone by the time an edit
                // event arrives.
                if (f.edit)
                    f.edit->registerEventHandler(
                        [this, field](eng::EditBox& box, eng::EditBoxEvent e) { onEdit(field, box, e); });
            }
        }
    }

    // Each opening starts afresh: the entries and the badge of an earlier one are replaced before
    // the player sees them.
    void onEnter() override {
        for (int field = 0; field < 2; ++field) {
            showHint(field);
            setStatus(field, UnionEntryCheck{});
        }
        setBadge(1);
    }

    void onReturn() override { close(); }

    // For the tests: the entries as the create button reads them (empty while a hint shows).
    std::string entry(int field) const { return fields_[field].hinted ? std::string() : shownText(field); }

private:
    struct Field {
        eng::Text* shown = nullptr;
        eng::ImageView* icon = nullptr;
        eng::Text* message = nullptr;
        std::shared_ptr<eng::EditBox> edit;
        // True while the label shows the hint. Without it the hint's own words would be read as
        // the player's entry.
        bool hinted = true;
    };

    std::string shownText(int field) const {
        return fields_[field].shown ? fields_[field].shown->getString() : std::string();
    }
    void setShown(int field, const std::string& text, bool hint) {
        fields_[field].hinted = hint;
        if (fields_[field].shown) fields_[field].shown->setString(text);
    }
    void showHint(int field) { setShown(field, ctx().lan(field == 0 ? kNameHint : kFlagHint), true); }

    void setStatus(int field, const UnionEntryCheck& check) {
        Field& f = fields_[field];
        if (f.icon) f.icon->loadTexture(check.valid ? kValidIcon : kInvalidIcon, eng::TextureResType::Local);
        // An empty message is set directly and not passed through the language lookup.
        if (f.message) f.message->setString(check.message.empty() ? std::string() : ctx().lan(check.message));
    }

    UnionEntryCheck check(int field, std::string_view text) const {
        return field == 0 ? unionNameCheck(text) : unionFlagCheck(text);
    }

    void onEdit(int field, eng::EditBox& box, eng::EditBoxEvent e) {
        if (e == eng::EditBoxEvent::Began) {
            // The label is cleared and no longer counts as a hint, so from here until the edit
            // ends entry() returns an empty string.
            setShown(field, "", false);
        } else if (e == eng::EditBoxEvent::Changed) {
            // While typing goes on, just the icon and message change; the label waits for the end
            // of the edit.
            setStatus(field, check(field, box.getText()));
        } else if (e == eng::EditBoxEvent::Ended) {  // every stop, the return key among them
            const std::string typed = box.getText();
            // Ending without text brings the hint back, and entry() is empty again. The message is
            // cleared so that no complaint about earlier typing stands beside the hint.
            if (typed.empty()) {
                showHint(field);
                if (fields_[field].message) fields_[field].message->setString("");
            } else {
                // The verdict is on the text as typed, while the label gets the entry made from
                // it. The two can differ, which is why create() checks the label's text again and
                // does not rely on the icon.
                setStatus(field, check(field, typed));
                setShown(field, field == 0 ? unionNameEntry(typed) : unionFlagEntry(typed), false);
            }
            // The next edit begins with an empty box; the entry lives on in the label.
            box.setText("");
        }
    }

    void setBadge(int64_t badge) {
        // The chosen number is kept as it is for the request and the editor; unionBadgeShown is
        // applied for the picture alone.
        badge_ = badge;
        setUnionFlagPic(dynamic_cast<eng::Widget*>(child("unionBadge")), unionBadgeShown(badge));
    }

    void editBadge() {
        if (!ctx().panels) return;
        PanelParams params = Value::newTable();
        params.values.set("avatar", Value(badge_));
        // The editor answers through this callback, and an answer that is not a number leaves the
        // badge unchanged.
        params.callbacks["callback"] = whileShown([this](const Value& chosen) {
            if (chosen.isNumber()) setBadge(chosen.asInt());
        });
        ctx().panels->open("unionBadgeEdit", params);
    }

    void create() {
        const std::string name = entry(0), flag = entry(1);
        // Invalid entries are reported before the diamonds are looked at, so nobody is sent to the
        // shop over a name that would be refused anyway.
        if (!unionCreateEntriesValid(name, flag)) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("输入的文本不合法...."), 1);
            return;
        }
        if (!unionCreateAffordable(getUserDiamond(ctx().data))) return offerShop();
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyCreate(whileShown([this](const RpcRet& ret, const Value& reply) {
                                            // Any other code leaves the panel open with its labels
                                            // untouched, so the player can correct the entries and
                                            // try again.
                                            if (ret.retcode != WCODE::OK) return;
                                            // The conditions run in order: the union list is
                                            // closed only once the home has opened and if the list
                                            // is showing. This panel closes after the OK in either
                                            // case.
                                            if (ctx().panels &&
                                                openUnionHome(*ctx().panels, reply, ctx().log) &&
                                                ctx().panels->isShow("unionList"))
                                                ctx().panels->close("unionList");
                                            close();
                                        }),
                                        name, flag, badge_, hooks_ ? hooks_->uiLan() : 0, std::string(), std::string());
    }

    void offerShop() {
        if (!ctx().hooks.showConfirmTips) return;
        ctx().hooks.showConfirmTips(ConfirmTipsParams{.strTitle = ctx().lan("提示"),
                                                      .strContent = ctx().lan("金币不足，是否前往商城购买？"),
                                                      .strConfirm = ctx().lan("确定"),
                                                      .strCancel = ctx().lan("取消"),
                                                      .confirmCallback = whileShown([this] {
                                                          // Going to the shop gives up the entries, as the
                                                          // next onEnter resets them. Cancelling has no
                                                          // callback and leaves them in place.
                                                          if (ctx().panels) goToDiamondShop(*ctx().panels, ctx().log, "unionCreate");
                                                          close();
                                                      }),
                                                      .cancelCallback = {}});
    }

    UnionPanelHooksPtr hooks_;
    std::array<Field, 2> fields_{};
    int64_t badge_ = 1;
};

}  // namespace

void registerUnionCreate(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    // A maker function is needed because the constructor takes the hooks besides the context. The
    // lambda holds its own share of them for every panel it makes.
    panels.add("unionCreate", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> { return std::make_shared<unionCreate>(ctx, hooks); });
}

}  // namespace zq
