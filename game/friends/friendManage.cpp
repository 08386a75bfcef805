// friendManage: the friend applications to the player (accept or refuse, one by one or all), recommended
// players and the search by name or id, and the blacklist. Opened without parameters on tab 1. Every
// reply reaches the chat manager whether or not the popup is still open; only the redraw needs it open.
// Row widgets are reused by their place in the list, so reloads add none beyond the longest list shown.

#include <algorithm>
#include <vector>

#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Formats.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/friends/FriendsFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

using namespace rows;

constexpr float kManageRowHeight = 135;
// A longer list scrolls inside a frame five rows high, which is 5 * 135 = 675.
constexpr size_t kRowsShown = 5;
// The empty state's room, its line's height over the list's foot and the crate's gap above the line.
constexpr float kEmptyRoom = 280, kEmptyLineY = 40, kPictureGap = 16;
constexpr std::string_view kPlaceholder = "输入玩家名字或者id";

// showList draws every tab: it copies the list into shown_, fits the frame and fills the rows.
// Taps go back through the tags that fillRows sets, a user id on the buttons and a row index on
// the head. Server replies redraw through showList or fillRows.
class friendManage final : public Panel {
public:
    friendManage(PanelContext& ctx, FriendsHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { closeManage(); });
        onTap("shadow", [this] { closeManage(); });
        // The accept-all and refuse-all actions, 5 and 6, name no player, so they pass nullopt
        // where the row buttons pass an id.
        onTap("btnAcceptAll", [this] { apply(5, std::nullopt); });
        onTap("btnRefuseAll", [this] { apply(6, std::nullopt); });
        onTap("btnSearch", [this] { search(); });
        // A search leaves its own title over the list, so refresh puts the recommendation title
        // back along with the placeholder.
        onTap("btnRefresh", [this] {
            resetSearch();
            setText(root(), "lblAreaTitle", ctx().lan("推荐好友"));
            recommend();
        });
        if (auto* tabs = child("pnlTabs"))
            Tabs::extend(*tabs).init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectTab(tag); },
                                                    .sound = ctx().sound});
        if (eng::Node* bg = child("pnlSearch")) {
            edit_ = createEdit(*bg, child("lblSearch"));
            // The edit box only collects input. The text lives in lblSearch, and the box is
            // emptied after each commit.
            if (edit_)
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent e) {
                    if (e == eng::EditBoxEvent::Began) {
                        setSearchText("", false);
                    } else if (e == eng::EditBoxEvent::Return || e == eng::EditBoxEvent::Ended) {
                        const std::string typed = box.getText();
                        // If Return has already moved "Ann" to the label and emptied the box, a
                        // following Ended finds no text. Without this test it would put the
                        // placeholder over "Ann".
                        if (e == eng::EditBoxEvent::Ended && typed.empty() && !placeholder_) return;
                        typed.empty() ? resetSearch() : setSearchText(typed, false);
                        box.setText("");
                    }
                });
        }
    }

    void onEnter() override {
        // Marked before the first draw, because showList asks the manager for unseen applications
        // when it sets redApply.
        if (chat()) chat()->markFriendApplySeen();
        found_.clear();
        // Zero stands for no tab chosen yet. If setTab(1) runs the onSelect callback, tab_ is 1
        // afterwards. If it does not, tab_ is still 0 and selectTab is called directly, so the
        // first tab is drawn either way.
        tab_ = 0;
        if (auto* tabs = child("pnlTabs")) Tabs::extend(*tabs).setTab(1);
        if (tab_ == 0) selectTab(1);
    }

    void onReturn() override { closeManage(); }

    int tab() const { return tab_; }
    size_t rowWidgets() const { return rowWidgets_.size(); }
    // Typing into the search field as a player would (tests and scripts).
    void typeSearch(const std::string& text) {
        setSearchText("", false);
        text.empty() ? resetSearch() : setSearchText(text, false);
    }

