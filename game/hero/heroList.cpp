// heroList {openEvent}: the hero tab, bottom page 5. Two views under the top tabs: the own heroes (four
// cards a row, the faction tabs, the capacity counter and its purchase) and the gallery (faction sections,
// the heroes not owned greyed, the story button walking through the open story rewards). A card opens
// heroInfo over the list of its view. The tab always opens on the own heroes of every faction; openEvent 1
// opens the tutorial hero's page at once. The back key leaves the tab open.
//
// Keys while open: "heroList_refresh" {isFirst} (rebuild and redraw; isFirst takes the gallery to its top)
// and "heroList_refresh_redPoint" (the own heroes' dots again, their order kept). A reply after the tab
// closed only updates the store.

#include "game/hero/heroList.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/HeroKeys.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UserPlus.h"
#include "game/shop/ShopPrices.h"
#include "game/tutorial/GuideRules.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroCards.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Keeps the entries of two views, the owned heroes and the gallery, and draws the one heroMode_
// names into its own table. A view change or the refresh key runs reset, which builds owned_ or
// galleryAll_, and then refreshUI, which derives showData1_ or gallery_ from it and reloads the
// table. Each card slot carries its 1-based card number as a tag, which tapCard checks and hands
// to openHeroInfo as the index into the list shown. When the underlying data may have changed,
// reset has to come before refreshUI.
constexpr float kWidth = 720;
constexpr float kCardScale = 0.95f;
// Used only in the text of the purchase question. The request sends an action and not this number,
// so changing it here changes no purchase.
constexpr int64_t kCapacityStep = 5;
constexpr int64_t kTutorialStep = 3;
constexpr int64_t kGalleryRowsCleared = 21;
constexpr eng::Color3B kPulse{150, 150, 150};
constexpr eng::Color3B kWhite{255, 255, 255};
// Marks the pulse, so that a reused card can drop this action alone and keep any other it runs.
constexpr int kPulseTag = 4410;

int64_t modeNum(HeroMode m) {
    return num(m);
}

// Centre of column k, counted from 1. Four cards a row make columns 180 wide: k = 1 gives 720 * 1
// / 8 = 90 and k = 4 gives 720 * 7 / 8 = 630.
float columnX(int k) {
    return kWidth * static_cast<float>(2 * k - 1) / static_cast<float>(2 * kHeroTabCardsPerRow);
}

// Accepts null so that callers can pass a child lookup straight in; a node the layout lacks is
// left out.
void showNode(eng::Node* n, bool on) {
    if (n) n->setVisible(on);
}

}  // namespace

heroList::heroList(PanelContext& ctx, std::shared_ptr<const HeroHooks> hooks)
    : BottomPage(ctx), hooks_(std::move(hooks)) {}

void heroList::init() {
    menuTop_ = bind("menuTop");
    menuHero_ = bind("menuHero");
    holder1_ = bind("pnlTableView1");
    holder2_ = bind("pnlTableView2");
    bottom_ = bind("bottom");
    btnStory_ = bind("btnStory");
    if (menuTop_)
        Tabs::extend(*menuTop_).init(Tabs::Settings{.onSelect =
                                                        [this](int tag, const Value&) {
                                                            // Tag 2 is the gallery; any other tag falls back to
                                                            // the own heroes.
                                                            setView(tag == 2
                                                                        ? modeNum(HeroMode::HeroModePokedex)
                                                                        : modeNum(HeroMode::HeroModeMyHero));
                                                        },
                                                    .sound = ctx().sound});
    if (menuHero_) {
        // Entry i of ForceTypeTable belongs to imgForce{i + 1} and to tab i + 1, so the pictures
        // and the filter below follow the same order.
        for (size_t i = 0; i < ForceTypeTable.size(); ++i)
            setForceTypePic(
                dynamic_cast<eng::Widget*>(menuHero_->findChildByName(fmt::format("imgForce{}", i + 1))),
                num(ForceTypeTable[i]));
        Tabs::extend(*menuHero_)
            .init(Tabs::Settings{.onSelect =
                                     [this](int tag, const Value&) {
                                         // Tag 1 reads entry 0 of the table. A tag outside it,
                                         // such as the 0 that onEnter sets, means every faction.
                                         showForceType_ =
                                             tag >= 1 && tag <= static_cast<int>(ForceTypeTable.size())
                                                 ? num(ForceTypeTable[static_cast<size_t>(tag - 1)])
                                                 : num(ForceType::ForceTypeAll);
                                         // No reset is needed: the filter only changes which of
                                         // the entries already built are shown.
                                         refreshUI(true);
                                     },
                                 .isCanCancel = true,
                                 .sound = ctx().sound});
    }
    onTap("addHero", [this] { buyCapacity(); });
    onTap("btnStory", [this] { goNextStory(); });
    bindCurrencyTips(*this, ctx());
}

