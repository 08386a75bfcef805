/*
 * Builds a table view from a shared list record, with an optional scroll bar, and animates the
 * items of its shown cells after a reload. The cell producer widens a range of cell numbers while
 * the table loads; reloadDataByLoadMode clears that range, reloads, and then hands it to one of
 * the load animations. These collect the items in the range, switch touch off, and leave it to the
 * callback of a chosen item to switch it on again. Callbacks hold the table weakly, since an
 * animation may outlast it. Cell numbers count from 1 here, while the table's own indexes count
 * from 0.
 */
#include "game/ui/widget/TableViewWithBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "game/ui/TableOffsets.h"

namespace zq {

namespace {

// The three steps together take 11/24 s, about 0.46 s per item.
constexpr float kStep12 = 5.0f / 24;   // the obtain effect's first step: to 0.8 while fading in
constexpr float kStep12b = 2.0f / 24;  // to 1.05
constexpr float kStep12c = 4.0f / 24;  // to 1
constexpr float kSlide = 720;          // one design-screen width

std::string itemName(int i) {
    return "item" + std::to_string(i);
}

// The obtain effect of one item (from scale 2, transparent).
std::vector<eng::FiniteTimeActionPtr> obtainSteps() {
    // The fade and the first scaling form one element of the list; startChainItem relies on that
    // when it inserts a step at position 1.
    return {eng::Spawn::create(eng::ScaleTo::create(kStep12, 0.8f), eng::FadeIn::create(kStep12)),
            eng::ScaleTo::create(kStep12b, 1.05f), eng::ScaleTo::create(kStep12c, 1)};
}

eng::FiniteTimeActionPtr call(std::function<void()> fn) {
    return eng::CallFunc::create(std::move(fn));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// AnimatedTableView
// ---------------------------------------------------------------------------------------------------------

struct AnimatedTableView::Chain {
    // Shared by the callbacks of a running chain and freed with the last of them. The items are
    // weak references, so a chain notices when a reload has taken one away.
    std::vector<Walked> items;
    LoadAnimParams params;
    // The last shown cell when the chain began; the table's own range can widen as scrolling
    // brings in more cells.
    int rangeMax = 0;
};

std::shared_ptr<AnimatedTableView> AnimatedTableView::create(eng::Size viewSize) {
    auto t = std::make_shared<AnimatedTableView>();
    t->setViewSize(viewSize);
    t->setContainer(nullptr);
    t->setTouchEnabled(true);
    return t;
}

void AnimatedTableView::bindConfig(TableViewConfigPtr config, LogHook log,
                                   std::weak_ptr<TableScrollBar> bar) {
    // Null keeps the record already bound, whereas the log and the bar are replaced on each call.
    if (config) config_ = std::move(config);
    log_ = std::move(log);
    bar_ = std::move(bar);
}

void AnimatedTableView::widenRange(int index) {
    // The range only grows between reloads: cells 3, 1 and 2 in that order give 1 to 3. If no cell
    // has reported since it was cleared, playLoadAnim logs and plays nothing.
    cellIndexMin = cellIndexMin ? std::min(*cellIndexMin, index) : index;
    cellIndexMax = cellIndexMax ? std::max(*cellIndexMax, index) : index;
}

void AnimatedTableView::reloadDataByLoadMode(int loadMode, const LoadAnimParams& params) {
    // Keeps the table alive through the reload, in case a screen callback run by it drops the last
    // other owner.
    auto keep = shared_from_this();
    if (config_->CELL_NUM.value_or(0) >= 1) {
        // Must come before reloadData: the producer calls made during the reload fill the range
        // again, and cells shown earlier must not count.
        cellIndexMin.reset();
        cellIndexMax.reset();
        // Items slid by an earlier animation that have gone since need no start x any more.
        std::erase_if(originalX_, [](const auto& e) { return e.second.first.expired(); });
        reloadData();
        setTouchEnabled(true);
        // Puts the items back to rest first, so the new animation does not start from a scale,
        // opacity or x left by one cut short.
        if (loadMode != TableViewLoadModeReset && loadMode != 0) playLoadAnim(TableViewLoadModeReset, params);
        playLoadAnim(loadMode, params);
    } else {
        setTouchEnabled(true);
        reloadData();
    }
}

void AnimatedTableView::playLoadAnim(int loadMode, const LoadAnimParams& params) {
    if (!cellIndexMin || !cellIndexMax) {
        log_.debug("table view load animation " + std::to_string(loadMode) + ": no range of shown cells");
        return;
    }
    // A mode without a case here leaves the list reloaded and unanimated.
    switch (loadMode) {
        case TableViewLoadModeReset:
            playReset(params);
            break;
        case TableViewLoadModeScale:
            playScaleIn(false, params.startIndex);
            break;
        case 2:
            playSlideIn();
            break;
        case 11:
            playScaleIn(true, params.startIndex);
            break;
        case TableViewLoadModeCommon:
            playObtain(params);
            break;
        case 13:
            playChained(params);
            break;
        default:
            break;
    }
}

// Needs both ends of the range set, which playLoadAnim checks. Items come cell by cell, item1
// first, and callers rely on that order for the first and the last item.
std::vector<AnimatedTableView::Walked> AnimatedTableView::walkItems() const {
    std::vector<Walked> out;
    const int num = config_->itemsPerCell();
    for (int n = *cellIndexMin; n <= *cellIndexMax; ++n) {
        eng::TableViewCell* cell = cellAtIndex(static_cast<size_t>(n - 1));
        // A cell number in the range may have no live cell by now, or a cell without items; both
        // are passed over.
        if (!cell || !cell->getChildByName("item1")) continue;
        // A cell short of its later items animates the ones it has.
        for (int i = 1; i <= num; ++i) {
            eng::Node* item = cell->getChildByName(itemName(i));
            if (!item) continue;
            out.push_back(
                Walked{.item = item->shared_from_this(), .cell = n, .index = i, .tag = item->getTag()});
        }
    }
    return out;
}

std::optional<float> AnimatedTableView::originalX(const eng::Node& item) const {
    auto it = originalX_.find(&item);
    // The map is keyed by address, and a new node can get the address of a freed one. The weak
    // reference tells them apart, so a stale x is not handed to a new item.
    if (it == originalX_.end() || it->second.first.expired()) return std::nullopt;
    return it->second.second;
}

void AnimatedTableView::rememberOriginalX(eng::Node& item) {
    auto it = originalX_.find(&item);
    // The first x recorded for a living item stays. Recording again during a slide would take the
    // shifted x for the item's home.
    if (it != originalX_.end() && !it->second.first.expired()) return;
    originalX_[&item] = {item.shared_from_this(), item.getPositionX()};
}

void AnimatedTableView::turnTouchOnLater(float seconds) {
    std::weak_ptr<AnimatedTableView> weak = std::static_pointer_cast<AnimatedTableView>(shared_from_this());
    auto on = [weak] {
        if (auto self = weak.lock()) self->setTouchEnabled(true);
    };
    if (seconds <= 0) {
        on();
        return;
    }
    // The wait is an action of the table itself; zero or less switches touch on at once, without
    // an action.
    runAction(eng::Sequence::create(eng::Delay::create(seconds), eng::CallFunc::create(on)));
}

void AnimatedTableView::advanceRow(const Walked& w, int startIndex, int rangeMax, float seconds) {
    const TableViewConfig& c = *config_;
    const int num = c.itemsPerCell();
    // Only the last item of a cell moves the list, so a row advances once. With 4 items per cell,
    // startIndex 3 and rangeMax 6, that is item 4 of cells 3, 4 and 5; the last cell has no row
    // after it.
    if (w.index != num || w.cell >= rangeMax || w.cell < startIndex) return;
    const bool vertical = getDirection() != eng::ScrollDirection::Horizontal;
    const std::optional<float>& length = vertical ? c.CELL_HEIGHT : c.CELL_WIDTH;
    if (!length) {
        log_.debug("table view row advance: the list configuration has no cell length");
        return;
    }
    eng::Vec2 o = getContentOffset();
    if (vertical) {
        // Later rows of a vertical list lie at higher offsets: with a cell height of 120, y goes
        // from -600 to -480, and the clamp stops it at the end of the content.
        o.y = getTableViewMinAndMaxOffestY(c, log_).clamp(o.y + *length);
    } else {
        o.x = getTableViewMinAndMaxOffestX(c, log_).clamp(o.x - *length / static_cast<float>(num));
    }
    setContentOffsetInDuration(o, seconds);
}

void AnimatedTableView::playReset(const LoadAnimParams& params) {
    for (const Walked& w : walkItems()) {
        eng::NodePtr item = w.item.lock();
        // Stopped before the values are set, or an action still running would overwrite them. The
        // lock needs no check, as the items were collected just now and their cells still hold
        // them.
        item->stopAllActions();
        item->setScale(params.originalScale);
        item->setOpacity(params.originalOpacity);
        if (auto x = originalX(*item)) item->setPositionX(*x);
    }
}

void AnimatedTableView::playScaleIn(bool advance, int startIndex) {
    const std::vector<Walked> walked = walkItems();
    if (walked.empty()) return;
    // Comes after the empty check, because only the last item's callback switches touch on again.
    setTouchEnabled(false);
    const float gap = advance ? 0.08f : 0.13f;
    // Delays count from the first item's tag, so a list scrolled down does not wait for the items
    // above: tags 5, 6 and 7 start after 0, 1 and 2 gaps. Tags must therefore not fall below the
    // first one's.
    const int first = walked.front().tag;
    const int rangeMax = *cellIndexMax;
    std::weak_ptr<AnimatedTableView> weak = std::static_pointer_cast<AnimatedTableView>(shared_from_this());
    for (size_t j = 0; j < walked.size(); ++j) {
        const Walked& w = walked[j];
        eng::NodePtr item = w.item.lock();
        if (advance) item->stopAllActions();
        item->setScale(0);
        const bool last = j + 1 == walked.size();
        item->runAction(eng::Sequence::create(
            eng::Delay::create(gap * static_cast<float>(w.tag - first)), eng::ScaleTo::create(0.13f, 1),
            eng::CallFunc::create([weak, w, advance, last, rangeMax, startIndex] {
                // The callback owns a copy of w, since the walked list is gone by the time it
                // runs.
                auto self = weak.lock();
                if (!self) return;
                if (advance) self->advanceRow(w, startIndex, rangeMax, 0.1f);
                if (last) self->setTouchEnabled(true);
            })));
    }
}

void AnimatedTableView::playSlideIn() {
    const std::vector<Walked> walked = walkItems();
    if (walked.empty()) return;
    setTouchEnabled(false);
    const int first = walked.front().tag;
    std::weak_ptr<AnimatedTableView> weak = std::static_pointer_cast<AnimatedTableView>(shared_from_this());
    for (size_t j = 0; j < walked.size(); ++j) {
        const Walked& w = walked[j];
        eng::NodePtr item = w.item.lock();
        rememberOriginalX(*item);
        // An item at home on x = 100 is set to 820, and the move by -720 brings it back to 100.
        // Home is recorded first, because the line below it in effect reads it.
        item->setPositionX(*originalX(*item) + kSlide);
        item->setOpacity(0);
        std::vector<eng::FiniteTimeActionPtr> steps = {
            eng::Delay::create(0.13f * static_cast<float>(w.tag - first)),
            eng::Spawn::create(eng::MoveBy::create(0.13f, {-kSlide, 0}), eng::FadeIn::create(0.5f))};
        // Only the last item carries the step that switches touch on, after its own slide and
        // fade.
        if (j + 1 == walked.size())
            steps.push_back(call([weak] {
                if (auto self = weak.lock()) self->setTouchEnabled(true);
            }));
        item->runAction(eng::Sequence::create(std::move(steps)));
    }
}

void AnimatedTableView::playObtain(const LoadAnimParams& params) {
    const TableViewConfig& c = *config_;
    const std::vector<Walked> walked = walkItems();
    if (walked.empty()) return;
    if (!c.ITEM_MAX_TAG)
        log_.debug(
            "table view obtain effect: the list configuration has no ITEM_MAX_TAG; the last item ends it");
    std::vector<const Walked*> animated;
    // Items tagged past the last real entry stay as they are: with ITEM_MAX_TAG 5 and three items
    // per cell, tag 6 is not animated.
    for (const Walked& w : walked)
        if (!c.ITEM_MAX_TAG || w.tag <= *c.ITEM_MAX_TAG) animated.push_back(&w);
    // Leaves before touch goes off, as no callback would switch it on again.
    if (animated.empty()) return;
    const int rangeMax = *cellIndexMax;
    // The item that ends the effect: the one in the last cell tagged ITEM_MAX_TAG; without one the effect
    // ends with the last item that animates, so the list never stays untouchable.
    const Walked* ender = nullptr;
    if (c.ITEM_MAX_TAG)
        for (const Walked* w : animated)
            if (w->cell == rangeMax && w->tag == *c.ITEM_MAX_TAG) ender = w;
    // Happens without ITEM_MAX_TAG, or when the shown cells stop short of that item, for instance
    // at tag 8 of 12.
    const bool fallbackEnd = ender == nullptr;
    if (fallbackEnd) ender = animated.back();

    setTouchEnabled(false);
    const int first = walked.front().tag;
    const int startIndex = params.startIndex;
    std::weak_ptr<AnimatedTableView> weak = std::static_pointer_cast<AnimatedTableView>(shared_from_this());
    for (const Walked* w : animated) {
        eng::NodePtr item = w->item.lock();
        item->stopAllActions();
        item->setScale(2);
        item->setOpacity(0);
        float delay = kStep12 * static_cast<float>(w->tag - first);
        // Cells past startIndex wait about 0.31 s more per cell. With first tag 1 and startIndex
        // 2, tag 7 in cell 3 starts after 6 x 0.208 + 0.308, about 1.56 s.
        if (w->cell > startIndex) delay += static_cast<float>(w->cell - startIndex) * (0.1f + kStep12);
        std::vector<eng::FiniteTimeActionPtr> steps = obtainSteps();
        steps.insert(steps.begin(), eng::Delay::create(delay));
        const bool ends = w == ender;
        steps.push_back(call([weak, walkedItem = *w, startIndex, rangeMax, ends, fallbackEnd] {
            auto self = weak.lock();
            if (!self) return;
            // Does nothing for an ender found by its tag, because that one sits in the last cell;
            // so it does not compete with the closing scroll below.
            self->advanceRow(walkedItem, startIndex, rangeMax, 0.15f);
            if (!ends) return;
            const TableViewConfig& cfg = *self->config_;
            const bool vertical = self->getDirection() != eng::ScrollDirection::Horizontal;
            if (!fallbackEnd && vertical && rangeMax > 1 && cfg.CELL_HEIGHT &&
                static_cast<float>(cfg.CELL_NUM.value_or(0)) * *cfg.CELL_HEIGHT >
                    cfg.TABLE_VIEW_HEIGHT.value_or(0)) {
                // Once the last real item has appeared, a list taller than its view glides to its
                // lowest offset, where the first cells show. Touch waits the same 0.15 s, so a
                // finger cannot break into the glide.
                const float lowest = getTableViewMinAndMaxOffestY(cfg, self->log_).min;
                eng::Vec2 o = self->getContentOffset();
                if (o.y > lowest) self->setContentOffsetInDuration({o.x, lowest}, 0.15f);
                self->turnTouchOnLater(0.15f);
            } else {
                self->setTouchEnabled(true);
            }
        }));
        item->runAction(eng::Sequence::create(std::move(steps)));
    }
}

void AnimatedTableView::playChained(const LoadAnimParams& params) {
    const int num = config_->itemsPerCell();
    auto chain = std::make_shared<Chain>();
    chain->params = params;
    chain->rangeMax = *cellIndexMax;
    bool broken = false;
    for (int n = *cellIndexMin; n <= *cellIndexMax; ++n) {
        eng::TableViewCell* cell = cellAtIndex(static_cast<size_t>(n - 1));
        for (int i = 1; i <= num; ++i) {
            eng::Node* item = cell ? cell->getChildByName(itemName(i)) : nullptr;
            if (item && item->isVisible()) {
                // Visible items are made transparent before the chain reaches them, or they would
                // show at rest and then vanish when their turn comes.
                item->setScale(2);
                item->setOpacity(0);
            }
            // The chain ends at the first missing item node.
            if (!item) broken = true;
            if (!broken)
                chain->items.push_back(
                    Walked{.item = item->shared_from_this(), .cell = n, .index = i, .tag = item->getTag()});
        }
    }
    if (chain->items.empty()) return;
    setTouchEnabled(false);
    // Starts only the first item; from there each item's callback starts the one after it.
    startChainItem(chain, 0);
}

void AnimatedTableView::startChainItem(const std::shared_ptr<Chain>& chain, size_t j) {
    const Walked& w = chain->items[j];
    eng::NodePtr item = w.item.lock();
    const bool last = j + 1 == chain->items.size();
    std::weak_ptr<AnimatedTableView> weak = std::static_pointer_cast<AnimatedTableView>(shared_from_this());
    // What follows the item: the row advance and the next item, or, after the last, touch.
    auto next = [weak, chain, j, last] {
        auto self = weak.lock();
        if (!self) return;
        // The row moves before the next item starts, so that item appears with the list already
        // advancing.
        self->advanceRow(chain->items[j], chain->params.startIndex, chain->rangeMax, 0.15f);
        if (last) {
            self->setTouchEnabled(true);
        } else {
            self->startChainItem(chain, j + 1);
        }
    };
    auto end = [weak, chain] {
        if (weak.expired()) return;
        if (chain->params.animEndCallback) chain->params.animEndCallback();
    };
    if (!item) {
        // The item went with its cell (a reload): the chain goes on without it.
        next();
        if (last) end();
        return;
    }
    item->stopAllActions();
    item->setScale(2);
    item->setOpacity(0);
    std::vector<eng::FiniteTimeActionPtr> steps = obtainSteps();
    auto entry = chain->params.itemCallbackTable.find(w.tag);
    if (entry == chain->params.itemCallbackTable.end()) {
        // The next item starts as this one's first step ends, so items overlap.
        steps.insert(steps.begin() + 1, call(next));
        if (last) steps.push_back(call(end));
    } else {
        // With an entry nothing overlaps: the full effect, the item's callback, its delay, then
        // the next item. A delay of 0.5 starts the next one about 0.96 s after this one. An empty
        // callback becomes one that does nothing, so the step can be run.
        steps.push_back(call(entry->second.fn ? entry->second.fn : [] {}));
        steps.push_back(eng::Delay::create(entry->second.delay));
        steps.push_back(call(next));
        if (last) steps.push_back(call(end));
    }
    item->runAction(eng::Sequence::create(std::move(steps)));
}

// ---------------------------------------------------------------------------------------------------------
// TableViewWithBar
// ---------------------------------------------------------------------------------------------------------

eng::Size TableViewWithBar::cellSizeFor(const TableViewConfig& c, int n, const LogHook& log) {
    // The common size counts only when both parts are given; with one of them the per-cell entry
    // decides. A cell without an entry gets size 0 by 0 and a log line.
    if (c.CELL_WIDTH && c.CELL_HEIGHT) return {*c.CELL_WIDTH, *c.CELL_HEIGHT};
    if (const CellSize* s = c.cellData(n)) return {s->width, s->height};
    log.error("table view: no CELL_DATA entry for cell " + std::to_string(n) + "; the cell has no size");
    return {};
}

std::shared_ptr<TableViewWithBar> TableViewWithBar::create(const WidgetEnv& env, Params params) {
    const LogHook& log = env.log;
    if (!params.TableViewConfig) {
        log.error("table view: no list configuration; no list built");
        return nullptr;
    }
    TableViewConfigPtr config = params.TableViewConfig;
    if (!config->TABLE_VIEW_WIDTH || !config->TABLE_VIEW_HEIGHT) {
        log.error("table view " + params.name +
                  ": the list configuration lacks TABLE_VIEW_WIDTH or "
                  "TABLE_VIEW_HEIGHT; no list built");
        return nullptr;
    }
    // refreshcell is needed only by the built-in producer; a screen with its own tableCellAtIndex
    // can leave it out.
    if (!params.tableCellAtIndex && !params.refreshcell) {
        log.error("table view " + params.name +
                  ": no refreshcell for the built-in cell producer; no list built");
        return nullptr;
    }

    // 1. The cell count default, and the table view filled from the top down.
    if (!config->CELL_NUM) config->CELL_NUM = 1;
    auto widget = std::make_shared<TableViewWithBar>();
    auto table = AnimatedTableView::create({*config->TABLE_VIEW_WIDTH, *config->TABLE_VIEW_HEIGHT});
    table->setVerticalFillOrder(eng::TableFillOrder::TopDown);

    // 2. The data source and the events. The table holds the record and the callbacks, never the widget,
    // so it stays safe to use when a screen keeps it longer than the widget.
    table->setNumberOfCellsSource(
        [config](eng::TableView&) { return static_cast<size_t>(config->cellCount()); });
    if (params.tableCellAtIndex) {
        // The screen's producer gets the table's index from 0, whereas refreshcell below gets the
        // cell number from 1.
        table->setCellProducer([make = params.tableCellAtIndex](eng::TableView& tv, size_t idx) {
            return make(static_cast<AnimatedTableView&>(tv), static_cast<int>(idx));
        });
    } else {
        table->setCellProducer([refresh = params.refreshcell](eng::TableView& tv, size_t idx) {
            auto& view = static_cast<AnimatedTableView&>(tv);
            const int n = static_cast<int>(idx) + 1;
            view.widenRange(n);
            eng::TableViewCellPtr cell = view.dequeueCell();
            // refresh may get a new, empty cell or a reused one with another cell's content, so it
            // has to handle both.
            if (!cell) cell = eng::TableViewCell::create();
            refresh(*cell, n);
            return cell;
        });
    }
    if (params.tableCellSizeForIndex) {
        table->setCellSizeSource([rule = params.tableCellSizeForIndex](eng::TableView& tv, size_t idx) {
            return rule(static_cast<AnimatedTableView&>(tv), static_cast<int>(idx));
        });
    } else {
        table->setCellSizeSource([config, log](eng::TableView&, size_t idx) {
            return cellSizeFor(*config, static_cast<int>(idx) + 1, log);
        });
    }

    // 3. Touch and bounce.
    table->setTouchEnabled(true);
    table->setBounceable(params.isBounce);

    // 4. The bar default.
    if (!config->SROLL_BAR_SIZE) config->SROLL_BAR_SIZE = 0;
    // The default of 0 goes into the shared record, where the screen sees it too.
    const bool showBar = *config->SROLL_BAR_SIZE != 0;

    // 5. Placement and the native load mode.
    table->setDirection(params.direction == eng::ScrollDirection::Vertical
                            ? eng::ScrollDirection::Vertical
                            : eng::ScrollDirection::Horizontal);
    table->setAnchorPoint(params.anchorPoint);
    table->setPosition(params.position);
    table->setSwallowTouches(params.isSwallow);
    table->setLoadMode(params.mode == 2 ? eng::TableLoadMode::All : eng::TableLoadMode::OnDemand);
    widget->setName(params.name);

    // 6. The bar, drawn under the table.
    if (showBar) {
        widget->bar_ = TableScrollBar::create(TableScrollBar::Params{.TableViewConfig = config,
                                                                     .tableView = table,
                                                                     .direction = table->getDirection(),
                                                                     .parent = widget.get(),
                                                                     .layouts = env.layouts});
    }
    table->bindConfig(config, log, widget->bar_);

    // Empty when no bar was built; the scroll callback then skips the bar. Held weakly, so the
    // table's callback does not keep the bar alive.
    std::weak_ptr<TableScrollBar> bar = widget->bar_;
    table->setDidScrollCallback([bar, scrolled = params.scrollCallback](eng::ScrollView2D& view) {
        if (auto b = bar.lock()) b->onScrolled();
        if (scrolled) scrolled(static_cast<AnimatedTableView&>(view));
    });
    table->setBounceCallback([top = params.bounceToTopCallback, bottom = params.bounceToBottomCallback](
                                 eng::ScrollView2D&, eng::BounceEnd end) {
        // First picks the top callback and the other end the bottom one; one left unset is
        // skipped.
        const auto& fn = end == eng::BounceEnd::First ? top : bottom;
        if (fn) fn();
    });

    // 7. The table over the bar, the widget into its parent.
    widget->addChild(table);
    widget->tableView_ = table;
    // Moved only now, since the callbacks above were copied out of params; the parent is read from
    // the stored copy afterwards.
    widget->params_ = std::move(params);
    if (widget->params_.parent) widget->params_.parent->addChild(widget);
    return widget;
}

}  // namespace zq
