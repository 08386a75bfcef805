// playerNameChange: the rename popup, paid with one rename card (item 1017) or 500 diamonds, which the server
// applies; with {type 2, group_id} it renames a chat group instead. The entry is held in inputLabel, the
// edit box only collects typing; confirm is enabled while the last change gives 3 to 15 characters. On the
// server's OK the sent name is stored, so every screen reading the stored name shows it.
//
// Every way out ends the tutorial step on screen and checks the union line's step 7.

#include "engine/ui/EditBox.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"
#include "game/shop/DiamondShop.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// Collects a new name and sends it as a player or a group rename, depending on the type_ read in
// onEnter. Edit box events pass through onEdit, which checks the length and moves the finished
// text into the label input_; confirm reads the name from that label. A player rename first checks
// cards and diamonds locally and may lead to the shop instead. Both kinds of request and the shop
// end in closePopup, so a new exit should use it too and not call close() directly.
constexpr int64_t kRenameCard = 1017;
constexpr int64_t kCardsNeeded = 1;
constexpr int64_t kDiamondPrice = 500;
// Both limits are allowed lengths: 3 and 15 pass, 2 and 16 do not.
constexpr int64_t kMinNameLength = 3, kMaxNameLength = 15;
constexpr int64_t kTypePlayer = 1, kTypeGroup = 2;
constexpr int64_t kGroupRename = 2, kGroupRenamed = 3;

class playerNameChange final : public Panel {
public:
    playerNameChange(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        const float h = static_cast<float>(ctx().define.adaptSize.height);
        if (auto* shadow = bind<eng::Widget>("shadow")) shadow->setContentSize({Define::uiDesignWidth, h});
        if (auto* body = bind("layerBg")) body->setPositionY(h / 2);
        profile::setText(bind("title"), ctx().lan("改名"));
        input_ = bind<eng::Text>("inputLabel");
        confirm_ = bind<eng::Widget>("btn02");
        close_ = bind<eng::Widget>("btnClose");
        no_ = bind<eng::Widget>("nobtn");
        cardCost_ = bind("changeIc");
        coinCost_ = bind("imgCoin_4");
        onTap(close_, [this] { closePopup(); });
        onTap(no_, [this] { closePopup(); });
        onTap("shadow", [this] {
            // While this kind of guide step is active, a tap beside the popup does nothing, in
            // line with the two close buttons that onEnter hides.
            if (getCurGuideSpecialType(ctx().guideLines) != kGuideSpecialNoDismiss) closePopup();
        });
        profile::onEndedTap(ctx(), confirm_, [this] { confirm(); });
        // input_ has to be bound before this point, because the edit box is created with it.
        if (eng::Node* bg = bind("inputBg"); bg) {
            edit_ = createEdit(*bg, input_);
            if (edit_)
                edit_->registerEventHandler(
                    [this](eng::EditBox& box, eng::EditBoxEvent e) { onEdit(box, e); });
        }
    }

    void onEnter() override {
        type_ = params().getInt("type", kTypePlayer);
        if (type_ == kTypeGroup) {
            setInput(ctx().lan("请输入"));
            profile::show(cardCost_, false);
            groupId_ = params().getInt("group_id", 0);
        } else {
            setInput(ctx().lan("3-15个字符以内"));
            profile::show(cardCost_, true);
            const int64_t cards = getItemNum(ctx().data, kRenameCard);
            // One card is enough to show the card price and hide the diamond price; without a card
            // it is the other way round. confirm applies the same order.
            if (cards >= 1) {
                if (auto* have = dynamic_cast<eng::Text*>(child("lblHave"))) {
                    have->setString(std::to_string(cards));
                    have->setTextColor({238, 220, 238, 255});
                }
                profile::setText(child("lblCost"), std::to_string(kCardsNeeded) + "/");
                profile::show(cardCost_, true);
                profile::show(coinCost_, false);
            } else {
                profile::show(cardCost_, false);
                profile::show(coinCost_, true);
                if (auto* price = dynamic_cast<eng::Text*>(child("lblCost_4")))
                    price->setTextColor(getUserDiamond(ctx().data) >= kDiamondPrice
                                            ? eng::Color4B{255, 255, 255, 255}
                                            : eng::Color4B{255, 0, 0, 255});
            }
        }
        // The label holds a hint at this point. With confirm enabled, entry() would send that hint
        // as the name.
        setConfirm(false);
        checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_UINON, .lineOrder = 6});
        // Read after the guide check above, so the buttons follow the guide state that the check
        // leaves behind.
        const bool locked = getCurGuideSpecialType(ctx().guideLines) == kGuideSpecialNoDismiss;
        profile::show(close_, !locked);
        profile::show(no_, !locked);
        // With both close buttons hidden, confirm moves from x 200 to 360. The card price stays 28
        // to its left, at 172 or 332.
        const float x = locked ? 360 : 200;
        confirm_->setPositionX(x);
        if (cardCost_) cardCost_->setPositionX(x - 28);
    }

    void onReturn() override { closePopup(); }

    // For the tests: whether confirm takes touches, and the entry.
    bool confirmEnabled() const { return confirm_ && confirm_->isTouchEnabled(); }
    std::string entry() const { return input_ ? input_->getString() : std::string(); }

