/*
 * Lays a row of cells in the container of an inner scroll view and pages by moving the content
 * offset in whole cell widths. A touch runs through onBegan, onMoved and onEnded into
 * adjustScrollView, which steps the slot (m_nCurPage) and the page (m_nRealPage), starts the slide
 * and queues settle behind it. In dynamic mode settle puts the slot back and gives the cells new
 * pages, so a few cells can serve a long strip. Cells are found by name, so renaming one assigns
 * it another slot. isMoveing blocks new touches and moves from the start of the slide until the
 * frame after settle.
 */
#include "game/ui/widget/SwipePager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

namespace {

std::string cellName(int i) {
    return "cell" + std::to_string(i);
}

}  // namespace

std::shared_ptr<SwipePager> SwipePager::create(const WidgetEnv& env, Params params) {
    // The width is the divisor of the rest test in onBegan, and both callbacks are called further
    // down without another check.
    if (params.m_nCellWidth <= 0 || !params.createPageCell || !params.refreshPageCell) {
        env.log.error("SwipePager: a cell width and both cell callbacks are required; nothing built");
        return nullptr;
    }
    auto p = std::make_shared<SwipePager>();
    p->env_ = env;
    // params is moved from here on; the rest of the method reads the stored copy through ps.
    p->params_ = std::move(params);
    const Params& ps = p->params_;

    // 1. The inner view: clipping, bounce, no touch of its own; positioned by its anchor.
    p->scrollView_ = eng::ScrollView2D::create(ps.viewSize);
    p->scrollView_->setTouchEnabled(false);
    p->scrollView_->setClippingToBounds(true);
    p->scrollView_->setBounceable(true);
    p->scrollView_->setDirection(ps.direction);
    p->scrollView_->setAnchorPoint(ps.anchorPoint);
    p->scrollView_->setPosition(ps.position);
    p->layer_ = eng::Node::create();
    p->layer_->setName("layer");
    p->scrollView_->setContainer(p->layer_);
    p->setName(ps.name);
    p->addChild(p->scrollView_);
    if (ps.parent) ps.parent->addChild(p);

    // 2. The record's values, the slots.
    p->m_nMaxRealPage = std::max(0, ps.cellNum);
    p->m_nRealPage = ps.m_nRealPage;
    p->m_nLastRealPage = ps.m_nRealPage;
    p->offestX = ps.offestX;
    const int n = p->m_nMaxRealPage;
    // An explicit count wins in either mode. Without one, 10 pages give 3 cells in dynamic mode
    // and 10 otherwise; 2 pages give 2 in both.
    p->m_nMaxCurPage = std::max(0, ps.m_nMaxCurPage.value_or(ps.isDynamic ? std::min(3, n) : n));
    p->deriveSlots();

    // 3. The cells. A loop pager starts on slot 2 whatever its cell count.
    const int m = p->m_nMaxCurPage;
    if (ps.isLoop) p->m_nCurPage = std::min(2, m);
    for (int i = 1; i <= m; ++i) {
        // In loop mode slot 2 gets the first page and slot 1 the one before it: page 1 with three
        // cells builds pages 0, 1 and 2.
        const int page = ps.isLoop ? p->m_nRealPage + i - 2 : p->m_nLeftRealPage + i - 1;
        eng::NodePtr c = ps.createPageCell(page);
        // An empty node stands in for a cell the screen did not build, so the names cell1 to cellm
        // have no gap.
        if (!c) c = eng::Node::create();
        c->setName(cellName(i));
        c->setPosition(p->cellPosition(i));
        p->layer_->addChild(c);
    }

    // 4.
    if (ps.isLoop && (!ps.isDynamic || m < 3))
        env.log.error("SwipePager " + ps.name + ": a loop pager needs dynamic mode and at least three cells");

    // 5.
    if (m >= 1) p->scrollView_->setContentOffset(p->slotOffset(p->m_nCurPage));
    p->isMoveing = false;
    p->applyHideRule();
    return p;
}

