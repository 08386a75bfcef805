// mercenaryList {data = the hire-list reply}: every copy of one hero that friends and war gods offer, my
// applications first, with apply and cancel. An apply or cancel edits its own row in place and keeps the
// list where it was; the order changes only at the next open.

#include "game/core/Formats.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/friends/FriendRules.h"
#include "game/friends/FriendsFeature.h"
#include "game/friends/Mercenary.h"
#include "game/net/api/GameApis.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

using namespace rows;

constexpr float kHireRowHeight = 160;
// The list stands inside the popup's frame, which fits the 720-wide screen with a margin.
constexpr float kHireListWidth = 680;

// onEnter turns the reply into rows_ and owners_, and redraw hands the row count to the table,
// which asks cell() for each visible row. Button tags are indexes into rows_, so the order must
// not change while the popup is open.
class mercenaryList final : public Panel {
public:
    mercenaryList(PanelContext& ctx, FriendsHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value data = params().getTable("data");
        // Cleared because the panel can be entered again with another reply, whose owners must not
        // mix with the former ones.
        owners_.clear();
        if (const Table* t = data.getTable("owner").table())
            for (auto [k, owner] : *t) owners_[owner.getInt("user_id")] = owner;
        // Without rules the list is empty and the empty state shows. Otherwise the row builder
        // calls back for each power it needs, worked out from the hero, level and equipment.
        rows_ = ctx().rules ? mercenaryHireRows(*ctx().rules, data,
                                                [this](int64_t gid, int64_t level, const MercenaryEquipSlots& e) {
                                                    return mercenaryHeroPower(*ctx().rules, gid, level, e);
                                                })
                            : std::vector<MercenaryHireRow>{};
        // The table is built only on the first entry. Later entries reuse it and change just the
        // cell count in redraw.
        if (!list_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kHireListWidth,
                                                                        .TABLE_VIEW_HEIGHT = 730,
                                                                        .CELL_WIDTH = kHireListWidth,
                                                                        .CELL_HEIGHT = kHireRowHeight});
            list_ = verticalList(ctx(), child("pnlList"), config_,
                                 [this](AnimatedTableView& v, int idx) { return cell(v, idx); });
        }
        show(root(), "lblEmpty", rows_.empty());
        setText(root(), "lblEmpty", ctx().lan("暂无可借用的佣兵"));
        redraw(true);
    }

    void onReturn() override { close(); }

    const std::vector<MercenaryHireRow>& rows() const { return rows_; }

