// mallVip: the mall's VIP page (mall tab 4, no open parameters): the player's level and progress, a pager
// of one page per VIP level from 1 (three page cells, recycled) listing the level's privileges, and the
// level's reward with its claim button. Arrows and horizontal swipes page; a vertical drag scrolls the
// page's list: the first 15 px of a touch decide which, horizontal first.
//
// It opens on the lowest level with a claimable reward, else on the player's level. After a claim the
// reward popup's close moves one page on when the next level is claimable too, unless the page closed.
// Keys while shown: "mallVip_refresh" (the header) and "mallVip_close".

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/VipCfg.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/VipRights.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/CellEnv.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {
namespace {

// Keeps a page of privileges and the header around it on the same level. showIndex_ is the shared
// state: onEnter picks it, the pager reports a turn to moved(), which changes it, and
// refreshHeader() redraws the titles, arrows, rewards and claim button from it. The lists inside
// the pages are filled separately by fillPage(), for the page number the pager gives. Touches go
// through one layer that passes a drag either to the pager or to the current page's list. A
// successful claim redraws the header and may turn the page.
constexpr float kPageWidth = 720;
constexpr float kPrivilegeListWidth = 680;
constexpr float kPrivilegeRowHeight = 43;
// The privileges' box runs from under the level bar down to the level's rewards at the foot of the page.
constexpr float kCenterHeight = 730;
// The list is 50 shorter than the box around it (730 - 680); init adds the same extra to both, so
// the gap stays the same.
constexpr float kPageHeight = 680;

class mallVip final : public Panel {
public:
    mallVip(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        top_ = bindMallTabs(*this, ctx(), bind("nodeMallTopItem"));
        const float extra = extraListHeight(ctx());
        pageHeight_ = kPageHeight + extra;
        if (auto* c = bind<eng::Widget>("pnlCenter")) c->setContentSize({700, kCenterHeight + extra});
        touchBg_ = bind<eng::Widget>("pnlTouchBg");
        touchBg_->setContentSize({720, kCenterHeight + extra});
        holder_ = bind("pnlScrollView");
        if (auto* h = dynamic_cast<eng::Widget*>(holder_))
            h->setContentSize({kPrivilegeListWidth, pageHeight_});
        left_ = bind<eng::Widget>("btnLeftArrow");
        right_ = bind<eng::Widget>("btnRightArrow");
        get_ = bind<eng::Widget>("btnGet");
        onTap(left_, [this] {
            // The arrows move the pager by a distance, like a swipe: a positive one goes to the
            // previous level, a negative one to the next. The move after a claim relies on the
            // same sign.
            if (pager_) pager_->adjustScrollView(100);
        });
        onTap(right_, [this] {
            if (pager_) pager_->adjustScrollView(-100);
        });
        onTap(get_, [this] { claim(); });
        for (int i = 1; i <= kVipRewardSlots; ++i) {
            // Each slot holds an item cell and a hero cell, and a tap on either asks for the same
            // gift: slot 2 gives tip(1).
            eng::Node* slot = bind(fmt::format("nodeRewardBag{}", i));
            for (eng::Widget* c :
                 {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kVipRewardSlotScale),
                  slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kVipRewardSlotScale)})
                if (c) onTap(c, [this, i, c] { tip(static_cast<size_t>(i) - 1, c); });
        }
    }

    void onEnter() override {
        if (!ctx().cfg) return;
        vip_.emplace(*ctx().cfg, ctx().log);
        pages_ = vip_->pageLevels();
        const int64_t level = getUserVipLevel(ctx().data);
        const int64_t flags = ctx().data.get("user", "bit_flag_vip_bonused").asInt(0);
        // The upper bound is at least 1 because std::clamp needs low <= high: with no pages the
        // result is 1, and with 10 pages an opening page of 12 becomes 10.
        showIndex_ = std::clamp<int64_t>(vip_->openingPage(level, flags), 1,
                                         std::max<int64_t>(static_cast<int64_t>(pages_.size()), 1));
        buildPager();
        refreshHeader();
        setHandler(keys::mallVip_refresh, [this](const Value&) {
            refreshHeader();
            return Value();
        });
        setHandler(keys::mallVip_close, [this](const Value&) {
            closeMallPage(*this, ctx(), *hooks_);
            return Value();
        });
    }
    void onReturn() override { closeMallPage(*this, ctx(), *hooks_); }

    // What the tests read.
    int64_t shownLevel() const { return showIndex_; }
    SwipePager* pager() const { return pager_.get(); }

private:
    void buildPager() {
        if (!holder_) return;
        // If the page is entered again, the old pager's node and its list entries go first. The
        // map must be emptied before create(), because the page callback given to it adds new
        // entries.
        if (eng::Node* old = holder_->getChildByName("myScrollView")) old->removeFromParent();
        pageLists_.clear();
        pager_ = SwipePager::create(
            WidgetEnv::of(ctx()),
            SwipePager::Params{.m_nCellWidth = kPageWidth,
                               .m_nCellHeight = pageHeight_,
                               .cellNum = static_cast<int>(pages_.size()),
                               .m_nRealPage = static_cast<int>(showIndex_),
                               .parent = holder_,
                               .viewSize = {kPrivilegeListWidth, pageHeight_},
                               .createPageCell = [this](int page) { return makePage(page); },
                               .refreshPageCell = [this](eng::Node& cell, int page) { fillPage(cell, page); },
                               .onMoveEnd = [this](const std::string& dir) { moved(dir); },
                               .isDynamic = true,
                               .isShowMoveEffect = false,
                               .offestX = (kPrivilegeListWidth - kPageWidth) / 2,
                               .name = "myScrollView"});
        // The touch layer is added once and stays when the pager is rebuilt; its callbacks read
        // pager_ at each touch, so they reach the current one.
        if (!holder_->getChildByName("touchNode")) {
            auto layer = TouchBase::create();
            layer->setName("touchNode");
            layer->setSwallowTouches(true);
            layer->onBegan = [this](TouchBase&, const eng::Touch& t) { return began(t); };
            layer->onMoved = [this](TouchBase&, const eng::Touch& t) { movedTouch(t); };
            layer->onEnded = [this](TouchBase&, const eng::Touch& t) {
                if (lock_ == DragLock::Page && pager_) pager_->onEnded(t);
            };
            holder_->addChild(layer);
        }
    }

    eng::NodePtr makePage(int page) {
        auto cell = eng::Node::create();
        auto config =
            std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kPrivilegeListWidth,
                                                              .TABLE_VIEW_HEIGHT = pageHeight_,
                                                              .CELL_WIDTH = kPrivilegeListWidth,
                                                              .CELL_HEIGHT = kPrivilegeRowHeight});
        // The rows are shared by the list's callback and pageLists_, so fillPage() can replace
        // them in place and the list draws the new ones without being rebuilt.
        auto rows = std::make_shared<std::vector<VipPrivilege>>();
        auto list = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config,
             .parent = cell.get(),
             .refreshcell = [this, rows](eng::TableViewCell& c, int index) { fillRow(c, *rows, index); },
             .direction = eng::ScrollDirection::Vertical});
        if (list) {
            // The list is shifted by half its size to lie around the page cell's origin: across,
            // it runs from -340 to 340.
            list->setPosition(-kPrivilegeListWidth / 2, -pageHeight_ / 2);
            list->tableView()->setBounceable(false);
        }
        // The entry has to exist before fillPage(), which looks the cell up and does nothing for
        // an unknown one.
        pageLists_[cell.get()] = {config, list, rows};
        fillPage(*cell, page);
        return cell;
    }

    void fillPage(eng::Node& cell, int page) {
        auto it = pageLists_.find(&cell);
        if (it == pageLists_.end() || !vip_) return;
        *it->second.rows = vip_->privileges(page);
        // The row count goes into the config the list was made with. It must be set before
        // reloadData(), or a recycled page would reload with the count of the level it showed
        // before.
        it->second.config->CELL_NUM = static_cast<int>(it->second.rows->size());
        if (it->second.list) it->second.list->tableView()->reloadData(eng::ReloadOffset::Reset);
    }

    void fillRow(eng::TableViewCell& cell, const std::vector<VipPrivilege>& rows, int index) {
        // Rows count from 1, so index 1 shows rows[0]. An index of 0 would wrap to a huge value
        // and fail the size check below.
        const size_t at = static_cast<size_t>(index) - 1;
        auto* row = cell.getChildByName("pnl01_m");
        if (!row) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "mallVipBarItem");
            if (!load) return;
            row = load.root->findChildByName("pnl01_m");
            if (!row) return;
            // keep holds the row while it has no parent; without it, taking the row out of the
            // loaded layout could free it before addChild() gets it.
            auto keep = row->shared_from_this();
            row->removeFromParent(false);
            cell.addChild(keep);
        }
        if (at < rows.size()) fillVipPrivilegeRow(ctx(), row, rows[at], true);
    }

    // ---- touches ------------------------------------------------------------------------------------------

    eng::TableView* currentList() {
        eng::Node* cell = pager_ ? pager_->getCurPageCell() : nullptr;
        auto it = cell ? pageLists_.find(cell) : pageLists_.end();
        return it != pageLists_.end() && it->second.list ? it->second.list->tableView() : nullptr;
    }

    bool began(const eng::Touch& t) {
        if (!pager_ || !isPointInNode(t.getLocation(), touchBg_)) return false;
        // Start point, lock and list offset are taken afresh at each touch; later moves are
        // measured from them, not from the previous move.
        start_ = t.getLocation();
        lock_ = DragLock::None;
        eng::TableView* list = currentList();
        startOffset_ = list ? list->getContentOffset().y : 0;
        return pager_->onBegan(t);
    }

    void movedTouch(const eng::Touch& t) {
        const eng::Vec2 d{t.getLocation().x - start_.x, t.getLocation().y - start_.y};
        if (lock_ == DragLock::None) {
            // While the distance is too short to decide, the lock stays at None and the next move
            // is judged again by its whole distance from the start.
            lock_ = dragLockOf(d.x, d.y);
            return;  // the move that locks moves nothing
        }
        if (lock_ == DragLock::Page) {
            pager_->onMoved(t);
            return;
        }
        if (eng::TableView* list = currentList()) {
            // The limits of the offset, taking the content as the rows alone: 30 rows of 43 are
            // 1290 high, so in a 680 view low is -610 and high is 0. With 5 rows the content is
            // 215, low is 465 and max() lifts high to 465 too, which pins a short list and keeps
            // low <= high for std::clamp.
            const float low = list->getViewSize().height - list->getContainer()->getContentSize().height;
            const float high = std::max(low, 0.f);
            list->setContentOffset({0, std::clamp(startOffset_ + d.y, low, high)});
        }
    }

    void moved(const std::string& dir) {
        // "right" means one level up and any other direction one down. showIndex_ must change
        // before refreshHeader(), which draws from it.
        showIndex_ = turnedPage(showIndex_, dir == "right" ? 1 : -1, pages_.size());
        refreshHeader();
    }

    // ---- header -------------------------------------------------------------------------------------------

    bool claimable(int64_t level) { return isCanTakeVIPBonus(ctx().data, level).first; }

    void refreshHeader() {
        showMallTabs(top_, MallType::MallType_Vip, *hooks_);
        if (!vip_) return;
        // Level, points and bar are the player's own; what is drawn from s on belongs to the level
        // paged to.
        const VipHeader h =
            vipHeader(*vip_, getUserVipLevel(ctx().data), getUserVipPoint(ctx().data), pages_.size());
        setText("lblVipLevel", std::to_string(h.level));
        setText("lblBarVipPoint", fmt::format("{}/{}", h.points, h.need));
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(child("barVip"))) bar->setPercent(h.percent);
        // At level 3 with 50 points missing the text names 50 and VIP4; at the top there is no
        // next level to name.
        setText("lblVipPointTips",
                h.atTop ? ctx().lan("已满级")
                        : ctx().text.lan("差{1}点数到达VIP{2}", {Value(h.missing), Value(h.level + 1)}));
        const int64_t s = showIndex_;
        setText("lblCurShowVipLevel1", ctx().text.lan("VIP{1}特权", {Value(s)}));
        setText("lblCurShowVipLevel2", ctx().text.lan("VIP{1}特权奖励", {Value(s)}));
        bool below = false, above = false;
        for (int64_t level : pages_) {
            // The dots tell on which side a reward waits: at s = 3 with levels 2 and 5 claimable
            // both show. Level s itself is left out, since its dot sits on the claim button.
            if (level < s) below = below || claimable(level);
            if (level > s) above = above || claimable(level);
        }
        show("imgRedPointLeftArrow", below);
        show("imgRedPointRightArrow", above);
        arrow(left_, s > 1);
        arrow(right_, s < static_cast<int64_t>(pages_.size()));

        const auto [can, code] = isCanTakeVIPBonus(ctx().data, s);
        // The code separates a reward already taken from one that cannot be claimed yet; both the
        // slots and the button depend on the difference.
        const bool taken = code == KdError::KD_ERROR_ALREDAY_TAKED;
        const auto* row = ctx().cfg->get_t_kd_cfg_vip_by(s);
        // tip() reads gifts_ as well, so a level without a config row empties it, which also hides
        // the slots below.
        gifts_ = row ? row->Reward : GiftList{};
        for (int i = 1; i <= kVipRewardSlots; ++i) {
            eng::Node* slot = child(fmt::format("nodeRewardBag{}", i));
            const bool has = static_cast<size_t>(i) <= gifts_.size();
            if (!slot) continue;
            slot->setVisible(has);
            if (!has) continue;
            const Gift& g = gifts_[static_cast<size_t>(i) - 1];
            fillGiftSlot(ctx(), slot, g, g.count, kVipRewardSlotScale);
            if (ctx().cells) ctx().cells->colors().turnGray(*slot, taken);
        }
        show("lblAlready", taken);
        show("btnGet", !taken);
        show("imgRedPointBtnGet", !taken && can);
        // A taken reward hides the button, so its state matters in the other two cases: live when
        // claimable, otherwise grey and dead.
        if (!taken) {
            get_->setTouchEnabled(can);
            if (ctx().cells) ctx().cells->colors().turnGray(*get_, !can);
        }
    }

    void arrow(eng::Widget* w, bool on) {
        if (!w) return;
        w->setTouchEnabled(on);
        if (ctx().cells) ctx().cells->colors().turnGray(*w, !on);
    }
    void show(std::string_view name, bool on) {
        if (eng::Node* n = child(name)) n->setVisible(on);
    }
    void setText(std::string_view name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }

    // ---- claim and tips -----------------------------------------------------------------------------------

    void claim() {
        // The level is fixed at the tap, as the player may page on before the answer comes.
        const int64_t s = showIndex_;
        if (!claimable(s) || !ctx().apis) return;
        // The reward popup's callbacks carry the panel manager instead of this, because the popup
        // may close after the page has gone.
        pnlMgr* panels = ctx().panels;
        ctx().apis->VipApi.TakeVIPBonus(
            whileShown([this, s, panels](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK || !panels) return;
                // The move after the reward popup asks for this page by name: a closed page does nothing.
                showCommenGetByInfoDrop(
                    [panels](std::string_view panel, PanelParams p) { panels->open(panel, std::move(p)); },
                    msg.get("drops"), 5, {},
                    [panels, s] {
                        auto* page = dynamic_cast<mallVip*>(panels->get("mallVip"));
                        // The check is made when the popup closes: after claiming level 3 the page
                        // turns if level 4 is claimable at that moment.
                        if (page && page->claimable(s + 1) && page->pager_)
                            page->pager_->adjustScrollView(-100);
                    });
                refreshHeader();
            }),
            s);
    }

    void tip(size_t at, eng::Widget* node) {
        if (at >= gifts_.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = gifts_[at], .node = node, .nodeSize = {}, .pos = {}});
    }

    // What fillPage() needs to refill a page cell: config carries the row count to the list, and
    // rows holds the data its callback draws.
    struct PageList {
        TableViewConfigPtr config;
        std::shared_ptr<TableViewWithBar> list;
        std::shared_ptr<std::vector<VipPrivilege>> rows;
    };

    std::shared_ptr<const MallHooks> hooks_;
    MallTabStrip top_;
    std::optional<VipCfg> vip_;
    std::vector<int64_t> pages_;
    int64_t showIndex_ = 1;
    float pageHeight_ = kPageHeight;
    eng::Node* holder_ = nullptr;
    eng::Widget* touchBg_ = nullptr;
    eng::Widget *left_ = nullptr, *right_ = nullptr, *get_ = nullptr;
    std::shared_ptr<SwipePager> pager_;
    std::map<eng::Node*, PageList> pageLists_;
    GiftList gifts_;
    eng::Vec2 start_;
    float startOffset_ = 0;
    DragLock lock_ = DragLock::None;
};

}  // namespace

void registerMallVip(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    panels.add("mallVip", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallVip>(ctx, hooks);
    });
}

}  // namespace zq
