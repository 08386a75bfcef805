// mailList: the mailbox, every folder in one list, newest first. A row opens the mail in mailDetails; an
// attachment row slides open on a left swipe to its take button; the bottom bar reads, takes or deletes
// every mail at once (which mails is the server's choice: the client changes those the reply names).
// Rows are made as they scroll into view, and their texts are computed once per refresh, so a long box
// costs what its visible rows cost.

#include <algorithm>
#include <unordered_map>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/chat/MailFeature.h"
#include "game/chat/MailMgr.h"
#include "game/chat/MailText.h"
#include "game/core/ColorEffects.h"
#include "game/core/Define.h"
#include "game/core/keys/ChatKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

// With a seqno the action names that one mail; with nullopt it names none and leaves the choice to
// the server. mail is captured as a plain pointer, so it must live until the reply arrives.
void sendMailAction(GameApis* apis, MailMgr* mail, int64_t action, int64_t folder, std::optional<int64_t> seqno,
                    std::function<void()> redraw) {
    // Nothing is sent without the API, and redraw is then not called either.
    if (!apis) return;
    OptIds ids;
    if (seqno) ids = std::vector<int64_t>{*seqno};
    apis->MailApi.RptAction(
        [mail, redraw = std::move(redraw)](const RpcRet&, const Value& reply) {
            // MailMgr takes in the reply before redraw runs, so the redraw reads the updated
            // mails. The return code is not looked at, so redraw also follows a reply that reports
            // a failure.
            if (mail) mail->MailAction(reply);
            if (redraw) redraw();
        },
        action, folder, std::move(ids));
}

namespace {

using rows::setText;

constexpr float kRowWidth = 700;
// place() multiplies this by the number of entries to get the content height, so it must match the
// real height of a row.
constexpr float kRowHeight = 110;
constexpr float kRowTitleWidth = 430;  // clear of the time stamp
// The kinds also serve as cell reuse ids. Bonus and plain rows get different touch handling when
// made, so a cell must never pass from one kind to the other.
constexpr int kKindBonus = 1;
constexpr int kKindPlain = 2;

// One row's data. refreshUI() fills in the mail, seqno and kind first, and the two texts after
// sorting.
struct Entry {
    Value mail = Value();
    int64_t seqno = 0;
    int kind = kKindPlain;
    std::string title = {};
    std::string preview = {};
};

// refreshUI() rebuilds entries_ from MailMgr, place() sizes and scrolls the table, and cellAt()
// draws rows from entries_. Actions go out through sendMailAction(), and their replies come back
// to refreshUI(). A row's index is its position in entries_, so after any change to entries_ the
// table has to be reloaded.
class mailList final : public Panel {
public:
    mailList(PanelContext& ctx, MailScreenHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("title");
        holder_ = bind<eng::Widget>("pnlTableView");
        tip_ = bind("cmnTipBg");
        bottom_ = bind("bottom");
        readAll_ = bind<eng::Widget>("mailViewBtn");
        takeAll_ = bind<eng::Widget>("mailRewardBtn");
        onTap("btnClose", [this] { closeList(); });
        onTap(readAll_, [this] { bulk(kMailActionRead); });
        onTap(takeAll_, [this] { if (anyUntaken_) bulk(kMailActionTake); });
        onTap("mailDelBtn", [this] { bulk(kMailActionDelete); });
        if (auto* t = dynamic_cast<eng::Text*>(child("tipLbl"))) t->setString(ctx().lan("现在没有邮件"));
        for (const auto& [name, caption] : {std::pair{"mailViewBtn", "全部已读"}, std::pair{"mailRewardBtn", "全部领取"},
                                            std::pair{"mailDelBtn", "全部删除"}})
            if (auto* b = dynamic_cast<eng::Button*>(child(name))) b->setTitleText(ctx().lan(caption));
        if (tip_) tip_->setVisible(false);
    }

    void onEnter() override {
        if (tip_) tip_->setVisible(false);
        if (title_) title_->setString(ctx().lan("邮件"));
        // A truthy value means a page was added at the end, so the view stays near where it was.
        // Otherwise the list starts again from the top.
        setHandler(keys::mailListMsg, [this](const Value& isMove) {
            refreshUI(isMove.truthy() ? 2 : 1);
            return Value();
        });
        setHandler(keys::mailListLoad, [this](const Value& loading) {
            // While loading, the "no mail" tip is hidden. Once loading ends it returns only if the
            // list is still empty.
            if (loading.truthy()) {
                if (tip_) tip_->setVisible(false);
            } else if (tip_) {
                tip_->setVisible(entries_.empty());
            }
            return Value();
        });
        setHandler(keys::mailList_refreshUI, [this](const Value&) {
            refreshUI(0);
            return Value();
        });
        // The table must exist before the first refresh, since place() returns at once without
        // one.
        ensureList();
        refreshUI(1);
    }

