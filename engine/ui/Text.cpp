#include "engine/ui/Text.h"

namespace eng {

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Text::Text(UiContextPtr ctx) : Widget(std::move(ctx)) { ignoreSize_ = true; }

std::shared_ptr<Text> Text::create(std::string text, std::string font, float size, UiContextPtr ctx) {
    auto t = create(std::move(ctx));
    t->font_ = std::move(font);
    t->fontSize_ = size;
    t->setString(std::move(text));
    return t;
}

size_t Text::getStringLength() const { return utf8Length(text_); }

void Text::setString(std::string text) {
    // The lines depend on the text, font, size and area, and every setter of the others lays out again: a
    // text set again keeps its lines (a list row refilled as it scrolls in sets mostly the texts it had).
    // An empty one may never have been laid out (a new label's), and costs little to lay out.
    if (text == text_ && !text_.empty()) return;
    if (text != text_) markChanged();
    text_ = std::move(text);
    relayout();
}

void Text::setFontName(std::string font) {
    markChanged();
    font_ = std::move(font);
    relayout();
}

void Text::setFontSize(float size) {
    markChanged();
    fontSize_ = size;
    relayout();
}

void Text::setTextAreaSize(Size s) {
    markChanged();
    area_ = s;
    ignoreSize_ = false;
    relayout();
}

void Text::setContentSize(Size s) {
    markChanged();
    if (!ignoreSize_) {
        area_ = s;
        relayout();
        return;
    }
    Node::setContentSize(rendered_);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    markChanged();
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) area_ = {};
    else if (area_ == Size{}) area_ = getContentSize();
    relayout();
}

void Text::relayout() {
    TextLayout l = context().textMetrics().layout(text_, font_, fontSize_, area_.width);
    if (!(l.size == rendered_) || l.lines != lines_) markChanged();
    rendered_ = l.size;
    lines_ = std::move(l.lines);
    if (ignoreSize_ || area_ == Size{}) {
        Node::setContentSize(rendered_);
    } else {
        Size s = area_;
        if (s.height <= 0) s.height = rendered_.height;
        if (s.width <= 0) s.width = rendered_.width;
        Node::setContentSize(s);
    }
}

void Text::copyTextProperties(Text& to) const {
    copyWidgetProperties(to);
    to.text_ = text_;
    to.font_ = font_;
    to.fontSize_ = fontSize_;
    to.textColor_ = textColor_;
    to.area_ = area_;
    to.hAlign_ = hAlign_;
    to.vAlign_ = vAlign_;
    to.outlineColor_ = outlineColor_;
    to.outlineSize_ = outlineSize_;
    to.shadow_ = shadow_;
    to.shadowColor_ = shadowColor_;
    to.shadowOffset_ = shadowOffset_;
    to.shadowBlur_ = shadowBlur_;
    to.underline_ = underline_;
    to.rendered_ = rendered_;
    to.lines_ = lines_;
}

NodePtr Text::createClone() const {
    auto t = Text::create();
    copyTextProperties(*t);
    return t;
}

NodePtr TextBMFont::createClone() const {
    auto t = TextBMFont::create();
    copyTextProperties(*t);
    t->fnt_ = fnt_;
    return t;
}

}  // namespace eng
