// The drawers of the engine's node kinds: each reads its widget's properties and paints in local space.
// A layout node of a kind the layout reader had no factory for reaches the drawer of that kind name as a
// plain LayoutNode; every drawer then falls back to the generic drawing of what the layout said.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/LayoutReader.h"
#include "engine/assets/Skeleton.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

Rect box(const Node& n) {
    return {0, 0, n.getContentSize().width, n.getContentSize().height};
}

Color4B jsonColor(const nlohmann::json& j, Color4B fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    auto at = [&](size_t i, int def) {
        return static_cast<uint8_t>(
            std::clamp(i < j.size() && j[i].is_number() ? j[i].get<int>() : def, 0, 255));
    };
    return {at(0, 255), at(1, 255), at(2, 255), at(3, 255)};
}

// What a layout said about a node nobody built: its picture, its text, or else a faint box with its kind,
// so a screen with unknown parts still shows where they are.
void drawLayoutNode(const Node& node, NodePainter& p) {
    auto* ln = dynamic_cast<const LayoutNode*>(&node);
    if (!ln) return;
    const nlohmann::json& props = ln->props();
    for (const char* key : {"image", "texture", "file", "normal", "background", "bar"}) {
        auto it = props.find(key);
        if (it != props.end() && it->is_string() && !it->get<std::string>().empty()) {
            p.pictureByName(it->get<std::string>(), box(node));
            return;
        }
    }
    if (auto it = props.find("text"); it != props.end() && it->is_string()) {
        TextStyle style;
        if (auto fs = props.find("fontSize"); fs != props.end() && fs->is_number())
            style.fontSize = fs->get<float>();
        if (auto c = props.find("textColor"); c != props.end()) style.color = jsonColor(*c, style.color);
        p.text(it->get<std::string>(), box(node), style);
        return;
    }
    Rect b = box(node);
    if (b.size.width <= 0 || b.size.height <= 0) return;
    std::string label(ln->kind());
    if (!node.getName().empty()) label += " " + node.getName();
    p.missingBox(label, b, 70);
}

// Scale-9 options for a widget's picture.
// What a greyed button's picture adds to itself (in 1/255ths).
constexpr Color3B kGreyButtonLift{178, 178, 178};

PictureOptions scale9(bool on, Rect insets) {
    PictureOptions o;
    o.scale9 = on;
    o.capInsets = insets;
    return o;
}

void drawSpritePicture(const Sprite& s, NodePainter& p, Rect local, const PictureOptions& base) {
    PictureOptions o = base;
    o.flipX = s.isFlippedX();
    o.flipY = s.isFlippedY();
    p.picture(s.getPicture(), local, o);
}

void drawSprite(const Node& n, NodePainter& p) {
    auto* s = dynamic_cast<const Sprite*>(&n);
    if (!s) return drawLayoutNode(n, p);
    if (s->getMeshColumns() > 0) {
        PictureOptions o;
        o.flipX = s->isFlippedX();
        o.flipY = s->isFlippedY();
        p.pictureMesh(s->getPicture(), box(n), s->getMeshColumns(), s->getMeshRows(), s->getMeshColors(), o);
        return;
    }
    drawSpritePicture(*s, p, box(n), {});
}

void drawImageView(const Node& n, NodePainter& p) {
    auto* v = dynamic_cast<const ImageView*>(&n);
    if (!v) return drawLayoutNode(n, p);
    p.picture(v->getPicture(), box(n), scale9(v->isScale9Enabled(), v->getCapInsets()));
}

TextStyle textStyle(const Text& t) {
    TextStyle s;
    s.fontSize = t.getFontSize();
    s.color = t.getTextColor();
    s.hAlign = t.getTextHorizontalAlignment();
    s.vAlign = t.getTextVerticalAlignment();
    const auto& lines = t.getLines();
    // Lines are as high as the metrics measured them, so the drawing fills the measured box exactly.
    if (!lines.empty() && t.getAutoRenderSize().height > 0)
        s.lineHeight = t.getAutoRenderSize().height / static_cast<float>(lines.size());
    s.outlineSize = t.getOutlineSize();
    s.outlineColor = t.getOutlineColor();
    s.shadow = t.isShadowEnabled();
    s.shadowColor = t.getShadowColor();
    s.shadowOffset = t.getShadowOffset();
    s.underline = t.isUnderlined();
    return s;
}