    void onReturn() override { closeList(); }

    // MailMgr's mails, the entries and the cached texts are dropped together. The table itself
    // stays and is used again at the next opening.
    void onExit() override {
        if (hooks_->mail) hooks_->mail->Clear();
        entries_.clear();
        texts_.clear();
    }

    // Mode 1 the top, 2 a page added at the bottom, any other keeps the rows in view.
    void refreshUI(int mode) {
        entries_.clear();
        MailMgr* mgr = hooks_->mail;
        // Folder 0 is used throughout this panel, for the list as well as for the actions. With no
        // manager or no list, the entries stay empty, while the buttons and the tip keep their
        // last state.
        const std::vector<Value>* list = mgr ? mgr->GetMailList(0) : nullptr;
        if (list) {
            bool unread = false;
            anyUntaken_ = false;
            const DeviceServices* device = hooks_->device();
            const MailTextEnv env =
                mailTextEnv(ctx().text, ctx().rules, device ? device->communityUrl() : std::string());
            entries_.reserve(list->size());
            for (const Value& mail : *list) {
                // One pass gathers what the bottom bar needs: whether any mail is unread, and
                // whether any has a bonus not yet taken. A mail with the bonus bit and the taken
                // bit counts for neither the second test nor the take-all button.
                const int64_t flag = mail.get("brief").getInt("flag");
                unread = unread || !(flag & kMailFlagRead);
                anyUntaken_ = anyUntaken_ || ((flag & kMailFlagBonus) && !(flag & kMailFlagTaken));
                entries_.push_back(
                    {mail, mail.get("brief").getInt("seqno"), (flag & kMailFlagBonus) ? kKindBonus : kKindPlain});
            }
            // Rows come in falling seqno order, whatever order MailMgr holds them in.
            std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.seqno > b.seqno; });
            if (entries_.empty()) {
                if (bottom_) bottom_->setVisible(false);
                if (tip_) tip_->setVisible(true);
            } else {
                if (bottom_) bottom_->setVisible(true);
                if (tip_) tip_->setVisible(false);
                enable(takeAll_, anyUntaken_);
                enable(readAll_, unread);
                // A mail's texts follow from its content alone, which never changes: each is made once
                // per opening, so a refresh after an action costs the sort and the placing.
                for (Entry& e : entries_) {
                    // try_emplace keeps an existing text and reports fresh only for a seqno not
                    // met since the panel was opened, so the costly text work is skipped on later
                    // refreshes.
                    auto [it, fresh] = texts_.try_emplace(e.seqno);
                    if (fresh) it->second = mailRowTexts(getTitleContent(env, e.mail, MailTextForm::LIST));
                    e.title = it->second.title;
                    e.preview = it->second.body;
                }
            }
        }
        // Runs for an empty list too, so that rows which are gone also leave the table.
        place(mode);
    }

    const std::vector<Entry>& entries() const { return entries_; }
    TableViewWithBar* list() const { return list_.get(); }
    // The bottom bounce (the list's, or a test's).
    void pullPastBottom() {
        if (hooks_->mail) hooks_->mail->getDropDownMsg(0, true);
    }