private:
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    // Callers that changed a row pass false to keep the scroll position; onEnter passes true to
    // start from the top.
    void redraw(bool fromTop) {
        // The count of my applications comes from the rules object, not from rows_, which holds
        // the copies of a single hero.
        const size_t mine = ctx().rules ? getMercenaryMyApplyNum(*ctx().rules) : 0;
        setText(root(), "lblApplyNum", ctx().lan("申请人数量") + ctx().lan("：") + std::to_string(mine) + "/" +
                                           std::to_string(kMercenaryMyApplyMax));
        if (!list_) return;
        eng::TableView* view = list_->tableView();
        // Read before reloadData, which may move the view.
        const float offset = view->getContentOffset().y;
        // The count must be set before the reload and the clamp, since both work from this shared
        // config.
        config_->CELL_NUM = static_cast<int>(rows_.size());
        view->reloadData();
        // The saved offset is limited to the range the present row count allows, so the list can't
        // be left scrolled past its ends.
        if (!fromTop) view->setContentOffset({0, getTableViewMinAndMaxOffestY(*config_).clamp(offset)});
    }

    // The owner's record from the reply; one the reply left out shows as a player without name or union.
    Value ownerOf(int64_t id) const {
        auto it = owners_.find(id);
        return it != owners_.end() ? it->second : Value::record({{"user_id", Value(id)}});
    }

    // Builds or reuses a cell. Handlers are bound only when the row is newly made, while texts,
    // tags and button states are set on each call, because a reused cell still carries another
    // row's values.
    eng::TableViewCellPtr cell(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr c = view.dequeueCell(1);
        if (!c) c = eng::TableViewCell::create(1);
        bool made = false;
        eng::Widget* row = rowIn(ctx(), *c, "mmListItem", "pnl01_a7", &made);
        if (!row) return c;
        if (made) {
            if (auto* b = widgetIn(row, "btnApply_a7"))
                cellTouch(b, [this](eng::Widget& w) { apply(static_cast<size_t>(w.getTag())); }, {}, ctx().touchEnv());
            if (auto* b = widgetIn(row, "btnCancel_a7"))
                cellTouch(b, [this](eng::Widget& w) { cancel(static_cast<size_t>(w.getTag())); }, {}, ctx().touchEnv());
        }
        const size_t i = static_cast<size_t>(idx);
        if (i >= rows_.size()) return c;
        const MercenaryHireRow& r = rows_[i];
        const Value owner = ownerOf(r.owner);
        setText(row, "lblPowerNum_a7", getPowerShow(r.power));
        setText(row, "lblUnionName_a7", getUnionNameByParams(owner.getString("ally_flag"), owner.getString("ally_name"), 2));
        setText(row, "lblPlayerName_a7", getOtherUserName(ctx().text, owner.getString("name")));
        eng::Node* head = placeIn(ctx(), row->findChildByName("nodeHeroHead_a7"), "headBag01", "pnl01_headBag01");
        if (ctx().cells)
            fillHeroHead(*ctx().cells, head,
                         HeadParams{.gid = r.gid, .numLevel = r.level, .isTouchEnabled = true});
        // Looked up after the head has been placed and filled. The tag is refreshed each time, so
        // a tap opens the hero now shown in this cell.
        if (auto* card = widgetIn(head, "nodeCardImg")) {
            if (made) cellTouch(card, [this](eng::Widget& w) { openHero(static_cast<size_t>(w.getTag())); }, {}, ctx().touchEnv());
            card->setTag(static_cast<int>(i));
        }
        for (const char* b : {"btnApply_a7", "btnCancel_a7"})
            if (auto* w = widgetIn(row, b)) w->setTag(static_cast<int>(i));
        if (r.numLend == 1) {
            setText(row, "lblApplyNum_a7",
                    ctx().text.lan("正在协助{1}进行任务", {Value(getOtherUserName(ctx().text, r.leaser.getString("name")))}));
            show(row, "btnApply_a7", false);
            show(row, "btnCancel_a7", false);
        } else {
            setText(row, "lblApplyNum_a7", ctx().lan("已申请人数") + ctx().lan("：") + std::to_string(r.numApplyNum));
            show(row, "btnApply_a7", r.num_my_apply != 1);
            show(row, "btnCancel_a7", r.num_my_apply == 1);
        }
        return c;
    }

    void openHero(size_t i) {
        if (i >= rows_.size() || !ctx().rules) return;
        const MercenaryHireRow& r = rows_[i];
        HeroInfoHero hero = mercenaryInfoHero(r.gid, r.level, r.equipTable);
        // The row's own power and owner are put into the hero, so the info popup works with the
        // same figure as the list.
        hero.power = r.power;
        hero.userData = ownerOf(r.owner);
        // If no parameters can be built for this hero, nothing opens.
        if (auto params = heroInfoHeroParams(*ctx().rules, hero, num(HeroMode::HeroModeMercenary)))
            ctx().panels->open("heroInfo", PanelParams(*params));
    }

    void apply(size_t i) {
        if (i >= rows_.size() || !ctx().rules || !ctx().apis) return;
        // The two limit codes are handled before the general answer because each has its own
        // message. Any other refusal ends quietly.
        const auto [allowed, code] = isCanMercenaryApply(*ctx().rules);
        if (code == KdError::KD_ERROR_MERCENARY_LEND_ME_NUM) return toast("每个人最多可以借用3个佣兵");
        if (code == KdError::KD_ERROR_MERCENARY_MY_APPLY_NUM)
            return toast("同时最多申请5个佣兵，可以取消其他申请后发起新的申请");
        if (!allowed) return;
        ctx().apis->MercenaryApi.MercenaryAction(
            whileShown([this, i](const RpcRet& ret, const Value& reply) {
                // The index is checked again because rows_ may have been rebuilt while the request
                // was out.
                if (ret.retcode != WCODE::OK || i >= rows_.size()) return;
                // The number is kept because cancel() identifies the application by it alone.
                rows_[i].seqno = reply.getTable("my_apply").getInt("seqno");
                rows_[i].num_my_apply = 1;
                // Counted locally instead of fetching the list again, so the row changes at once
                // and keeps its place.
                rows_[i].numApplyNum += 1;
                (void)ctx().otherHandler.call(keys::friendList_refreshUI_mercenary);
                toast("已申请成功，等待对方批复");
                redraw(false);
            }),
            1, rows_[i].owner, rows_[i].uuid, std::nullopt);
    }

    // Sends action 2 with zeros for the owner and the copy; the stored seqno tells the server
    // which application to drop.
    void cancel(size_t i) {
        if (i >= rows_.size() || !ctx().apis) return;
        ctx().apis->MercenaryApi.MercenaryAction(
            whileShown([this, i](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK || i >= rows_.size()) return;
                toast("取消佣兵申请成功");
                rows_[i].num_my_apply = 0;
                // Kept from going below zero: a count of 3 becomes 2, and a count of 0 stays 0.
                rows_[i].numApplyNum = std::max<int64_t>(0, rows_[i].numApplyNum - 1);
                (void)ctx().otherHandler.call(keys::friendList_refreshUI_mercenary);
                redraw(false);
            }),
            2, 0, 0, rows_[i].seqno);
    }

    FriendsHooksPtr hooks_;
    // Owner records by user id. If the reply repeats an id, the later record wins.
    std::map<int64_t, Value> owners_;
    std::vector<MercenaryHireRow> rows_;
    std::shared_ptr<TableViewWithBar> list_;
    // Shared with the table, so a cell count changed here is what the table uses at its next
    // reload.
    TableViewConfigPtr config_;
};

}  // namespace

void registerMercenaryListPanel(PanelFactory& panels, FriendsHooksPtr hooks) {
    panels.add("mercenaryList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mercenaryList>(ctx, hooks);
    });
}

}  // namespace zq