void drawText(const Node& n, NodePainter& p) {
    auto* t = dynamic_cast<const Text*>(&n);
    if (!t) return drawLayoutNode(n, p);
    if (t->getString().empty()) return;
    TextStyle style = textStyle(*t);
    Rect b = box(n);
    // A text wider than its box (content adapt on) still draws whole, from the box's aligned side.
    Size measured = t->getAutoRenderSize();
    if (measured.width > b.size.width && t->isIgnoreContentAdaptWithSize()) b.size.width = measured.width;
    p.textLines(t->getLines(), b, style);
}

// A greyed solid box that carries a text (a box drawn as a button, a row) is lifted like a greyed button's
// picture: in plain grey scale it takes about the lightness of the dark grey its greyed texts take, and they
// would not read on it. A bare box stays in plain grey scale.
bool liftsGreyedFill(const Layout& l) {
    if (!l.isGrey()) return false;
    const auto& children = l.getChildren();
    return std::any_of(children.begin(), children.end(), [](const NodePtr& child) {
        return child->isVisible() && dynamic_cast<const Text*>(child.get()) != nullptr;
    });
}

Color3B liftedGrey(Color3B c) {
    const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const int lifted = std::min(255, static_cast<int>(std::lround(g + g * kGreyButtonLift.r / 255.f)));
    const auto v = static_cast<uint8_t>(lifted);
    return {v, v, v};
}

