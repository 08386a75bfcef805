// The treasure panels of the labyrinth run:
//   pillageBuffStatistics {buffList, typeOpen, herosList}: every owned treasure as a card grid, highest id
//     first, with a counter per grade (team mode: suited/total for the formation's heroes); a card opens
//     its tips in the same mode. Ids without a design row are left out (logged).
//   pillageBuffTips {buff, typeOpen, herosList}: one treasure in detail, its second explanation when it has
//     one and, in team mode, the chosen heroes it suits in one centred row.
//   pillageRewardSelect {buffList}: the three treasures offered after a won fight; a tap selects or
//     deselects a card, the confirm sends action 9 with its position. Cards past the offer, or of an id
//     without a row, are hidden and cannot be selected.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "game/data/RuleContext.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "game/labyrinth/LabyrinthPanel.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// Card centres sit at odd sixths of this width: (2 * i - 1) / 6 puts the three cards of a row at
// about 117, 350 and 583.
constexpr float kGridW = 700;
constexpr float kRowH = 375;
constexpr float kBuffCardScale = 0.8f;
constexpr size_t kPerRow = 3;
constexpr int64_t kTeamMode = 1;
// The tips' frame: the treasure card, the suited heads (a head centred in each step) and the room between.
constexpr eng::Size kTipsCard{280, 440};
// A head is narrower than its step, so (125 - 110) / 2 = 7.5 is left on either side of it.
constexpr float kTipsHead = 110, kTipsHeadStep = 125, kTipsHeadHeight = 110, kTipsTitleHeight = 40;
constexpr float kTipsExplain2Height = 170, kTipsMargin = 30, kTipsGap = 20;

// Reads the list by keys 1 to len(), keeping its order and any duplicates. A value that is not a
// table gives an empty vector, so callers need no check for a missing parameter.
std::vector<int64_t> intList(const Value& list) {
    std::vector<int64_t> out;
    if (!list.isTable()) return out;
    for (int64_t i = 1; i <= list.len(); ++i) out.push_back(list.get(i).asInt());
    return out;
}

// shown_ is the one source for the counters, the row count, the cards and the taps. A card holds
// only its 1-based position in shown_, so the list must be reloaded whenever shown_ changes.
class pillageBuffStatistics final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        holder_ = bind("pnlList");
        for (size_t k = 0; k < counts_.size(); ++k)
            counts_[k] = bind<eng::Text>(fmt::format("lblCount{}", k + 1));
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    // Rebuilds all state from the parameters at each entry. shown_ must be complete before the
    // counters and CELL_NUM are worked out, and CELL_NUM must be set before the reload.
    void onEnter() override {
        teamMode_ = params().getInt("typeOpen", 0) == kTeamMode;
        // No value means the plain mode, while an empty vector means team mode with no heroes; the
        // two reach treasureCounters as different inputs.
        heroes_ = teamMode_ ? std::optional(intList(params().getTable("herosList"))) : std::nullopt;
        shown_.clear();
        for (int64_t id : sortedTreasures(intList(params().getTable("buffList")))) {
            // Without design data every id fails this test and the grid stays empty.
            if (ctx().cfg && ctx().cfg->get_t_kd_cfg_maze_treasure_by(id))
                shown_.push_back(id);
            else
                ctx().log.info(
                    fmt::format("pillageBuffStatistics: treasure {} has no design row; left out", id));
        }
        // The list is built at the first entry that finds a holder and reused afterwards; later
        // entries only change CELL_NUM and reload.
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = kGridW,
                                .TABLE_VIEW_HEIGHT = holder_->getContentSize().height,
                                .CELL_WIDTH = kGridW,
                                .CELL_HEIGHT = kRowH,
                                .NUM = static_cast<int>(kPerRow)});
            // The refresh callback captures this and reads shown_ when it runs, so it sees the ids
            // of the current entry and not those present when the list was built.
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
        }
        if (ctx().rules) {
            const auto counters = treasureCounters(*ctx().rules, shown_, heroes_);
            for (size_t k = 0; k < counts_.size(); ++k)
                if (counts_[k]) counts_[k]->setString(treasureCounterText(counters[k], teamMode_));
        }
        // Rounds up to whole rows: 7 treasures give (7 + 2) / 3 = 3 rows, 3 give 1 and none give
        // 0.
        if (config_) config_->CELL_NUM = static_cast<int>((shown_.size() + kPerRow - 1) / kPerRow);
        // The reset puts every card back at its own scale, which is not the list's full size.
        if (list_)
            list_->tableView()->reloadDataByLoadMode(TableViewLoadModeReset,
                                                     LoadAnimParams{.originalScale = kBuffCardScale});
    }

    size_t shownCount() const { return shown_.size(); }

