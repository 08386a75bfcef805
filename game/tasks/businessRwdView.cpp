// businessRwdView: what each business level pays when completed, levels 1 to 5 a row each and one "6+"
// row for the level that repeats, with the claimed mark on the levels the player has passed and, for the
// repeating level, how often it has paid. It only reads.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/mall/MallPage.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/InvestRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kLevelListWidth = 700;
constexpr float kLevelListHeight = 710;
constexpr float kLevelRowHeight = 155;
// The sample reward cell is 128 wide: at 0.75 it needs 96 to stand clear of the next one.
constexpr float kIconStep = 100;
constexpr float kHeroScale = 0.5f;
constexpr float kItemScale = 0.75f;
// Rows are 155 high in a list of 710, about 4.6 rows, so a scrolled list can show parts of 6 at
// once.
constexpr size_t kResetRows = 6;
constexpr int kResetSlots = 2;

// slotAt and onEnd both find slots by this name, so it must stay the same for both; slot 0 is
// rwd0.
std::string slotName(size_t slot) {
    return fmt::format("rwd{}", slot);
}

// onEnter reads the player's thread and level and builds entries_, and fillRow draws from those.
// Reward slots are made on first need and then kept in the cell, so every fill must reset their
// visibility, tags and touch.
class businessRwdView final : public Panel {
public:
    businessRwdView(PanelContext& ctx) : Panel(ctx), vip_(*ctx.cfg, ctx.log) {}

    void init() override {
        holder_ = bind("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kLevelListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kLevelListHeight,
                                                                        .CELL_WIDTH = kLevelListWidth,
                                                                        .CELL_HEIGHT = kLevelRowHeight});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
        }
        const Value* info = ctx().data.peek("investUser", "info");
        // Without a stored table the overview is that of thread 1 at level 1. The values are read
        // again at each entry, so the marks follow the player's progress.
        const bool has = info && info->isTable();
        thread_ = has ? info->getInt("thread", 1) : 1;
        level_ = has ? info->getInt("level", 1) : 1;
        entries_ = vip_.investOverview(thread_, level_);
        if (config_ && list_) {
            config_->CELL_NUM = static_cast<int>(entries_.size());
            list_->tableView()->reloadData(eng::ReloadOffset::Reset);
        }
    }

    void onReturn() override { close(); }

    // The reward cells of the first rows still on screen go back to empty, their taps removed.
    void onEnd() override {
        if (!list_) return;
        eng::TableView& view = *list_->tableView();
        for (size_t i = 0; i < kResetRows; ++i) {
            // Counts from 0, unlike the index given to fillRow. A row without a cell is skipped.
            eng::TableViewCell* cell = view.cellAtIndex(i);
            eng::Node* slots = cell ? cell->findChildByName("nodeRwd") : nullptr;
            if (!slots) continue;
            for (int s = 0; s < kResetSlots; ++s)
                if (eng::Node* slot = slots->getChildByName(slotName(static_cast<size_t>(s)))) {
                    for (const char* name : {"nodeItem", "nodeHero"})
                        if (auto* c = dynamic_cast<eng::Widget*>(slot->getChildByName(name))) {
                            c->setVisible(false);
                            // fillRow turns touch on again for the slots it uses, so a later entry
                            // finds them working.
                            c->setTouchEnabled(false);
                        }
                }
        }
    }