void drawLayoutBackground(const Layout& l, NodePainter& p) {
    Rect b = box(l);
    switch (l.getBackGroundColorType()) {
        case BackGroundColorType::Solid: {
            const Color3B c = l.getBackGroundColor();
            p.fill(b, liftsGreyedFill(l) ? liftedGrey(c) : c, l.getBackGroundColorOpacity());
            break;
        }
        case BackGroundColorType::Gradient:
            p.gradient(b, l.getBackGroundStartColor(), l.getBackGroundEndColor(),
                       l.getBackGroundColorVector(), l.getBackGroundColorOpacity());
            break;
        case BackGroundColorType::None:
            break;
    }
    const Picture& bg = l.getBackGroundImage();
    if (bg.empty()) return;
    // A greyed picture that carries a text (a layout drawn as a button) is lifted as a greyed button is.
    const bool lift = liftsGreyedFill(l);
    PictureOptions options = scale9(l.isBackGroundImageScale9Enabled(), l.getBackGroundImageCapInsets());
    Rect at = b;
    if (!l.isBackGroundImageScale9Enabled()) {
        // A plain background picture keeps its own size, centred on the panel.
        Size s = bg.size();
        if (s.width <= 0 || s.height <= 0) s = b.size;
        at = {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    }
    p.picture(bg, at, options);
    if (lift) {
        options.additive = true;
        options.color = kGreyButtonLift;
        p.picture(bg, at, options);
    }
}

void drawLayout(const Node& n, NodePainter& p) {
    auto* l = dynamic_cast<const Layout*>(&n);
    if (!l) return drawLayoutNode(n, p);
    drawLayoutBackground(*l, p);
}

void drawButton(const Node& n, NodePainter& p) {
    auto* b = dynamic_cast<const Button*>(&n);
    if (!b) return drawLayoutNode(n, p);
    Rect r = box(n);
    p.zoomAbout({r.midX(), r.midY()}, b->getRendererZoom());
    p.picture(b->getDisplayedPicture(), r, scale9(b->isScale9Enabled(), b->getCapInsets()));
    if (b->isGrey()) {
        // A greyed button reads as switched off only when it is light: its grey picture is added once more
        // at 0.7, so the dark grey that greyed titles take stands out on it.
        PictureOptions lift = scale9(b->isScale9Enabled(), b->getCapInsets());
        lift.additive = true;
        lift.color = kGreyButtonLift;
        p.picture(b->getDisplayedPicture(), r, lift);
    }
    if (!b->getTitleText().empty()) {
        TextStyle style;
        style.fontSize = b->getTitleFontSize();
        style.color = {b->getTitleColor().r, b->getTitleColor().g, b->getTitleColor().b, 255};
        style.hAlign = TextHAlignment::Center;
        style.vAlign = TextVAlignment::Center;
        Size t = b->getTitleRenderSize();
        // The title is centred on the button and may overhang it, as a label child would.
        Rect tb{r.midX() - std::max(t.width, r.size.width) / 2,
                r.midY() - std::max(t.height, r.size.height) / 2, std::max(t.width, r.size.width),
                std::max(t.height, r.size.height)};
        p.text(b->getTitleText(), tb, style);
    }
}

void drawCheckBox(const Node& n, NodePainter& p) {
    auto* c = dynamic_cast<const CheckBox*>(&n);
    if (!c) return drawLayoutNode(n, p);
    Rect r = box(n);
    const bool disabled = !c->isEnabled() || !c->isBright();
    auto pick = [](const Picture& want, const Picture& fallback) -> const Picture& {
        return want.empty() ? fallback : want;
    };
    if (c->isBackgroundVisible()) {
        const Picture& bg = disabled ? pick(c->getBackgroundDisabledPicture(), c->getBackgroundPicture())
                            : c->isHighlighted()
                                ? pick(c->getBackgroundSelectedPicture(), c->getBackgroundPicture())
                                : c->getBackgroundPicture();
        p.picture(bg, r);
    }
    if (c->isSelected())
        p.picture(disabled ? pick(c->getCrossDisabledPicture(), c->getCrossPicture()) : c->getCrossPicture(),
                  r);
}

void drawSlider(const Node& n, NodePainter& p) {
    auto* s = dynamic_cast<const Slider*>(&n);
    if (!s) return drawLayoutNode(n, p);
    Rect r = box(n);
    p.picture(s->getBarPicture(), r);
    float f = s->getMaxPercent() > 0
                  ? std::clamp(static_cast<float>(s->getPercent()) / s->getMaxPercent(), 0.f, 1.f)
                  : 0;
    // The progress picture is the bar's full width shown only up to the ball.
    Rect crop{r.minX(), r.minY(), r.size.width * f, r.size.height};
    PictureOptions o;
    o.crop = &crop;
    if (f > 0) p.picture(s->getProgressBarPicture(), r, o);
    const bool disabled = !s->isEnabled() || !s->isBright();
    const Picture& ball = disabled && !s->getBallDisabledPicture().empty() ? s->getBallDisabledPicture()
                          : s->isHighlighted() && !s->getBallPressedPicture().empty()
                              ? s->getBallPressedPicture()
                              : s->getBallNormalPicture();
    Size bs = ball.size();
    if (bs.width <= 0 || bs.height <= 0) bs = {r.size.height, r.size.height};
    p.picture(ball,
              {r.minX() + r.size.width * f - bs.width / 2, r.midY() - bs.height / 2, bs.width, bs.height});
}

void drawLoadingBar(const Node& n, NodePainter& p) {
    auto* l = dynamic_cast<const LoadingBar*>(&n);
    if (!l) return drawLayoutNode(n, p);
    Rect r = box(n);
    float f = std::clamp(l->getPercent() / 100.f, 0.f, 1.f);
    if (f <= 0) return;
    float w = r.size.width * f;
    Rect crop = l->getDirection() == LoadingBarDirection::Left
                    ? Rect{r.minX(), r.minY(), w, r.size.height}
                    : Rect{r.maxX() - w, r.minY(), w, r.size.height};
    PictureOptions o = scale9(l->isScale9Enabled(), l->getCapInsets());
    o.crop = &crop;
    p.picture(l->getPicture(), r, o);
}

void drawProgressTimer(const Node& n, NodePainter& p) {
    auto* t = dynamic_cast<const ProgressTimer*>(&n);
    if (!t) return drawLayoutNode(n, p);
    const SpritePtr& sprite = t->getSprite();
    if (!sprite) return;
    Size s = sprite->getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const float alpha = std::clamp(t->getPercentage() / 100.f, 0.f, 1.f);
    if (alpha <= 0) return;
    Rect local{0, 0, s.width, s.height};
    PictureOptions o;
    o.color = sprite->getColor();
    o.opacity = sprite->getOpacity();
    Vec2 mid = t->getMidpoint();
    if (t->getType() == ProgressTimerType::Bar) {
        // Along each axis the shown part grows with the rate, around the midpoint, kept inside the picture.
        Vec2 rate = t->getBarChangeRate();
        Vec2 extent{(1 - rate.x) + alpha * rate.x, (1 - rate.y) + alpha * rate.y};
        auto span = [](float m, float e) {
            float lo = m - e / 2, hi = m + e / 2;
            if (lo < 0) hi -= lo, lo = 0;
            if (hi > 1) lo -= hi - 1, hi = 1;
            return std::pair{std::max(lo, 0.f), std::min(hi, 1.f)};
        };
        auto [x0, x1] = span(mid.x, extent.x);
        auto [y0, y1] = span(mid.y, extent.y);
        Rect crop{x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height};
        o.crop = &crop;
        drawSpritePicture(*sprite, p, local, o);
        return;
    }
    if (alpha >= 1) {
        drawSpritePicture(*sprite, p, local, o);
        return;
    }
    // Radial: the sweep starts at twelve o'clock and turns clockwise (counter-clockwise when reversed),
    // measured on the picture's unit square around the midpoint.
    const RadialSweep sweep{
        .box = local, .mid = mid, .limit = alpha * 2 * kPi, .reverse = t->isReverseDirection()};
    o.sweep = &sweep;
    drawSpritePicture(*sprite, p, local, o);
}

void drawRenderTexture(const Node& n, NodePainter& p) {
    auto* rt = dynamic_cast<const RenderTexture*>(&n);
    if (!rt) return drawLayoutNode(n, p);
    // A target placed in the tree shows its own sprite at its origin.
    if (const SpritePtr& s = rt->getSprite()) {
        Size sz = s->getContentSize();
        drawSpritePicture(*s, p, {0, 0, sz.width, sz.height}, {});
    }
}

void drawEditBox(const Node& n, NodePainter& p) {
    auto* e = dynamic_cast<const EditBox*>(&n);
    if (!e) return drawLayoutNode(n, p);
    Rect r = box(n);
    p.picture(e->getBackground(), r, scale9(true, {}));
    std::string shown = e->getDisplayedText();
    TextStyle style;
    style.vAlign = TextVAlignment::Center;
    if (!shown.empty()) {
        style.fontSize = e->getFontSize();
        style.color = e->getFontColor();
    } else {
        shown = e->getPlaceHolder();
        style.fontSize = e->getPlaceholderFontSize();
        style.color = e->getPlaceholderFontColor();
    }
    if (shown.empty()) return;
    // Single line from the left, inset a little from the box's edge.
    FontLibrary* fonts = p.renderer().fonts();
    if (!fonts) return;
    Rect tb{r.minX() + 4, r.minY(), std::max(0.f, r.size.width - 8), r.size.height};
    p.textLines({shown}, tb, style);
}

void drawSkeleton(const Node& n, NodePainter& p) {
    auto* sk = dynamic_cast<const SkeletonNode*>(&n);
    if (!sk) return drawLayoutNode(n, p);
    const SkeletonPose* pose = sk->getPose();
    if (!pose) return;  // a skeleton without a rig plays its timing and shows nothing
    const Vec2 origin = sk->getAnchorPointInPoints();
    const SkeletonAffine toNode{1, 0, 0, 1, origin.x, origin.y};
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    pose->forEachAttachment(sk->getSkinIndex(), [&](const SkeletonDrawnAttachment& d) {
        const SpriteFramePtr& frame = d.attachment->frame;
        if (!frame || !(d.color.a > 0)) return;
        p.setLocalTransform((toNode * d.transform).toMat4());
        PictureOptions o;
        o.color = {to8(d.color.r), to8(d.color.g), to8(d.color.b)};
        o.opacity = to8(d.color.a);
        o.additive = d.additive;
        // Black adds nothing: such slots keep the plain path and its bytes.
        if (sk->isTwoColorTint() && (d.dark.r > 0 || d.dark.g > 0 || d.dark.b > 0))
            o.dark = Color3B{to8(d.dark.r), to8(d.dark.g), to8(d.dark.b)};
        const Picture picture{
            .name = frame->name, .type = TextureResType::Plist, .texture = frame->texture, .frame = frame};
        p.picture(picture, d.attachment->quad(), o);
    });
    p.setLocalTransform(Mat4::identity());
}

// ---- Bounds ---------------------------------------------------------------------------------------------
// Each keeps to what its drawer above paints; where a drawer's reach is not plain (an underlined text, the
// labelled box of an unknown layout kind) the bounds say nothing and the node is always drawn.

Rect unite(Rect a, Rect b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// A picture drawn over a rectangle stays inside it, but for a trimmed frame placed by its offset.
Rect pictureReach(const Picture& pic, Rect local, bool scale9, bool flipX = false, bool flipY = false) {
    if (pic.empty() || local.size.width <= 0 || local.size.height <= 0) return {};
    return scale9 ? local : unite(local, pictureQuad(pic, local, flipX, flipY));
}

std::optional<Rect> spriteBounds(const Node& n) {
    auto* s = dynamic_cast<const Sprite*>(&n);
    if (!s) return std::nullopt;
    if (s->getMeshColumns() > 0) return std::nullopt;  // a mesh program may move vertices anywhere
    return pictureReach(s->getPicture(), box(n), false, s->isFlippedX(), s->isFlippedY());
}

std::optional<Rect> imageViewBounds(const Node& n) {
    auto* v = dynamic_cast<const ImageView*>(&n);
    if (!v) return std::nullopt;
    return pictureReach(v->getPicture(), box(n), v->isScale9Enabled());
}

std::optional<Rect> textBounds(const Node& n) {
    auto* t = dynamic_cast<const Text*>(&n);
    if (!t) return std::nullopt;
    if (t->getString().empty() || t->getLines().empty()) return Rect{};
    // Every layer is cut at the text's box; the underline is not, so an underlined text is always drawn.
    if (t->isUnderlined()) return std::nullopt;
    Rect b = box(n);
    Size measured = t->getAutoRenderSize();
    if (measured.width > b.size.width && t->isIgnoreContentAdaptWithSize()) b.size.width = measured.width;
    if (!(b.size.width > 0 && b.size.height > 0)) return std::nullopt;  // no box: the lines are not cut
    return b;
}

std::optional<Rect> layoutBounds(const Node& n) {
    auto* l = dynamic_cast<const Layout*>(&n);
    if (!l) return std::nullopt;
    const Rect b = box(n);
    Rect reach = l->getBackGroundColorType() == BackGroundColorType::None ? Rect{} : b;
    const Picture& bg = l->getBackGroundImage();
    if (bg.empty()) return reach;
    Rect pic = b;
    if (!l->isBackGroundImageScale9Enabled()) {
        Size s = bg.size();
        if (s.width <= 0 || s.height <= 0) s = b.size;
        pic = {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    }
    const Rect picReach = pictureReach(bg, pic, l->isBackGroundImageScale9Enabled());
    if (!(picReach.size.width > 0 && picReach.size.height > 0)) return reach;
    return reach.size.width > 0 && reach.size.height > 0 ? unite(reach, picReach) : picReach;
}

std::optional<Rect> skeletonBounds(const Node& n) {
    auto* sk = dynamic_cast<const SkeletonNode*>(&n);
    if (!sk) return std::nullopt;
    return sk->getPoseBounds();
}

std::optional<Rect> buttonBounds(const Node& n) {
    auto* b = dynamic_cast<const Button*>(&n);
    if (!b) return std::nullopt;
    const Rect r = box(n);
    Rect reach = pictureReach(b->getDisplayedPicture(), r, b->isScale9Enabled());
    if (!b->getTitleText().empty()) {
        // The title's box, as drawButton makes it; the title is cut at it.
        Size t = b->getTitleRenderSize();
        Rect tb{r.midX() - std::max(t.width, r.size.width) / 2,
                r.midY() - std::max(t.height, r.size.height) / 2, std::max(t.width, r.size.width),
                std::max(t.height, r.size.height)};
        if (!(tb.size.width > 0 && tb.size.height > 0)) return std::nullopt;
        reach = reach.size.width > 0 && reach.size.height > 0 ? unite(reach, tb) : tb;
    }
    if (!(reach.size.width > 0 && reach.size.height > 0)) return Rect{};
    // The pressed zoom scales everything about the box's centre.
    const float z = b->getRendererZoom();
    if (z != 1) {
        if (!(z > 0)) return std::nullopt;
        const Vec2 c{r.midX(), r.midY()};
        reach = {c.x + (reach.minX() - c.x) * z, c.y + (reach.minY() - c.y) * z, reach.size.width * z,
                 reach.size.height * z};
    }
    return reach;
}

std::optional<Rect> checkBoxBounds(const Node& n) {
    auto* c = dynamic_cast<const CheckBox*>(&n);
    if (!c) return std::nullopt;
    // Each of its pictures is drawn over the box.
    const Rect r = box(n);
    Rect reach{};
    for (const Picture* pic :
         {&c->getBackgroundPicture(), &c->getBackgroundSelectedPicture(), &c->getBackgroundDisabledPicture(),
          &c->getCrossPicture(), &c->getCrossDisabledPicture()}) {
        const Rect one = pictureReach(*pic, r, false);
        if (!(one.size.width > 0 && one.size.height > 0)) continue;
        reach = reach.size.width > 0 && reach.size.height > 0 ? unite(reach, one) : one;
    }
    return reach;
}

std::optional<Rect> loadingBarBounds(const Node& n) {
    auto* l = dynamic_cast<const LoadingBar*>(&n);
    if (!l) return std::nullopt;
    return pictureReach(l->getPicture(), box(n), l->isScale9Enabled());
}

// A progress timer and a render texture show a sprite of theirs over the sprite's own size.
std::optional<Rect> spriteOwnReach(const SpritePtr& s) {
    if (!s) return Rect{};
    const Size sz = s->getContentSize();
    return pictureReach(s->getPicture(), {0, 0, sz.width, sz.height}, false, s->isFlippedX(),
                        s->isFlippedY());
}

std::optional<Rect> progressTimerBounds(const Node& n) {
    auto* t = dynamic_cast<const ProgressTimer*>(&n);
    if (!t) return std::nullopt;
    return spriteOwnReach(t->getSprite());
}

std::optional<Rect> renderTextureBounds(const Node& n) {
    auto* rt = dynamic_cast<const RenderTexture*>(&n);
    if (!rt) return std::nullopt;
    return spriteOwnReach(rt->getSprite());
}

}  // namespace

void registerStandardDrawers(SceneRenderer& r) {
    r.addDrawer("*", drawLayoutNode);
    r.addDrawer("Sprite", drawSprite, spriteBounds);
    r.addDrawer("ImageView", drawImageView, imageViewBounds);
    r.addDrawer("Text", drawText, textBounds);
    r.addDrawer("TextBMFont", drawText, textBounds);
    r.addDrawer("Layout", drawLayout, layoutBounds);
    r.addDrawer("Panel", drawLayout, layoutBounds);
    r.addDrawer("ScrollView", drawLayout, layoutBounds);  // the inner container is a child and draws itself
    r.addDrawer("ListView", drawLayout, layoutBounds);
    for (const char* nothing : {"Node", "Scene", "Widget", "Camera", "RichText", "ScrollView2D", "TableView",
                                "TableViewCell", "ClippingNode", "Particle"})
        r.addDrawer(
            nothing, [](const Node&, NodePainter&) {},
            [](const Node&) { return std::optional<Rect>(Rect{}); });
    r.addDrawer("Button", drawButton, buttonBounds);
    r.addDrawer("CheckBox", drawCheckBox, checkBoxBounds);
    r.addDrawer("Slider", drawSlider);
    r.addDrawer("LoadingBar", drawLoadingBar, loadingBarBounds);
    r.addDrawer("ProgressTimer", drawProgressTimer, progressTimerBounds);
    r.addDrawer("RenderTexture", drawRenderTexture, renderTextureBounds);
    r.addDrawer("EditBox", drawEditBox);
    r.addDrawer("Skeleton", drawSkeleton, skeletonBounds);
}

}  // namespace eng