private:
    // Fills one row; index counts from 1. The cards are created the first time a cell is seen and
    // found again by name when it is refreshed, so everything that depends on the row is set
    // outside the creation branch.
    void fillRow(eng::TableViewCell& cell, int index) {
        for (size_t i = 1; i <= kPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            eng::Node* card = cell.getChildByName(name);
            if (!card) {
                eng::NodePtr taken = takeCell("pillageBuffItem", "nodePeBuffBg");
                if (taken) cell.addChild(taken);
                card = taken.get();
                // With no card to be had the rest of the row is skipped; the next refresh of this
                // cell finds no child of that name and tries again.
                if (!card) return;
                card->setName(name);
                card->setAnchorPoint({0.5f, 0.5f});
                card->setPosition(kGridW * static_cast<float>(2 * i - 1) / 6, kRowH / 2);
                // The handler reads the tag at the moment of the tap. A position captured here
                // would go stale once the cell is refreshed for another row.
                if (auto* w = dynamic_cast<eng::Widget*>(card))
                    cellTouch(
                        w, [this](eng::Widget& sender) { openTips(sender.getTag()); },
                        {.originalScale = kBuffCardScale, .clickScale = 0.95f}, ctx().touchEnv());
            }
            // Position in shown_, counted from 1: row 2, card 3 gives (2 - 1) * 3 + 3 = 6, which
            // is shown_[5].
            const size_t at = static_cast<size_t>(index - 1) * kPerRow + i;
            card->setTag(static_cast<int>(at));
            // The last row may be partly filled: with 7 treasures, positions 8 and 9 of the third
            // row are hidden.
            card->setVisible(at <= shown_.size());
            if (at <= shown_.size() && ctx().cells)
                fillLabyrinthTreasureCard(*ctx().cells, card, shown_[at - 1]);
        }
    }

    // Turns a card's position into the treasure id the tips expect; a position outside shown_
    // opens nothing.
    void openTips(int at) {
        if (at < 1 || static_cast<size_t>(at) > shown_.size()) return;
        Value p = Value::record({{"buff", Value(shown_[static_cast<size_t>(at - 1)])}});
        // In plain mode both keys are left out, and the tips then fall back to their own default,
        // which is not team mode.
        if (teamMode_) {
            p.set("typeOpen", Value(kTeamMode));
            p.set("herosList", params().getTable("herosList"));
        }
        openPanel("pillageBuffTips", p);
    }

    eng::Node* holder_ = nullptr;
    std::array<eng::Text*, 3> counts_{};
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<int64_t> shown_;
    std::optional<std::vector<int64_t>> heroes_;
    bool teamMode_ = false;
};

