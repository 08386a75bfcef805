// friendList: the friends screen, opened without parameters, always on its friends tab. The friends tab
// lists the chat manager's friends (online first by level, then the most recently seen) with the day's
// friendship points to send and take; the mercenaries tab (while its function is open) shows the heroes
// friends and war gods lend, filtered by camp, the three borrowed slots with their lenders and the
// countdown to the end of every loan. Both lists build their cells on demand.

#include <fmt/format.h>

#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/core/FeatureStates.h"
#include "game/core/Formats.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/data/NewHeroMarks.h"
#include "game/friends/FriendRules.h"
#include "game/friends/FriendsFeature.h"
#include "game/friends/Mercenary.h"
#include "game/net/api/GameApis.h"
#include "game/rules/FriendsOffer.h"
#include "game/rules/HeroAttribute.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

using namespace rows;

constexpr int64_t kGuideLineMercenary = 9054000;
constexpr std::string_view kSendOn = "ui/image/special/ui_else/youqing2.png";
constexpr std::string_view kSendOff = "ui/image/special/ui_else/youqing2_1.png";
constexpr std::string_view kTakeOn = "ui/image/special/ui_else/youqing1.png";
constexpr std::string_view kTakeOff = "ui/image/special/ui_else/youqing1_1.png";
constexpr float kGridRowHeight = 140;
// A grid row layout has one child per entry, head1 to head5, so this number has to match the
// layout. It also sets the cell count in drawMercenaryTab and the index arithmetic in gridCell.
constexpr int kGridPerRow = 5;
constexpr float kFigureScale = 440.0F / 1280.0F;
// The loan grid shrinks on short screens down to two full rows and a part (330 of its 490); below that the
// area above it, 420 high from the camp tabs to the tab's top, is scaled instead.
constexpr float kGridShrinkMax = 160;
constexpr float kUpperHeight = 420;