float heroList::tableHeight(bool gallery) const {
    // An adapted height that is not set falls back to the design height. A height of 1280 leaves
    // 925 for the gallery and 820 for the own heroes; a height below the fixed part gives 0, never
    // a negative size.
    const float h = ctx().define.adaptSize.height > 0 ? static_cast<float>(ctx().define.adaptSize.height)
                                                      : static_cast<float>(Define::uiDesignHeight);
    return std::max(0.f, h - (gallery ? 355.f : 460.f));
}

void heroList::onEnter() {
    if (auto* chat = dynamic_cast<eng::Widget*>(child("chatPan"))) {
        chat->setVisible(false);
        chat->setTouchEnabled(false);
    }
    // Built once for this panel object. config1_ is shared with the table, because drawOwned
    // writes the new row count into it before each reload.
    if (!table1_ && holder1_) {
        const float h = tableHeight(false);
        holder1_->setContentSize({kWidth, h});
        config1_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kWidth,
                                                                     .TABLE_VIEW_HEIGHT = h,
                                                                     .CELL_WIDTH = kWidth,
                                                                     .CELL_HEIGHT = kOwnedRowHeight,
                                                                     .CELL_NUM = 0,
                                                                     .NUM = kHeroTabCardsPerRow,
                                                                     .SROLL_BAR_SIZE = 0});
        table1_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config1_,
             .parent = holder1_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillOwnedRow(cell, index); },
             .direction = eng::ScrollDirection::Vertical});
    }
    // Gallery rows differ in height by kind, so this config sets no CELL_HEIGHT and the table asks
    // for the size of each index.
    if (!table2_ && holder2_) {
        const float h = tableHeight(true);
        holder2_->setContentSize({kWidth, h});
        config2_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kWidth,
                                                                     .TABLE_VIEW_HEIGHT = h,
                                                                     .CELL_NUM = 0,
                                                                     .NUM = kHeroTabCardsPerRow,
                                                                     .SROLL_BAR_SIZE = 0});
        table2_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config2_,
             .parent = holder2_,
             .direction = eng::ScrollDirection::Vertical,
             .tableCellAtIndex = [this](AnimatedTableView& view, int idx) { return galleryCell(view, idx); },
             .tableCellSizeForIndex =
                 [this](AnimatedTableView&, int idx) {
                     // An index beyond the current layout takes no height; galleryCell answers the
                     // same case with an empty cell.
                     const size_t i = static_cast<size_t>(idx);
                     return eng::Size{kWidth,
                                      i < gallery_.rows.size()
                                          ? static_cast<float>(galleryRowHeight(gallery_.rows[i].kind))
                                          : 0.f};
                 }});
    }
    // Set before the tabs are selected, since that selection already draws with this filter.
    showForceType_ = num(ForceType::ForceTypeAll);
    if (menuHero_) Tabs::extend(*menuHero_).setTab(0, true);
    // Selecting the tab reaches setView through the callback set in init, which builds and draws
    // the list. Without a tab strip setView has to be called directly.
    if (menuTop_)
        Tabs::extend(*menuTop_).setTab(1);
    else
        setView(modeNum(HeroMode::HeroModeMyHero));

    setHandler(keys::heroList_refresh, [this](const Value& p) {
        // The entries are rebuilt before the redraw, which would otherwise show the old ones. A
        // call without a table, or without isFirst, keeps the gallery's scroll position.
        reset();
        refreshUI(p.isTable() && p.get("isFirst").asBool(false));
        return Value();
    });
    setHandler(keys::heroList_refresh_redPoint, [this](const Value&) {
        refreshRedPoint();
        return Value();
    });

    TutorialService* tutorial = hooks_->tutorial();
    // showData1_ is already filled here, because opening the own view above has drawn it. The
    // card's row and column are stored before checkGuideLine runs.
    if (tutorial && tutorial->getLastGuideLinePro().second == GUIDE_LINE_HERO_1) {
        const CardPos pos = tutorialCardPos(showData1_);
        guide_cell_index = pos.row;
        guide_cell_i = pos.col;
    }
    if (tutorial) tutorial->checkGuideLine(GUIDE_LINE_HERO_1, kTutorialStep);
    openEvent_ = params().getInt("openEvent", 0);
    // On the next frame: the bottom bar that opens this page closes every other panel once the page is
    // open, which would take the detail page down with them.
    if (openEvent_ == 1)
        if (const auto index = tutorialCardIndex(showData1_))
            after(0, [this, showIndex = *index] { openHeroInfo(showIndex); });
}

