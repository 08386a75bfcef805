/*
 * Flows a list of text runs, custom nodes and line breaks into lines and adds the resulting nodes
 * as children. Edits to the list only set dirty_; a per-frame callback started in onEnter sees the
 * flag and calls formatText, which rebuilds everything. It works in two passes: elements are first
 * gathered into lines, with layoutText cutting the text to the width, and then the lines are
 * aligned and placed from the top down.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <limits>

namespace eng {

RichElement RichElement::makeText(int tag, Color3B color, uint8_t opacity, std::string text, std::string font,
                                  float size) {
    RichElement e;
    e.type = Type::Text;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.text = std::move(text);
    e.font = std::move(font);
    e.fontSize = size;
    return e;
}

RichElement RichElement::makeCustomNode(int tag, Color3B color, uint8_t opacity, NodePtr node) {
    RichElement e;
    e.type = Type::CustomNode;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.node = std::move(node);
    return e;
}

RichElement RichElement::makeNewLine(int tag) {
    RichElement e;
    e.type = Type::NewLine;
    e.tag = tag;
    return e;
}

RichText::RichText(UiContextPtr ctx) : Widget(std::move(ctx)) {
    Node::setContentSize(custom_);
}

void RichText::pushBackElement(RichElement e) {
    elements_.push_back(std::move(e));
    dirty_ = true;
}

void RichText::insertElement(RichElement e, size_t index) {
    // An index past the end appends: 10 in a list of 3 inserts at 3.
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(std::min(index, elements_.size())),
                     std::move(e));
    dirty_ = true;
}

void RichText::removeElement(size_t index) {
    if (index >= elements_.size()) return;
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
    dirty_ = true;
}

void RichText::clearElements() {
    elements_.clear();
    dirty_ = true;
}

void RichText::setContentSize(Size s) {
    // custom_ keeps the size asked for, apart from the node's actual size, which formatText may
    // change. A width of 0 or less means no wrapping, and a height of 0 or less means the height
    // follows the text.
    custom_ = s;
    dirty_ = true;
    Node::setContentSize(s);
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    dirty_ = true;
}

void RichText::onEnter() {
    // Changes made while running show on the next frame, as with every other widget property.
    schedule(
        [this](float) {
            if (dirty_) formatText();
        },
        {.interval = 0, .delay = 0});
}

namespace {

// Byte length of the UTF-8 character that starts at s[i], as its lead byte gives it (cut at the end of s;
// continuation bytes are not checked).
size_t leadByteCharLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // The result is at least 1 for any valid i, so loops that step by it always advance.
    return i + n > s.size() ? s.size() - i : n;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// Byte offsets where a line may break, in increasing order (never 0): per character, every character
// boundary; per word, after a space, on either side of a wide character, and at the end.
std::vector<size_t> breakPoints(std::string_view s, bool perChar) {
    // For "ab cd" the word breaks are 3 and 5, and per character 1 to 5. Any character of more
    // than one byte counts as wide, so "a中b" breaks at 1, 4 and 5.
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = leadByteCharLen(s, i);
        size_t next = i + n;
        size_t nextLen = next < s.size() ? leadByteCharLen(s, next) : 0;
        if (perChar || s[i] == ' ' || n > 1 || nextLen > 1 || next == s.size()) out.push_back(next);
        i = next;
    }
    return out;
}

}  // namespace

std::shared_ptr<Text> RichText::makePiece(const RichElement& e, std::string text) {
    auto t = Text::create(std::move(text), e.font, e.fontSize, contextPtr());
    t->setColor(e.color);
    t->setOpacity(e.opacity);
    t->setTag(e.tag);
    if (e.underline) t->enableUnderline();
    if (e.onTap) {
        t->setTouchEnabled(true);
        // The listener owns its copy of the callback, so it does not depend on the element staying
        // in the list.
        auto cb = e.onTap;
        t->addClickEventListener([cb](Widget& w) { cb(w); });
    }
    return t;
}

void RichText::layoutText(const RichElement& e, std::vector<Line>& lines, float maxWidth) {
    const TextMetrics& m = context().textMetrics();
    // Underlined or tappable text is not cut to fit: it moves to a new line as one piece and may
    // overhang if wider than that. Only a '\n' inside it splits it.
    const bool whole = e.underline || static_cast<bool>(e.onTap);
    const float lineHeight = m.measure("A", e.font, e.fontSize).height;
    // Trailing spaces are part of a run's advance although line metrics leave them out.
    auto advance = [&](std::string_view text) {
        if (text.empty() || text.back() != ' ') return m.measure(text, e.font, e.fontSize).width;
        // A closing bar makes the spaces count: if "Hi |" measures 30 and "|" measures 5, the
        // advance of "Hi " is 25.
        std::string probe = std::string(text) + "|";
        return m.measure(probe, e.font, e.fontSize).width - m.measure("|", e.font, e.fontSize).width;
    };
    auto add = [&](std::string_view text) {
        auto piece = makePiece(e, std::string(text));
        Size s{advance(text), piece->getContentSize().height};
        Line& l = lines.back();
        l.pieces.push_back({piece, s});
        l.width += s.width;
        l.height = std::max(l.height, s.height);
    };
    // Fitting ignores trailing spaces, so a space at the right edge does not push its word to the
    // next line.
    auto width = [&](std::string_view s) { return m.measure(trimRight(s), e.font, e.fontSize).width; };

    std::string_view all = e.text;
    bool first = true;
    while (true) {
        size_t nl = all.find('\n');
        std::string_view rest = all.substr(0, nl);
        // The first segment continues the current line, which lets neighbouring elements share it;
        // each later one follows a '\n' and opens its own.
        if (!first) lines.emplace_back();
        first = false;
        // An empty segment still gets a text line's height, so "a\n\nb" shows a blank line in the
        // middle.
        lines.back().height = std::max(lines.back().height, rest.empty() ? lineHeight : 0.0f);
        if (whole) {
            if (!rest.empty()) {
                if (maxWidth > 0 && !lines.back().pieces.empty() &&
                    lines.back().width + width(rest) > maxWidth)
                    lines.emplace_back();
                add(rest);
            }
        } else {
            while (!rest.empty()) {
                float avail =
                    maxWidth > 0 ? maxWidth - lines.back().width : std::numeric_limits<float>::max();
                if (width(rest) <= avail) {
                    add(rest);
                    break;
                }
                // The longest prefix that fits, at a break point; widths grow with the prefix.
                auto fit = [&](const std::vector<size_t>& pts) -> size_t {
                    // Binary search where lo counts the break points known to fit. With points 3,
                    // 5 and 9 and room for the first two, lo ends at 2 and the result is 5; 0
                    // means none fits.
                    size_t lo = 0, hi = pts.size();
                    while (lo < hi) {
                        size_t mid = (lo + hi) / 2;
                        if (width(rest.substr(0, pts[mid])) <= avail)
                            lo = mid + 1;
                        else
                            hi = mid;
                    }
                    return lo == 0 ? 0 : pts[lo - 1];
                };
                size_t cut = fit(breakPoints(rest, wrap_ == RichWrapMode::PerChar));
                if (cut > 0 && trimRight(rest.substr(0, cut)).empty()) cut = 0;  // only spaces would fit
                if (cut == 0) {
                    if (!lines.back().pieces.empty()) {
                        // Retries with the full width. The new line has no pieces, so the next
                        // pass cannot come back here and must cut something.
                        lines.emplace_back();
                        rest = trimLeft(rest);
                        continue;
                    }
                    // A word wider than the whole line breaks between characters, at least one.
                    cut = fit(breakPoints(rest, true));
                    // Takes one character even if it is too wide; with a cut of 0 the loop would
                    // never end.
                    if (cut == 0) cut = leadByteCharLen(rest, 0);
                }
                // Spaces on both sides of the break are dropped: "hello world" cut after the space
                // becomes "hello" and "world".
                add(trimRight(rest.substr(0, cut)));
                rest = trimLeft(rest.substr(cut));
                if (!rest.empty()) lines.emplace_back();
            }
        }
        if (nl == std::string_view::npos) break;
        all = all.substr(nl + 1);
    }
}

void RichText::formatText() {
    dirty_ = false;
    // Text pieces are made anew each time, while custom nodes live on through elements_ and are
    // added again below.
    removeAllChildren(false);
    const bool ignore = isIgnoreContentAdaptWithSize();
    const float maxWidth = ignore ? 0 : custom_.width;
    // Starts with one line, so lines.back() is valid throughout.
    std::vector<Line> lines(1);
    for (const RichElement& e : elements_) {
        switch (e.type) {
            case RichElement::Type::Text:
                layoutText(e, lines, maxWidth);
                break;
            case RichElement::Type::NewLine:
                // Unlike a '\n' inside text, this line has height 0 until something is put on it.
                lines.emplace_back();
                break;
            case RichElement::Type::CustomNode: {
                if (!e.node) break;
                // The node may still hang under another parent and must leave it before addChild
                // below.
                if (e.node->getParent()) e.node->removeFromParent(false);
                e.node->setAnchorPoint({0, 0});
                e.node->setColor(e.color);
                e.node->setOpacity(e.opacity);
                Size s = e.node->getContentSize();
                // The scaled size counts: a 50x20 node at scale 2 takes up 100x40.
                s = {s.width * e.node->getScaleX(), s.height * e.node->getScaleY()};
                if (maxWidth > 0 && !lines.back().pieces.empty() && lines.back().width + s.width > maxWidth)
                    lines.emplace_back();
                // Taken only after the possible emplace_back, which can move the lines and leave
                // an earlier reference dangling.
                Line& l = lines.back();
                l.pieces.push_back({e.node, s});
                l.width += s.width;
                l.height = std::max(l.height, s.height);
                break;
            }
        }
    }
    // Drops one empty line left by a final NewLine element. A line opened by a '\n' in text has a
    // height and stays.
    if (lines.size() > 1 && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();

    float maxLine = 0, total = 0;
    for (auto& l : lines) maxLine = std::max(maxLine, l.width), total += l.height;
    // Spacing goes between lines only: three lines of 20 with a space of 4 make 68.
    total += space_ * static_cast<float>(lines.size() - 1);
    Size content =
        ignore ? Size{maxLine, total} : Size{custom_.width, custom_.height > 0 ? custom_.height : total};
    // Calls the Node version because this class's own setContentSize would overwrite custom_ and
    // set dirty_ again, causing a format on every frame.
    Node::setContentSize(content);
    rendered_ = {ignore || content.width <= 0 ? maxLine : content.width, total};
    lineCount_ = lines.size();

    // y grows upwards, so lines are placed downwards from the top edge: for the height of 68
    // above, they sit at y 48, 24 and 0.
    float top = content.height;
    for (auto& l : lines) {
        float y = top - l.height;
        float x = 0;
        // In a box 300 wide, a line of 100 starts at x 100 when centred and at 200 when aligned
        // right. A line wider than the box gets a negative x.
        if (align_ == TextHAlignment::Center)
            x = (content.width - l.width) / 2;
        else if (align_ == TextHAlignment::Right)
            x = content.width - l.width;
        for (auto& p : l.pieces) {
            p.node->setAnchorPoint({0, 0});
            // Pieces share the line's bottom edge, so shorter ones are not centred in a taller
            // line.
            p.node->setPosition(x, y);
            addChild(p.node);
            x += p.size.width;
        }
        top = y - space_;
    }
}

NodePtr RichText::createClone() const {
    auto r = RichText::create();
    copyWidgetProperties(*r);
    r->elements_ = elements_;
    for (auto& e : r->elements_)
        if (e.node) e.node = e.node->clone();
    r->wrap_ = wrap_;
    r->space_ = space_;
    r->align_ = align_;
    r->custom_ = custom_;
    r->dirty_ = true;  // the copied pieces are replaced by the next format
    return r;
}

}  // namespace eng