// Works out, from the page to show, the slot it stands in and the page held by slot 1. With 10
// pages and 3 cells in dynamic mode, page 1 gives slot 1 and left page 1, page 5 gives slot 2 and
// left page 4, page 10 gives slot 3 and left page 8.
void SwipePager::deriveSlots() {
    const int r = m_nRealPage, m = m_nMaxCurPage, n = m_nMaxRealPage;
    if (!params_.isDynamic) {
        m_nCurPage = r;
        m_nLeftRealPage = 1;
    } else if (params_.isLoop) {
        // The middle slot, with no end to stop at: five cells on page 1 give slot 3 and left page
        // -1.
        m_nCurPage = (m + 1) / 2;
        m_nLeftRealPage = r - (m_nCurPage - 1);
    } else if (n > 3) {
        if (r <= 1) {
            m_nCurPage = 1;
            m_nLeftRealPage = 1;
        } else if (r >= n) {
            m_nCurPage = m;
            m_nLeftRealPage = r - (m - 1);
        } else {
            m_nCurPage = (m + 1) / 2;
            m_nLeftRealPage = r - (m_nCurPage - 1);
        }
    } else {
        m_nCurPage = r;
        m_nLeftRealPage = 1;
    }
}

eng::Vec2 SwipePager::cellPosition(int slot) const {
    return {params_.m_nCellWidth * static_cast<float>(slot - 1) + params_.m_nCellWidth / 2 + offestX,
            params_.m_nCellHeight / 2};
}

// The node behind a slot changes when rotateCells renames the cells, so a pointer from here should
// not be kept across a move.
eng::Node* SwipePager::cell(int slot) const {
    return layer_->getChildByName(cellName(slot));
}

eng::Node* SwipePager::getCurPageCell() const {
    return cell(m_nCurPage);
}

void SwipePager::refreshCell(int slot, int page) {
    eng::Node* c = cell(slot);
    if (!c) {
        env_.log.debug("SwipePager " + params_.name + ": no cell " + cellName(slot) + " to refresh");
        return;
    }
    params_.refreshPageCell(*c, page);
}

// ---- Touches ---------------------------------------------------------------------------------------------

bool SwipePager::onBegan(const eng::Touch& touch) {
    claimed_ = false;
    if (isMoveing || m_nMaxCurPage < 1 || m_nMaxRealPage < 1) return false;
    m_touchPoint = touch.getLocation();
    m_offsetPoint = scrollView_->getContentOffset();
    const float w = params_.m_nCellWidth;
    const float x = m_offsetPoint.x;
    // Only an offset on a slot passes: with a width of 600, -600 leaves no rest while -450 does,
    // as when the content is caught between two slots.
    if (std::fmod(x, w) != 0) return false;
    if (params_.isLoop && (x < -static_cast<float>(m_nMaxCurPage - 1) * w || x > 0)) return false;
    claimed_ = true;
    return true;
}

void SwipePager::onMoved(const eng::Touch& touch) {
    if (!claimed_) return;
    showAllCells();
    const float lo = -static_cast<float>(m_nMaxCurPage - 1) * params_.m_nCellWidth;
    // Measured from the offset and finger position stored by onBegan, not from the last move, so
    // no error adds up. The claim guarantees at least one cell, which keeps the lower bound at or
    // below 0 as clamp requires.
    const float x = std::clamp(m_offsetPoint.x + (touch.getLocation().x - m_touchPoint.x), lo, 0.0f);
    if (params_.isShowMoveEffect) scrollView_->setContentOffset({x, 0});
}

void SwipePager::onEnded(const eng::Touch& touch) {
    if (!claimed_) return;
    claimed_ = false;
    const float d = touch.getLocation().x - m_touchPoint.x;
    // A drag of 19 is no swipe, one of 20 is. The slide back is needed only where the content
    // followed the finger.
    if (std::fabs(d) < kSwipeMin) {
        if (params_.isShowMoveEffect) adjustScrollView(0);
        return;
    }
    adjustScrollView(d);
}

