// unionInvite: the players the server recommends for the own union, opened with {msg = the recommendation
// list; absent counts as empty}. Any number of rows can be ticked (a tap on the row, or all at once) and
// invited with one request; a tap on a head opens the player's card without ticking. The refresh asks for
// a new list. Rows are built on demand; a redraw after a tick or an invitation keeps the list's place.
// An error reply changes nothing: the rows and their ticks stay.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "game/core/Formats.h"
#include "game/net/api/GameApis.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

using namespace rows;

constexpr float kRowWidth = 700, kRowHeight = 135;
constexpr int64_t kInvite = 1, kRecommend = 2;
constexpr const char* kInviteOn = "ui/image/special/ui_other/Btn01Green.png";
constexpr const char* kInviteOff = "ui/image/special/ui_other/Btn02Purple.png";

class unionInvite final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnBack", [this] { close(); });
        onTap("btnRefresh", [this] { refresh(); });
        onTap("btnInvite", [this] { invite(); });
        onTap("btnSelectAll", [this] { selectAll(); });
        invite_ = bind<eng::Button>("btnInvite");
    }

    void onEnter() override {
        ensureList();
        first_ = true;
        build(params().get("msg"));
    }

    size_t rows() const { return rows_.size(); }
    bool ticked(size_t i) const { return i < rows_.size() && rows_[i].ticked; }

