// mercenaryManage: the loan applications for the player's heroes (tab 1: one row per hero, folded while
// it has several applications, agree and refuse per applicant, one-key agree and refuse) and the heroes
// lent out now (tab 2). Opened without parameters, always on tab 1. Rows are built as they scroll into
// view, and a cell is reused only for a row of the same cell type.

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "game/core/Formats.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/data/NewHeroMarks.h"
#include "game/friends/FriendRules.h"
#include "game/friends/FriendsFeature.h"
#include "game/friends/Mercenary.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/UnionRules.h"
#include "game/ui/HeroCells.h"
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

// Every lent row has this one height, so the lend list takes it from CELL_HEIGHT and needs no size
// callback, unlike the application list.
constexpr float kLendRowHeight = 160;
// The frame of an empty tab: the header over the empty state; the header's parts.
constexpr float kEmptyFrameHeight = 450;
// fitFrame moves these nodes with the frame's top edge; a part of the header left out here would
// stay at its old height when the frame shrinks.
constexpr const char* kHeader[] = {"lblTitle", "btnClose", "menuArea"};

// Data runs one way: reset reads groups_ and folds them, drawApplications derives rows_ from
// groups_ and folded_, and the cells read rows_ and, through a row's index, groups_. Buttons in
// cells carry their position in the widget tag and resolve it when tapped, because a cell can
// serve several rows in its life. Whatever changes groups_ or folded_ has to be followed by a
// draw, or the rows and the cells disagree.
class mercenaryManage final : public Panel {
public:
    mercenaryManage(PanelContext& ctx, FriendsHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btnAutoAgree", [this] { oneKey(5); });
        onTap("btnAutoRefuse", [this] { oneKey(6); });
        if (auto* menu = child("menuArea"))
            Tabs::extend(*menu).init(Tabs::Settings{.onSelect = [this](int tag, const Value&) {
                                                        // A tap on the tab already shown is ignored, but
                                                        // only once something has been drawn; onEnter clears
                                                        // drawn_ so that the first selection passes.
                                                        if (tag == tab_ && drawn_) return;
                                                        tab_ = tag;
                                                        draw(true);
                                                    },
                                                    .sound = ctx().sound});
    }

    // The order matters: the lists and their configs must exist and the groups must be read before
    // the tab selection below triggers the first draw.
    void onEnter() override {
        ensureLists();
        reset();
        drawn_ = false;
        // Zero is no real tab. If it is still there or anything other than 1 after setTab, the
        // selection callback did not run, and the fallback below draws tab 1 itself.
        tab_ = 0;
        if (auto* menu = child("menuArea")) Tabs::extend(*menu).setTab(1);
        if (tab_ != 1) {  // a group without the tab container
            tab_ = 1;
            draw(true);
        }
        // The refresh reads the applications again and so folds every hero, but it leaves tab_
        // alone and redraws whichever tab is showing, from its top.
        setHandler(keys::mercenaryManage_refresh, [this](const Value&) {
            reset();
            draw(true);
            return Value();
        });
    }

    // Coming back to this panel closes it instead of redrawing it.
    void onReturn() override { close(); }

    int tab() const { return tab_; }
    const std::vector<MercenaryApplyRow>& rows() const { return rows_; }
    float totalHeight() const { return total_; }
    float applyOffset() const { return applyList_ ? applyList_->tableView()->getContentOffset().y : 0; }

private:
    // May be null; the callers then work with empty lists or do nothing.
    const RuleContext* rules() const { return ctx().rules; }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    // Keeps folded_ the same length as groups_ by building both together. Fold choices are not
    // carried over: after a refresh or an answered application every group is folded again.
    void reset() {
        groups_ = rules() ? getMercenaryList_apply_me(*rules()) : std::vector<MercenaryApplyGroup>{};
        folded_.assign(groups_.size(), true);
    }