// Passes an empty optional in place of card data to cards of the rows still in use. The slots are
// tested for null because cardSlot makes them on demand, so a cell may lack some.
void heroList::onExit() {
    openEvent_ = 0;
    if (!ctx().cells) return;
    if (table1_)
        for (eng::TableViewCell* cell : table1_->tableView()->cellsInUse())
            for (int k = 1; k <= kHeroTabCardsPerRow; ++k)
                if (eng::Node* slot = cell->getChildByName(fmt::format("item{}", k)))
                    fillHeroCard(*ctx().cells, slot->findChildByName("pnl01"), std::nullopt);
    if (table2_)
        for (eng::TableViewCell* cell : table2_->tableView()->cellsInUse()) {
            // Only rows of cards have slots; headers and the filler are told apart by the cell
            // kind.
            if (cell->getIdx() < 0 || cell->getIdx() >= kGalleryRowsCleared ||
                cell->getCellKind() != static_cast<int>(GalleryRowKind::Cards))
                continue;
            for (int k = 1; k <= kHeroTabCardsPerRow; ++k)
                if (eng::Node* slot = cell->getChildByName(fmt::format("item{}", k)))
                    fillGalleryCard(*ctx().cells, slot->findChildByName("pnl01_card2"), std::nullopt);
        }
}

// The new heroes are cleared before the city screen is asked for its red points, so that its
// redraw comes after the change. Each key is tested first because its handler may not be
// registered.
void heroList::closeTab() {
    if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
    hooks_->clearNewHeroes();
    OtherHandler& handlers = ctx().otherHandler;
    if (handlers.has(keys::city_main_refreshRedPoint)) handlers.call(keys::city_main_refreshRedPoint);
    if (handlers.has(keys::city_main_checkGuideLine)) handlers.call(keys::city_main_checkGuideLine);
    close();
}

// ---- Views ----------------------------------------------------------------------------------------------

void heroList::setView(int64_t mode) {
    // Stored first, because reset and refreshUI both choose their branch by it.
    heroMode_ = mode;
    const bool owned = mode == modeNum(HeroMode::HeroModeMyHero);
    // 0 means no story target is chosen, so the gallery opens without a pulsing card.
    if (!owned) gonextindex_ = 0;
    showNode(child("lblOn1"), owned);
    showNode(child("lblOff1"), !owned);
    showNode(child("lblOn2"), !owned);
    showNode(child("lblOff2"), owned);
    reset();
    refreshUI(true);
}

// Rebuilds the entries of the current view only; the other view's are rebuilt when setView
// switches to it. Without rules the old entries stay.
void heroList::reset() {
    const RuleContext* rules = ctx().rules;
    if (!rules) return;
    if (heroMode_ == modeNum(HeroMode::HeroModeMyHero)) {
        // The order matters: readDots asks about the heroes in needCheck_, and ownedHeroEntries
        // asks isDotted, which searches what readDots has stored.
        needCheck_ = needCheckList();
        readDots();
        owned_ = ownedHeroEntries(*rules, needCheck_, [this](int64_t seqno) { return isDotted(seqno); });
    } else {
        galleryAll_ = galleryEntries(*rules);
    }
}

void heroList::readDots() {
    dotted_ = hooks_->heroDots(needCheck_);
    // Sorted for isDotted, which every entry asks.
    std::sort(dotted_.begin(), dotted_.end());
    dotsFresh_ = true;
}

// Relies on dotted_ being in ascending order, as readDots leaves it; anything else that fills
// dotted_ has to sort it too.
bool heroList::isDotted(int64_t seqno) const {
    return std::binary_search(dotted_.begin(), dotted_.end(), seqno);
}

std::vector<int64_t> heroList::needCheckList() const {
    return hooks_->needCheckHeroList();
}

