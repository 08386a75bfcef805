// mailDetails {mail = the mailbox's shown list, index = the folder of the requests, row = the position,
// from 1}: one mail in full, its attachments with the take button, the countdown to its expiry, and
// previous and next through the list it was opened with (mails that come or go meanwhile do not change it).

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/chat/MailFeature.h"
#include "game/chat/MailMgr.h"
#include "game/chat/MailText.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/Gift.h"
#include "game/core/keys/ChatKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/rules/GiftOps.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"

namespace zq {

namespace {

// Distance between the left edges of neighbouring attachments: the first sits at x 0, the third at
// 236.
constexpr float kCellStep = 118;
constexpr float kTitleWidth = 325;

// What is on screen follows from list_ and position_. shown() picks the mail, refreshUI() redraws
// everything from it, and step() just moves position_ and redraws. The same refresh serves
// entering, stepping and the reply to a take, so each part of it must also undo what the previous
// mail left behind.
class mailDetails final : public Panel {
public:
    // hooks must not be null, as refreshUI() dereferences it without a check.
    mailDetails(PanelContext& ctx, MailScreenHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        time_ = bind<eng::Text>("time");
        term_ = bind<eng::Text>("term");
        title_ = bind<eng::Text>("title1");
        greeting_ = bind<eng::Text>("lblTitle");
        details_ = bind<eng::Text>("lblDetails");
        bg_ = bind("bg");
        take_ = bind<eng::Widget>("mailBtn");
        go_ = bind<eng::Widget>("mailBtnGo");
        row_ = bind("ScrollView_2");
        ttlBar_ = bind("ttlBar");
        bottom_ = bind("bottom");
        // The label is never shown. showBody() uses it as a template for the width, font size and
        // x position of the scrolling text.
        if (details_) details_->setVisible(false);
        if (auto* b = dynamic_cast<eng::Button*>(take_)) b->setTitleText(ctx().lan("领取"));
        if (auto* b = dynamic_cast<eng::Button*>(go_)) b->setTitleText(ctx().lan("前往社区"));
        onTap("btnClose", [this] { closeDetails(); });
        onTap(take_, [this] { takeShown(); });
        onTap(go_, [this] {
            // Without device services the button does nothing.
            if (const DeviceServices* device = hooks_->device()) device->openUrl(device->communityUrl());
        });
        onTap("prev", [this] { step(-1); });
        onTap("next", [this] { step(1); });
    }

    // The three parameters must be set before refreshUI(), which finds its mail through them.
    void onEnter() override {
        list_ = params().getTable("mail");
        folder_ = params().getInt("index");
        position_ = params().getInt("row", 1);
        refreshUI();
    }

    void onReturn() override { closeDetails(); }

    // Stops the countdown and lets go of the mails, so nothing of this list remains for the next
    // opening.
    void onExit() override {
        if (row_) row_->removeAllChildren();
        unschedule("mailExpired");
        list_ = Value();
    }

    void refreshUI() {
        const Value mail = shown();
        const Value brief = mail.get("brief");
        if (time_) time_->setString(chatDateText(brief.getInt("time")));
        // The old timer goes first, since stepping to another mail comes through here again. A new
        // one starts only if this mail has time left. The timer can ignore the result, because
        // updateExpired() unschedules itself when time runs out.
        unschedule("mailExpired");
        if (updateExpired()) schedule("mailExpired", [this](float) { (void)updateExpired(); }, 1.0f);

        const DeviceServices* device = hooks_->device();
        const MailText text = getTitleContent(
            mailTextEnv(ctx().text, ctx().rules, device ? device->communityUrl() : std::string()), mail,
            MailTextForm::DETAILS);
        // Shown for welcome mails alone, and hidden again when the player steps to another kind.
        if (go_) go_->setVisible(text.welcome);
        if (title_) setAutoText(*title_, text.title, kTitleWidth);
        if (greeting_)
            greeting_->setString(mailGreeting(ctx().text, getUserName(ctx().data, [this](std::string_view s) {
                                                  return ctx().lan(s);
                                              })));
        // flag is a set of bits, so the taken bit is masked out and the others are ignored.
        const bool taken = (brief.getInt("flag") & kMailFlagTaken) != 0;
        if (take_) {
            take_->setTouchEnabled(!taken);
            // Called for both states, so that stepping from a taken mail to an untaken one gives
            // the button its colour back.
            if (ctx().cells) ctx().cells->colors().turnGray(*take_, taken);
        }
        const bool bonus = fillBonuses(mail.get("content").get("rpt_bonus"));
        // The title bar, the attachment row and the bottom part appear together or not at all, and
        // showBody() gets the same answer so that the text fills the space they leave.
        for (eng::Node* n : {ttlBar_, row_, bottom_})
            if (n) n->setVisible(bonus);
        showBody(text.body, bonus);
    }

    int64_t position() const { return position_; }
    const std::string& body() const { return body_; }

private:
    // position_ counts from 1, and each entry is a record that wraps the mail under "mail", as
    // mailList builds it.
    Value shown() const {
        const Value entry = list_.isTable() ? list_.get(position_) : Value();
        return entry.get("mail");
    }

    // False once the mail has expired: the countdown stops.
    bool updateExpired() {
        // Without rules the clock reads 0, so a mail with a positive expiry time then counts as
        // still valid.
        const double now = ctx().rules ? ctx().rules->now() : 0;
        const double left = static_cast<double>(shown().get("brief").getInt("expired")) - now;
        // Exactly zero already counts as expired. With an expiry of 1000, the mail has 60 left at
        // 940 and is expired at 1000.
        if (left <= 0) {
            if (term_) term_->setString(ctx().lan("已过期"));
            unschedule("mailExpired");
            return false;
        }
        if (term_) term_->setString(getLeftTime(left));
        return true;
    }

