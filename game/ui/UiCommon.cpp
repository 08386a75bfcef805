/*
 * Provides helpers for screens: edit boxes, hit tests, scrolling texts, text cut to a width, and
 * moving or querying a scroll view. createEdit fills in the parameters of addEditBox, which in
 * turn takes its font size from getFontSize, and scrollToItem finds its target through
 * getWorldPos. The functions keep no state of their own; what they change lives in the nodes
 * passed in or created. The scroll functions share one coordinate rule: the inner container's
 * position runs from 0 down to view size minus inner size.
 */
#include "game/ui/UiCommon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "game/core/Formats.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Edit boxes
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<eng::EditBox> addEditBox(eng::Node& container, const EditBoxParams& params) {
    // The tag serves as the identity of the box: if a child with it exists, nothing is created or
    // changed, and the caller has to handle the null result.
    if (container.getChildByTag(params.tag)) return nullptr;
    // Only a widget can lend its UI context; under a plain node the box is created with none.
    auto* host = dynamic_cast<eng::Widget*>(&container);
    auto box = eng::EditBox::create(params.size, params.spriteSrc, eng::TextureResType::Local,
                                    host ? host->contextPtr() : nullptr);
    box->setAnchorPoint(params.aPoint);
    container.addChild(box, params.zOrder, params.tag);
    box->setPosition(params.point);
    if (params.color) box->setFontColor(*params.color);
    box->setFontSize(getFontSize(params.fontSize));
    if (params.inputMode) box->setInputMode(*params.inputMode);
    if (params.inputFlag) box->setInputFlag(*params.inputFlag);
    box->setReturnType(params.returnType);
    box->setMaxLength(params.maxLength);
    box->setVisible(params.visible);
    box->setEnabled(params.enable);
    box->setTouchEnabled(params.touchEnable);
    return box;
}

std::shared_ptr<eng::EditBox> createEdit(eng::Node& editBg, const eng::Node* input, int tag,
                                         eng::EditBoxInputMode inputMode) {
    // Stays empty when there is no input node, and addEditBox then leaves the box's own font
    // colour. A text gives its text colour, another node its node colour made opaque.
    std::optional<eng::Color4B> color;
    if (auto* text = dynamic_cast<const eng::Text*>(input)) {
        color = text->getTextColor();
    } else if (input) {
        const eng::Color3B c = input->getColor();
        color = eng::Color4B{c.r, c.g, c.b, 255};
    }
    return addEditBox(editBg, EditBoxParams{.size = editBg.getContentSize(),
                                          .spriteSrc = getAlpha(),
                                          .zOrder = -1,
                                          .tag = tag,
                                          .aPoint = {0, 0},
                                          .point = {0, 0},
                                          .color = color,
                                          .fontSize = 24,
                                          .inputMode = inputMode,
                                          .inputFlag = eng::EditBoxInputFlag::Sensitive,
                                          .returnType = eng::EditBoxReturnType::Done,
                                          .maxLength = kEditMaxLength});
}

// Looks for the nearest size at or above the wanted one, in steps of 1, that becomes a whole
// number once scaled down. At a scale of 0.75, 22 gives 16.5 and 23 gives 17.25, but 24 gives 18,
// so 24 is returned. If 100 steps find none, the wanted size comes back.
float getFontSize(float fontsize, int designWidth) {
    const double scale = static_cast<double>(designWidth) / Define::uiDesignWidth;
    if (scale >= 1) return fontsize;
    for (int step = 0; step <= 100; ++step) {
        const double size = fontsize + step;
        const double product = size * scale;
        // The scale is a binary fraction and seldom exact, so whole numbers are recognised with a
        // small tolerance.
        if (std::fabs(product - std::round(product)) < 1e-9) return static_cast<float>(size);
    }
    return fontsize;
}

// ---------------------------------------------------------------------------------------------------------
// Hit tests
// ---------------------------------------------------------------------------------------------------------