private:
    // The manager is read from the shared hooks at each use and may be null, so callers test it
    // first.
    ChatMgr* chat() const { return hooks_ ? hooks_->chat : nullptr; }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }
    // Both close buttons and onReturn come through here, so the chat list is told to refresh its
    // friend point on each of these ways out.
    void closeManage() {
        close();
        (void)ctx().otherHandler.call(keys::refresh_chatList_refreshFriendPoint);
    }

    // The label shows the placeholder or what was typed; typed text equal to the placeholder is searched.
    void setSearchText(const std::string& text, bool placeholder) {
        placeholder_ = placeholder;
        setText(root(), "lblSearch", text);
    }
    void resetSearch() { setSearchText(ctx().lan(kPlaceholder), true); }

    void selectTab(int tag) {
        // Set before anything is drawn or requested, since replies compare tab_ with the tab they
        // belong to.
        tab_ = tag;
        if (tag == 2) {
            setText(root(), "lblAreaTitle", ctx().lan("推荐好友"));
            resetSearch();
            show(root(), "btnRefresh", true);
            // Tab 2 has no local list. The empty state clears the former tab's rows until the
            // recommendations arrive.
            showList(2, {});
            recommend();
            return;
        }
        showList(tag, managerList(tag));
    }

    // Tabs 1 and 3 redraw from the manager at once. Tab 2 asks the server again, and its reply
    // does the drawing.
    void reloadTab() {
        if (tab_ == 2) return recommend();
        showList(tab_, managerList(tab_));
    }

    // Tabs 1 and 3 show the manager's own lists, not copies: what a push changes in them shows the next
    // time the tab is drawn.
    const std::vector<Value>& managerList(int tag) const {
        // Static because the function returns a reference, which must outlive the call when there
        // is no manager.
        static const std::vector<Value> kNone;
        if (!chat()) return kNone;
        return tag == 1 ? chat()->getApplyList() : chat()->getBlackList();
    }

    // A reply without a friend table counts as an empty list. The result is kept in found_ in any
    // case but drawn only if tab 2 is still selected, so a late reply can't replace the rows of
    // another tab.
    void recommend() {
        if (!ctx().apis) return;
        ctx().apis->ChatApi.GetRecommendFriends(whileShown([this](const RpcRet&, const Value& reply) {
            std::vector<Value> list;
            if (const Table* t = reply.getTable("friend").table())
                for (auto [k, v] : *t) list.push_back(v);
            found_ = std::move(list);
            if (tab_ == 2) showList(2, found_);
        }));
    }

    // Uses the same request as recommend, with the typed text as an extra argument. A failed reply
    // or an unknown player leaves the list on screen as it was.
    void search() {
        const std::string text = std::string(child("lblSearch") ? dynamic_cast<eng::Text*>(child("lblSearch"))->getString() : "");
        // The flag is tested as well as the text, because the placeholder is ordinary text in the
        // same label and would otherwise be sent as a name.
        if (text.empty() || placeholder_) return toast("输入内容不能为空");
        if (!ctx().apis) return;
        ctx().apis->ChatApi.GetRecommendFriends(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                if (!reply.getTable("friend").isTable()) return toast("该玩家不存在");
                std::vector<Value> list;
                for (auto [k, v] : *reply.getTable("friend").table()) list.push_back(v);
                found_ = std::move(list);
                setText(root(), "lblAreaTitle", ctx().lan("搜索结果"));
                if (tab_ == 2) showList(2, found_);
            }),
            text);
    }

    // Draws one tab completely: its area and tab marks, its count, the empty state or the rows,
    // and the red dot. An empty list is valid input.
    void showList(int tag, const std::vector<Value>& list) {
        for (int t = 1; t <= 3; ++t) {
            show(root(), "pnlArea" + std::to_string(t), t == tag);
            show(root(), "on" + std::to_string(t), t == tag);
            show(root(), "off" + std::to_string(t), t != tag);
        }
        // A copy, so row indexes stay matched to what is on screen even when the manager's own
        // list changes before the next draw.
        shown_ = list;
        if (tag == 1) setText(root(), "lblApplyCount", ctx().lan("好友申请数") + ": " + std::to_string(list.size()));
        if (tag == 3) setText(root(), "lblBlackCount", ctx().lan("黑名单人数") + ": " + std::to_string(list.size()));
        const char* what = tag == 1 ? "好友申请" : tag == 2 ? "推荐好友" : "黑名单玩家";
        show(root(), "lblEmpty", list.empty());
        setText(root(), "lblEmpty", ctx().text.lan("当前没有{1}", {Value(ctx().lan(what))}));
        show(root(), "pnlRows", !list.empty());
        // The frame comes first because it resizes pnlRows, and fillRows places the rows by the
        // height it finds there.
        fitFrame(list.size());
        fillRows(tag);
        show(root(), "redApply", chat() && chat()->hasUnseenFriendApply());
    }

    // The frame holds the tab's rows, up to kRowsShown, or the empty state (the crate over its line): the
    // title, the tabs and the tab's header move with its top.
    void fitFrame(size_t rows) {
        eng::Node* frame = child("layerBg");
        eng::Node* holder = child("pnlRows");
        if (!frame || !holder) return;
        // No rows give 280, two rows give 270, and eight rows give 675 because the count stops at
        // five.
        const float height = rows == 0 ? kEmptyRoom
                                       : static_cast<float>(std::min(rows, kRowsShown)) * kManageRowHeight;
        // The old upper edge, taken before any resize. Nodes at or above it travel with the
        // frame's top, and those below it stay put.
        const float was = holder->getContentSize().height, top = holder->getPositionY() + was;
        // Everything moves by the difference from the present height, so repeated calls do not add
        // up. Going from 3 rows to 5 changes 405 to 675, and the nodes above rise by 270.
        const float delta = height - was;
        if (delta != 0) {
            // The tabs and the tab headers sit in full-frame layers of their own.
            std::vector<eng::Node*> layers = {frame};
            for (const char* n : {"pnlTabs", "pnlArea1", "pnlArea2", "pnlArea3"})
                if (eng::Node* layer = child(n)) layers.push_back(layer);
            for (eng::Node* layer : layers)
                for (const eng::NodePtr& c : layer->getChildren())
                    if (c.get() != holder && c->getPositionY() >= top) c->setPositionY(c->getPositionY() + delta);
            frame->setContentSize({frame->getContentSize().width, frame->getContentSize().height + delta});
            for (eng::Node* layer : layers)
                if (layer != frame)
                    layer->setContentSize({layer->getContentSize().width, layer->getContentSize().height + delta});
            holder->setContentSize({holder->getContentSize().width, height});
        }
        // Runs even when the height is unchanged. The picture's position is relative to the label:
        // centred across it, 16 above its upper edge.
        if (eng::Node* empty = child("lblEmpty")) {
            empty->setPositionY(holder->getPositionY() + kEmptyLineY);
            if (eng::Node* picture = empty->getChildByName("imgEmpty"))
                picture->setPosition(empty->getContentSize().width / 2, empty->getContentSize().height + kPictureGap);
        }
    }

    // Draws shown_. The tag only decides which buttons and texts a row gets, so a call without
    // showList redraws the same players with their current state.
    void fillRows(int tag) {
        auto* view = dynamic_cast<eng::ScrollView*>(child("pnlRows"));
        if (!view) return;
        // Rows past the frame's scroll in the view, from the top.
        eng::Node* holder = view->getInnerContainer();
        // All rows are hidden first, so widgets left from a longer list don't show under a shorter
        // one.
        for (eng::Widget* row : rowWidgets_) row->setVisible(false);
        // The content is at least as high as the view, which keeps a short list at the top. Seven
        // rows give 945 inside a view of 675, and two rows give 270 in a view of 270.
        const float height = std::max(view->getContentSize().height, kManageRowHeight * static_cast<float>(shown_.size()));
        view->setInnerContainerSize({view->getContentSize().width, height});
        for (size_t i = 0; i < shown_.size(); ++i) {
            if (i >= rowWidgets_.size()) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "friendManageItem");
                auto* row = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlMadd01")) : nullptr;
                if (!row) return;
                // Holds the row while it has no parent. Without this reference, removing it from
                // the loaded layout could destroy it before addChild takes it.
                auto keep = row->shared_from_this();
                row->removeFromParent(false);
                row->setAnchorPoint({0, 0});
                holder->addChild(keep);
                bindRow(ctx(), *row);
                rowWidgets_.push_back(row);
                // Handlers are bound once, when the row is made, and read the tag at the moment of
                // the tap. Reusing a row for another player therefore only needs new tags.
                if (auto* b = widgetIn(row, "btnAccept")) cellTouch(b, [this](eng::Widget& w) { accept(w.getTag()); }, {}, ctx().touchEnv());
                if (auto* b = widgetIn(row, "btnSecond"))
                    cellTouch(b, [this](eng::Widget& w) { second(w.getTag()); }, {}, ctx().touchEnv());
                if (auto* b = widgetIn(row, "btnAdd")) cellTouch(b, [this](eng::Widget& w) { add(w.getTag()); }, {}, ctx().touchEnv());
                if (auto* h = widgetIn(row, "nodeHead")) {
                    h->setTouchEnabled(true);
                    cellTouch(h, [this](eng::Widget& w) { openCard(static_cast<size_t>(w.getTag())); }, {}, ctx().touchEnv());
                }
            }
            eng::Widget* row = rowWidgets_[i];
            row->setVisible(true);
            // Rows are placed by their lower left corner, with y counted from the bottom. In a
            // content height of 945 the first row stands at 810 and the seventh at 0.
            row->setPosition(0, height - kManageRowHeight * static_cast<float>(i + 1));
            // Entries come in several shapes: the record may sit under "friend" or be the entry
            // itself, and the user fields may sit under "user" or in the record. openCard unwraps
            // them the same way.
            const Value record = shown_[i].getTable("friend").isTable() ? shown_[i].getTable("friend") : shown_[i];
            const Value user = record.getTable("user").isTable() ? record.getTable("user") : record;
            const int64_t id = user.getInt("user_id");
            const std::string flag = record.getTable("ally").getString("flag");
            setText(row, "lblName", (flag.empty() ? std::string("[---]") : "[" + flag + "]") +
                                        getOtherUserName(ctx().text, user.getString("name")));
            setText(row, "lblLevel", "Lv." + std::to_string(user.getInt("usr_lvl")));
            setText(row, "lblPower", getFormatNum(tag == 3 ? 0 : record.getInt("power")));
            for (const char* b : {"btnAccept", "btnSecond", "btnAdd"})
                if (auto* w = widgetIn(row, b)) w->setTag(static_cast<int>(id));
            // The head carries the row index, not the user id, because openCard needs the whole
            // record from shown_.
            if (auto* h = widgetIn(row, "nodeHead")) h->setTag(static_cast<int>(i));
            // One button serves two tabs, refusing on tab 1 and removing on tab 3. The method
            // second() picks the action by tab_.
            setText(row, "btnSecondText", ctx().lan(tag == 3 ? "移除" : "拒绝"));
            show(row, "btnAccept", tag == 1);
            show(row, "btnSecond", tag == 1 || tag == 3);
            // Only tab 2 can show a row as applied, and there the label takes the place of the add
            // button.
            const bool applied = tag == 2 && chat() && alreadyApplied(id);
            show(row, "btnAdd", tag == 2 && !applied);
            show(row, "lblApplied", applied);
            if (ctx().cells)
                fillPlayerHead(*ctx().cells,
                               placeIn(ctx(), row->findChildByName("nodeHead"), "headBag03", "pnl01_a1"),
                               PlayerHeadParams{.picType = kPlayerHeadPictureOnly,
                                                .numPicId = user.getInt("avatar", 1)});
        }
    }

    // Only a refusal whose second part is true counts as applied. For any other refusal the add
    // button stays, and add() shows the refusal's text when it is tapped. The caller must have
    // checked that chat() is not null.
    bool alreadyApplied(int64_t id) const {
        const auto refused = chat()->isBlockAddFirend(id);
        return refused && refused->second;
    }

    void openCard(size_t i) {
        // The index comes from a widget tag, so it is checked against the current list before use.
        if (i >= shown_.size()) return;
        const Value record = shown_[i].getTable("friend").isTable() ? shown_[i].getTable("friend") : shown_[i];
        ctx().panels->open("friendInfo2",
                           PanelParams(Value::record({{"user", record.getTable("user").isTable() ? record.get("user") : record},
                                                      {"layer", Value("chat")}})));
    }

    // A refusal known to the manager is shown as a toast and nothing is sent.
    void add(int64_t id) {
        if (!chat()) return;
        if (const auto refused = chat()->isBlockAddFirend(id)) return toast(refused->first);
        apply(1, id);
    }
    // The friend limit is checked locally before sending. Without a manager the check is skipped
    // and the request goes out.
    void accept(int64_t id) {
        if (chat() && chat()->getFrientList().size() >= kFriendMax) return toast("好友数量已达上限");
        apply(3, id);
    }
    void second(int64_t id) {
        if (tab_ == 3) {
            if (!ctx().apis) return;
            ChatMgr* mgr = chat();
            ctx().apis->ChatApi.BlackListAction(
                [this, mgr, alive = alive()](const RpcRet&, const Value& reply) {
                    if (mgr) mgr->BlackList(reply);
                    if (*alive && isShown()) reloadTab();
                },
                2, id);
            return;
        }
        apply(4, id);
    }

    // The action numbers used here are 1 to apply to a player, 3 to accept, 4 to refuse, 5 to
    // accept all and 6 to refuse all.
    void apply(int64_t action, std::optional<int64_t> invitee) {
        if (!ctx().apis) return;
        ChatMgr* mgr = chat();
        ctx().apis->ChatApi.FriendApply(
            [this, mgr, action, alive = alive()](const RpcRet&, const Value& reply) {
                // The manager takes the reply before the redraw, since reloadTab and fillRows both
                // read their state from it.
                if (mgr) mgr->FriendAction(reply);
                if (!*alive || !isShown()) return;
                // After an application the same rows are redrawn in place. On tab 2 reloadTab
                // would request new recommendations and could replace the list the player is
                // looking at.
                if (action == 1) {
                    fillRows(tab_);
                    return;
                }
                reloadTab();
            },
            action, invitee);
    }

    // Made on first use and shared with each callback. The callback's own reference keeps the flag
    // readable after the panel is destroyed.
    std::shared_ptr<bool> alive() {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

public:
    ~friendManage() override {
        // Callbacks still waiting for a reply see false from here on and leave the panel alone.
        if (alive_) *alive_ = false;
    }

private:
    FriendsHooksPtr hooks_;
    // 1 is the applications, 2 the recommendations and search results, 3 the blacklist.
    int tab_ = 1;
    bool placeholder_ = true;
    std::vector<Value> found_;  // the last recommendations or search results
    // What is on screen now; the head tags are indexes into it.
    std::vector<Value> shown_;
    // Plain pointers: the scroll view's container holds the rows as children. Widget i shows
    // shown_[i], and the vector only grows.
    std::vector<eng::Widget*> rowWidgets_;
    std::shared_ptr<eng::EditBox> edit_;
    std::shared_ptr<bool> alive_;
};

}  // namespace

// The factory keeps the hooks pointer, so each panel it makes shares the same hooks object.
void registerFriendManagePanel(PanelFactory& panels, FriendsHooksPtr hooks) {
    panels.add("friendManage", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<friendManage>(ctx, hooks);
    });
}

}  // namespace zq