private:
    eng::Widget* rowItem(eng::TableViewCell& cell) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("pnl01"))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "bnsRwdItem");
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01"));
        if (!item) return nullptr;
        // Holds the item while it moves from the loaded root, which owns it, to the cell.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        translateTexts(ctx(), *item, {"have"});
        return item;
    }

    // Returns the slot if it is there, else makes it at x = s * 100, so slot 2 stands at 200. Both
    // an item cell and a hero cell are made, because a reused row may need either. The tap is
    // attached only here, so tip must find the reward through the tag.
    eng::Node* slotAt(eng::Node& slots, size_t s) {
        const std::string name = slotName(s);
        if (eng::Node* have = slots.getChildByName(name)) return have;
        auto node = eng::Node::create();
        node->setName(name);
        node->setPosition(static_cast<float>(s) * kIconStep, 0);
        slots.addChild(node);
        eng::Node* slot = node.get();
        for (eng::Widget* c : {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem", kItemScale),
                               slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero", kHeroScale)})
            cellTouch(
                c, [this](eng::Widget& sender) { tip(sender); }, {}, ctx().touchEnv());
        return slot;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        const size_t at = static_cast<size_t>(index) - 1;
        eng::Widget* item = rowItem(cell);
        if (!item) return;
        item->setVisible(at < entries_.size());
        if (at >= entries_.size() || !entries_[at].row) return;
        const InvestOverviewEntry& e = entries_[at];
        // The repeating level shows how many times it was claimed, where the others show the plain
        // claimed text, and its item cells leave out the number.
        const bool repeating = e.row->Loop == 1;
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("nodeTarget")))
            t->setString(ctx().text.lan("商业等级{1}奖励", {Value(e.label)}));
        const InvestRewardMark mark = investRewardMark(e, level_);
        if (auto* have = dynamic_cast<eng::Text*>(item->findChildByName("have"))) {
            // Saved before any setString, from the first row filled, and after rowItem has
            // translated it. A cell that held the repeating level can thus get the plain text back
            // when it is reused.
            if (!layoutHave_) layoutHave_ = have->getString();
            have->setVisible(mark.shown);
            have->setString(repeating ? ctx().text.lan("已领取{1}次", {Value(mark.times)}) : *layoutHave_);
        }
        eng::Node* slots = item->findChildByName("nodeRwd");
        if (!slots) return;
        const std::vector<Gift>& gifts = e.row->Reward2;
        // Hides the slots of the last use first; otherwise a row with fewer gifts would keep the
        // extra ones.
        for (const auto& c : slots->getChildren()) c->setVisible(false);
        for (size_t s = 0; s < gifts.size(); ++s) {
            eng::Node* slot = slotAt(*slots, s);
            slot->setVisible(true);
            const Gift& g = gifts[s];
            const bool hero = g.category == num(GiftType::GiftTypeHero);
            auto* itemCell = dynamic_cast<eng::Widget*>(slot->getChildByName("nodeItem"));
            auto* heroCell = dynamic_cast<eng::Widget*>(slot->getChildByName("nodeHero"));
            for (eng::Widget* c : {itemCell, heroCell})
                if (c) {
                    // Packs row and slot into one number: row 3, slot 1 gives 301, which tip
                    // splits into 301 / 100 = 3 and 301 % 100 = 1. This holds while a row has at
                    // most 100 gifts.
                    c->setTag(static_cast<int>(at * 100 + s));
                    c->setTouchEnabled(true);
                }
            if (itemCell) itemCell->setVisible(!hero);
            if (heroCell) heroCell->setVisible(hero);
            if (!ctx().cells) continue;
            if (hero && heroCell)
                fillHeroHead(*ctx().cells, heroCell, HeadParams{.gid = g.id, .numLevel = 1});
            else if (itemCell)
                fillItemCell(*ctx().cells, itemCell, ItemParams{.gift = g, .isShowNum = !repeating});
        }
    }

    void tip(eng::Widget& sender) {
        const size_t at = static_cast<size_t>(sender.getTag()) / 100;
        const size_t s = static_cast<size_t>(sender.getTag()) % 100;
        // The tag was set at the last fill, so it is checked against the current entries_ before
        // use.
        if (at >= entries_.size() || !entries_[at].row || s >= entries_[at].row->Reward2.size() ||
            !ctx().rules)
            return;
        // The content size leaves out the cell's own scale, so it is multiplied in: 128 wide at
        // 0.75 gives the tip 96.
        const eng::Size size = sender.getContentSize();
        const float scale = sender.getScale();
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = entries_[at].row->Reward2[s],
                          .node = &sender,
                          .nodeSize = eng::Size{size.width * scale, size.height * scale},
                          .pos = {}});
    }

    VipCfg vip_;
    eng::Node* holder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<InvestOverviewEntry> entries_;
    // Empty until the first row is filled, which tells a text not yet saved from one that is an
    // empty string.
    std::optional<std::string> layoutHave_;
    int64_t thread_ = 1;
    int64_t level_ = 1;
};

}  // namespace

// This panel makes no jumps, so it needs no hooks and the factory can build it from the context
// alone.
void registerBusinessRwdView(PanelFactory& panels) {
    panels.add<businessRwdView>("businessRwdView");
}

}  // namespace zq