// The panel draws from snapshots. friends_, grid_ and borrowed_ are replaced by the draw methods,
// and cell callbacks and tap handlers index into them later. Replace a snapshot only together with
// the reload of its list, or the rows on screen and their tags will point at other entries.
class friendList final : public Panel {
public:
    friendList(PanelContext& ctx, FriendsHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    // Binds the taps and measures the layout. fitToScreen and the row height have to be settled
    // here because ensureLists, called from onEnter, takes both the holder sizes and rowHeight_
    // when it creates the lists.
    void init() override {
        onTap("btnClose", [this] { closeList(); });
        onTap("shadow", [this] { closeList(); });
        onTap("btnHelp", [this] {
            // mode_ is read when the button is tapped, so the help page follows the tab shown at
            // that moment.
            ctx().panels->open(
                "commonHelp",
                PanelParams(Value::record({{"mode", Value(int64_t{mode_ == 1 ? 2009 : 1018})}})));
        });
        onTap("tab1", [this] {
            if (mode_ == 1) return;
            mode_ = 1;
            rebuild(true);
        });
        onTap("tab2", [this] { enterMercenaryTab(); });
        onTap("btnManage", [this] { ctx().panels->open("friendManage"); });
        onTap("btnAll", [this] { takeAndSendAll(); });
        onTap("btnMercManage", [this] { ctx().panels->open("mercenaryManage"); });
        // The slot number is captured by value, so each handler keeps its own 1, 2 or 3.
        // openBorrowed expects this 1-based number.
        for (int i = 1; i <= 3; ++i) onTap(fmt::format("slot{}", i), [this, i] { openBorrowed(i); });
        fitToScreen();
        // A temporary row is loaded just to read its height, and 10 is added as the gap between
        // rows. If the layout or its pnl01 is missing, rowHeight_ keeps its default of 130.
        if (eng::LayoutLoad row = createWidget(ctx().layouts, "friendListItem"))
            if (eng::Node* pnl = row.root->findChildByName("pnl01"))
                rowHeight_ = pnl->getContentSize().height + 10;
        if (auto* camps = child("pnlCamps")) {
            for (size_t i = 0; i < ForceTypeTable.size(); ++i)
                setText(camps, fmt::format("lblCamp{}", i + 1),
                        ctx().lan(ForceTypeNameTable(ForceTypeTable[i])));
            // The touch flag is passed on because setTab in onEnter also selects a tab, and
            // selectCamp must be able to tell that from a player's tap.
            Tabs::extend(*camps).init(Tabs::Settings{
                .onSelect = [this](int tag, const Value& p) { selectCamp(tag, p.getBool("isTouch")); },
                .isCanCancel = true,
                .sound = ctx().sound});
        }
    }

    // Resets the tab, the camp filter and the scroll flags, so a reopened panel does not show the
    // state it was left in. The order matters: the lists must exist before rebuild, which fills
    // them.
    void onEnter() override {
        mode_ = 1;
        firstFriends_ = firstGrid_ = true;
        force_ = num(ForceType::ForceTypeAll);
        if (auto* camps = child("pnlCamps")) Tabs::extend(*camps).setTab(0);
        ensureLists();
        // The handlers pass false so that the friends list keeps its scroll position when news
        // arrives while the player is reading it.
        setHandler(keys::refresh_chatList_receiveApplyMsg, [this](const Value&) {
            rebuild(false);
            return Value();
        });
        setHandler(keys::refresh_chatList_refreshFriendPoint, [this](const Value&) {
            rebuild(false);
            return Value();
        });
        // Skipped on the friends tab, because enterMercenaryTab fetches fresh data and draws the
        // grid itself when the player switches.
        setHandler(keys::friendList_refreshUI_mercenary, [this](const Value&) {
            if (mode_ == 2) drawMercenaryTab(false);
            return Value();
        });
        setHandler(keys::friendList_refreshMercenaryRedPoint, [this](const Value&) {
            mercenaryDots();
            return Value();
        });
        rebuild(true);
    }

    // The countdown is the one repeating task of this panel, so it is stopped when the panel
    // leaves the screen. startCountdown sets it up again on the next visit to the mercenaries tab.
    void onExit() override { unschedule("mercenaryCountdown"); }
    void onReturn() override { closeList(); }

    int mode() const { return mode_; }
    size_t friendRows() const { return friends_.size(); }
    const std::vector<MercenaryGridEntry>& grid() const { return grid_; }

private:
    // Null when the panel was registered without hooks or the hooks carry no chat manager. Callers
    // test it and then show an empty list or do nothing.
    ChatMgr* chat() const { return hooks_ ? hooks_->chat : nullptr; }
    const RuleContext* rules() const { return ctx().rules; }
    // Falls back to 0 without rules, so code that uses the time needs no check of its own.
    double now() const { return rules() ? rules()->now() : 0; }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    // The close button, the shadow and onReturn all end here, so the city's red dots are refreshed
    // and the music is set whichever way the player leaves.
    void closeList() {
        (void)ctx().otherHandler.call(keys::city_main_refreshRedPoint);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"), true);
        close();
    }

    // Creates each list once and reuses it on later entries. The config objects are shared with
    // the lists: the draw methods change the cell count in the config and then reload, so a config
    // must not be swapped for a new one.
    void ensureLists() {
        if (!friendList_) {
            eng::Node* holder = child("pnlList");
            const eng::Size view = holder ? holder->getContentSize() : eng::Size{660, 600};
            friendConfig_ =
                std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = view.width,
                                                                  .TABLE_VIEW_HEIGHT = view.height,
                                                                  .CELL_WIDTH = view.width,
                                                                  .CELL_HEIGHT = rowHeight_});
            friendList_ = verticalList(ctx(), holder, friendConfig_,
                                       [this](AnimatedTableView& v, int idx) { return friendCell(v, idx); });
        }
        if (!gridList_) {
            eng::Node* holder = child("pnlGrid");
            const eng::Size view = holder ? holder->getContentSize() : eng::Size{700, 360};
            // The width is fixed at 700, but the height comes from pnlGrid, which fitToScreen may
            // already have shrunk or stretched. Created any earlier, the list would keep the
            // height of the design.
            gridConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = 700,
                                                                            .TABLE_VIEW_HEIGHT = view.height,
                                                                            .CELL_WIDTH = 700,
                                                                            .CELL_HEIGHT = kGridRowHeight});
            gridList_ = verticalList(ctx(), holder, gridConfig_,
                                     [this](AnimatedTableView& v, int idx) { return gridCell(v, idx); });
        }
    }

    // Once, before the lists are made: the popup stands 100 short of the usable height, its header stays
    // at its top, the friends list and the loan grid take what the height differs from the design's.
    void fitToScreen() {
        // Without a known screen height the design height of 1280 is used.
        const float usable =
            static_cast<float>(ctx().define.adaptSize.height > 0 ? ctx().define.adaptSize.height : 1280);
        const FriendListFit fit = friendListFit(usable, kGridShrinkMax, kUpperHeight);
        if (fit.delta == 0) return;
        eng::Node* bg = child("layerBg");
        eng::Node* friends = child("pnlFriend");
        eng::Node* loans = child("pnlMercenary");
        if (!bg || !friends || !loans) return;
        auto grow = [](eng::Node* n, float by) {
            if (n) n->setContentSize({n->getContentSize().width, n->getContentSize().height + by});
        };
        auto lift = [](eng::Node* n, float by) {
            if (n) n->setPositionY(n->getPositionY() + by);
        };
        // Read before the tab grows. The loop at the end needs the old height to know how far each
        // node was from the top; taken after grow, the value would already contain fit.delta and
        // the nodes would be shifted twice.
        const float top = loans->getContentSize().height;
        grow(bg, fit.delta);
        // Positions count from the bottom edge, so when the background grows its other children
        // must move up by the same amount to stay at the top. The two tabs are left out because
        // they are stretched instead.
        for (const auto& c : bg->getChildren())
            if (c.get() != friends && c.get() != loans) lift(c.get(), fit.delta);
        for (eng::Node* tab : {friends, loans}) grow(tab, fit.delta);
        for (const char* name : {"lblCount", "lblPoint"}) lift(friends->getChildByName(name), fit.delta);
        for (const char* name : {"pnlList", "pnlEmpty"}) grow(friends->getChildByName(name), fit.delta);
        // Centres the hint in the panel's new height, so it has to come after pnlEmpty was grown
        // above.
        if (eng::Node* empty = child("pnlEmpty"))
            if (eng::Node* tip = empty->getChildByName("lblEmpty"))
                tip->setPositionY(empty->getContentSize().height / 2);
        grow(loans->getChildByName("pnlGrid"), fit.gridDelta);
        // The area above the grid keeps its distance from the tab's top, scaled about the tab's middle.
        const float s = fit.upperScale, middle = loans->getContentSize().width / 2;
        // Example: top 800, delta -200, scale 0.8, and a node at y 700. It was 100 below the top
        // and lands at 800 - 200 - 100 * 0.8 = 520, which is 80 below the new top of 600.
        // Horizontally, with the middle at 350, x 250 becomes 270. With scale 1 the node is simply
        // moved by delta.
        for (const char* name : {"pnlUpper", "lblCountdown", "pnlCamps"}) {
            eng::Node* n = loans->getChildByName(name);
            if (!n) continue;
            const eng::Vec2 p = n->getPosition();
            n->setPosition(middle + (p.x - middle) * s, top + fit.delta - (top - p.y) * s);
            n->setScale(n->getScale() * s);
        }
    }

    // ---- The shell ---------------------------------------------------------------------------------------

    void rebuild(bool first) {
        // All tab contents are hidden first and the branch below shows its own, so nothing of the
        // other tab remains. The first flag concerns the friends list; the loan grid is drawn from
        // its top on each rebuild.
        show(root(), "pnlFriend", false);
        show(root(), "pnlMercenary", false);
        show(root(), "pnlEmpty", false);
        show(root(), "on1", mode_ == 1);
        show(root(), "off1", mode_ != 1);
        show(root(), "on2", mode_ == 2);
        show(root(), "off2", mode_ != 2);
        // A missing gate counts as closed, and the mercenaries tab is then hidden.
        const bool mercOpen =
            hooks_ && hooks_->gate && hooks_->gate->isUnlocked(num(FuncType::FuncType_Mercenary));
        show(root(), "tab2", mercOpen);
        // A lone friends tab stands where the strip of two is centred.
        if (auto* t1 = widgetIn(root(), "tab1"); t1 && tab1X_ == 0) tab1X_ = t1->getPositionX();
        if (auto* t2 = widgetIn(root(), "tab2"); t2 && tab2X_ == 0) tab2X_ = t2->getPositionX();
        if (auto* t1 = widgetIn(root(), "tab1")) t1->setPositionX(mercOpen ? tab1X_ : (tab1X_ + tab2X_) / 2);
        // The tab that is already open does not take touches.
        if (auto* t1 = widgetIn(root(), "tab1")) t1->setTouchEnabled(mode_ != 1);
        if (auto* t2 = widgetIn(root(), "tab2")) t2->setTouchEnabled(mode_ != 2);
        if (mode_ == 1) {
            show(root(), "pnlFriend", true);
            setText(root(), "lblTitle", ctx().lan("好友"));
            // firstFriends_ makes the first draw after onEnter start at the top even if the caller
            // asked to keep the place.
            drawFriendsTab(first || firstFriends_);
            firstFriends_ = false;
        } else {
            show(root(), "pnlMercenary", true);
            setText(root(), "lblTitle", ctx().lan("佣兵"));
            drawMercenaryTab(true);
            startCountdown();
        }
        // A waiting application or a friendship point to take lights the dot. It is drawn on the
        // on or the off picture of the tab, whichever is visible.
        const bool friendDot = chat() && (chat()->hasUnseenFriendApply() || hasWaitingPoint());
        show(root(), "redOn1", friendDot && mode_ == 1);
        show(root(), "redOff1", friendDot && mode_ != 1);
        mercenaryDots();
    }

    // Looks through the manager's own list and not friends_, because friends_ is refreshed only
    // when the friends tab is drawn while this dot is needed on both tabs. Stops at the first
    // friend with a point waiting.
    bool hasWaitingPoint() const {
        if (!chat()) return false;
        for (const Value& f : chat()->getFrientList())
            if (isFriendPointWaiting(chat()->friendPoint(), f.getTable("user").getInt("user_id")))
                return true;
        return false;
    }

    // Kept apart from rebuild so that a red-dot event can update the dots without redrawing the
    // lists. The tab's dot lights for applications and for new loans, the manage button's dot for
    // applications alone: a new loan by itself marks the tab but not the button.
    void mercenaryDots() {
        const bool apply = hooks_ && hooks_->dots && hooks_->dots->getMercenaryRedPoint_apply_me();
        const bool lend = hooks_ && hooks_->dots && hooks_->dots->getMercenaryRedPoint_lend_me();
        show(root(), "redOn2", (apply || lend) && mode_ == 2);
        show(root(), "redOff2", (apply || lend) && mode_ != 2);
        show(root(), "redMercManage", apply);
    }

    // The tab switches only after the server has answered with OK; until then, and after a
    // failure, the friends tab stays. The reply must be stored before rebuild, because
    // drawMercenaryTab builds the grid from gridReply_. The guide check comes last, when the tab
    // is already drawn.
    void enterMercenaryTab() {
        if (mode_ == 2 || !ctx().apis) return;
        ctx().apis->MercenaryApi.GetMercenaryLists(whileShown([this](const RpcRet& ret, const Value& reply) {
                                                       if (ret.retcode != WCODE::OK) return;
                                                       gridReply_ = reply;
                                                       mode_ = 2;
                                                       firstGrid_ = true;
                                                       rebuild(true);
                                                       if (hooks_ && hooks_->tutorial)
                                                           (void)hooks_->tutorial->checkGuideLine(
                                                               kGuideLineMercenary, 1, [] {});
                                                   }),
                                                   1, 0);
    }

    // ---- Friends tab -------------------------------------------------------------------------------------

    void drawFriendsTab(bool first) {
        // A sorted copy that the cells and the head taps use by index. Without a chat manager it
        // is empty, and the tab shows its empty state.
        friends_ = chat() ? sortFriends(chat()->getFrientList(), now()) : std::vector<Value>{};
        const FriendPointState state = chat() ? chat()->friendPoint() : FriendPointState{};
        setText(root(), "lblCount",
                fmt::format("{}({}/{})", ctx().lan("好友数量"), friends_.size(), kFriendMax));
        setText(root(), "lblPoint", std::to_string(state.point));
        setText(
            root(), "lblSend",
            ctx().text.lan("每日赠送上限 :（{1}/{2})", {Value(static_cast<int64_t>(state.sent.size())),
                                                        Value(static_cast<int64_t>(kFriendPointSendMax))}));
        // With no friends there is nothing to send to or take from, so the batch button and the
        // daily limit are hidden along with the list.
        const bool empty = friends_.empty();
        show(root(), "pnlEmpty", empty);
        setText(root(), "lblEmpty", ctx().lan("还没有好友，快去添加吧"));
        show(root(), "pnlList", !empty);
        show(root(), "btnAll", !empty);
        show(root(), "lblSend", !empty);
        // The layout position is remembered before the button is first moved. With an empty list
        // the button stands alone in the middle of the tab, and once there are friends it returns
        // to manageX_.
        if (auto* manage = widgetIn(root(), "btnManage"); manage && manageX_ == 0)
            manageX_ = manage->getPositionX();
        if (auto* manage = widgetIn(root(), "btnManage"))
            manage->setPositionX(
                empty ? (child("pnlFriend") ? child("pnlFriend")->getContentSize().width / 2 : manageX_)
                      : manageX_);
        show(root(), "redManage", chat() && chat()->hasUnseenFriendApply());
        show(root(), "redAll", hasWaitingPoint());
        // Has to follow the assignment of friends_, since the cells built by the reload read from
        // it.
        reloadKeepingPlace(friendList_, friendConfig_, static_cast<int>(friends_.size()), rowHeight_, first);
    }

    // The rows at the top stay where they were; a first build shows the top.
    static void reloadKeepingPlace(const std::shared_ptr<TableViewWithBar>& list,
                                   const TableViewConfigPtr& config, int cells, float cellHeight,
                                   bool first) {
        // The list and its config may not exist yet, and the shared function takes references. The
        // zq:: prefix is needed because the plain name would find this member function instead.
        if (list && config) zq::reloadKeepingPlace(*list, *config, cells, cellHeight, first);
    }

    // Cells are recycled, so the touch handlers are bound only when the row is first made. For
    // this reason they must not capture idx; they read the widget's tag, which fillFriendRow sets
    // anew for each friend.
    eng::TableViewCellPtr friendCell(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell = view.dequeueCell(1);
        if (!cell) cell = eng::TableViewCell::create(1);
        bool made = false;
        eng::Widget* row = rowIn(ctx(), *cell, "friendListItem", "pnl01", &made);
        if (!row) return cell;
        if (made) {
            for (const char* unused : {"btnAdd", "btnRefuse", "btnDelete", "btnBlack", "chkSelect"})
                show(row, unused, false);
            row->setTouchEnabled(false);
            // The tag is read at the moment of the tap, and the take flag decides which of the two
            // actions onePoint performs.
            auto bindButton = [this, row](const char* name, bool take) {
                if (auto* b = widgetIn(row, name))
                    cellTouch(
                        b, [this, take](eng::Widget& w) { onePoint(w.getTag(), take); }, {},
                        ctx().touchEnv());
            };
            bindButton("btnSend", false);
            bindButton("btnTake", true);
            if (auto* head = widgetIn(row, "nodeHead"))
                cellTouch(
                    head, [this](eng::Widget& w) { openCard(w.getTag()); }, {}, ctx().touchEnv());
        }
        const size_t i = static_cast<size_t>(idx);
        // An index beyond the snapshot returns the cell without filling it. A negative index turns
        // into a very large unsigned number and is caught by the same test.
        if (i >= friends_.size()) return cell;
        fillFriendRow(*row, friends_[i], i);
        return cell;
    }

    // Sets every changing part in both directions, on as well as off, because a recycled row still
    // carries the state of the friend it showed before. The tags differ in meaning: the two
    // buttons carry the user id, the head carries the index in friends_.
    void fillFriendRow(eng::Widget& row, const Value& record, size_t index) {
        const Value user = record.getTable("user");
        const int64_t id = user.getInt("user_id");
        const std::string flag = record.getTable("ally").getString("flag");
        // A friend in no union gets [---] before the name; with the flag ABC the label starts with
        // [ABC].
        setText(&row, "lblName",
                (flag.empty() ? std::string("[---]") : "[" + flag + "]") +
                    getOtherUserName(ctx().text, user.getString("name")));
        setText(&row, "lblLevel", "Lv." + std::to_string(user.getInt("usr_lvl")));
        setText(&row, "lblPower", getFormatNum(record.getInt("power")));
        // An online_time of 0 means online, and a positive value is the moment the friend was last
        // seen. With now at 1000000 and online_time 999400, getTimeTips receives 600. If the field
        // is missing, neither label is shown.
        const Value* online = record.find("online_time");
        const bool isOnline = online && online->asInt() == 0;
        show(&row, "imgOnline", isOnline);
        show(&row, "lblOnline", isOnline);
        show(&row, "lblOffline", online && online->asInt() > 0);
        setText(&row, "lblOffline",
                online && online->asInt() > 0 ? getTimeTips(ctx().text, now() - online->asNumber())
                                              : std::string());
        // Used without a null check because friends_ is filled only from an existing chat manager,
        // so a row with data implies one.
        const FriendPointState& state = chat()->friendPoint();
        if (auto* send = dynamic_cast<eng::Button*>(widgetIn(&row, "btnSend"))) {
            const bool sent = state.sent.contains(id);
            send->loadTextureNormal(sent ? kSendOff : kSendOn);
            send->setTouchEnabled(!sent);
            send->setTag(static_cast<int>(id));
        }
        // There are three states: already taken shows the off picture without touch, waiting shows
        // the on picture with touch, and a friend who has sent nothing has no button at all.
        if (auto* take = dynamic_cast<eng::Button*>(widgetIn(&row, "btnTake"))) {
            const bool taken = state.recv.contains(id);
            const bool waiting = isFriendPointWaiting(state, id);
            take->setVisible(taken || waiting);
            take->loadTextureNormal(taken ? kTakeOff : kTakeOn);
            take->setTouchEnabled(waiting);
            take->setTag(static_cast<int>(id));
        }
        if (auto* head = widgetIn(&row, "nodeHead")) {
            head->setTag(static_cast<int>(index));
            if (ctx().cells)
                fillPlayerHead(*ctx().cells, placeIn(ctx(), head, "headBag03", "pnl01_a1"),
                               PlayerHeadParams{.picType = kPlayerHeadPictureOnly,
                                                .numPicId = user.getInt("avatar", 1)});
        }
    }

    // The index comes from a tag set when the row was filled, so it is checked against the current
    // list before use.
    void openCard(int index) {
        if (index < 0 || static_cast<size_t>(index) >= friends_.size()) return;
        const Value& f = friends_[static_cast<size_t>(index)];
        ctx().panels->open("friendInfo2", PanelParams(Value::record({{"user", f.get("user")},
                                                                     {"time", Value(f.getInt("online_time"))},
                                                                     {"layer", Value("chat")}})));
    }

    // The daily limits are tested before the request, each against its own set: recv for taking,
    // sent for sending. At the limit the player gets a message and nothing is sent.
    void onePoint(int64_t id, bool take) {
        if (!chat() || !ctx().apis) return;
        const FriendPointState& state = chat()->friendPoint();
        if (take && state.recv.size() >= kFriendPointRecvMax) return toast("今日可领取友情点已达上限");
        if (!take && state.sent.size() >= kFriendPointSendMax) return toast("今日可赠送友情点已达上限");
        // Exactly one of the two lists holds the id and the other stays empty.
        std::vector<int64_t> one{id};
        sendPoints(take ? one : std::vector<int64_t>{}, take ? std::vector<int64_t>{} : one);
    }

    // The two messages separate two cases: the day's allowance is used up, or there is allowance
    // left but no friend on the list to use it on. The batch is worked out from friends_, the list
    // the player sees.
    void takeAndSendAll() {
        if (!chat()) return;
        if (!canFriendPointBatch(chat()->friendPoint())) return toast("次数已用完");
        const FriendPointBatch batch = friendPointBatch(friends_, chat()->friendPoint());
        if (batch.sent.empty() && batch.recv.empty()) return toast("没有可以操作的好友");
        sendPoints(batch.recv, batch.sent);
    }

    // The reply reaches the manager whether or not the list is still open; only the redraw needs it.
    void sendPoints(const std::vector<int64_t>& recv, const std::vector<int64_t>& sent) {
        if (!ctx().apis) return;
        ChatMgr* mgr = chat();
        // The callback captures the manager and not the panel, and it is not wrapped in
        // whileShown, so the manager has to outlive the request. An empty id list is passed as an
        // unset OptIds and not as an empty vector.
        ctx().apis->ChatApi.FriendPoint(
            [mgr](const RpcRet&, const Value& reply) {
                // A reply without a friend_point table leaves the manager's state as it was.
                if (mgr && reply.getTable("friend_point").isTable())
                    mgr->setFriendPointInfo(reply.get("friend_point"));
            },
            recv.empty() ? OptIds{} : OptIds{recv}, sent.empty() ? OptIds{} : OptIds{sent});
    }

    // ---- Mercenaries tab ---------------------------------------------------------------------------------

    void selectCamp(int tag, bool touched) {
        // Tags count from 1 and the table from 0, so tag 2 selects ForceTypeTable[1]. A tag
        // outside the range, such as the 0 set in onEnter, means no camp filter.
        force_ = tag >= 1 && tag <= static_cast<int>(ForceTypeTable.size())
                     ? num(ForceTypeTable[static_cast<size_t>(tag - 1)])
                     : num(ForceType::ForceTypeAll);
        // Only a player's tap redraws. The reset in onEnter happens before the lists are filled,
        // and rebuild draws afterwards anyway.
        if (touched && mode_ == 2) drawMercenaryTab(true);
    }

    void drawMercenaryTab(bool first) {
        // The filter is applied to the stored reply, so changing the camp needs no new request.
        grid_ = rules() ? mercenaryGrid(*rules(), gridReply_, force_) : std::vector<MercenaryGridEntry>{};
        if (gridList_ && gridConfig_) {
            eng::TableView* view = gridList_->tableView();
            // The offset is read before reloadData, which may move the view, and set again
            // afterwards. It is clamped to the range for the new cell count, so a grid that became
            // shorter is not left scrolled past its end.
            const float offset = view->getContentOffset().y;
            // Rounds up to whole rows: 11 entries give (11 + 4) / 5 = 3, 10 give 2, and none gives
            // 0.
            gridConfig_->CELL_NUM = static_cast<int>((grid_.size() + kGridPerRow - 1) / kGridPerRow);
            view->reloadData();
            if (!first) view->setContentOffset({0, getTableViewMinAndMaxOffestY(*gridConfig_).clamp(offset)});
        }
        borrowed_ = rules() ? getMercenaryList_lend_me(*rules()) : std::vector<Value>{};
        int64_t newest = 0;
        // The widget names count from 1 and borrowed_ from 0. Unfilled slots are written too, with
        // empty texts and the free label, so that a returned loan does not leave its lender on
        // screen.
        for (int i = 1; i <= 3; ++i) {
            const bool filled = static_cast<size_t>(i) <= borrowed_.size();
            const Value loan = filled ? borrowed_[static_cast<size_t>(i - 1)] : Value();
            show(root(), fmt::format("lblFree{}", i), !filled);
            const Value lender = loan.getTable("lender");
            setText(root(), fmt::format("lblLender{}", i),
                    filled ? getOtherUserName(ctx().text, lender.getString("name")) : std::string());
            setText(
                root(), fmt::format("lblUnion{}", i),
                filled ? getUnionNameByParams(lender.getString("ally_flag"), lender.getString("ally_name"), 2)
                       : std::string());
            if (eng::Node* anim = child(fmt::format("nodeAnim{}", i))) {
                // The old figure is removed on each draw; otherwise redraws would pile several
                // figures onto one slot.
                anim->removeAllChildren();
                if (filled) drawFigure(*anim, loan.getInt("gid"));
            }
            if (filled) newest = std::max(newest, loan.getInt("op_time"));
        }
        // Passes on the latest op_time among the loans just shown, or 0 if there are none. The
        // dots object is handed over as well, so mercenaryDots has to run after this call to show
        // the resulting state.
        if (rules() && hooks_ && hooks_->dots && hooks_->settings)
            setMercenaryOpTime_lend_me_lastOpenLayer(*rules(), *hooks_->settings, *hooks_->dots, newest);
        mercenaryDots();
    }

    // One table cell holds a row of up to five heroes. As in friendCell, handlers are bound once
    // per made row and find their entry through the tag.
    eng::TableViewCellPtr gridCell(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell = view.dequeueCell(2);
        if (!cell) cell = eng::TableViewCell::create(2);
        bool made = false;
        eng::Widget* row = rowIn(ctx(), *cell, "headBag01Mercenary", "pnlMercRow", &made);
        if (!row) return cell;
        for (int k = 1; k <= kGridPerRow; ++k) {
            auto* slot = widgetIn(row, fmt::format("head{}", k));
            if (!slot) continue;
            if (made) {
                slot->setTouchEnabled(true);
                cellTouch(
                    slot, [this](eng::Widget& w) { openHireList(w.getTag()); }, {}, ctx().touchEnv());
            }
            // Row 2 with k 3 gives 2 * 5 + 2 = 12, the thirteenth entry. Slots beyond the end of
            // grid_ in the last row are hidden, and their tags are left alone because a hidden
            // slot is not used.
            const size_t at = static_cast<size_t>(idx) * kGridPerRow + static_cast<size_t>(k - 1);
            slot->setVisible(at < grid_.size());
            if (at >= grid_.size()) continue;
            const MercenaryGridEntry& e = grid_[at];
            slot->setTag(static_cast<int>(at));
            show(slot, fmt::format("lblApplied{}", k), e.is_my_apply);
            // Each head's parts carry its number in their names as well. An entry with star 0 is
            // drawn grey.
            if (ctx().cells)
                fillHeroHead(*ctx().cells,
                             placeIn(ctx(), slot->findChildByName(fmt::format("nodeHead{}", k)), "headBag01",
                                     "pnl01_headBag01"),
                             HeadParams{.gid = e.gid, .isShowLevel = false, .isGray = e.star == 0});
        }
        return cell;
    }

    // Asks for the offers of this one hero at each tap and opens the list only if the answer is
    // OK. The gid is read before the request leaves, so a change of grid_ in the meantime does not
    // alter it.
    void openHireList(int at) {
        if (at < 0 || static_cast<size_t>(at) >= grid_.size() || !ctx().apis) return;
        ctx().apis->MercenaryApi.GetMercenaryLists(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode == WCODE::OK)
                    ctx().panels->open("mercenaryList", PanelParams(Value::record({{"data", reply}})));
            }),
            2, grid_[static_cast<size_t>(at)].gid);
    }

    // The borrowed hero's fight skeleton at the slot's scale, facing the way its row says.
    void drawFigure(eng::Node& holder, int64_t gid) {
        // The path goes from the hero's row to its active skill and from there to the skill's
        // Comic name, so a Comic of abc loads spine:fight.abc:1002:1. If one link is missing, the
        // slot stays without a figure.
        if (!ctx().cfg || !ctx().skeletons) return;
        const auto* hero = ctx().cfg->get_t_kd_cfg_hero_by(gid);
        const auto* skill = hero ? ctx().cfg->get_t_kd_cfg_skill_by(hero->SkillActive) : nullptr;
        if (!skill) return;
        auto figure = createSpineByFormat(*ctx().skeletons,
                                          fmt::format("spine:fight.{}:1002:1", skill->Comic), ctx().log);
        if (!figure) return;
        figure->setAnimation(0, "1002", true);
        figure->setPosition(holder.getContentSize().width / 2, 0);
        figure->setScale(kFigureScale);
        // Must come after setScale, which sets both axes and would undo the mirroring.
        if (hero->Face2 != 0) figure->setScaleX(-kFigureScale);
        holder.addChild(figure);
    }

    // Slots count from 1, so slot 3 with two loans is out of range and the tap does nothing.
    void openBorrowed(int slot) {
        if (static_cast<size_t>(slot) > borrowed_.size() || !rules()) return;
        const Value& loan = borrowed_[static_cast<size_t>(slot - 1)];
        // The sequence number identifies the loan to be returned, so without one the return view
        // is not opened.
        if (loan.getInt("seqno") == 0) return;
        const int64_t gid = loan.getInt("gid"), level = loan.getInt("level");
        // The loan record holds only sums for the equipment's colour and level;
        // getMercenaryEquipTable turns them into the equipment that the hero view shows.
        HeroInfoHero hero =
            mercenaryInfoHero(gid, level,
                              getMercenaryEquipTable(*rules(), gid, loan.getInt("sum_equip_color"),
                                                     loan.getInt("sum_equip_level")));
        hero.userData = loan.get("lender");
        hero.returnSeqno = loan.getInt("seqno");
        // heroInfoHeroParams may yield nothing, and then no panel opens.
        if (auto params = heroInfoHeroParams(*rules(), hero, num(HeroMode::HeroModeMercenaryReturn)))
            ctx().panels->open("heroInfo", PanelParams(*params));
    }

    // Drops a countdown that is still running, so repeated rebuilds do not leave two. The text is
    // written at once, without waiting a second for the first tick, and a task is scheduled only
    // while time remains.
    void startCountdown() {
        unschedule("mercenaryCountdown");
        if (!writeCountdown()) return;
        schedule(
            "mercenaryCountdown",
            [this](float) {
                // The task removes itself when the time is up, leaving the last written text in
                // place.
                if (!writeCountdown()) unschedule("mercenaryCountdown");
            },
            1.0F);
    }
    // False once the time is up.
    bool writeCountdown() {
        // A missing value counts as 0, which is already expired, so no countdown is started for
        // it.
        const int64_t expired = ctx().data.get("user", "mercenaryExpired").asInt(0);
        const auto [days, hours] = mercenaryReturnLeft(expired, now());
        setText(root(), "lblCountdown",
                ctx().text.lan("{1}天{2}小时后统一归还", {Value(days), Value(hours)}));
        return static_cast<double>(expired) > now();
    }

    FriendsHooksPtr hooks_;
    // 1 is the friends tab and 2 the mercenaries tab.
    int mode_ = 1;
    float tab1X_ = 0, tab2X_ = 0;  // where the layout places the two tabs
    bool firstFriends_ = true, firstGrid_ = true;
    int64_t force_ = num(ForceType::ForceTypeAll);
    // Default for a row layout that could not be measured; init normally replaces it.
    float rowHeight_ = 130;
    // The layout's x of the manage button; 0 means it has not been read yet.
    float manageX_ = 0;
    std::vector<Value> friends_;
    // The last successful answer for the whole grid, kept unfiltered so that each camp choice can
    // be worked out from it again.
    Value gridReply_;
    std::vector<MercenaryGridEntry> grid_;
    // Filled by drawMercenaryTab in slot order; openBorrowed looks up the tapped slot here.
    std::vector<Value> borrowed_;
    std::shared_ptr<TableViewWithBar> friendList_, gridList_;
    TableViewConfigPtr friendConfig_, gridConfig_;
};

}  // namespace

