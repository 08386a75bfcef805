// setServer: every game server in ranges of ten, the servers where the account has a role, and the move to
// another server. It fetches the hosted server list and the account's roles each time it opens and builds
// its two lists once both have come back, in either order; a move asks the native layer, whose answer
// restarts the game into the chosen server.
//
// Replies and downloads that arrive after the screen has closed reach nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/login/HttpFileDownLoad.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginPanels.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ServerInfo.h"
#include "game/login/ServerList.h"
#include "game/net/api/GameApis.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// Joins two independent answers, the downloaded server list and the account's roles, into a menu
// of ranges on the left and the servers of the chosen range on the right. Entering resets all
// state, creates both tables empty and then starts the two requests; whichever answer completes
// the pair fills the menu and shows its first entry. Choosing an entry replaces the rows, and
// tapping a row asks for confirmation before the native layer is called. Table indexes and cell
// tags count from 1, the vectors behind them from 0.
constexpr float kMenuWidth = 160, kMenuHeight = 80;
constexpr float kRowWidth = 515, kRowHeight = 115;

class setServer final : public Panel {
public:
    setServer(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        leftMenu_ = bind("leftMenu");
        rightServer_ = bind("rightServer");
        cmnTipBg_ = bind("cmnTipBg");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        // Read once: the move that follows restarts the game, which releases this panel.
        const Value id = s_.fields ? s_.fields->server_id : Value();
        // An id that is missing or not a number counts as server 1. The value decides which row is
        // marked as current and refuses a move to that same server.
        current_ = id.isNumber() ? id.asInt() : 1;
    }

    void onEnter() override {
        servers_ = {};
        roles_.clear();
        // Both flags must drop on every entry, or an answer from the last visit could pair with a
        // new one and build the lists too early.
        haveServers_ = haveRoles_ = false;
        menu_.clear();
        rows_.clear();
        if (cmnTipBg_) cmnTipBg_->setVisible(true);
        // Runs before either request, because the answers write to the table configs made here.
        createLists();
        // Without a resource host there is no server list, so the lists could never be built.
        if (!s_.downloader || s_.resource.resourceHost.empty()) return;
        fetchServers();
        if (ctx().apis)
            ctx().apis->UserApi.GetAccountRoles(whileShown([this](const RpcRet& ret, const Value& msg) {
                // A refused request leaves haveRoles_ false, so the lists stay empty and the
                // notice stays up. An OK answer with no roles still sets the flag.
                if (ret.retcode != WCODE::OK) return;
                roles_ = readAccountRoles(msg);
                haveRoles_ = true;
                buildWhenBoth();
            }));
    }

    void onExit() override {
        if (s_.downloader) s_.downloader->setCallBackFunc({});
        // The tables are dropped on leaving because onEnter builds new ones each time; without
        // this a second visit would stack another pair on the same areas.
        for (auto* list : {&menuList_, &rowList_}) {
            if (*list) (*list)->removeFromParent();
            list->reset();
        }
    }

    // For the tests: the menu and the rows on show.
    const std::vector<ServerMenuEntry>& menu() const { return menu_; }
    const std::vector<ServerRow>& rows() const { return rows_; }

private:
    void fetchServers() {
        if (!s_.downloader || s_.resource.resourceHost.empty()) return;
        s_.downloader->sendHttpRequest(remoteAssetUrl(s_.resource.resourceHost, "serverlist"),
                                       std::string(kServerInfoTaskId),
                                       whileShown([this](const HttpFileDownLoad::Outcome& out) {
                                           // A failed download, another task's id or an unreadable
                                           // file ends here with haveServers_ still false, so the
                                           // panel goes on showing its notice.
                                           if (!out.succeeded() || out.id != kServerInfoTaskId) return;
                                           std::optional<Value> table = readServerInfoFile(out.path);
                                           if (!table) return;
                                           servers_ = readServerStatusList(*table);
                                           haveServers_ = true;
                                           buildWhenBoth();
                                       }));
    }