bool isPointInNode(eng::Vec2 worldPos, const eng::Node* node) {
    if (!node) return false;
    // Testing in the node's own space lets its position, scale and rotation drop out, so the plain
    // content size can be used. All four edges count as inside.
    const eng::Vec2 p = node->convertToNodeSpace(worldPos);
    const eng::Size s = node->getContentSize();
    return p.x >= 0 && p.x <= s.width && p.y >= 0 && p.y <= s.height;
}

eng::Node* isPointInNodeList(eng::Vec2 worldPos, std::span<eng::Node* const> nodeList) {
    // The first match in list order wins, so for overlapping nodes the caller's order decides.
    // Null entries are skipped by the hit test.
    for (eng::Node* n : nodeList)
        if (isPointInNode(worldPos, n)) return n;
    return nullptr;
}

eng::Vec2 getWorldPos(const eng::Node& node) {
    // The result is the world position of the anchor point, not of the lower left corner.
    return node.convertToWorldSpace(node.getAnchorPointInPoints());
}

// ---------------------------------------------------------------------------------------------------------
// Scroll texts
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<eng::ScrollView> createScrollTips(std::shared_ptr<eng::ScrollView> sv, float listW,
                                                  float listH, const ScrollTipsStyle& fontStyle,
                                                  eng::Vec2 pos, eng::UiContextPtr ui, const LogHook& log) {
    eng::Text* label = nullptr;
    if (sv) {
        label = dynamic_cast<eng::Text*>(sv->getChildByName(kScrollTipsLabel));
        if (!label) {
            // Returned before any setter runs, so a foreign scroll view keeps its layout.
            log.error("createScrollTips: the scroll view has no text sv_lab; left as it is");
            return sv;
        }
    } else {
        sv = eng::ScrollView::create(ui);
        auto made = eng::Text::create(ui);
        label = made.get();
        // From here the scroll view keeps the text alive; `label` is only a plain pointer to it.
        sv->addChild(made, 0, std::string(kScrollTipsLabel));
    }
    sv->setDirection(eng::ScrollDirection::Vertical);
    sv->setTouchEnabled(true);
    sv->setLocalZOrder(2);
    sv->setPosition(pos);
    sv->setContentSize({listW, listH});

    label->setAnchorPoint({0, 0});
    if (fontStyle.size) label->setFontSize(*fontStyle.size);
    if (fontStyle.ttf) label->setFontName(*fontStyle.ttf);
    if (fontStyle.color) label->setTextColor(*fontStyle.color);
    // A fixed width with height 0 wraps the text and lets the height follow from it. Font, width
    // and content must all be set before the height is read below.
    label->setTextAreaSize({listW, 0});
    if (fontStyle.content) label->setString(*fontStyle.content);

    const float labelH = label->getContentSize().height;
    // The inner area is at least as high as the view, and the text sits at its top. With listH
    // 200, a text 120 high gets y 80; one 300 high gets y 0 and an inner height of 300, so it
    // scrolls.
    const float innerH = std::max(listH, labelH);
    label->setPosition(0, innerH - labelH);
    sv->setInnerContainerSize({listW, innerH});
    return sv;
}

// ---------------------------------------------------------------------------------------------------------
// Cut to width
// ---------------------------------------------------------------------------------------------------------