// The factory keeps its own shared pointer to the hooks, so they live as long as the factory entry
// and are the same object for each panel it makes.
void registerFriendListPanel(PanelFactory& panels, FriendsHooksPtr hooks) {
    panels.add("friendList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<friendList>(ctx, hooks);
    });
}

void registerFriendsPanels(PanelFactory& panels, FriendsHooksPtr hooks) {
    registerFriendListPanel(panels, hooks);
    registerFriendManagePanel(panels, hooks);
    registerMercenaryListPanel(panels, hooks);
    registerMercenaryManagePanel(panels, hooks);
    registerFriendInfo2Panel(panels, hooks);
}

namespace {

// The friends button's news and the loans' expiry, which the city overlay and the campaign page read.
class FriendsNews final : public FriendsOffer {
public:
    FriendsNews(const FeatureServices& s, const ChatMgr& chat) : s_(s), chat_(chat) {}
    bool friendNews() const override {
        const MercenaryDots& dots = s_.states.get<MercenaryDots>();
        return isNewFriendApply(chat_) || isNewFriendPoint(chat_) || dots.getMercenaryRedPoint_lend_me() ||
               dots.getMercenaryRedPoint_apply_me();
    }
    void checkLoansExpired() const override { checkMercenaryExpired(s_.rules); }

private:
    const FeatureServices& s_;
    const ChatMgr& chat_;
};

}  // namespace