private:
    void setInput(const std::string& text) { input_->setString(text); }

    void setConfirm(bool on) {
        profile::setEnabled(ctx(), confirm_, on);
        profile::show(child("error"), !on);
        profile::show(child("right"), on);
    }

    void onEdit(eng::EditBox& box, eng::EditBoxEvent e) {
        if (e == eng::EditBoxEvent::Began) {
            // Removes the hint or the earlier entry from the label when typing starts.
            setInput("");
        } else if (e == eng::EditBoxEvent::Changed) {
            const int64_t n = profile::entryLength(box.getText());
            setConfirm(n >= kMinNameLength && n <= kMaxNameLength);
        } else if (e == eng::EditBoxEvent::Return) {
            const std::string text = box.getText();
            // An empty entry brings the hint back, so confirm must be switched off again or the
            // hint could be sent.
            if (text.empty()) {
                setInput(ctx().lan("3-15个字符以内"));
                setConfirm(false);
            } else {
                // The confirm state is left as the last change set it, so a name of two characters
                // is shown here but cannot be confirmed.
                setInput(text);
            }
            // The text is copied out before this line empties the box. From here on the label
            // alone holds the entry, which is why confirm reads the label.
            box.setText("");
        }
    }

    void confirm() {
        if (!ctx().apis) return;
        const std::string name = entry();
        if (type_ == kTypeGroup) {
            ctx().apis->ChatApi.SnsGroupAction(whileShown([this](const RpcRet&, const Value& msg) {
                                                   // The success message depends on the action in the
                                                   // reply, but the popup closes after either answer.
                                                   if (msg.getInt("action", 0) == kGroupRenamed)
                                                       profile::toast(ctx(), "群组名字修改成功");
                                                   closePopup();
                                               }),
                                               kGroupRename, groupId_, name);
            return;
        }
        const bool card = getItemNum(ctx().data, kRenameCard) >= kCardsNeeded;
        // Spares a request that cannot be paid: no card and 499 diamonds lead to the shop offer,
        // while one card is enough even with no diamonds.
        if (!card && getUserDiamond(ctx().data) < kDiamondPrice) return offerShop();
        // The name is captured by value, so the name stored on OK is the one sent, even if the
        // label changes before the reply. On another result the popup stays open for a new try.
        ctx().apis->PlayerApi.UserRename(whileShown([this, name](const RpcRet& ret, const Value&) {
                                             if (ret.retcode != WCODE::OK) return;
                                             // Must come before the callback, because the player
                                             // card's callback reads the name from this data.
                                             ctx().data.setType("user", "user_name", Value(name));
                                             profile::toast(ctx(), "改名成功");
                                             if (PanelCallback done = callback("callback")) done(Value());
                                             closePopup();
                                         }),
                                         std::nullopt, name,
                                         getKeyValueFormatDataByLineIdAndOrder(ctx().guideLines));
    }

    void offerShop() {
        if (!ctx().hooks.showConfirmTips) return;
        ctx().hooks.showConfirmTips(
            ConfirmTipsParams{.strTitle = ctx().lan("提示"),
                              .strContent = ctx().lan("金币不足，是否前往商城购买？"),
                              .strConfirm = ctx().lan("确定"),
                              .strCancel = ctx().lan("取消"),
                              .confirmCallback = whileShown([this] { after(0.3f, [this] { goToShop(); }); }),
                              .cancelCallback = {}});
    }

    void goToShop() {
        // Without a panel manager there is no shop to open, and the popup stays as it is.
        if (!ctx().panels) return;
        goToDiamondShop(*ctx().panels, ctx().log, "playerNameChange");
        closePopup();
    }

    void closePopup() {
        // The tip on screen is closed before step 7 is checked, so a tip started by that check is
        // not the one taken away.
        closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
        checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_UINON, .lineOrder = 7});
        close();
    }

    LoginServices& s_;
    eng::Text* input_ = nullptr;
    eng::Widget* confirm_ = nullptr;
    eng::Widget* close_ = nullptr;
    eng::Widget* no_ = nullptr;
    eng::Node* cardCost_ = nullptr;
    eng::Node* coinCost_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    int64_t type_ = kTypePlayer;
    int64_t groupId_ = 0;
};

}  // namespace

std::shared_ptr<Panel> makePlayerNameChange(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<playerNameChange>(ctx, services);
}

}  // namespace zq