// Draws from the entries as they are and does not rebuild them. isFirst reaches the gallery only.
void heroList::refreshUI(bool isFirst) {
    const bool owned = heroMode_ == modeNum(HeroMode::HeroModeMyHero);
    showNode(holder1_, owned);
    showNode(holder2_, !owned);
    showNode(bottom_, owned);
    showNode(menuHero_, owned);
    // The own view is titled after the chosen faction; the gallery holds all of them and takes the
    // title for all.
    if (auto* title = dynamic_cast<eng::Text*>(child("lblLayerTitle")))
        title->setString(ctx().lan(owned
                                       ? HeroListForceTypetTitleTable1(static_cast<ForceType>(showForceType_))
                                       : HeroListForceTypetTitleTable2(ForceType::ForceTypeAll)));
    if (owned)
        drawOwned();
    else
        drawGallery(isFirst);
    drawDotsAndCounter();
}

// Changes the flags inside owned_ instead of building it again, so no card moves. In the gallery
// only the city screen is told, as the own entries are rebuilt on the way back to their view.
void heroList::refreshRedPoint() {
    if (heroMode_ == modeNum(HeroMode::HeroModeMyHero)) {
        needCheck_ = needCheckList();
        readDots();
        refreshOwnedRedDots(owned_, needCheck_, [this](int64_t seqno) { return isDotted(seqno); });
        drawOwned();
        drawDotsAndCounter();
    }
    OtherHandler& handlers = ctx().otherHandler;
    if (handlers.has(keys::city_main_refreshRedPoint)) handlers.call(keys::city_main_refreshRedPoint);
}

void heroList::drawOwned() {
    // Kept up to date even without a table, because the tutorial lookup in onEnter and showListOf
    // read it too.
    showData1_ = filterOwnedHeroes(owned_, showForceType_);
    if (!table1_) return;
    config1_->CELL_NUM = static_cast<int>(cardRowCount(static_cast<int64_t>(showData1_.size())));
    config1_->ITEM_MAX_TAG = static_cast<int>(showData1_.size());
    // The references to the old rows are dropped before the reload, during which fillOwnedRow
    // enters the new ones.
    guide_cellTable1.clear();
    table1_->tableView()->reloadData();
}