// ---- Moves -----------------------------------------------------------------------------------------------

void SwipePager::adjustScrollView(float offset, bool isExecEndEvent) {
    // 1.
    if (isMoveing || m_nMaxCurPage < 1) return;
    // 2.
    showAllCells();
    // Kept so that the callbacks and settle can tell the direction, and whether the page changed
    // at all.
    m_nLastRealPage = m_nRealPage;
    // 3. One page at most.
    if (offset < 0) {
        ++m_nCurPage;
        ++m_nRealPage;
    } else if (offset > 0) {
        --m_nCurPage;
        --m_nRealPage;
    }
    // 4.
    if (!params_.isLoop) {
        // At an end the step is undone: a move back from page 1 stays on page 1, slides to its own
        // slot and fires neither callback. A loop pager skips this, as settle brings its slot back
        // to the middle.
        m_nCurPage = std::clamp(m_nCurPage, 1, m_nMaxCurPage);
        m_nRealPage = std::clamp(m_nRealPage, 1, std::max(1, m_nMaxRealPage));
    }
    // 5.
    isMoveing = true;
    // isMoveing is already set when onMoveStart runs below, so a call of adjustScrollView from
    // that callback is ignored.
    scrollView_->setContentOffsetInDuration(slotOffset(m_nCurPage), kSlideSeconds);
    // 6.
    if (params_.onMoveStart && m_nRealPage != m_nLastRealPage)
        params_.onMoveStart(m_nRealPage > m_nLastRealPage ? "right" : "left");
    // 7. and 8.
    std::weak_ptr<eng::Node> weak = weak_from_this();
    runAction(eng::Sequence::create(eng::Delay::create(kSlideSeconds), eng::Delay::create(kSettleDelay),
                                    eng::CallFunc::create([this, weak, isExecEndEvent] {
                                        // Holds the pager until this step is done, even if a
                                        // callback run by settle lets go of it.
                                        auto keep = weak.lock();
                                        if (!keep) return;
                                        settle(isExecEndEvent);
                                        // The next frame, on the scheduler of the pager node.
                                        scheduleOnce(
                                            [this](float) {
                                                // Cleared only now, so onMoveEnd still runs inside
                                                // the move and cannot start the next one through
                                                // adjustScrollView.
                                                isMoveing = false;
                                                applyHideRule();
                                            },
                                            0);
                                    })));
}

void SwipePager::settle(bool isExecEndEvent) {
    // A pager with one cell per page needs no re-centring, and a move that ended on its old page
    // has nothing to report.
    if (!params_.isDynamic || m_nRealPage == m_nLastRealPage) return;
    const std::string dir = m_nRealPage > m_nLastRealPage ? "right" : "left";
    const int m = m_nMaxCurPage, r = m_nRealPage, n = m_nMaxRealPage;
    if (params_.isLoop) {
        m_nCurPage = (m + 1) / 2;
        // Landing on page 5 with three cells loads pages 4, 5 and 6, and the offset then jumps to
        // slot 2, where page 5 now is.
        for (int i = 1; i <= m; ++i) refreshCell(i, r - (m_nCurPage - i));
        scrollView_->setContentOffset(slotOffset(m_nCurPage));
        if (isExecEndEvent && params_.onMoveEnd) params_.onMoveEnd(dir);
        return;
    }
    if (n > 3) {
        if (r == 1) {
            m_nCurPage = 1;
        } else if (r == n) {
            m_nCurPage = 3;
        } else {
            m_nCurPage = 2;
            // Coming from an end, the three cells already hold r - 1, r and r + 1.
            if (m_nLastRealPage != 1 && m_nLastRealPage != n) {
                // Going from page 5 to 6, the cells hold 4, 5 and 6 and the view stands on slot 3.
                // The rotation makes them slots 3, 1 and 2, the loop below places them and loads
                // 5, 6 and 7, and the offset returns to slot 2 with page 6 still in view.
                rotateCells(r > m_nLastRealPage);
                for (int i = 1; i <= 3; ++i) {
                    if (eng::Node* c = cell(i)) c->setPosition(cellPosition(i));
                    refreshCell(i, r - 2 + i);
                }
            }
        }
        scrollView_->setContentOffset(slotOffset(m_nCurPage));
    }
    if (isExecEndEvent && params_.onMoveEnd) params_.onMoveEnd(dir);
}

