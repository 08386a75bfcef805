#include "game/ui/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace zq {

const std::vector<LayoutException>& layoutExceptions() {
    // Popups the seeded player has no content for.
    static constexpr std::string_view kSparseNoTrainee =
        "the seeded player trains no hero (an empty trainee list): the slot it confirms is empty";
    static const std::vector<LayoutException> table = {
        {"pillage", "edge", "pnlBoard/board",
         "the board is tilted back: its flat box reaches under the screen's foot, its drawing does not"},
        {"propFreeSelect", "overlap", "btnConfirm",
         "the grid's last row scrolls under the confirm button's edge; the button is drawn over it"},
        {"taskDailyLayer", "overlap", "nodeBottom",
         "the task list scrolls under the city's bottom bar, which is drawn over it"},
        {"street2", "overlap", "mapStreet/MapScrollView",
         "the district map scrolls under the World, Friends and Mail buttons, which are drawn over it; "
         "scrolled to its top, as it opens on the last node, no node lies beneath them"},
        {"summonResult2", "offscreen", "summonResult2Root/pnlCard/item",
         "the cards are dealt one by one from below the screen: one still in flight when measured is below it"},
        {"heroTrainUnload", "sparse", "heroTrainUnloadRoot/layerBg", kSparseNoTrainee},
        {"unionMember", "sparse", "unionMemberRoot/layerBg",
         "the members fold into their three rank groups and only the viewer's own group opens with the screen "
         "(the others stay as the player last left them): the frame is sized for the union's whole roster, "
         "most of it folded away"},
    };
    return table;
}

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