// The panels are registered even without services; their hooks are then empty and the panels fall
// back to empty lists and a hidden mercenaries tab.
void registerFriendsFeature(FeatureRegistry& registry) {
    registerFriendsEntries(registry);
    auto hooks = std::make_shared<FriendsHooks>();
    if (const FeatureServices* s = registry.services) {
        // The result of find is dereferenced at once, so the social managers must already be on
        // offer when this feature is registered.
        const SocialManagers& social = *s->offers.find<SocialManagers>();
        hooks->chat = &social.chat();
        hooks->unionMgr = &social.unionMgr();
        hooks->dots = &s->states.get<MercenaryDots>();
        hooks->settings = &s->settings;
        // Kept as a pointer that may be null; the friends panel tests it before asking whether the
        // mercenaries are unlocked.
        hooks->gate = s->offers.find<FunctionGate>();
        hooks->tutorial = &s->tutorial;
    }
    registerFriendsPanels(registry.panels, std::move(hooks));
    if (!registry.services) return;
    const FeatureServices& s = *registry.services;
    // The object returned by provide is stored in the registry's owned list, which ties the
    // offer's lifetime to the registry.
    registry.owned.push_back(s.offers.provide<FriendsOffer>(
        std::make_shared<FriendsNews>(s, s.offers.find<SocialManagers>()->chat())));
    // The loans' dots (a new borrowed hero, a loan application) follow the store's red-dot events.
    wireMercenaryRedDots(
        s.redDotEvents, s.rules, [&settings = s.settings] { return &settings; },
        s.states.get<MercenaryDots>());
}

}  // namespace zq