// One entry shows one treasure. The frame is measured again each time, because the second
// explanation and the suited heads both change its size.
class pillageBuffTips final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        card_ = cellUnder(bind("nodeCard"), "pillageBuffItem", "nodePeBuffBg");
        if (card_) {
            card_->setAnchorPoint({0.5f, 0.5f});
            card_->setPosition(0, 0);
            if (auto* w = dynamic_cast<eng::Widget*>(card_)) w->setTouchEnabled(true);
        }
        main_ = bind("pnlMain");
        headRow_ = bind("pnlHeads");
        explain2_ = bind("pnlExplain2");
        heroTitle_ = bind("lblHeroTitle");
        for (size_t i = 0; i < heads_.size(); ++i) heads_[i] = bind(fmt::format("head{}", i + 1));
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const int64_t id = params().getInt("buff", 0);
        // The default 2 is merely different from kTeamMode, so a missing typeOpen shows no heroes.
        const bool team = params().getInt("typeOpen", 2) == kTeamMode;
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_maze_treasure_by(id) : nullptr;
        if (card_) card_->setVisible(ctx().cells && fillLabyrinthTreasureCard(*ctx().cells, card_, id));
        // An Explain2 of 0 means the treasure has no second text; a missing row counts the same.
        const bool explain2 = row && row->Explain2 != 0;
        if (explain2_) {
            explain2_->setVisible(explain2);
            if (explain2) setTextIn(explain2_, "lblExplain2", ctx().text.lan(Value(row->Explain2)));
        }
        // Cleared first, since an earlier treasure may have suited more heroes than this one.
        for (eng::Node* h : heads_)
            if (h) h->setVisible(false);
        // Keeps the order of herosList and stops at five, the number of head slots, so heads_[i]
        // below is always in range.
        std::vector<int64_t> suited;
        if (team && ctx().rules)
            for (int64_t seqno : intList(params().getTable("herosList")))
                if (suited.size() < heads_.size() && isLabyrinthBuffForHero(*ctx().rules, id, seqno))
                    suited.push_back(seqno);
        if (heroTitle_) heroTitle_->setVisible(!suited.empty());
        // The frame has to be sized before the heads are placed, as their row is centred in the
        // returned width.
        const float width = fitFrame(suited.size(), explain2);
        const int64_t n = static_cast<int64_t>(suited.size());
        for (size_t i = 0; i < suited.size(); ++i) {
            eng::Node* slot = heads_[i];
            eng::Node* cell = cellUnder(slot, "headBag01", "pnl01_headBag01");
            if (!slot || !cell || !ctx().cells) continue;
            // For three heads the width is max(280, 375) + 60 = 435, so rowLeft is (435 - 375) / 2
            // = 30 and the heads go to x 37.5, 162.5 and 287.5.
            const float rowLeft = (width - static_cast<float>(n) * kTipsHeadStep) / 2;
            slot->setPosition(rowLeft + static_cast<float>(i) * kTipsHeadStep + (kTipsHeadStep - kTipsHead) / 2, 0);
            slot->setVisible(true);
            fillHeroHead(*ctx().cells, cell, HeadParams{.seqno = suited[i], .isShowLevel = true});
        }
    }

    void onExit() override {
        for (eng::Node* h : heads_)
            if (h) h->setVisible(false);
    }

private:
    // The frame holds the card, the second explanation when there is one and the row of suited heads when
    // any suits, stacked from the top and centred: a lone card gets a frame of its own size. Returns the
    // frame's width.
    float fitFrame(size_t heads, bool explain2) {
        const float rowWidth = static_cast<float>(heads) * kTipsHeadStep;
        const float width = std::max(kTipsCard.width, rowWidth) + 2 * kTipsMargin;
        // The card alone needs 30 + 440 + 30 = 500. A second explanation adds 190 and a row of
        // heads 170, so both together make 860.
        float height = kTipsMargin + kTipsCard.height + kTipsMargin;
        if (explain2) height += kTipsExplain2Height + kTipsGap;
        if (heads > 0) height += kTipsTitleHeight + kTipsHeadHeight + kTipsGap;
        if (main_) main_->setContentSize({width, height});
        // top is the upper edge of the next block, with y growing upwards. At height 860 it starts
        // at 830, drops to 370 below the card and to 180 below the second explanation.
        float top = height - kTipsMargin;
        // The holder is moved and not the card, which stays centred on its holder's origin.
        if (eng::Node* card = card_ ? card_->getParent() : nullptr) card->setPosition(width / 2, top - kTipsCard.height / 2);
        top -= kTipsCard.height + kTipsGap;
        if (explain2_ && explain2) {
            explain2_->setPosition((width - explain2_->getContentSize().width) / 2, top - kTipsExplain2Height);
            top -= kTipsExplain2Height + kTipsGap;
        }
        if (heroTitle_) heroTitle_->setPosition(width / 2, top - kTipsTitleHeight / 2);
        // The row is set from the bottom margin instead of from top. It spans 30 to 140, and at
        // height 860 the title takes 140 to 180, so the two meet exactly.
        if (headRow_) {
            headRow_->setContentSize({width, kTipsHeadHeight});
            headRow_->setPosition(0, kTipsMargin);
        }
        return width;
    }

    eng::Node* main_ = nullptr;
    eng::Node* headRow_ = nullptr;
    eng::Node* card_ = nullptr;
    eng::Node* explain2_ = nullptr;
    eng::Node* heroTitle_ = nullptr;
    std::array<eng::Node*, 5> heads_{};
};