void setAutoText(eng::Text& label, std::string_view text, float totalLen) {
    label.setString(std::string(text));
    // A text that fits exactly stays whole, while the cuts tried below must be strictly narrower.
    if (label.getAutoRenderSize().width <= totalLen) return;
    // The widest cut narrower than totalLen, found by halving: a cut of a wider display width is never
    // narrower on the screen.
    auto narrower = [&](int64_t width) {
        // Measuring changes the label, so after the search it shows the last cut tried and has to
        // be set again on both ways out.
        label.setString(getStringByLen(text, width));
        return label.getAutoRenderSize().width < totalLen;
    };
    // `best` holds the widest cut found to fit. For 20 bytes where cuts up to 7 fit, the search
    // tries 10, 5, 7 and 8 and ends with best 7; the label then gets the cut of width 4 and three
    // dots. The cast comes before the subtraction so that an empty text gives -1 and not a huge
    // unsigned number.
    int64_t lo = 1, hi = static_cast<int64_t>(text.size()) - 1, best = 0;
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (narrower(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Not even the narrowest cut fits, so it is shown as it is, without dots.
    if (best == 0) {
        label.setString(getStringByLen(text, 1));
        return;
    }
    label.setString(getStringByLen(text, best - 3) + "...");
}

// ---------------------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------------------

void scrollToItem(eng::ScrollView& sv, const ScrollToItemParams& param) {
    eng::Vec2 point;
    if (param.item) {
        // Brought into the scroll view's space, the same one in which param.pos is read. The item
        // takes precedence when both are given.
        point = sv.convertToNodeSpace(getWorldPos(*param.item));
    } else if (param.pos) {
        point = *param.pos;
    } else {
        return;
    }
    const eng::Size view = sv.getContentSize();
    const eng::ScrollDirection dir = sv.getDirection();
    // The move brings the point to the given share of the view. With a view height of 400, perV
    // 0.5 and the point at y 100, it is 100 upwards. An axis outside the scroll direction gets
    // only the offset.
    eng::Vec2 move;
    if (dir == eng::ScrollDirection::Vertical || dir == eng::ScrollDirection::Both)
        move.y = view.height * param.perV - point.y;
    if (dir == eng::ScrollDirection::Horizontal || dir == eng::ScrollDirection::Both)
        move.x = view.width * param.perH - point.x;
    move.x += param.offPos.x;
    move.y += param.offPos.y;
    // Nothing to move: no action starts, so overFun is not called either.
    if (move.x == 0 && move.y == 0) return;

    eng::Layout* inner = sv.getInnerContainer();
    if (param.scale) move = {move.x * *param.scale, move.y * *param.scale};
    const eng::Size innerSize = sv.getInnerContainerSize();
    const eng::Vec2 from = inner->getPosition();
    auto clampAxis = [](float v, float viewSide, float innerSide) {
        // Where the content is smaller than the view, the lower bound becomes 0 as well, which
        // pins that axis to 0 and keeps the bounds in the order std::clamp requires.
        return std::clamp(v, std::min(0.f, viewSide - innerSide), 0.f);
    };
    const eng::Vec2 to{clampAxis(from.x + move.x, view.width, innerSize.width),
                       clampAxis(from.y + move.y, view.height, innerSize.height)};
    // An earlier scroll still running would pull the container to its own target. Stopping it also
    // drops its pending overFun.
    inner->stopAllActions();
    std::vector<eng::FiniteTimeActionPtr> parts{eng::MoveTo::create(param.time, to)};
    if (param.scale) parts.push_back(eng::ScaleTo::create(param.time, *param.scale));
    // Copied because the action ends after this call has returned, when `param` may be gone.
    auto over = param.overFun;
    inner->runAction(
        eng::Sequence::create(eng::Spawn::create(std::move(parts)), eng::CallFunc::create([over] {
                                  if (over) over();
                              })));
}

bool scrollIsOnFarLeft(const eng::ScrollView& sv) {
    // Comparing with >= also accepts a container pulled past its end. If the content is just as
    // wide as the view, both the left and the right test are true.
    return sv.getInnerContainerPosition().x >= 0;
}

bool scrollIsOnFarRight(const eng::ScrollView& sv) {
    // With a view 300 wide and an inner width of 800, the right end is reached at x -500.
    return sv.getInnerContainerPosition().x <= sv.getContentSize().width - sv.getInnerContainerSize().width;
}

bool scrollIsOnFarTop(const eng::ScrollView& sv) {
    // The inner container is placed by its lower edge, so the top shows at the most negative y and
    // the bottom at 0, the reverse of what one may expect from the x axis.
    return sv.getInnerContainerPosition().y <= sv.getContentSize().height - sv.getInnerContainerSize().height;
}

bool scrollIsOnFarBottom(const eng::ScrollView& sv) {
    return sv.getInnerContainerPosition().y >= 0;
}

}  // namespace zq