// The axis-aligned world rectangle of a rectangle in a node's space.
Rect worldRect(const eng::Node& node, Rect local) {
    const std::array<Vec2, 4> corners = {node.convertToWorldSpace({local.minX(), local.minY()}),
                                         node.convertToWorldSpace({local.maxX(), local.minY()}),
                                         node.convertToWorldSpace({local.minX(), local.maxY()}),
                                         node.convertToWorldSpace({local.maxX(), local.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool hasArea(const Rect& r) {
    return r.size.width > 0.5f && r.size.height > 0.5f;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Whether `inner` reaches past `outer` by more than the slack on any side.
bool reachesPast(const Rect& inner, const Rect& outer) {
    return inner.minX() < outer.minX() - kLayoutSlack || inner.maxX() > outer.maxX() + kLayoutSlack ||
           inner.minY() < outer.minY() - kLayoutSlack || inner.maxY() > outer.maxY() + kLayoutSlack;
}

// Where a label's lines are drawn in its own space: aligned in its box, cut at it.
Rect drawnTextRect(const eng::Text& t) {
    const Size box = t.getContentSize();
    const Size lines = t.getAutoRenderSize();
    const float w = std::min(lines.width, box.width), h = std::min(lines.height, box.height);
    float x = 0, y = 0;
    switch (t.getTextHorizontalAlignment()) {
        case eng::TextHAlignment::Left:
            break;
        case eng::TextHAlignment::Center:
            x = (box.width - w) / 2;
            break;
        case eng::TextHAlignment::Right:
            x = box.width - w;
            break;
    }
    switch (t.getTextVerticalAlignment()) {
        case eng::TextVAlignment::Top:
            y = box.height - h;
            break;
        case eng::TextVAlignment::Center:
            y = (box.height - h) / 2;
            break;
        case eng::TextVAlignment::Bottom:
            break;
    }
    return {x, y, w, h};
}

// A button's title as the renderer centres it on the button, in the button's space.
Rect titleRect(const eng::Button& b) {
    const Size box = b.getContentSize(), title = b.getTitleRenderSize();
    return {(box.width - title.width) / 2, (box.height - title.height) / 2, title.width, title.height};
}

// Nodes that draw something of their own (a plain container draws nothing).
bool drawsItself(const eng::Node& node) {
    if (auto* t = dynamic_cast<const eng::Text*>(&node)) return !t->getString().empty();
    if (auto* l = dynamic_cast<const eng::Layout*>(&node))
        return l->getBackGroundColorType() != eng::BackGroundColorType::None ||
               !l->getBackGroundImage().empty();
    return dynamic_cast<const eng::PictureWidget*>(&node) || dynamic_cast<const eng::Sprite*>(&node) ||
           dynamic_cast<const eng::Button*>(&node) || dynamic_cast<const eng::CheckBox*>(&node) ||
           dynamic_cast<const eng::EditBox*>(&node) || dynamic_cast<const eng::Slider*>(&node) ||
           dynamic_cast<const eng::SkeletonNode*>(&node);
}

// Widgets that lay out and draw runs of text of their own.
bool drawsText(const eng::Node& node) {
    return node.kind() == "RichText" || node.kind() == "RichTextEx" || node.kind() == "RichLabel";
}

// A view that scrolls its content: a list, table, map or pager.
bool scrolls(const eng::Node& node) {
    static constexpr std::string_view scrolled[] = {"ScrollView", "ListView",          "ScrollView2D",
                                                    "TableView",  "AnimatedTableView", "MapScrollView",
                                                    "PageView"};
    return std::find(std::begin(scrolled), std::end(scrolled), node.kind()) != std::end(scrolled);
}

// A clipping widget, or a scrolled view: what its content holds out of its view is scrolled away, not
// misplaced (a map or a pager clips nothing and still shows one part at a time).
bool clipsForTheCheck(const eng::Node& node) {
    if (auto* w = dynamic_cast<const eng::Widget*>(&node); w && w->clipsChildren()) return true;
    return scrolls(node);
}

// A holder a label without a box of its own is meant to fit in: something drawn (a layout painted
// see-through only groups its children).
bool holdsLabels(const eng::Node& node) {
    if (auto* l = dynamic_cast<const eng::Layout*>(&node))
        return (l->getBackGroundColorType() != eng::BackGroundColorType::None &&
                l->getBackGroundColorOpacity() > 0) ||
               !l->getBackGroundImage().empty();
    return dynamic_cast<const eng::PictureWidget*>(&node) || dynamic_cast<const eng::Button*>(&node) ||
           dynamic_cast<const eng::CheckBox*>(&node);
}

// ---- Controls and effects ------------------------------------------------------------------------------

// A name that says the node is a control: btnOk, closeBtn, tab2, ckAuto, checkAll, viewBtn1, okButton.
bool namedAsControl(std::string_view name) {
    auto startsWith = [&](std::string_view head) {
        if (name.size() < head.size()) return false;
        for (size_t i = 0; i < head.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) != head[i]) return false;
        return true;
    };
    // What follows a word at the start: the end, a digit, an underscore or a capital (tab2, tabFriend);
    // "table" and "tabView" name lists.
    auto wordAtStart = [&](std::string_view head) {
        if (!startsWith(head)) return false;
        if (name.size() == head.size()) return true;
        const char next = name[head.size()];
        return std::isdigit(static_cast<unsigned char>(next)) || next == '_' ||
               std::isupper(static_cast<unsigned char>(next));
    };
    if (wordAtStart("btn") || wordAtStart("button") || wordAtStart("close") || wordAtStart("check") ||
        wordAtStart("ck"))
        return true;
    if (wordAtStart("tab") && name.substr(0, std::min<size_t>(name.size(), 7)) != "tabView") return true;
    size_t end = name.size();
    while (end > 0 && (std::isdigit(static_cast<unsigned char>(name[end - 1])) || name[end - 1] == '_'))
        --end;
    const std::string_view stem = name.substr(0, end);
    for (std::string_view tail : {"Btn", "Button", "Close"})
        if (stem.size() > tail.size() && stem.substr(stem.size() - tail.size()) == tail) return true;
    return false;
}

// A picture the node shows of its own.
bool showsPicture(const eng::Node& node) {
    if (auto* l = dynamic_cast<const eng::Layout*>(&node)) return l->getBackGroundImage().found();
    if (auto* b = dynamic_cast<const eng::Button*>(&node)) return b->getDisplayedPicture().found();
    if (auto* c = dynamic_cast<const eng::CheckBox*>(&node))
        return c->getBackgroundPicture().found() || c->getCrossPicture().found();
    if (auto* p = dynamic_cast<const eng::PictureWidget*>(&node)) return p->getPicture().found();
    if (auto* s = dynamic_cast<const eng::Sprite*>(&node)) return s->getPicture().found();
    return dynamic_cast<const eng::SkeletonNode*>(&node) != nullptr;
}

bool holdsPicture(const eng::Node& node) {
    if (!node.isVisible() || node.getOpacity() == 0) return false;
    if (showsPicture(node)) return true;
    return std::any_of(node.getChildren().begin(), node.getChildren().end(),
                       [](const eng::NodePtr& child) { return holdsPicture(*child); });
}

// A layout painted as a plain box of colour.
bool paintedFlat(const eng::Node& node) {
    auto* l = dynamic_cast<const eng::Layout*>(&node);
    return l && l->getBackGroundColorType() != eng::BackGroundColorType::None &&
           l->getBackGroundColorOpacity() > 0 && !l->getBackGroundImage().found();
}

// A control a player taps: a button or check box, a widget named as one, or a small widget that takes taps
// (a shade or popup ground that closes on a tap, as wide as the screen or larger, is not a control).
bool isControl(const eng::Node& node, const Rect& box, const Rect& screen) {
    auto* w = dynamic_cast<const eng::Widget*>(&node);
    if (!w) return false;
    if (dynamic_cast<const eng::Button*>(&node) || dynamic_cast<const eng::CheckBox*>(&node)) return true;
    if (namedAsControl(node.getName())) return true;
    return w->isTouchEnabled() && w->hasTouchEventListener() && box.size.width < screen.size.width * 0.9f &&
           box.size.width * box.size.height < screen.size.width * screen.size.height / 4;
}

// Texts that stand for a control's picture: a close cross, an arrow, a help mark.
bool typedGlyph(std::string_view text) {
    static constexpr std::string_view glyphs[] = {
        "X",      "x",      "\u00d7", "\u2715", "\u2716", "\u2717", "<",      ">",
        "<<",     ">>",     "->",     "<-",     "-->",    "=>",     "\u2192", "\u2190",
        "\u21d2", "\u00bb", "\u00ab", "\u2039", "\u203a", "\u25b6", "\u25c0", "\u25ba",
        "\u25c4", "\u25b2", "\u25bc", "\u2191", "\u2193", "?",      "\uff1f"};
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::find(std::begin(glyphs), std::end(glyphs), text) != std::end(glyphs);
}

// On a control a plus or a minus stands for its picture as well (a stepper, a buy button).
bool typedControlGlyph(std::string_view text) {
    return text == "+" || text == "-" || text == "\uff0b" || text == "\uff0d";
}

// A skeleton's glowing (additive) part as posed now, in world space: the middle four fifths of its quad (a
// glow fades out towards its quad's edges), or of a square quad the disc inside them (the glows that turn,
// a halo or rays, are round).
using Quad = std::array<Vec2, 4>;
struct Glow {
    Quad quad;
    bool round = false;
    Vec2 centre;
    float radius = 0;
};
std::vector<Glow> effectGlows(const eng::SkeletonNode& node) {
    std::vector<Glow> glows;
    const eng::SkeletonPose* pose = node.getPose();
    if (!pose) return glows;
    const Vec2 origin = node.getAnchorPointInPoints();
    pose->forEachAttachment(node.getSkinIndex(), [&](const eng::SkeletonDrawnAttachment& d) {
        if (!d.additive || d.color.a < 0.05f) return;
        const float w = d.attachment->width, h = d.attachment->height, hw = w * 0.4f, hh = h * 0.4f;
        Glow g;
        const std::array<Vec2, 4> corners = {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}};
        for (size_t i = 0; i < 4; ++i)
            g.quad[i] = node.convertToWorldSpace(d.transform.apply(corners[i]) + origin);
        g.round = std::abs(w - h) <= 0.1f * std::max(w, h);
        g.centre = node.convertToWorldSpace(d.transform.apply({0, 0}) + origin);
        g.radius = std::min(std::hypot(g.quad[1].x - g.quad[0].x, g.quad[1].y - g.quad[0].y),
                            std::hypot(g.quad[2].x - g.quad[1].x, g.quad[2].y - g.quad[1].y)) /
                   2;
        glows.push_back(g);
    });
    return glows;
}

// How far a quad and a rectangle reach into each other along the axis (dx, dy): the overlap of their
// projections, negative when apart.
float overlapAlong(const Quad& q, const Rect& r, float dx, float dy) {
    float q0 = 1e9f, q1 = -1e9f, r0 = 1e9f, r1 = -1e9f;
    for (const Vec2& p : q) {
        const float t = p.x * dx + p.y * dy;
        q0 = std::min(q0, t), q1 = std::max(q1, t);
    }
    for (const Vec2& p : {Vec2{r.minX(), r.minY()}, Vec2{r.maxX(), r.minY()}, Vec2{r.minX(), r.maxY()},
                          Vec2{r.maxX(), r.maxY()}}) {
        const float t = p.x * dx + p.y * dy;
        r0 = std::min(r0, t), r1 = std::max(r1, t);
    }
    return std::min(q1, r1) - std::max(q0, r0);
}

// Whether a turned quad covers more than a sliver of a rectangle: separated on no axis of either.
bool quadCovers(const Quad& q, const Rect& r) {
    if (overlapAlong(q, r, 1, 0) <= kLayoutSlack || overlapAlong(q, r, 0, 1) <= kLayoutSlack) return false;
    for (size_t i = 0; i < 2; ++i) {
        const float ex = q[i + 1].x - q[i].x, ey = q[i + 1].y - q[i].y, len = std::hypot(ex, ey);
        if (len <= 0) return false;
        if (overlapAlong(q, r, -ey / len, ex / len) <= kLayoutSlack) return false;
    }
    return true;
}

bool glowCovers(const Glow& g, const Rect& r) {
    if (!g.round) return quadCovers(g.quad, r);
    // The disc reaches the rectangle's nearest point by more than the slack.
    const float nx = std::clamp(g.centre.x, r.minX(), r.maxX()),
                ny = std::clamp(g.centre.y, r.minY(), r.maxY());
    return std::hypot(g.centre.x - nx, g.centre.y - ny) < g.radius - kLayoutSlack;
}

// The least room a title leaves to its button's edges, across and (by the font's size) up and down.
float titleRoom(const Rect& title, float fontSize, const Rect& button) {
    const float across = std::min(title.minX() - button.minX(), button.maxX() - title.maxX());
    const float glyphs = std::min(fontSize, title.size.height);
    const float updown =
        std::min(title.midY() - glyphs / 2 - button.minY(), button.maxY() - title.midY() - glyphs / 2);
    return std::min(across, updown);
}

struct DrawnLabel {
    std::string path;
    std::string text;
    Rect rect;
};

// The same text drawn twice in one place reads as one label (a tab's plain and selected looks).
bool sameLabel(const DrawnLabel& a, const DrawnLabel& b) {
    return a.text == b.text && std::abs(a.rect.minX() - b.rect.minX()) <= kLayoutSlack &&
           std::abs(a.rect.minY() - b.rect.minY()) <= kLayoutSlack &&
           std::abs(a.rect.size.width - b.rect.size.width) <= kLayoutSlack;
}

class Walk {
public:
    Walk(Size screen) : screen_{0, 0, screen.width, screen.height} {}

    void visit(const eng::Node& node, const std::string& path, const std::optional<Rect>& clip) {
        if (!node.isVisible() || node.getOpacity() == 0) return;
        const Rect box = worldRect(node, {0, 0, node.getContentSize().width, node.getContentSize().height});
        const Rect view = clip ? *clip : screen_;
        if (drawsItself(node) && hasArea(box) && !hasArea(intersection(box, view))) {
            // Under a clip it is a row scrolled out of view; elsewhere it was placed where no one sees it.
            if (!clip)
                add("offscreen", path,
                    fmt::format("at {:.0f},{:.0f} size {:.0f}x{:.0f}", box.minX(), box.minY(), box.size.width,
                                box.size.height));
            return;
        }
        if (auto* t = dynamic_cast<const eng::Text*>(&node); t && !t->getString().empty()) {
            label(*t, path, view);
            drawn_.push_back({&node, path, labels_.back().rect});
        } else if ((drawsItself(node) || drawsText(node)) && hasArea(box) &&
                   (!dynamic_cast<const eng::Layout*>(&node) || holdsLabels(node))) {
            drawn_.push_back({&node, path, intersection(box, view)});
        }
        if (auto* b = dynamic_cast<const eng::Button*>(&node); b && !b->getTitleText().empty()) {
            const Rect title = worldRect(node, titleRect(*b));
            if (reachesPast(title, box))
                add("overhang", path,
                    fmt::format("title \"{}\" {:.0f}x{:.0f} on a {:.0f}x{:.0f} button", b->getTitleText(),
                                title.size.width, title.size.height, box.size.width, box.size.height));
            else if (const float room = titleRoom(title, b->getTitleFontSize() * node.getScaleY(), box);
                     room < kTitleRoom)
                add("tight", path,
                    fmt::format("title \"{}\" {:.0f} px from the edge of a {:.0f}x{:.0f} button",
                                b->getTitleText(), std::max(0.f, room), box.size.width, box.size.height));
            if (typedGlyph(b->getTitleText()) || typedControlGlyph(b->getTitleText()))
                add("glyph", path,
                    fmt::format("title \"{}\" typed where a picture belongs", b->getTitleText()));
            labels_.push_back({path, b->getTitleText(), intersection(title, view)});
        }
        // A control is a picture in the game's style; a box of colour, or nothing, reads as unfinished.
        if (hasArea(box) && isControl(node, box, screen_) &&
            (paintedFlat(node) || dynamic_cast<const eng::Button*>(&node) ||
             dynamic_cast<const eng::CheckBox*>(&node)) &&
            !holdsPicture(node))
            add("flat", path,
                fmt::format("{} {:.0f}x{:.0f} drawn {}", node.kind(), box.size.width, box.size.height,
                            paintedFlat(node) ? "as a box of colour" : "without a picture"));
        if (auto* s = dynamic_cast<const eng::SkeletonNode*>(&node))
            for (const Glow& g : effectGlows(*s)) effects_.push_back({path, g, view});
        std::optional<Rect> inner = clip;
        if (clipsForTheCheck(node)) {
            // A list whose view runs past the screen shows rows the screen cuts, though they are scrolled in;
            // a clipping window past it cuts what it was sized to show.
            if (!clip && hasArea(box) && reachesPast(box, screen_))
                add("edge", path,
                    fmt::format("view at {:.0f},{:.0f} size {:.0f}x{:.0f}", box.minX(), box.minY(),
                                box.size.width, box.size.height));
            inner = intersection(box, view);
        }
        size_t index = 0;
        for (const eng::NodePtr& child : node.getChildren()) {
            const std::string name =
                child->getName().empty() ? fmt::format("{}#{}", child->kind(), index) : child->getName();
            visit(*child, path.empty() ? name : path + "/" + name, inner);
            ++index;
        }
    }

    // The checks of the panel as a whole, once every node is seen: labels over each other, glows over
    // texts (and where a check of how much of a popup's frame its content fills would go).
    std::vector<LayoutFault> finish() {
        for (size_t i = 0; i < labels_.size(); ++i) {
            for (size_t j = i + 1; j < labels_.size(); ++j) {
                const Rect both = intersection(labels_[i].rect, labels_[j].rect);
                if (both.size.width > kLayoutSlack && both.size.height > kLayoutSlack &&
                    !sameLabel(labels_[i], labels_[j]))
                    add("overlap", labels_[i].path + " & " + labels_[j].path,
                        fmt::format("by {:.0f}x{:.0f}", both.size.width, both.size.height));
            }
        }
        // A glow or glare over a text washes it out, however the two are ordered.
        for (const DrawnLabel& l : labels_) {
            for (const Effect& e : effects_) {
                const Rect seen = intersection(l.rect, e.view);
                if (hasArea(seen) && glowCovers(e.glow, seen)) {
                    add("effect", e.path + " & " + l.path, fmt::format("a glowing part over \"{}\"", l.text));
                    break;
                }
            }
        }
        return std::move(faults_);
    }

    // A popup's frame with empty bands across or down it: what is drawn over the frame, projected on
    // each axis, leaves more than kSparseShare of it uncovered.
    void checkSparse(const eng::Node& popup) {
        const float screenArea = screen_.size.width * screen_.size.height;
        const Drawn* frame = nullptr;
        for (const Drawn& d : drawn_) {
            if (dynamic_cast<const eng::Text*>(d.node) || !holdsLabels(*d.node) || !within(*d.node, popup))
                continue;
            const float area = d.rect.size.width * d.rect.size.height;
            if (area >= screenArea * 0.9f || area < screenArea * 0.08f) continue;
            if (!frame || area > frame->rect.size.width * frame->rect.size.height) frame = &d;
        }
        if (!frame) return;
        const Rect f = frame->rect;
        std::vector<std::pair<float, float>> across, down;
        for (const Drawn& d : drawn_) {
            if (&d == frame || within(*frame->node, *d.node)) continue;
            const Rect r = intersection(d.rect, f);
            // A ground as large as the frame (a shade, an inner face) holds the content; it is none.
            if (!hasArea(r) || r.size.width * r.size.height >= f.size.width * f.size.height * 0.9f) continue;
            down.emplace_back(r.minY(), r.maxY());
            across.emplace_back(r.minX(), r.maxX());
        }
        // The gaps between what is drawn, a margin's or a spacing's width left out.
        auto emptyShare = [](std::vector<std::pair<float, float>> spans, float from, float to) {
            std::sort(spans.begin(), spans.end());
            float empty = 0, reach = from;
            auto gap = [&](float until) {
                if (until - reach >= kSparseBand) empty += until - reach;
            };
            for (const auto& [a, b] : spans) {
                if (b <= reach) continue;
                if (a > reach) gap(a);
                reach = b;
            }
            gap(to);
            return to > from ? empty / (to - from) : 0.f;
        };
        const float high = emptyShare(down, f.minY(), f.maxY()), wide = emptyShare(across, f.minX(), f.maxX());
        if (high > kSparseShare || wide > kSparseShare)
            add("sparse", frame->path,
                fmt::format("{:.0f}x{:.0f} frame, {:.0f}% of its height and {:.0f}% of its width empty",
                            f.size.width, f.size.height, high * 100, wide * 100));
    }

private:
    // Whether `node` is `ancestor` or lies under it.
    static bool within(const eng::Node& node, const eng::Node& ancestor) {
        for (const eng::Node* n = &node; n; n = n->getParent())
            if (n == &ancestor) return true;
        return false;
    }

    void label(const eng::Text& t, const std::string& path, const Rect& view) {
        const Size box = t.getContentSize(), lines = t.getAutoRenderSize();
        const bool ownBox = !t.isIgnoreContentAdaptWithSize() && t.getTextAreaSize().width > 0;
        // The leading under the last line is empty: a box as high as the glyphs holds the line.
        const float leading =
            t.getLines().empty()
                ? 0.f
                : std::max(0.f, lines.height / static_cast<float>(t.getLines().size()) - t.getFontSize());
        if (ownBox &&
            (lines.width > box.width + kLayoutSlack || lines.height > box.height + kLayoutSlack + leading)) {
            add("cut", path,
                fmt::format("\"{}\" {:.0f}x{:.0f} in a {:.0f}x{:.0f} box", t.getString(), lines.width,
                            lines.height, box.width, box.height));
        }
        // A box of its own wider than its holder does not make the holder wider: what is drawn of the lines
        // is measured against the holder all the same.
        const Rect drawn = worldRect(t, drawnTextRect(t));
        if (const eng::Node* holder = t.getParent(); holder && holdsLabels(*holder)) {
            const Rect held =
                worldRect(*holder, {0, 0, holder->getContentSize().width, holder->getContentSize().height});
            const Vec2 anchor = t.convertToWorldSpace(t.getAnchorPointInPoints());
            // A badge on a corner reaches past on purpose: a label that cannot fit, or a centred one
            // that reaches past, is cut off its holder.
            const bool wider = drawn.size.width > held.size.width + kLayoutSlack ||
                               drawn.size.height > held.size.height + kLayoutSlack;
            const bool centred = std::abs(anchor.x - held.midX()) < held.size.width / 6;
            const bool overhangs = hasArea(held) && held.containsPoint(anchor) &&
                                   (wider || (centred && reachesPast(drawn, held)));
            if (overhangs)
                add("overhang", path,
                    fmt::format("\"{}\" {:.0f}x{:.0f} in a {:.0f}x{:.0f} holder", t.getString(),
                                drawn.size.width, drawn.size.height, held.size.width, held.size.height));
            // A control's title needs a margin to read as sitting on it.
            if (!overhangs && centred && hasArea(held) && held.containsPoint(anchor) &&
                isControl(*holder, held, screen_)) {
                const float local = drawnTextRect(t).size.height;
                const float font = local > 0 ? t.getFontSize() * drawn.size.height / local : t.getFontSize();
                if (const float room = titleRoom(drawn, font, held); room < kTitleRoom)
                    add("tight", path,
                        fmt::format("\"{}\" {:.0f} px from the edge of a {:.0f}x{:.0f} control",
                                    t.getString(), std::max(0.f, room), held.size.width, held.size.height));
            }
        }
        if (typedGlyph(t.getString()) ||
            (typedControlGlyph(t.getString()) && t.getParent() &&
             isControl(*t.getParent(),
                       worldRect(*t.getParent(), {0, 0, t.getParent()->getContentSize().width,
                                                  t.getParent()->getContentSize().height}),
                       screen_)))
            add("glyph", path, fmt::format("\"{}\" typed where a picture belongs", t.getString()));
        labels_.push_back({path, t.getString(), intersection(drawn, view)});
    }

    void add(std::string kind, std::string path, std::string detail) {
        faults_.push_back({std::move(kind), std::move(path), std::move(detail)});
    }

    struct Effect {
        std::string path;
        Glow glow;
        Rect view;  // the clip it is drawn in
    };

    struct Drawn {
        const eng::Node* node;
        std::string path;
        Rect rect;  // what is seen of it
    };

    Rect screen_;
    std::vector<Drawn> drawn_;
    std::vector<DrawnLabel> labels_;
    std::vector<Effect> effects_;
    std::vector<LayoutFault> faults_;
};

bool excepted(const LayoutFault& fault, std::string_view panel) {
    return std::any_of(layoutExceptions().begin(), layoutExceptions().end(), [&](const LayoutException& e) {
        return (e.panel == "*" || e.panel == panel) && e.kind == fault.kind &&
               fault.path.find(e.pathPart) != std::string::npos;
    });
}

}  // namespace

std::vector<LayoutFault> checkLayout(const eng::Node& root, std::string_view panel, Size screen,
                                     const eng::Node* popup) {
    Walk walk(screen);
    walk.visit(root, "", std::nullopt);
    if (popup) walk.checkSparse(*popup);
    std::vector<LayoutFault> faults = walk.finish();
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [&](const LayoutFault& f) { return excepted(f, panel); }),
                 faults.end());
    return faults;
}

std::string describe(const LayoutFault& fault) {
    return fmt::format("{} {}: {}", fault.kind, fault.path.empty() ? "(root)" : fault.path, fault.detail);
}

}  // namespace zq