    // Builds each list once and keeps it for later entries. The configs are shared with the lists,
    // so draw changes the cell count in the config and reloads instead of making a new list.
    void ensureLists() {
        if (!applyList_) {
            // Made even when the list itself cannot be built, since drawApplications writes to
            // this config before it checks applyList_.
            applyConfig_ = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = 700, .TABLE_VIEW_HEIGHT = 555});
            applyList_ = verticalList(
                ctx(), child("pnlApply"), applyConfig_,
                [this](AnimatedTableView& v, int idx) { return applyCell(v, idx); },
                [this](AnimatedTableView&, int idx) {
                    // Row heights vary with the number of applicants shown, so they come from
                    // rows_; an index past the end gets height 0 rather than reading outside the
                    // vector.
                    const size_t i = static_cast<size_t>(idx);
                    return eng::Size{700, i < rows_.size() ? rows_[i].height : 0};
                });
        }
        if (!lendList_) {
            lendConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{
                .TABLE_VIEW_WIDTH = 700, .TABLE_VIEW_HEIGHT = 650, .CELL_WIDTH = 700, .CELL_HEIGHT = kLendRowHeight});
            lendList_ = verticalList(ctx(), child("pnlLend"), lendConfig_,
                                     [this](AnimatedTableView& v, int idx) { return lendCell(v, idx); });
        }
    }

    // Redraws the current tab from its data. With fromTop the list stays where the reload puts it;
    // without it the earlier scroll position is restored as far as the new content allows.
    void draw(bool fromTop) {
        drawn_ = true;
        show(root(), "pnlApply", tab_ == 1);
        show(root(), "pnlLend", tab_ == 2);
        show(root(), "on1", tab_ == 1);
        show(root(), "off1", tab_ != 1);
        show(root(), "on2", tab_ == 2);
        show(root(), "off2", tab_ != 2);
        // The filled state is set first on each draw and undone below if the tab turns out empty,
        // so nothing stays hidden from an earlier empty draw.
        show(root(), "pnlNotEnoughTips", false);
        show(root(), "btnAutoRefuse", true);
        show(root(), "btnAutoAgree", true);
        bool empty = false;
        if (tab_ == 1) {
            drawApplications(fromTop);
            // Only drawing the application tab updates the red point. The friend list is told to
            // refresh after that, so it does not redraw from the state before the update.
            if (rules() && hooks_ && hooks_->dots && hooks_->settings)
                setMercenaryRedPoint_lend_meSeqno_apply_me_lastOpenLayer(*rules(), *hooks_->settings,
                                                                         *hooks_->dots);
            (void)ctx().otherHandler.call(keys::friendList_refreshMercenaryRedPoint);
            empty = rows_.empty();
            setText(root(), "lblNotEnoughTips", ctx().lan("当前没有收到申请消息"));
        } else {
            // Read again on each draw of this tab, so the loans have no counterpart in reset.
            lent_ = rules() ? getMercenaryList_my_lend(*rules()) : std::vector<MercenaryLendEntry>{};
            if (lendList_) {
                eng::TableView* view = lendList_->tableView();
                // Taken before the reload, which works on the new cell count. The old offset is
                // clamped afterwards because the list may have become shorter than the place it
                // was scrolled to.
                const float offset = view->getContentOffset().y;
                lendConfig_->CELL_NUM = static_cast<int>(lent_.size());
                view->reloadData();
                if (!fromTop) view->setContentOffset({0, getTableViewMinAndMaxOffestY(*lendConfig_).clamp(offset)});
            }
            empty = lent_.empty();
            setText(root(), "lblNotEnoughTips", ctx().lan("当前没有借出去的头目"));
        }
        // With no rows the one-key buttons go too, on either tab.
        if (empty) {
            show(root(), "pnlNotEnoughTips", true);
            show(root(), "btnAutoRefuse", false);
            show(root(), "btnAutoAgree", false);
        }
        fitFrame(empty);
    }

    // An empty tab's frame holds the title, the tabs and the empty state (the crate over its line); a tab
    // with rows gets the whole list's frame. The header keeps its place under the frame's top.
    void fitFrame(bool empty) {
        eng::Node* frame = child("layerBg");
        if (!frame) return;
        // Zero means not measured yet. The measuring happens once, before the first resize, so the
        // depths come from the layout's own height and not from a frame already shrunk. For
        // example, in a frame 900 high a title at y 860 has depth 40; in the empty frame of 450 it
        // moves to 410, still 40 below the top.
        if (fullHeight_ == 0) {
            fullHeight_ = frame->getContentSize().height;
            for (const char* n : kHeader)
                if (eng::Node* c = child(n)) headerDepth_.emplace_back(c, fullHeight_ - c->getPositionY());
        }
        const float height = empty ? kEmptyFrameHeight : fullHeight_;
        frame->setContentSize({frame->getContentSize().width, height});
        for (auto [node, depth] : headerDepth_) node->setPositionY(height - depth);
    }

    // rows_ and the config are both brought up to date before the reload, because the reload asks
    // for sizes and cells straight away from them.
    void drawApplications(bool fromTop) {
        rows_ = mercenaryApplyRows(groups_, folded_);
        float total = 0;
        applyConfig_->CELL_DATA.clear();
        for (const MercenaryApplyRow& r : rows_) {
            total += r.height;
            applyConfig_->CELL_DATA.push_back({700, r.height});
        }
        applyConfig_->CELL_NUM = static_cast<int>(rows_.size());
        applyConfig_->ALL_CELL_HEIGHT = total;
        if (!applyList_) return;
        eng::TableView* view = applyList_->tableView();
        const float offset = view->getContentOffset().y;
        view->reloadData();
        // Needs the old total in total_ next to the new one, so total_ is overwritten only after
        // this. The first draw has no old total to compare with and skips it. The 555 is the view
        // height given in ensureLists and must change with it.
        if (!fromTop && hadTotal_)
            view->setContentOffset({0, keepPlaceOffset(offset, total_, total, 555)});
        total_ = total;
        hadTotal_ = true;
    }

    eng::TableViewCellPtr applyCell(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        // The cell type decides the cell's structure: 2 is the folded strip, a type above
        // kApplyUnfoldedBase is an unfolded group with the difference as its number of applicant
        // rows, and the rest show one applicant. Since cells are reused only within a type, a
        // reused cell already has the right number of rows.
        const int type = i < rows_.size() ? rows_[i].cellType : 1;
        eng::TableViewCellPtr cell = view.dequeueCell(type);
        if (!cell) cell = eng::TableViewCell::create(type);
        bool made = false;
        eng::Widget* frame = rowIn(ctx(), *cell, "mmApplyItem1", "pnl01_c1", &made);
        if (!frame || i >= rows_.size()) return cell;
        const MercenaryApplyRow& row = rows_[i];
        const size_t n = type > kApplyUnfoldedBase ? static_cast<size_t>(type - kApplyUnfoldedBase) : 1;
        eng::Widget* user = widgetIn(frame, "pnlUser_c1");
        // Structure and touch handlers are set up once, when the row is made; everything below is
        // filled again on each call, as a reused cell still shows its former row.
        if (made) buildApplyCell(*frame, user, type, n);
        frame->setPositionY(0);
        const MercenaryApplyGroup& group = groups_[row.index];
        // The group's first application stands for the hero. If its record has left the store
        // since the groups were read, the frame is hidden, so that a reused cell does not go on
        // showing the previous hero.
        const Value* first = rules() ? ctx().data.peek("mercenary_apply_me", KeyRef(group.entries.front().seqno)) : nullptr;
        frame->setVisible(first != nullptr);
        if (!first) return cell;
        const int64_t uuid = first->getTable("hero").getInt("uuid");
        // The hero may be missing from the store; the power then reads as 0.
        const Value* hero = ctx().data.peek("my_hero", KeyRef(uuid));
        heroCard(placeIn(ctx(), childOf(frame, "nodeHeroHead_c1"), "headBag01", "pnl01_headBag01"), uuid,
                 HeadParams{.seqno = uuid, .isTouchEnabled = true});
        setText(frame, "lblApplyNum_c1", ctx().lan("申请人数量") + ctx().lan("：") + std::to_string(group.entries.size()));
        setText(frame, "lblPowerNum_c1", getPowerShow(hero ? hero->getInt("hero_power") : 0));
        show(frame, "imgArrowDown_c1", type == 2);
        show(frame, "imgArrowUp_c1", type > kApplyUnfoldedBase);
        for (const char* arrow : {"imgArrowDown_c1", "imgArrowUp_c1"})
            if (auto* a = widgetIn(frame, arrow)) a->setTag(static_cast<int>(i));
        if (type == 2) {
            // The strip has places for five heads. With three applicants heads 1 to 3 are shown
            // and 4 and 5 hidden; with eight only the first five appear, while the number above
            // still says 8.
            for (size_t k = 1; k <= 5; ++k) {
                eng::Node* holder = frame->findChildByName(fmt::format("nodePlayerHead{}_c3", k));
                if (!holder) continue;
                holder->setVisible(k <= group.entries.size());
                if (k > group.entries.size() || !ctx().cells) continue;
                const Value leaser = group.entries[k - 1].leaser;
                fillPlayerHead(*ctx().cells, placeIn(ctx(), holder, "headBag03", "pnl01_a1"),
                               PlayerHeadParams{.numLevel = leaser.getInt("usr_lvl", 1),
                                                .numPicId = leaser.getInt("avatar", 1)});
            }
            return cell;
        }
        for (size_t k = 1; k <= n && k <= group.entries.size(); ++k) {
            // The names follow buildApplyCell: a lone row keeps its layout name, several are
            // renamed child1, child2 and so on.
            eng::Node* applicant = n == 1 ? user->findChildByName("pnl01_c2")
                                          : user->findChildByName(fmt::format("child{}", k));
            if (!applicant) continue;
            const Value leaser = group.entries[k - 1].leaser;
            if (ctx().cells)
                fillPlayerHead(
                    *ctx().cells,
                    placeIn(ctx(), childOf(applicant, "nodePlayerHead_c2"), "headBag03", "pnl01_a1"),
                    PlayerHeadParams{.numLevel = leaser.getInt("usr_lvl", 1),
                                     .numPicId = leaser.getInt("avatar", 1)});
            setText(applicant, "lblUnionName_c2",
                    getUnionNameByParams(leaser.getString("ally_flag"), leaser.getString("ally_name"), 2));
            setText(applicant, "lblPlayerName_c2", getOtherUserName(ctx().text, leaser.getString("name")));
            setText(applicant, "lblPowerNum_c2", getPowerShow(leaser.getInt("power")));
            // Packs the type, the row and the applicant into one tag, which answer unpacks. Row
            // and applicant count from 1, so 0 can be rejected there as no valid position.
            const int id = static_cast<int>(applyButtonId(type, i + 1, k));
            for (const char* b : {"btnAgree_c2", "btnRefuse_c2"})
                if (auto* w = widgetIn(applicant, b)) w->setTag(id);
        }
        return cell;
    }

    static eng::Node* childOf(eng::Node* root, std::string_view name) {
        return root ? root->findChildByName(name) : nullptr;
    }

    // The frame of one cell type: the folded strip, or n applicant rows 125 apart, the first at the top.
    void buildApplyCell(eng::Widget& frame, eng::Widget* user, int type, size_t n) {
        if (!user) return;
        // The applicants' total height sets all the other sizes. With three rows of 125, h is 375:
        // the background is 430 high, the top part sits at 375, and the rows stand at 250, 125 and
        // 0, the first one highest.
        const float h = kApplyRowHeight * static_cast<float>(n);
        frame.setContentSize({700, kApplyFrameHeight + h});
        if (auto* bg = widgetIn(&frame, "imgBg_c1")) bg->setContentSize({700, 55 + h});
        user->setContentSize({700, h});
        if (auto* top = widgetIn(&frame, "pnlTop_c1")) top->setPositionY(h);
        // Reads the tag at tap time, not when the cell is built, because applyCell changes it
        // whenever the cell moves to another row. The redraw keeps the place, so the list does not
        // jump to its top when a group opens or folds.
        auto arrow = [this](eng::Widget& w) {
            const size_t row = static_cast<size_t>(w.getTag());
            if (row >= folded_.size()) return;
            folded_[row] = !folded_[row];
            draw(false);
        };
        for (const char* a : {"imgArrowDown_c1", "imgArrowUp_c1"})
            if (auto* w = widgetIn(&frame, a)) cellTouch(w, arrow, {}, ctx().touchEnv());
        if (type == 2) {
            if (eng::Widget* strip = rowIn(ctx(), *user, "mmApplyItem3", "pnl01_c3")) strip->setPosition(0, 0);
            return;
        }
        for (size_t k = 1; k <= n; ++k) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "mmApplyItem2");
            auto* row = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01_c2")) : nullptr;
            if (!row) continue;
            // Holds the row alive between leaving its loaded layout and joining this cell; without
            // this reference, removing it from its parent could destroy it.
            auto keep = row->shared_from_this();
            row->removeFromParent(false);
            row->setAnchorPoint({0, 0});
            row->setPosition(0, h - kApplyRowHeight * static_cast<float>(k));
            // Gives each of several rows its own name, since they all come from the same layout
            // and a search by name would find only one of them.
            if (n > 1) row->setName(fmt::format("child{}", k));
            user->addChild(keep);
            bindRow(ctx(), *row);
            // Action 3 lends the hero to this applicant and action 4 below ignores the
            // application; answer picks its toast by the same numbers.
            if (auto* agree = widgetIn(row, "btnAgree_c2"))
                cellTouch(agree, [this](eng::Widget& w) { answer(w.getTag(), 3); }, {}, ctx().touchEnv());
            if (auto* refuse = widgetIn(row, "btnRefuse_c2"))
                cellTouch(refuse, [this](eng::Widget& w) { answer(w.getTag(), 4); }, {}, ctx().touchEnv());
        }
    }

    // Turns a button's tag back into an application and sends the decision. Row and applicant are
    // checked against the present lists, so a tag that no longer fits them sends nothing.
    void answer(int64_t id, int action) {
        const auto [row, k] = applyButtonRowAndIndex(id);
        if (row == 0 || row > rows_.size() || !ctx().apis) return;
        const MercenaryApplyGroup& group = groups_[rows_[row - 1].index];
        if (k == 0 || k > group.entries.size()) return;
        ctx().apis->MercenaryApi.MercenaryAction(
            whileShown([this, action](const RpcRet& ret, const Value&) {
                // A failed request leaves the list as it was. After success the groups are read
                // again before the draw, because the answered application would otherwise still be
                // listed.
                if (ret.retcode != WCODE::OK) return;
                toast(action == 3 ? "借出头目成功" : "忽略申请成功");
                reset();
                tab_ = 1;
                draw(false);
            }),
            action, 0, 0, group.entries[k - 1].seqno);
    }

    // Answers the pending applications with one request, action 5 to agree and 6 to refuse.
    // Without a seqno from the rules there is nothing to answer, and the player gets a toast
    // instead of a request.
    void oneKey(int action) {
        const std::optional<int64_t> seqno = rules() ? mercenaryOneKeySeqno(*rules()) : std::nullopt;
        if (!seqno) return toast("没有需要处理的佣兵申请");
        if (!ctx().apis) return;
        ctx().apis->MercenaryApi.MercenaryAction(
            whileShown([this, action](const RpcRet& ret, const Value&) {
                // Unlike a single answer, success closes the whole panel, so no redraw is needed;
                // a failure leaves it open.
                if (ret.retcode != WCODE::OK) return;
                if (action == 5) toast("借出头目成功");
                close();
                if (action == 6) toast("忽略申请成功");
            }),
            action, 0, 0, *seqno);
    }

    // All lent rows share one structure, hence the single cell type 3 and no build step; the texts
    // and the head are filled anew for each index.
    eng::TableViewCellPtr lendCell(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell = view.dequeueCell(3);
        if (!cell) cell = eng::TableViewCell::create(3);
        bool made = false;
        eng::Widget* row = rowIn(ctx(), *cell, "mmLendItem", "pnl01_b2", &made);
        const size_t i = static_cast<size_t>(idx);
        if (!row || i >= lent_.size()) return cell;
        const MercenaryLendEntry& e = lent_[i];
        setText(row, "lblPowerNum_b2", getPowerShow(e.power));
        setText(row, "lblUnionName_b2",
                getUnionNameByParams(e.leaser.getString("ally_flag"), e.leaser.getString("ally_name"), 2));
        const std::string name = getOtherUserName(ctx().text, e.leaser.getString("name"));
        setText(row, "lblPlayerName_b2", name);
        // The borrower's name takes the place of {1} in the translated text.
        setText(row, "lblTips_b2", ctx().text.lan("正在协作{1}进行任务", {Value(name)}));
        heroCard(placeIn(ctx(), childOf(row, "nodeHeroHead_b2"), "headBag01", "pnl01_headBag01"), e.uuid,
                 HeadParams{.gid = e.gid, .numLevel = e.level, .isTouchEnabled = true});
        return cell;
    }

    // An own hero's head whose card opens that hero's details; the touch is set once per head.
    void heroCard(eng::Node* head, int64_t uuid, const HeadParams& params) {
        // The head is refilled on each call, but its listener is added only if none is there yet;
        // a second one on a reused cell is thus avoided. The tag is set each time, so the one
        // listener opens the hero shown now.
        if (ctx().cells) fillHeroHead(*ctx().cells, head, params);
        auto* card = widgetIn(head, "nodeCardImg");
        if (!card) return;
        if (!card->hasTouchEventListener())
            cellTouch(card, [this](eng::Widget& w) { clickMyHero(static_cast<int64_t>(w.getTag())); }, {}, ctx().touchEnv());
        card->setTag(static_cast<int>(uuid));
    }

    // Looks the hero up again at the tap, since it may have gone since the cell was filled;
    // without the hero or its panel parameters nothing opens. The player's own data with the
    // alliance is added before the parameters are built.
    void clickMyHero(int64_t uuid) {
        if (!rules()) return;
        std::optional<HeroInfoHero> hero = ownHeroInfoHero(ctx().data, uuid);
        if (!hero) return;
        hero->userData = getMyUserWithAlly(ctx().data);
        if (auto params = heroInfoHeroParams(*rules(), *hero, num(HeroMode::HeroModeMercenary)))
            ctx().panels->open("heroInfo", PanelParams(*params));
    }

    FriendsHooksPtr hooks_;
    // 1 for the applications, 2 for the lent heroes, and 0 only for a moment inside onEnter.
    int tab_ = 1;
    bool drawn_ = false;
    std::vector<MercenaryApplyGroup> groups_;
    // One flag per entry of groups_, true while folded.
    std::vector<bool> folded_;
    // Derived from groups_ and folded_ on each draw of tab 1; not to be edited by itself.
    std::vector<MercenaryApplyRow> rows_;
    std::vector<MercenaryLendEntry> lent_;
    // The height of all application rows at the last draw of tab 1, kept for comparison at the
    // next one.
    float total_ = 0;
    bool hadTotal_ = false;
    std::shared_ptr<TableViewWithBar> applyList_, lendList_;
    TableViewConfigPtr applyConfig_, lendConfig_;
    float fullHeight_ = 0;  // the frame with a list, as the layout draws it
    std::vector<std::pair<eng::Node*, float>> headerDepth_;  // the header's parts below the frame's top
};

}  // namespace

// The factory captures the hooks by value, so they stay alive for as long as it is registered, and
// the panels it makes share them.
void registerMercenaryManagePanel(PanelFactory& panels, FriendsHooksPtr hooks) {
    panels.add("mercenaryManage", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mercenaryManage>(ctx, hooks);
    });
}

}  // namespace zq