void heroList::drawGallery(bool isFirst) {
    gallery_ = galleryLayout(galleryAll_, tableHeight(true));
    if (!table2_) return;
    // CELL_NUM counts rows of every kind and ITEM_MAX_TAG only cards. The total height is given as
    // well, since it cannot be had from a row count when heights differ.
    config2_->CELL_NUM = static_cast<int>(gallery_.rows.size());
    config2_->ALL_CELL_HEIGHT = static_cast<float>(gallery_.contentHeight);
    config2_->ITEM_MAX_TAG = static_cast<int>(gallery_.cards.size());
    table2_->tableView()->reloadData(isFirst ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
}

void heroList::drawDotsAndCounter() {
    // Asked again unless this redraw has just read them: a faction tab or the gallery redraws without it.
    if (!dotsFresh_) readDots();
    // Good for one redraw only, so a later one that comes without reset reads the dots anew.
    dotsFresh_ = false;
    const bool ownedDot = !dotted_.empty();
    const bool galleryDot = hooks_->galleryDot();
    const bool owned = heroMode_ == modeNum(HeroMode::HeroModeMyHero);
    // Each tab has one dot for its selected face and one for its unselected face; the test on
    // owned lets at most one of the two show.
    showNode(child("imgRedPointOn_a1"), ownedDot && owned);
    showNode(child("imgRedPointOff_a1"), ownedDot && !owned);
    showNode(child("imgRedPointOn_a2"), galleryDot && !owned);
    showNode(child("imgRedPointOff_a2"), galleryDot && owned);
    showNode(btnStory_, !owned && galleryDot);
    if (auto* counter = dynamic_cast<eng::Text*>(child("lblHeroNum")))
        counter->setString(fmt::format("{}/{}",
                                       ctx().rules ? getHeroCurNum(*ctx().rules) : getHeroCurNum(ctx().data),
                                       getHeroMaxNum(ctx().data)));
}

// ---- Cells ----------------------------------------------------------------------------------------------

eng::Node* heroList::cardSlot(eng::TableViewCell& cell, int k, bool gallery) {
    const std::string name = fmt::format("item{}", k);
    // A reused cell already has its slots and is recognised by their names, so the layout is
    // loaded and the touch handler attached once per slot. onExit finds the slots by the same
    // names.
    if (eng::Node* slot = cell.getChildByName(name)) return slot;
    eng::LayoutLoad load = (gallery ? card2_ : card_).make(ctx().layouts);
    if (!load) {
        ctx().error(fmt::format("heroList: {}", load.error));
        return nullptr;
    }
    load.root->setName(name);
    load.root->setAnchorPoint({0.5f, 0.5f});
    cell.addChild(load.root);
    if (auto* card =
            dynamic_cast<eng::Widget*>(load.root->findChildByName(gallery ? "pnl01_card2" : "pnl01"))) {
        card->setTouchEnabled(true);
        // The card number is read from the tag at the moment of the tap, because a reused cell
        // shows other cards after each fill. The slot is held weakly: it owns the card and with it
        // this handler, so a shared pointer would keep the slot alive through itself.
        cellTouch(
            card,
            [this, gallery, weak = std::weak_ptr<eng::Node>(load.root)](eng::Widget&) {
                if (auto slot = weak.lock()) tapCard(slot->getTag(), gallery);
            },
            CellTouchParams{.originalScale = kCardScale}, ctx().touchEnv());
    }
    return load.root.get();
}

void heroList::fillOwnedRow(eng::TableViewCell& cell, int index) {
    // A weak reference, so the map does not keep a cell alive that the table has let go.
    guide_cellTable1[index] = cell.weak_from_this();
    for (int k = 1; k <= kHeroTabCardsPerRow; ++k) {
        eng::Node* slot = cardSlot(cell, k, false);
        if (!slot) return;
        // index counts from 1 here: row 3, column 2 is card (3 - 1) * 4 + 2 = 10.
        const int64_t number = static_cast<int64_t>(index - 1) * kHeroTabCardsPerRow + k;
        slot->setTag(static_cast<int>(number));
        slot->setPosition(columnX(k), static_cast<float>(kOwnedRowHeight) / 2);
        // Slots past the last hero are hidden and not removed, as the cell may be reused for a
        // full row. With 9 heroes, row 3 shows card 9 and hides 10 to 12.
        if (number > static_cast<int64_t>(showData1_.size())) {
            slot->setVisible(false);
            continue;
        }
        // Needed for a reused cell whose slot was hidden as a spare one.
        slot->setVisible(true);
        const OwnedHeroEntry& e = showData1_[static_cast<size_t>(number - 1)];
        if (ctx().cells)
            fillHeroCard(
                *ctx().cells, slot->findChildByName("pnl01"),
                CardParams{
                    .seqno = e.seqno, .isShowRedPoint = e.isShowRedPoint, .isConsiderLevelColor = true});
    }
}

// idx counts from 0, unlike the index of fillOwnedRow. Cells are reused by row kind, so a dequeued
// one already has the right layout and only its contents are filled again.
eng::TableViewCellPtr heroList::galleryCell(AnimatedTableView& view, int idx) {
    const size_t i = static_cast<size_t>(idx);
    if (i >= gallery_.rows.size()) return eng::TableViewCell::create();
    const GalleryListRow& row = gallery_.rows[i];
    const int kind = static_cast<int>(row.kind);
    eng::TableViewCellPtr cell = view.dequeueCell(kind);
    if (!cell) {
        cell = eng::TableViewCell::create(kind);
        // Headers and the filler get their single layout here, while card rows get their slots
        // from cardSlot below. If the layout fails to load, the error is logged and the row stays
        // empty.
        if (row.kind != GalleryRowKind::Cards) {
            eng::LayoutLoad load = createWidget(
                ctx().layouts, row.kind == GalleryRowKind::Header ? "campTit" : "scrollViewBottomFill");
            if (load) {
                load.root->setName("row");
                cell->addChild(load.root);
            } else {
                ctx().error(fmt::format("heroList: {}", load.error));
            }
        }
    }
    view.widenRange(idx + 1);
    switch (row.kind) {
        // The meaning of row.value depends on the kind: the faction in a header, the number of
        // cards in a row of cards.
        case GalleryRowKind::Header: {
            eng::Node* tit = cell->findChildByName("pnlCampTit01");
            if (!tit) break;
            if (auto* label = dynamic_cast<eng::Text*>(tit->findChildByName("lblCampTit")))
                label->setString(ctx().lan(HeroListForceTypetTitleTable2(static_cast<ForceType>(row.value))));
            setFroceBg_campTitCsd(dynamic_cast<eng::Widget*>(tit->findChildByName("imgCampTitBg")),
                                  row.value);
            setForceTypeBigPic(dynamic_cast<eng::Widget*>(tit->findChildByName("imgCampIcon")), row.value);
            break;
        }
        case GalleryRowKind::Filler:
            showNode(cell->findChildByName("pnlScrollViewBottomFill"), true);
            if (auto* label = dynamic_cast<eng::Text*>(cell->findChildByName("lblBottomFill")))
                label->setString(ctx().lan("已经到底了"));
            break;
        case GalleryRowKind::Cards: {
            // The pulsing card's row and column; 0 when none pulses.
            StoryTarget pulse{};
            // gonextindex_ counts from 1, so 0 selects nothing, and an index beyond the present
            // targets is ignored instead of read.
            if (gonextindex_ >= 1 && gonextindex_ <= static_cast<int64_t>(gallery_.targets.size()))
                pulse = gallery_.targets[static_cast<size_t>(gonextindex_ - 1)];
            for (int k = 1; k <= kHeroTabCardsPerRow; ++k) {
                eng::Node* slot = cardSlot(*cell, k, true);
                if (!slot) break;
                // firstCard is the number of cards before this row: with 6 before it, column 2 is
                // card 8.
                const int64_t number = gallery_.firstCard[i] + k;
                slot->setTag(static_cast<int>(number));
                slot->setPosition(columnX(k), static_cast<float>(kGalleryCardRowHeight) / 2);
                // A row may hold fewer than four cards, so the column is tested against the row's
                // own count: a value of 2 hides columns 3 and 4.
                if (k > row.value || number > static_cast<int64_t>(gallery_.cards.size())) {
                    slot->setVisible(false);
                    continue;
                }
                slot->setVisible(true);
                const GalleryEntry& e = gallery_.cards[static_cast<size_t>(number - 1)];
                eng::Node* card = slot->findChildByName("pnl01_card2");
                if (ctx().cells)
                    fillGalleryCard(*ctx().cells, card,
                                    GalleryCardParams{.gid = e.gid, .isUnlock = e.isUnlock});
                if (!card) continue;
                // A reused card may still carry the pulse of another row, stopped at any shade, so
                // the action is removed and the colour put back before this card is judged.
                card->stopAllActionsByTag(kPulseTag);
                card->setColor(kWhite);
                // Target rows count from 1, hence idx + 1. The zeros of an unset pulse match no
                // card, because idx + 1 and k are both at least 1.
                if (pulse.index == idx + 1 && pulse.pos == k) {
                    auto action = eng::RepeatForever::create(eng::Sequence::create(
                        eng::TintTo::create(0.8f, kPulse), eng::TintTo::create(0.8f, kWhite)));
                    action->setTag(kPulseTag);
                    card->runAction(action);
                }
            }
            break;
        }
    }
    return cell;
}

// number is a slot's tag, counted from 1. One outside the list shown is ignored, so the indexing
// with number - 1 stays in range.
void heroList::tapCard(int64_t number, bool gallery) {
    if (gallery) {
        if (number < 1 || number > static_cast<int64_t>(gallery_.cards.size())) return;
    } else {
        if (number < 1 || number > static_cast<int64_t>(showData1_.size())) return;
        if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
        const OwnedHeroEntry& e = showData1_[static_cast<size_t>(number - 1)];
        // Only a hero whose card shows a red point is reported, before the detail page opens.
        if (e.isShowRedPoint) hooks_->addOldHero(e.seqno);
    }
    openHeroInfo(number);
}

// Lists the shown cards in their drawn order under keys from 1, so a card number from tapCard is
// also the index into this table. Gallery records have no seqno, since those heroes need not be
// owned.
Value heroList::showListOf(bool gallery) const {
    Value list = Value::newTable();
    int64_t n = 0;
    if (gallery)
        for (const GalleryEntry& e : gallery_.cards) list.set(++n, Value::record({{"gid", Value(e.gid)}}));
    else
        for (const OwnedHeroEntry& e : showData1_)
            list.set(++n, Value::record({{"seqno", Value(e.seqno)}, {"gid", Value(e.gid)}}));
    return list;
}

// The list is chosen by heroMode_ and not by the caller, so showIndex must belong to the view that
// is current.
void heroList::openHeroInfo(int64_t showIndex) {
    if (!ctx().panels) return;
    const bool gallery = heroMode_ == modeNum(HeroMode::HeroModePokedex);
    ctx().panels->open("heroInfo", PanelParams(Value::record({{"heroMode", Value(heroMode_)},
                                                              {"showList", showListOf(gallery)},
                                                              {"showIndex", Value(showIndex)}})));
}

// ---- Buttons --------------------------------------------------------------------------------------------

void heroList::toast(const std::string& text) const {
    // Without the hook the message goes to the log instead of being lost.
    if (ctx().hooks.showToast)
        ctx().hooks.showToast(text, 1);
    else
        ctx().log.info("toast: " + text);
}

// Sorts the request into three cases: no slots left to buy, too few diamonds, or a question to the
// player. Nothing is sent from here; the purchase leaves only through the confirm callback.
void heroList::buyCapacity() {
    if (!ctx().rules) return;
    const std::optional<int64_t> cost = getHeroSlotCost(*ctx().rules, getHeroSlotNum(ctx().data));
    switch (capacityBuyOf(cost, getUserDiamond(ctx().data))) {
        case CapacityBuy::Full:
            toast(ctx().lan("购买次数已满"));
            return;
        case CapacityBuy::ShortOfDiamonds:
            if (ctx().dialogs)
                ctx().dialogs->showConfirmTips(
                    ConfirmTipsOptions{.strTitle = ctx().lan("提示"),
                                       .strContent = ctx().lan("金币不足，是否前往商城购买？"),
                                       .confirmCallback = [shown = whileShown([this] {
                                                               // Wrapped in whileShown, because the dialog is
                                                               // answered later and the callback uses this tab. The
                                                               // shop is opened first and the tab closed after it.
                                                               hooks_->goToDiamondShop();
                                                               closeTab();
                                                           })] { shown(); }});
            return;
        case CapacityBuy::Confirm:
            break;
    }
    if (!ctx().dialogs) return;
    // Both the text and numCurrency read *cost, so capacityBuyOf may answer Confirm only when a
    // cost is present.
    ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
        .strTitle = ctx().lan("提示"),
        .strContent =
            ctx().text.lan("是否花费{1}金币购买{2}个英雄携带上限", {Value(*cost), Value(kCapacityStep)}),
        .strCancel = ctx().lan("取消"),
        .strConfirm = ctx().lan("确定"),
        .confirmCallback = [shown = whileShown([this] { sendCapacityPurchase(); })] { shown(); },
        .strCurrencyImgName = std::string("DiamondIcon"),
        .numCurrency = static_cast<double>(*cost)});
}