private:
    // Touch and colour are always set together, in both directions, so a reused button or row gets
    // its colour back.
    void enable(eng::Widget* w, bool on) {
        if (!w) return;
        w->setTouchEnabled(on);
        if (ctx().cells) ctx().cells->colors().turnGray(*w, !on);
    }

    // The mail menu is refreshed only if it is showing, whereas the red point in the city is
    // refreshed on each close.
    void closeList() {
        if (ctx().panels && ctx().panels->isShow("mailMenu"))
            (void)ctx().otherHandler.call(keys::MailMenuRefreshUI);
        (void)ctx().otherHandler.call(keys::city_main_refreshRedPoint);
        close();
    }

    // The bar is hidden while the request is under way, so a second bulk action cannot be tapped
    // meanwhile. The refresh after the reply shows it again if mails are left.
    void bulk(int64_t action) {
        if (bottom_) bottom_->setVisible(false);
        sendMailAction(ctx().apis, hooks_->mail, action, 0, std::nullopt, whileShown([this] { refreshUI(0); }));
    }

    void ensureList() {
        // Builds the table once per panel object; later openings find list_ set and return here.
        if (list_ || !holder_) return;
        viewHeight_ = static_cast<float>(ctx().define.adaptSize.height) - 200;
        holder_->setContentSize({kRowWidth, viewHeight_});
        // The config is shared with the list, which is how place() can later change the number of
        // cells through config_.
        config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kRowWidth,
                                                                    .TABLE_VIEW_HEIGHT = viewHeight_,
                                                                    .CELL_WIDTH = kRowWidth,
                                                                    .CELL_HEIGHT = kRowHeight});
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = holder_,
             .direction = eng::ScrollDirection::Vertical,
             .isBounce = true,
             .bounceToBottomCallback = [this] { pullPastBottom(); },
             .tableCellAtIndex = [this](AnimatedTableView& view, int idx) { return cellAt(view, idx); }});
    }

    // The offset is v - h at the top of a long list and 0 at its bottom. With 20 rows h is 2200,
    // so in a view of 1080 the top is at -1120.
    void place(int mode) {
        if (!list_) return;
        AnimatedTableView* view = list_->tableView();
        const float h = kRowHeight * static_cast<float>(entries_.size());
        const float v = viewHeight_;
        // Read before any reload, which may move the view.
        const float before = view->getContentOffset().y;
        config_->CELL_NUM = static_cast<int>(entries_.size());
        if (mode == 1) {
            view->reloadData();
            // A list shorter than the view is left where reloadData() puts it.
            if (h > v) view->setContentOffset({0, v - h});
        } else if (mode == 2) {
            if (h > lastH_) {
                view->reloadData();
                // Puts the old last row back at the bottom edge of the view, then scrolls 30 units
                // on to hint at the new rows. Growing from 20 to 30 rows, h goes from 2200 to
                // 3300, so the offset is -1100 and glides to -1070.
                view->setContentOffset({0, lastH_ - h});
                view->setContentOffsetInDuration({0, lastH_ - h + 30}, 0.5f);
            }
        } else {
            // Keeps the distance from the top, then clamps it to the valid range. At -600 with 20
            // rows, deleting one takes h from 2200 to 2090, so the offset becomes -490, within
            // -1010 to 0 for a view of 1080. A list shorter than the view is set against the top
            // instead.
            const float offset = h < v ? v - h : std::clamp(before - (h - lastH_), -(h - v), 0.0f);
            view->reloadData();
            view->setContentOffset({0, offset});
        }
        // Updated last, since both branches above need the height from the previous call.
        lastH_ = h;
    }

    // What fillRow() needs to close a row that was left slid open. slide is set for bonus rows
    // only.
    struct RowState {
        std::shared_ptr<RowSlide> slide = nullptr;
        eng::Node* bar = nullptr;
        float closedX = 0;
    };

    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        if (i >= entries_.size()) return eng::TableViewCell::create();
        const int kind = entries_[i].kind;
        eng::TableViewCellPtr cell = view.dequeueCell(kind);
        if (!cell) {
            cell = eng::TableViewCell::create(kind);
            // If the layout lacks a needed node, the bare cell is returned and no state is kept
            // for it.
            if (!makeRow(*cell, kind)) return cell;
        }
        fillRow(*cell, entries_[i]);
        return cell;
    }

    // Runs once per cell, not once per mail. The handlers therefore ask the cell for its index
    // when tapped, because by then it may show another mail than the one it was made for.
    bool makeRow(eng::TableViewCell& cell, int kind) {
        eng::Widget* row = rows::rowIn(ctx(), cell, "mailListItem", "FileNode_1");
        if (!row) return false;
        auto* bar = dynamic_cast<eng::Widget*>(row->findChildByName("nodeBarBg"));
        if (!bar) return false;
        // closedX is taken while the bar is still in its layout position, before any swipe can
        // move it.
        RowState state{.bar = bar, .closedX = bar->getPosition().x};
        eng::TableViewCell* at = &cell;
        auto open = [this, at](eng::Widget&) { openMail(static_cast<size_t>(at->getIdx())); };
        if (kind == kKindBonus) {
            state.slide = cellTouchAndMove(bar, kMailRowSlide, open, ctx().touchEnv());
        } else {
            // Plain rows have nothing to uncover, so they react to taps alone, and with both
            // scales at 1 they do not change size.
            cellTouch(bar, open, {.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        if (auto* get = dynamic_cast<eng::Widget*>(row->findChildByName("nodeGet")))
            touch(
                get,
                [this, at](eng::Widget&, eng::TouchEventType, bool click) {
                    // The callback also gets other touch events; only a completed click takes the
                    // attachment.
                    if (click) takeOne(static_cast<size_t>(at->getIdx()));
                },
                {}, ctx().touchEnv());
        // Assignment replaces any state stored under the same address, so a new cell does not
        // inherit the position of an old one.
        rows_[&cell] = std::move(state);
        return true;
    }

    void fillRow(eng::TableViewCell& cell, const Entry& e) {
        auto* row = cell.getChildByName("FileNode_1");
        if (!row) return;
        const auto it = rows_.find(&cell);
        if (it != rows_.end()) {
            RowState& state = it->second;
            // A slide still running would go on moving the bar after it is put back, so it is
            // stopped first. Then the position and the show flag are reset together. Any reload
            // therefore closes rows that were open.
            state.bar->stopAllActions();
            state.bar->setPosition(state.closedX, state.bar->getPosition().y);
            if (state.slide) state.slide->show = false;
        }
        const Value brief = e.mail.get("brief");
        const int64_t flag = brief.getInt("flag");
        // The two icons exclude each other, so both are set on each fill to clear what a reused
        // row showed before.
        rows::show(row, "nodeMailIc01", !(flag & kMailFlagRead));
        rows::show(row, "nodeMailIc02", (flag & kMailFlagRead) != 0);
        rows::show(row, "reward", e.kind == kKindBonus);
        const bool taken = (flag & kMailFlagTaken) != 0;
        if (auto* get = rows::widgetIn(row, "nodeGet")) {
            get->setTag(taken ? 0 : 1);
            enable(get, !taken);
        }
        if (auto* mark = rows::widgetIn(row, "reward"); mark && ctx().cells)
            ctx().cells->colors().turnGray(*mark, taken);
        setText(row, "nodeTime", chatDateText(brief.getInt("time")));
        if (auto* title = dynamic_cast<eng::Text*>(row->findChildByName("nodeTitle")))
            setAutoText(*title, e.title, kRowTitleWidth);
        setText(row, "nodeDetails", e.preview);
    }

    // The read request goes out first, then the details open on a table built for them. Later
    // refreshes replace entries_ but leave that table's order alone, so previous and next stay
    // steady.
    void openMail(size_t i) {
        if (i >= entries_.size()) return;
        const Value brief = entries_[i].mail.get("brief");
        if (!(brief.getInt("flag") & kMailFlagRead))
            sendMailAction(ctx().apis, hooks_->mail, kMailActionRead, 0, brief.getInt("seqno"),
                           whileShown([this] { refreshUI(0); }));
        Value shown = Value::newTable();
        for (const Entry& e : entries_) shown.push(Value::record({{"mail", e.mail}}));
        // The panel counts rows from 1, so a tap on index 0 opens row 1. Index 0 is the folder
        // used for the requests made there.
        if (ctx().panels)
            ctx().panels->open("mailDetails", PanelParams(Value::record({{"mail", shown},
                                                                         {"index", Value(0)},
                                                                         {"row", Value(static_cast<int64_t>(i + 1))}})));
    }

    void takeOne(size_t i) {
        if (i >= entries_.size()) return;
        const Value brief = entries_[i].mail.get("brief");
        // Checks the flag again at tap time, so a mail whose attachment is already taken sends
        // nothing.
        if (brief.getInt("flag") & kMailFlagTaken) return;
        sendMailAction(ctx().apis, hooks_->mail, kMailActionTake, 0, brief.getInt("seqno"),
                       whileShown([this] { refreshUI(0); }));
    }

    MailScreenHooksPtr hooks_;
    eng::Text* title_ = nullptr;
    eng::Widget* holder_ = nullptr;
    eng::Node* tip_ = nullptr;
    eng::Node* bottom_ = nullptr;
    eng::Widget* readAll_ = nullptr;
    eng::Widget* takeAll_ = nullptr;
    std::vector<Entry> entries_;
    // Set by refreshUI() and checked once more when the take-all button is tapped.
    bool anyUntaken_ = false;
    float viewHeight_ = 1080;
    // Content height at the last place(), the reference for keeping the scroll position when rows
    // come or go.
    float lastH_ = 0;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    // Keyed by the cell's address, which serves for lookup and is not dereferenced through this
    // map.
    std::map<eng::TableViewCell*, RowState> rows_;
    // Title and preview by seqno. Cleared in onExit(), so each opening computes its texts afresh.
    std::unordered_map<int64_t, MailText> texts_;
};

}  // namespace

void registerMailList(PanelFactory& panels, MailScreenHooksPtr hooks) {
    panels.add("mailList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> { return std::make_shared<mailList>(ctx, hooks); });
}

}  // namespace zq