private:
    struct Row {
        Value record;
        bool ticked = false;
    };

    void toast(std::string_view source) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(source), 1);
    }

    void ensureList() {
        if (list_) return;
        eng::Node* holder = child("pnlList");
        const eng::Size view = holder ? holder->getContentSize() : eng::Size{kRowWidth, 900};
        config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = view.width,
                                                                     .TABLE_VIEW_HEIGHT = view.height,
                                                                     .CELL_WIDTH = kRowWidth,
                                                                     .CELL_HEIGHT = kRowHeight});
        list_ = verticalList(ctx(), holder, config_,
                             [this](AnimatedTableView& v, int idx) { return cell(v, idx); });
    }

    // Every row anew and unticked; the list reloads from the top.
    void build(const Value& list) {
        rows_.clear();
        if (const Table* t = list.table())
            for (auto [k, record] : *t)
                if (record.isTable()) rows_.push_back({record, false});
        const bool empty = rows_.empty();
        show(root(), "pnlEmpty", empty);
        show(root(), "pnlList", !empty);
        if (!empty) reload(true);
        drawHeader();
    }

    size_t tickedCount() const {
        size_t n = 0;
        for (const Row& r : rows_) n += r.ticked ? 1 : 0;
        return n;
    }

    void drawHeader() {
        const size_t ticked = tickedCount();
        if (rows_.empty()) {
            allTicked_ = false;
            setInvite(false, false);
            setText(root(), "lblSelectAll", ctx().lan("全选"));
            setText(root(), "lblTitle", ctx().lan("推荐玩家") + ": " + ctx().lan("无"));
            return;
        }
        allTicked_ = ticked == rows_.size();
        setInvite(ticked > 0, true);
        setText(root(), "lblSelectAll", ctx().lan(allTicked_ ? "取消全选" : "全选"));
        setTitle(ticked);
    }

    void setTitle(size_t ticked) {
        setText(root(), "lblTitle", fmt::format("{}({}/{})", ctx().lan("推荐玩家"), ticked, rows_.size()));
    }

    void setInvite(bool green, bool enabled) {
        invite_->loadTextureNormal(green ? kInviteOn : kInviteOff);
        invite_->setBright(enabled);
        invite_->setTouchEnabled(enabled);
    }

    void reload(bool first) {
        if (!list_ || !config_) return;
        reloadKeepingPlace(*list_, *config_, static_cast<int>(rows_.size()), kRowHeight, first || first_);
        first_ = false;
    }

    eng::TableViewCellPtr cell(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell = view.dequeueCell(1);
        if (!cell) cell = eng::TableViewCell::create(1);
        bool made = false;
        eng::Widget* row = rowIn(ctx(), *cell, "unionInviteItem", "pnlRow", &made);
        if (!row) return cell;
        if (made) {
            // The row's tap areas leave the head out: cells do not swallow touches, so an area under the
            // head would tick the row the head's tap opens the card for.
            for (const char* area : {"pnlTapBox", "pnlTap"})
                if (auto* tap = widgetIn(row, area))
                    cellTouch(tap, [this](eng::Widget& w) { flip(static_cast<size_t>(w.getTag())); }, {},
                              ctx().touchEnv());
            if (auto* head = widgetIn(row, "nodeHead")) {
                head->setTouchEnabled(true);
                cellTouch(head, [this](eng::Widget& w) { openCard(static_cast<size_t>(w.getTag())); }, {},
                          ctx().touchEnv());
            }
        }
        const size_t i = static_cast<size_t>(idx);
        if (i >= rows_.size()) return cell;
        const Value user = rows_[i].record.getTable("user");
        row->setTag(idx);
        for (const char* area : {"pnlTapBox", "pnlTap"})
            if (auto* tap = widgetIn(row, area)) tap->setTag(idx);
        if (auto* head = widgetIn(row, "nodeHead")) {
            head->setTag(idx);
            if (ctx().cells)
                fillPlayerHead(*ctx().cells, placeIn(ctx(), head, "headBag03", "pnl01_a1"),
                               PlayerHeadParams{.picType = kPlayerHeadPictureOnly,
                                                .numPicId = user.getInt("avatar", 1)});
        }
        setText(row, "lblName", getOtherUserName(ctx().text, user.getString("name")));
        setText(row, "lblLevel", std::to_string(user.getInt("usr_lvl")));
        setText(row, "lblPower", getFormatNum(rows_[i].record.getInt("power")));
        show(row, "imgTick", rows_[i].ticked);
        return cell;
    }

    void flip(size_t i) {
        if (i >= rows_.size()) return;
        rows_[i].ticked = !rows_[i].ticked;
        drawHeader();
        reload(false);
    }

    void openCard(size_t i) {
        if (i < rows_.size() && ctx().panels)
            ctx().panels->open("friendInfo2", Value::record({{"user", rows_[i].record.get("user")}}));
    }

    // On an empty list the flag still toggles: the title shows 0 over 0 and the button turns active.
    void selectAll() {
        allTicked_ = !allTicked_;
        for (Row& r : rows_) r.ticked = allTicked_;
        reload(false);
        setTitle(allTicked_ ? rows_.size() : 0);
        setInvite(allTicked_, true);
        setText(root(), "lblSelectAll", ctx().lan(allTicked_ ? "取消全选" : "全选"));
    }

    void refresh() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyAllyInviteAction(whileShown([this](const RpcRet& ret, const Value& reply) {
                                                      if (ret.retcode != WCODE::OK) return;
                                                      toast("刷新成功");
                                                      first_ = true;
                                                      build(reply.get("invite"));
                                                  }),
                                                  kRecommend);
    }

    void invite() {
        std::vector<int64_t> ids;
        for (const Row& r : rows_)
            if (r.ticked) ids.push_back(r.record.getTable("user").getInt("user_id"));
        if (ids.empty()) return toast("请至少选择一名玩家");
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyAllyInviteAction(
            whileShown([this, ids](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                std::erase_if(rows_, [&ids](const Row& r) {
                    return std::find(ids.begin(), ids.end(), r.record.getTable("user").getInt("user_id")) != ids.end();
                });
                // With no row left a new list is asked for; its toast comes after this one.
                if (rows_.empty()) {
                    refresh();
                } else {
                    drawHeader();
                    reload(false);
                }
                toast("联盟邀请已发送成功");
            }),
            kInvite, ids);
    }

    std::shared_ptr<TableViewWithBar> list_;
    TableViewConfigPtr config_;
    eng::Button* invite_ = nullptr;
    std::vector<Row> rows_;
    bool allTicked_ = false;
    bool first_ = true;
};

}  // namespace

void registerUnionInvite(PanelFactory& panels) {
    panels.add<unionInvite>("unionInvite");
}

}  // namespace zq