    // Both answers are needed, whichever came first: an account with no role still sees every server.
    void buildWhenBoth() {
        // Called after each answer, and the first call normally stops here. An empty server list
        // stops it as well and leaves the notice up.
        if (!haveServers_ || !haveRoles_ || servers_.size() == 0) return;
        if (cmnTipBg_) cmnTipBg_->setVisible(false);
        menu_ = buildServerMenu(servers_, roles_);
        // The table shares this config, so the count has to be set before reloadData for the new
        // entries to appear.
        menuConfig_->CELL_NUM = static_cast<int>(menu_.size());
        if (menuList_) menuList_->tableView()->reloadData();
        showEntry(0);
    }

    void createLists() {
        // Both tables start with no cells; the configs are kept as members so that later counts
        // can be written into them.
        menuConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{
            .CELL_WIDTH = kMenuWidth, .CELL_HEIGHT = kMenuHeight, .CELL_NUM = 0, .SROLL_BAR_SIZE = 0});
        rowConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{
            .CELL_WIDTH = kRowWidth, .CELL_HEIGHT = kRowHeight, .CELL_NUM = 0, .SROLL_BAR_SIZE = 0});
        menuList_ =
            makeList(leftMenu_, menuConfig_, [this](eng::TableViewCell& c, int i) { fillMenuCell(c, i); });
        rowList_ =
            makeList(rightServer_, rowConfig_, [this](eng::TableViewCell& c, int i) { fillRowCell(c, i); });
    }

    std::shared_ptr<TableViewWithBar> makeList(eng::Node* area, const TableViewConfigPtr& config,
                                               TableViewWithBar::RefreshCell fill) {
        // An area missing from the layout gives no table. Callers therefore test the list pointer,
        // while the config exists either way.
        if (!area) return nullptr;
        config->TABLE_VIEW_WIDTH = area->getContentSize().width;
        config->TABLE_VIEW_HEIGHT = area->getContentSize().height;
        return TableViewWithBar::create(WidgetEnv::of(ctx()),
                                        TableViewWithBar::Params{.TableViewConfig = config,
                                                                 .parent = area,
                                                                 .refreshcell = std::move(fill),
                                                                 .direction = eng::ScrollDirection::Vertical,
                                                                 .isBounce = false});
    }

    // Takes a 0-based position in the menu, unlike the cell handlers, which get 1-based indexes.
    void showEntry(size_t chosen) {
        if (chosen >= menu_.size()) return;
        // The number of listed servers stands in for the newest server's number when the rows are
        // made.
        const int64_t newest = static_cast<int64_t>(servers_.size());
        rows_ = showRows(menu_[chosen], newest);
        rowConfig_->CELL_NUM = static_cast<int>(rows_.size());
        if (!rowList_) return;
        AnimatedTableView* view = rowList_->tableView();
        view->reloadData();
        // Brings the current server's row into view. The offset can only be moved after reloadData
        // has laid out the new rows. 4 rows down adds 4 * 115 = 460 to y, and the cap at the
        // largest offset keeps the table from scrolling past its end.
        if (int down = currentRowScroll(rows_, current_); down > 0) {
            eng::Vec2 at = view->getContentOffset();
            at.y = std::min(at.y + static_cast<float>(down) * kRowHeight, view->maxContainerOffset().y);
            view->setContentOffset(at);
        }
    }

    // A cell's item: the layout's pnlServer01, made once per cell and filled at every reuse.
    eng::Node* item(eng::TableViewCell& cell, std::string_view layout, float height) {
        if (eng::Node* made = cell.getChildByName("item1")) return made;
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        if (!load) {
            ctx().error("setServer: " + load.error);
            return nullptr;
        }
        // A layout without pnlServer01 is refused, since the fill methods look up their touch area
        // by that name. The whole root is kept, not just that child.
        eng::NodePtr node = load.root->findChildByName("pnlServer01") ? load.root : nullptr;
        if (!node) return nullptr;
        node->setName("item1");
        node->setPosition({0, 0});
        (void)height;
        cell.addChild(node);
        return node.get();
    }

    // The toolkit's player head, made once inside the row's head node.
    eng::Node* headCell(eng::Node& holder) {
        // Finding the head's inner node means it was built by an earlier fill; it is returned as
        // it is, so refills do not pile up heads.
        if (eng::Node* made = holder.findChildByName("pnl01_a1")) return made;
        eng::LayoutLoad load = createWidget(ctx().layouts, "headBag03");
        if (!load) return nullptr;
        load.root->setScale(0.8f);
        load.root->setPosition({-44, -44});
        holder.addChild(load.root);
        return load.root->findChildByName("pnl01_a1");
    }

    static void show(eng::Node* root, std::string_view name, bool visible) {
        if (eng::Node* n = root->findChildByName(name)) n->setVisible(visible);
    }
    static void text(eng::Node* root, std::string_view name, const std::string& value) {
        if (auto* t = dynamic_cast<eng::Text*>(root->findChildByName(name))) t->setString(value);
    }

    void fillMenuCell(eng::TableViewCell& cell, int index) {
        eng::Node* root = item(cell, "serverItem1", kMenuHeight);
        if (!root || index < 1 || static_cast<size_t>(index) > menu_.size()) return;
        // Set on every fill, because the touch handler below finds its entry through this tag.
        root->setTag(index);
        const ServerMenuEntry& entry = menu_[static_cast<size_t>(index - 1)];
        text(root, "nodeNormalLbl", entry.isOwn() ? ctx().lan("我的服务器") : rangeLabel(entry));
        show(root, "nodeOnLbl", false);
        show(root, "nodeOnBg", entry.isSelect);
        auto* touch = dynamic_cast<eng::Widget*>(root->findChildByName("pnlServer01"));
        // Cells are reused while scrolling, so the handler is attached once and the marker child
        // records it. A second handler would run the choice twice for one tap.
        if (touch && !touch->getChildByName("wired")) {
            cellTouch(
                touch,
                [this, weak = std::weak_ptr<eng::Node>(root->shared_from_this())](eng::Widget&) {
                    // The weak pointer keeps the handler from holding its own cell alive, and the
                    // tag gives the entry the cell shows at the time of the tap.
                    if (auto r = weak.lock()) chooseEntry(r->getTag());
                },
                CellTouchParams{.clickScale = 0.98f}, ctx().touchEnv());
            auto mark = eng::Node::create();
            mark->setName("wired");
            touch->addChild(mark);
        }
    }

    void chooseEntry(int index) {
        if (index < 1 || static_cast<size_t>(index) > menu_.size()) return;
        const ServerMenuEntry& chosen = menu_[static_cast<size_t>(index - 1)];
        // Entries are matched by their range, and all flags are rewritten so that the earlier
        // choice loses its highlight. chosen refers into the same vector, which is fine here
        // because the loop changes only isSelect.
        for (ServerMenuEntry& e : menu_) e.isSelect = e.min == chosen.min && e.max == chosen.max;
        // Keeps the scroll offset, so the menu does not jump away from the entry just tapped; the
        // rows on the right do start afresh.
        if (menuList_) menuList_->tableView()->reloadData(eng::ReloadOffset::Keep);
        showEntry(static_cast<size_t>(index - 1));
    }

    void fillRowCell(eng::TableViewCell& cell, int index) {
        eng::Node* root = item(cell, "serverItem2", kRowHeight);
        if (!root || index < 1 || static_cast<size_t>(index) > rows_.size()) return;
        root->setTag(index);
        const ServerRow& row = rows_[static_cast<size_t>(index - 1)];
        text(root, "nodeNormaSv", "S" + std::to_string(row.serverid));
        show(root, "nodeOnSv", false);
        // A row carries a table in user only where the account has a role; otherwise the head is
        // hidden and the name cleared, so a reused cell does not show the last server's player.
        const bool hasRole = row.user.isTable();
        if (eng::Node* head = root->findChildByName("nodePlayerHead")) {
            head->setVisible(hasRole);
            // The head is built even for a row without a role, but it is filled only when there is
            // one. Level and picture fall back to 1 if the role lacks them.
            eng::Node* cellNode = headCell(*head);
            if (hasRole && cellNode && ctx().cells)
                fillPlayerHead(*ctx().cells, cellNode,
                               PlayerHeadParams{.numLevel = row.user.get("usr_lvl").asInt(1),
                                                .picType = 4,
                                                .numPicId = row.user.get("avatar").asInt(1)});
        }
        // The role's name is the player's own, never a text id.
        text(root, "nodeName", hasRole ? row.user.get("name").asString() : std::string());
        show(root, "newBg", row.isShowNew);
        show(root, "nodeOnBg", row.serverid == current_);
        if (eng::Node* body = root->findChildByName("nodeNormal"); body && ctx().cells)
            ctx().cells->colors().turnGray(*body, !row.open);
        auto* touch = dynamic_cast<eng::Widget*>(root->findChildByName("pnlServer01"));
        if (touch && !touch->getChildByName("wired")) {
            cellTouch(
                touch,
                [this, weak = std::weak_ptr<eng::Node>(root->shared_from_this())](eng::Widget&) {
                    if (auto r = weak.lock()) tapRow(r->getTag());
                },
                CellTouchParams{.clickScale = 1}, ctx().touchEnv());
            auto mark = eng::Node::create();
            mark->setName("wired");
            touch->addChild(mark);
        }
    }

    // The checks run in order: the current server is reported as such even if it is also closed,
    // and a closed one never reaches the question.
    void tapRow(int index) {
        if (index < 1 || static_cast<size_t>(index) > rows_.size()) return;
        const ServerRow row = rows_[static_cast<size_t>(index - 1)];
        if (row.serverid == current_) return toast("当前服务器");
        if (!row.open) return toast("服务器未开启");
        // Without the confirmation hook nothing is asked and nothing moves; there is no path that
        // switches servers unasked.
        if (!ctx().hooks.showConfirmTips) return;
        const std::string id = std::to_string(row.serverid);
        ctx().hooks.showConfirmTips(ConfirmTipsParams{
            .strTitle = ctx().lan("提示"),
            .strContent = ctx().text.lan("切换服务器到{1}, 需要重新启动游戏,是否要继续？", {Value("S" + id)}),
            .strConfirm = ctx().lan("确定"),
            .strCancel = ctx().lan("取消"),
            .confirmCallback =
                [platform = s_.platform, id] {
                    // The callback holds the platform pointer and the id, not the panel, so it
                    // still works if the panel has closed by the time the player confirms. The id
                    // goes out as bare digits, "12", while the question shows "S12".
                    if (platform) platform->gameserver_select(id);
                },
            .cancelCallback = {}});
    }

    // Translates the text before showing it, so callers pass the text id; without the hook the
    // message is dropped.
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    LoginServices& s_;
    eng::Node* leftMenu_ = nullptr;
    eng::Node* rightServer_ = nullptr;
    eng::Node* cmnTipBg_ = nullptr;
    int64_t current_ = 1;
    ServerStatusList servers_;
    std::vector<Value> roles_;
    // Set only by a usable answer and cleared on entry. They are kept apart from the data because
    // an empty role list is a valid answer.
    bool haveServers_ = false, haveRoles_ = false;
    std::vector<ServerMenuEntry> menu_;
    // The rows of the chosen menu entry only, replaced as a whole by showEntry; cell tags index
    // into it, so the table must be reloaded whenever it changes.
    std::vector<ServerRow> rows_;
    TableViewConfigPtr menuConfig_, rowConfig_;
    std::shared_ptr<TableViewWithBar> menuList_, rowList_;
};

}  // namespace

std::shared_ptr<Panel> makeSetServer(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setServer>(ctx, services);
}

}  // namespace zq