void SwipePager::rotateCells(bool toRight) {
    eng::Node* c1 = cell(1);
    eng::Node* c2 = cell(2);
    eng::Node* c3 = cell(3);
    // All three are looked up before a name changes, since a lookup between the renames could find
    // the wrong cell. With one absent nothing is renamed, so names stay unique.
    if (!c1 || !c2 || !c3) {
        env_.log.debug("SwipePager " + params_.name + ": three cells are needed to rotate");
        return;
    }
    // The cell in view stays in view in the middle slot; the one moved to the far side gets the new page.
    if (toRight) {
        c1->setName(cellName(3));
        c2->setName(cellName(1));
        c3->setName(cellName(2));
    } else {
        c1->setName(cellName(2));
        c2->setName(cellName(3));
        c3->setName(cellName(1));
    }
}

// Keeps the existing cells and their number and only gives them new pages. The page is taken as
// passed, without clamping. In loop mode it lands on the middle slot, which with five cells is 3,
// whereas create starts on 2.
void SwipePager::reloadByCfgData(int page) {
    m_nRealPage = page;
    deriveSlots();
    for (int i = 1; i <= m_nMaxCurPage; ++i) refreshCell(i, m_nLeftRealPage + i - 1);
    if (m_nMaxCurPage >= 1) scrollView_->setContentOffset(slotOffset(m_nCurPage));
}

// ---- Hide rule -------------------------------------------------------------------------------------------

void SwipePager::showAllCells() {
    // Two cells can be in view during a drag or slide, so the hidden ones must come back before
    // the content moves.
    if (!params_.isOpenHideCell) return;
    for (int i = 1; i <= m_nMaxCurPage; ++i)
        if (eng::Node* c = cell(i)) c->setVisible(true);
}

void SwipePager::applyHideRule() {
    if (!params_.isOpenHideCell) return;
    // Has to run after settle has fixed m_nCurPage and the cell names, or the wrong cell would
    // stay visible.
    for (int i = 1; i <= m_nMaxCurPage; ++i)
        if (eng::Node* c = cell(i)) c->setVisible(i == m_nCurPage);
}

void addPagerTouchLayer(eng::Node& holder, std::function<SwipePager*()> pager, eng::Node* area) {
    // A second call for the same holder changes nothing: the first layer keeps its pager function
    // and its area.
    if (holder.getChildByName("touchNode")) return;
    auto layer = TouchBase::create();
    layer->setName("touchNode");
    layer->setSwallowTouches(true);
    layer->onBegan = [pager, area](TouchBase&, const eng::Touch& t) {
        SwipePager* p = pager();
        // The pager is asked last because its onBegan records the start of the drag, which a touch
        // outside the area must not do.
        return p && isPointInNode(t.getLocation(), area) && p->onBegan(t);
    };
    layer->onMoved = [pager](TouchBase&, const eng::Touch& t) {
        // No area test here, so a drag may leave the area. A pager rebuilt during the touch has
        // claimed nothing and ignores the rest of it.
        if (SwipePager* p = pager()) p->onMoved(t);
    };
    layer->onEnded = [pager](TouchBase&, const eng::Touch& t) {
        if (SwipePager* p = pager()) p->onEnded(t);
    };
    holder.addChild(layer);
}

}  // namespace zq