// selected_ is the 1-based position of the chosen card, 0 for none. Handlers change it and look()
// then redraws every card from it, so no more than one card is shown as chosen.
class pillageRewardSelect final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        for (size_t n = 0; n < cards_.size(); ++n) {
            eng::Node* holder = bind(fmt::format("card{}", n + 1));
            holders_[n] = holder;
            cards_[n] = cellUnder(holder, "pillageBuffItem", "nodePeBuffBg");
            if (!cards_[n]) continue;
            cards_[n]->setAnchorPoint({0.5f, 0.5f});
            cards_[n]->setPosition(0, 0);
            cards_[n]->setTag(static_cast<int>(n + 1));
            // Each handler captures its own position; the cards are fixed, so unlike the grid's
            // cards they need no lookup at tap time.
            onTap(dynamic_cast<eng::Widget*>(cards_[n]), [this, n] { tap(static_cast<int64_t>(n + 1)); });
        }
        onTap("btn01", [this] { confirm(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // A choice from an earlier offer must not carry over to this one.
        selected_ = 0;
        const std::vector<int64_t> offer = intList(params().getTable("buffList"));
        for (size_t n = 0; n < cards_.size(); ++n) {
            const bool has = n < offer.size();
            // The order of the tests matters: offer[n] is read only once has shows that n lies
            // inside the offer.
            selectable_[n] =
                has && ctx().cells && fillLabyrinthTreasureCard(*ctx().cells, cards_[n], offer[n]);
            if (holders_[n]) holders_[n]->setVisible(selectable_[n]);
        }
        look();
    }

    int64_t selected() const { return selected_; }

private:
    void tap(int64_t n) {
        if (!selectable_[static_cast<size_t>(n - 1)]) return;
        // Tapping card 2 selects it, tapping it again gives 0, and tapping 3 while 2 is selected
        // moves straight to 3.
        selected_ = selected_ == n ? 0 : n;
        look();
    }

    void look() {
        for (size_t n = 0; n < cards_.size(); ++n) {
            if (!cards_[n] || !holders_[n]) continue;
            const bool on = selected_ == static_cast<int64_t>(n + 1);
            cards_[n]->setScale(on ? 1.0f : 0.8f);
            if (eng::Node* mark = cards_[n]->findChildByName("on")) mark->setVisible(on);
            // The chosen card grows from 0.8 to full scale, so its holder is raised to draw above
            // its neighbours.
            holders_[n]->setLocalZOrder(on ? 1 : 0);
        }
    }

    void confirm() {
        if (selected_ == 0) {
            toast("请选择秘宝奖励");
            return;
        }
        // What is sent is the position 1 to 3, not the treasure id. The panel closes from the
        // callback, not right after sending.
        send(9, std::nullopt, selected_, [this](const Value&) { close(); });
    }

    std::array<eng::Node*, 3> holders_{};
    std::array<eng::Node*, 3> cards_{};
    std::array<bool, 3> selectable_{};
    int64_t selected_ = 0;
};

}  // namespace

// The names given here are the keys panels are opened by, as openTips does with pillageBuffTips.
// Each factory keeps its own copy of the hooks pointer, so the hooks live as long as the factories
// do.
void registerLabyrinthBuffPanels(PanelFactory& panels, LabyrinthHooksPtr hooks) {
    panels.add("pillageBuffStatistics", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageBuffStatistics>(ctx, hooks);
    });
    panels.add("pillageBuffTips", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageBuffTips>(ctx, hooks);
    });
    panels.add("pillageRewardSelect", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageRewardSelect>(ctx, hooks);
    });
}

}  // namespace zq
