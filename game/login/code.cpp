// code: redeems a gift code and shows what it gave in the general reward popup; the entry is emptied and
// redeem disabled after every reply, so the screen stays ready for the next code.
//
// A code giving only heroes or equipment opens no popup. Equipment the store does not hold is skipped and
// logged.

#include "engine/ui/EditBox.h"
#include "game/core/Define.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// Counted in characters by entryLength, so 30 three-byte characters pass although they take 90
// bytes.
constexpr int64_t kMaxLength = 30;

// Typed text lives in two places: the edit box while typing, and input_ once Return copies it
// there. redeem() sends what input_ holds, so the label is the source of the code and not just its
// display.
class code final : public Panel {
public:
    code(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        input_ = bind<eng::Text>("inputLabel");
        redeem_ = bind<eng::Widget>("btn02");
        for (const char* name : {"shadow", "btnClose", "nobtn"}) onTap(name, [this] { close(); });
        onTap(redeem_, [this] { redeem(); });
        if (eng::Node* bg = bind("inputBg"); bg) {
            edit_ = createEdit(*bg, input_);
            if (edit_)
                edit_->registerEventHandler(
                    [this](eng::EditBox& box, eng::EditBoxEvent e) { onEdit(box, e); });
        }
    }

    // Nothing has been typed yet, so redeem starts grey; onEdit() enables it once the length fits.
    void onEnter() override { profile::setEnabled(ctx(), redeem_, false); }

    // Reads the touch state that setEnabled() writes, so no separate flag can drift from the
    // button.
    bool redeemEnabled() const { return redeem_ && redeem_->isTouchEnabled(); }

private:
    // Began clears the old label, Changed only judges the length, and Return moves the text into
    // the label and empties the box.
    void onEdit(eng::EditBox& box, eng::EditBoxEvent e) {
        if (e == eng::EditBoxEvent::Began) {
            input_->setString("");
        } else if (e == eng::EditBoxEvent::Changed) {
            const int64_t n = profile::entryLength(box.getText());
            profile::setEnabled(ctx(), redeem_, n >= 1 && n <= kMaxLength);
        } else if (e == eng::EditBoxEvent::Return) {
            // Copied before the box is emptied below.
            const std::string text = box.getText();
            if (text.empty()) {
                input_->setString(ctx().lan("3-15个字符以内"));
                profile::setEnabled(ctx(), redeem_, false);
            } else if (input_) {
                input_->setString(text);
            }
            box.setText("");
        }
    }

    void redeem() {
        // The reply handler and reset() use input_ unchecked, relying on this test.
        if (!ctx().apis || !input_) return;
        ctx().apis->PlayerApi.GiftCode(whileShown([this](const RpcRet& ret, const Value& msg) {
                                           if (ret.retcode == WCODE::OK) showResult(msg);
                                           // Runs for a failed call too, after any result is
                                           // shown, so each handled reply leaves the entry empty.
                                           reset();
                                       }),
                                       input_->getString());
    }

    void showResult(const Value& msg) {
        // A reply without `ret_code` reads as 0 and counts as a success. Codes not listed show no
        // message.
        switch (msg.getInt("ret_code", 0)) {
            case 0:
                return showGifts(msg);
            case 400:
                return profile::toast(ctx(), "兑换码无效");
            case 401:
                return profile::toast(ctx(), "兑换码已过期");
            case 404:
                return profile::toast(ctx(), "黑名单");
            case 409:
                return profile::toast(ctx(), "兑换码已使用");
            default:
                return;
        }
    }

    void showGifts(const Value& msg) {
        const Value drops = msg.get("drops");
        GiftList gifts = getCommenGetFormatDataByDropData(drops);
        // Tests the drops alone, so it has to stay ahead of the insert that adds heroes and
        // equipment.
        if (gifts.empty()) return;
        GiftList front;
        const Value heroes = msg.get("my_hero");
        // Positions run from 1; a missing hero list skips the loop. Each hero record carries its
        // own gid.
        for (int64_t i = 1; heroes.isTable() && i <= heroes.len(); ++i)
            front.push_back(Gift{.category = static_cast<int64_t>(GiftType::GiftTypeHero),
                                 .id = heroes.get(i).getInt("gid"),
                                 .count = 1,
                                 .extra = Value()});
        const Value equips = msg.get("equips");
        for (int64_t i = 1; equips.isTable() && i <= equips.len(); ++i) {
            // The reply names equipment by sequence number only, so the gid has to come from the
            // `my_equip` store.
            const int64_t seqno = equips.get(i).asInt(0);
            const Value* equip = ctx().data.peek("my_equip", seqno);
            if (!equip || !equip->isTable()) {
                ctx().log.warn("code: equipment " + std::to_string(seqno) + " is not stored");
                continue;
            }
            front.push_back(Gift{.category = static_cast<int64_t>(GiftType::GiftTypeEquip),
                                 .id = equip->getInt("gid"),
                                 .count = 1,
                                 .extra = Value()});
        }
        // The popup lists heroes first, then equipment, then the drops.
        gifts.insert(gifts.begin(), front.begin(), front.end());
        if (ctx().panels)
            ctx().panels->open(
                "commonGet",
                PanelParams(Value::record({{"mode", Value(int64_t{5})}, {"showList", giftsToValue(gifts)}})));
    }

    // Clears both copies of the text; redeem goes grey because no code is left to send.
    void reset() {
        input_->setString("");
        if (edit_) edit_->setText("");
        profile::setEnabled(ctx(), redeem_, false);
    }

    LoginServices& s_;
    // Stays null when the layout has no such node, as does redeem_.
    eng::Text* input_ = nullptr;
    eng::Widget* redeem_ = nullptr;
    // Empty when `inputBg` is missing, which is why reset() checks it.
    std::shared_ptr<eng::EditBox> edit_;
};

}  // namespace

std::shared_ptr<Panel> makeCode(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<code>(ctx, services);
}

}  // namespace zq