void heroList::sendCapacityPurchase() {
    if (!ctx().apis) return;
    ctx().apis->HeroApi.HeroRecruit(whileShown([this](const RpcRet& ret, const Value&) {
                                        if (ret.retcode != WCODE::OK) return;
                                        toast(ctx().lan("购买成功"));
                                        // A larger capacity changes no card, so the counter and
                                        // the dots are redrawn and the table is left alone.
                                        drawDotsAndCounter();
                                    }),
                                    NotEnoughTips::kBuyHeroSlotAction);
}

// Each press moves on to the next story target, scrolls to its row and lets galleryCell start the
// pulse there. With no target the index stays below 1 and the list does not move.
void heroList::goNextStory() {
    gonextindex_ = nextStoryTarget(gonextindex_, static_cast<int64_t>(gallery_.targets.size()));
    if (gonextindex_ < 1 || !table2_) return;
    const double height = tableHeight(true);
    const double y =
        storyScrollY(gallery_, gallery_.targets[static_cast<size_t>(gonextindex_ - 1)].index, height);
    AnimatedTableView* view = table2_->tableView();
    // y is added to the difference between the visible and the full height: 900 visible, 3000 of
    // content and a y of 500 give 900 - 3000 + 500 = -1600.
    view->setContentOffset({0, static_cast<float>(height - gallery_.contentHeight + y)});
    // The reload makes galleryCell stop the old pulse and start the new one; Keep preserves the
    // offset just set.
    view->reloadData(eng::ReloadOffset::Keep);
}

// ---- Registration ---------------------------------------------------------------------------------------

void registerHeroListPanel(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks) {
    // The hooks are captured by value, so the registration keeps them alive and hands the same
    // object to each panel it creates.
    panels.add("heroList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<heroList>(ctx, hooks);
    });
}

}  // namespace zq
