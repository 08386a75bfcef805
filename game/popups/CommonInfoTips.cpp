/*
 * Shows two tip popups, one with a title and wrapped text, the other with a title and rows of
 * paired texts. Each fills its labels first, derives the box height from them and then places the
 * box. The placement functions work with box centres, while the panels set the lower-left corner,
 * so half the box size is subtracted at the end. The first popup also lays a touch catcher over
 * the screen, which must be taken down on exit.
 */
#include "game/popups/CommonInfoTips.h"

#include <algorithm>

#include "game/core/keys/PopupsKeys.h"

#include "engine/core/EventDispatcher.h"
#include "engine/ui/Widget.h"

namespace zq {

namespace {

constexpr float kTitleBlock = 22;
constexpr float kContentBlock = 32;
constexpr float kTipsZOrder = 100;

// Both coordinates must be present; a lone x counts as no point, and the caller then uses its
// fallback.
std::optional<eng::Vec2> pointOf(const Value& v) {
    if (!v.isTable() || !v.has("x") || !v.has("y")) return std::nullopt;
    return eng::Vec2{static_cast<float>(v.getNumber("x")), static_cast<float>(v.getNumber("y"))};
}

}  // namespace

// The height stacks the title block, the content block and 1 unit for the line between them. A
// title of 20 and a content of 60 give 22 + 20 + 32 + 60 + 1 = 135.
eng::Size infoTipsBoxSize(float titleHeight, float contentHeight) {
    return {kInfoTipsWidth, kTitleBlock + titleHeight + kContentBlock + contentHeight + 1};
}

// Moves the centre just far enough for the whole box to be inside. With a width of 200 on a screen
// of 1000, a centre at 30 becomes 100 and one at 950 becomes 900.
eng::Vec2 keepBoxOnScreen(eng::Vec2 centre, eng::Size box, eng::Size screen) {
    auto axis = [](float c, float half, float room) {
        // A box as large as the screen or larger is centred on that axis. The test must come
        // first, because std::clamp is undefined when its lower bound exceeds the upper one.
        if (2 * half >= room) return room / 2;
        return std::clamp(c, half, room - half);
    };
    return {axis(centre.x, box.width / 2, screen.width), axis(centre.y, box.height / 2, screen.height)};
}

// An explicit pos wins and is shifted to fit; otherwise the box goes beside the node, and with
// neither it goes to the middle of the screen. The node's x and y are taken as its centre, since
// half its width and height are added on either side.
eng::Vec2 infoTipsCentre(const Value& params, eng::Size box, eng::Size screen) {
    const eng::Vec2 centre{screen.width / 2, screen.height / 2};
    if (auto pos = pointOf(params.getTable("pos"))) return keepBoxOnScreen(*pos, box, screen);
    const Value node = params.getTable("node");
    const std::optional<eng::Vec2> r = pointOf(node);
    if (!r) return centre;
    const float pw = static_cast<float>(node.getNumber("width"));
    const float ph = static_cast<float>(node.getNumber("height"));
    const float w = box.width, h = box.height, W = screen.width, H = screen.height;
    struct Candidate {
        // centre is where the box would go, half a box from the node's edge; tested is its far
        // corner, a whole box away.
        eng::Vec2 centre, tested;
        bool fits;
    };
    const eng::Vec2 aboveRight{r->x + pw / 2 + w, r->y + ph / 2 + h};
    const eng::Vec2 aboveLeft{r->x - pw / 2 - w, r->y + ph / 2 + h};
    const eng::Vec2 belowRight{r->x + pw / 2 + w, r->y - ph / 2 - h};
    const eng::Vec2 belowLeft{r->x - pw / 2 - w, r->y - ph / 2 - h};
    const eng::Vec2 above{r->x, r->y + ph / 2 + h};
    // The order is the preference. On a 1000 by 600 screen, take a 100 by 40 node at (900, 300)
    // and a 200 by 100 box: above right reaches x = 900 + 50 + 200 = 1150 and fails, above left
    // reaches x = 650 and y = 420 and fits, so the centre is (750, 370).
    const Candidate candidates[] = {
        {{r->x + pw / 2 + w / 2, r->y + ph / 2 + h / 2}, aboveRight, aboveRight.x <= W && aboveRight.y <= H},
        {{r->x - pw / 2 - w / 2, r->y + ph / 2 + h / 2}, aboveLeft, aboveLeft.x >= 0 && aboveLeft.y <= H},
        {{r->x + pw / 2 + w / 2, r->y - ph / 2 - h / 2}, belowRight, belowRight.x <= W && belowRight.y >= 0},
        {{r->x - pw / 2 - w / 2, r->y - ph / 2 - h / 2}, belowLeft, belowLeft.x >= 0 && belowLeft.y >= 0},
        {{r->x, r->y + ph / 2 + h / 2}, above, above.x >= 0 && above.y <= H},
    };
    for (const Candidate& c : candidates)
        if (c.fits) return c.centre;
    // No place beside the node fits, so the box covers the middle of the screen.
    return centre;
}

// ---------------------------------------------------------------------------------------------------------
// commonInfoTips
// ---------------------------------------------------------------------------------------------------------

void commonInfoTips::init() {
    layerBg_ = bind("layerBg");
    lblTitle_ = bind<eng::Text>("lblTitle");
    lblContent_ = bind<eng::Text>("lblContent");
    imgLine_ = bind("imgLine");
}

void commonInfoTips::onEnter() {
    // Over the whole screen, above the box: the start of any touch closes the tip and goes on.
    auto catcher = eng::Widget::create();
    catcher->setContentSize({static_cast<float>(ctx().define.visibleSize.width),
                             static_cast<float>(ctx().define.visibleSize.height)});
    auto listener = eng::TouchListener::create();
    // The listener goes with the catcher at exit, so it never outlives the shown panel.
    listener->onTouchBegan = [this](const eng::Touch&) {
        if (isShown()) close();
        return false;
    };
    catcher->addEventListener(listener);
    node().addChild(catcher, kTipsZOrder, "touchCatcher");
    catcher_ = catcher;
    setHandler(keys::commonInfoTips_close, [this](const Value&) {
        close();
        return Value();
    });

    const bool hasTitle = params().has("strTsTitle");
    const bool hasContent = params().has("strTsContent");
    const std::string title = params().getString("strTsTitle");
    // The wrap width and the texts are set before the heights are read below, because the box is
    // built from those heights.
    lblTitle_->setTextAreaSize({kInfoTipsWrap, 0});
    lblContent_->setTextAreaSize({kInfoTipsWrap, 0});
    lblTitle_->setString(title);
    lblContent_->setString(params().getString("strTsContent"));
    // An empty title counts as no height, whatever its label would measure.
    const float tH = title.empty() ? 0 : lblTitle_->getAutoRenderSize().height;
    const float cH = lblContent_->getAutoRenderSize().height;
    const eng::Size box = infoTipsBoxSize(tH, cH);
    layerBg_->setContentSize(box);
    // Positions are measured from the bottom of the box. With a title of 20 and a content of 60,
    // the box is 135 high, the title goes to 124, the content to 76 and the line to 92.5, the
    // middle of its 1-unit band.
    lblTitle_->setPosition(15, box.height - kTitleBlock / 2);
    lblContent_->setPosition(15, cH + kContentBlock / 2);
    imgLine_->setPosition(box.width / 2, cH + kContentBlock + 0.5f);
    layerBg_->doLayout();
    // If either text was not passed, the box is still filled and sized but keeps the position it
    // already has.
    if (!hasTitle || !hasContent) return;
    const eng::Size screen{static_cast<float>(ctx().define.adaptSize.width),
                           static_cast<float>(ctx().define.adaptSize.height)};
    const eng::Vec2 c = infoTipsCentre(params(), box, screen);
    layerBg_->setPosition(c.x - box.width / 2, c.y - box.height / 2);
}

// Removes the catcher so that the next entry, which makes a new one, does not leave two on the
// panel. The test covers an exit with no catcher held.
void commonInfoTips::onExit() {
    if (catcher_) {
        catcher_->removeAllEventListeners();
        catcher_->removeFromParent();
        catcher_.reset();
    }
}

// ---------------------------------------------------------------------------------------------------------
// commonInfoTips2
// ---------------------------------------------------------------------------------------------------------

void commonInfoTips2::init() {
    layerBg_ = bind("layerBg");
    lblTitle_ = bind<eng::Text>("lblTitle");
    nodeRows_ = bind("nodeRows");
    // The row layout is loaded once here and cloned for each row later. A failed load is logged
    // and does not stop the panel.
    eng::LayoutLoad row = ctx().layouts.load("commonInfoTips2Row");
    if (!row) ctx().error("commonInfoTips2: " + row.error);
    rowTemplate_ = row.root;
}

void commonInfoTips2::onEnter() {
    setHandler(keys::commonInfoTips2_close, [this](const Value&) {
        close();
        return Value();
    });
    // Clears the rows of an earlier showing, even when the checks below end the call.
    nodeRows_->removeAllChildren();
    const std::optional<eng::Vec2> pos = pointOf(params().getTable("pos"));
    const Value rows = params().getTable("tabTsContent");
    // Position, title and rows are all required; without one of them the title and the box stay as
    // they were.
    if (!pos || !params().has("strTsTitle") || !rows.isTable()) return;
    lblTitle_->setString(params().getString("strTsTitle"));
    const int64_t count = rows.len();
    for (int64_t i = 1; i <= count; ++i) {
        if (!rowTemplate_) break;
        eng::NodePtr row = rowTemplate_->clone();
        // Each row is a pair counted from 1: left text, then right text. A label missing from the
        // layout is skipped.
        const Value pair = rows.getTable(i);
        if (auto* left = dynamic_cast<eng::Text*>(row->findChildByName("lblLeft")))
            left->setString(pair.getString(1));
        if (auto* right = dynamic_cast<eng::Text*>(row->findChildByName("lblRight")))
            right->setString(pair.getString(2));
        // Rows run downwards from the container's origin: the first at 0, the third two row
        // heights below.
        row->setPosition(0, -kRowHeight * static_cast<float>(i - 1));
        nodeRows_->addChild(row);
    }
    // The fixed 70 is the 50 above the rows' origin plus 20 left at the bottom, so an empty list
    // gives a box 70 high.
    const float height = 70 + kRowHeight * static_cast<float>(count);
    layerBg_->setContentSize({kInfoTipsWidth, height});
    lblTitle_->setPositionY(height - 20);
    nodeRows_->setPositionY(height - 50);
    const eng::Size box{kInfoTipsWidth, height};
    const eng::Size screen{static_cast<float>(ctx().define.adaptSize.width),
                           static_cast<float>(ctx().define.adaptSize.height)};
    // pos is the middle of the box's bottom edge, so the centre lies half a height above it: a pos
    // at y = 100 and a height of 130 give 165. Near a screen edge the box is moved inside and no
    // longer starts at pos.
    const eng::Vec2 c = keepBoxOnScreen({pos->x, pos->y + height / 2}, box, screen);
    layerBg_->setPosition(c.x - box.width / 2, c.y - box.height / 2);
    layerBg_->doLayout();
}

}  // namespace zq