    // Tells whether the mail has an attachment table, not whether cells were drawn. With no row_
    // or no cell environment it still returns true, so the layout keeps the space. Old cells are
    // removed first, because each refresh fills the row anew.
    bool fillBonuses(const Value& bonus) {
        if (row_) row_->removeAllChildren();
        if (!bonus.isTable()) return false;
        const Value list = bonus.get("bonuses");
        if (!row_ || !ctx().cells || !list.isTable()) return true;
        float x = 0;
        for (int64_t i = 1; i <= list.len(); ++i) {
            const Value b = list.get(i);
            const Gift gift{b.getInt("cat"), b.getInt("gid"), b.getInt("num"), Value()};
            eng::LayoutLoad load = createWidget(ctx().layouts, "bagItem");
            // A layout that fails to load ends the loop. Cells already placed stay, and the result
            // is still true.
            if (!load) break;
            eng::Node* cell = load.root->findChildByName("nodeBagBg");
            if (!cell) break;
            // Holds the cell while it has no parent. Without this reference, taking it out of the
            // loaded layout could destroy it before row_ adopts it.
            auto keep = cell->shared_from_this();
            cell->removeFromParent(false);
            cell->setAnchorPoint({0, 0});
            cell->setPosition(x, 0);
            x += kCellStep;
            row_->addChild(keep);
            fillItemCell(*ctx().cells, cell, ItemParams{.gift = gift, .isShowNum = true});
            // The tip needs the rules, so without them the cell is drawn but does not react to
            // taps. The gift is captured by value because the tap comes long after this loop has
            // ended.
            if (auto* w = dynamic_cast<eng::Widget*>(cell); w && ctx().rules)
                cellTouch(
                    w,
                    [this, gift](eng::Widget& sender) {
                        showCommonInfoTipsByGift(
                            *ctx().rules,
                            [this](std::string_view panel, PanelParams p) {
                                if (ctx().panels) ctx().panels->open(panel, std::move(p));
                            },
                            GiftTipParams{.gift = gift, .node = &sender, .nodeSize = {}, .pos = {}});
                    },
                    {}, ctx().touchEnv());
        }
        return true;
    }

    void showBody(const std::string& body, bool bonus) {
        // Stored before the early return, so body() gives the text even when the nodes are
        // missing.
        body_ = body;
        if (!bg_ || !details_) return;
        const float adapted = static_cast<float>(ctx().define.adaptSize.height);
        // Attachments cost the text 350 units of height. With an adapted height of 1280 it gets
        // 580 with them and 930 without; top is 940 in both cases, so y becomes 360 or 10.
        const float height = adapted - (bonus ? 700.0f : 350.0f);
        const float width = details_->getContentSize().width;
        const float font = details_->getFontSize() > 0 ? details_->getFontSize() : 24.0f;
        const float top = adapted - 340;
        // The previous view is handed back in on each refresh, and the result is added to bg_ only
        // while it has no parent, so it is not added twice.
        scroll_ = createScrollTips(scroll_, width, height, ScrollTipsStyle{.size = font, .content = body},
                                   {details_->getPosition().x, top - height}, ctx().ui, ctx().log);
        if (scroll_ && !scroll_->getParent()) bg_->addChild(scroll_);
    }

    void takeShown() {
        const Value brief = shown().get("brief");
        // An attachment already taken is not asked for again, whatever state the button is in.
        if (brief.getInt("flag") & kMailFlagTaken) return;
        sendMailAction(ctx().apis, hooks_->mail, kMailActionTake, folder_, brief.getInt("seqno"),
                       whileShown([this] { refreshUI(); }));
    }

    // Past either end nothing happens: in a list of 5 at position 5, a step of 1 gives 6 and is
    // ignored.
    void step(int by) {
        const int64_t to = position_ + by;
        if (to < 1 || to > list_.len()) return;
        position_ = to;
        refreshUI();
        const Value brief = shown().get("brief");
        // Stepping to an unread mail counts as reading it, so the server is told. The redraw is
        // left empty, as the panel has just been refreshed.
        if (!(brief.getInt("flag") & kMailFlagRead))
            sendMailAction(ctx().apis, hooks_->mail, kMailActionRead, folder_, brief.getInt("seqno"), {});
    }

    // Both ways out pass through here. The mailbox is told to refresh first, so that mails read or
    // taken in this panel show their new state there.
    void closeDetails() {
        (void)ctx().otherHandler.call(keys::mailList_refreshUI);
        close();
    }

    MailScreenHooksPtr hooks_;
    eng::Text* time_ = nullptr;
    eng::Text* term_ = nullptr;
    eng::Text* title_ = nullptr;
    eng::Text* greeting_ = nullptr;
    eng::Text* details_ = nullptr;
    eng::Node* bg_ = nullptr;
    eng::Widget* take_ = nullptr;
    eng::Widget* go_ = nullptr;
    eng::Node* row_ = nullptr;
    eng::Node* ttlBar_ = nullptr;
    eng::Node* bottom_ = nullptr;
    std::shared_ptr<eng::ScrollView> scroll_;
    // The table from the opener, with entries numbered from 1. It is released in onExit().
    Value list_;
    // Sent with each action as the folder of the mail.
    int64_t folder_ = 0;
    int64_t position_ = 1;
    std::string body_;
};

}  // namespace

// The factory lambda keeps its own shared reference to the hooks and passes it to each panel it
// makes.
void registerMailDetails(PanelFactory& panels, MailScreenHooksPtr hooks) {
    panels.add("mailDetails", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mailDetails>(ctx, hooks);
    });
}

}  // namespace zq
