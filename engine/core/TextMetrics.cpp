/*
 * Turns UTF-8 text into lines, wrapped at a given width, and adds up their size. splitGlyphs cuts
 * the text into glyphs with advances; breakLines feeds them, one word or wide glyph at a time, to
 * a LineBuilder that collects the finished lines and the widest width. FixedTextMetrics::layout
 * joins the two with advances scaled by the font size. Glyphs are views into the text, so the text
 * must outlive them.
 */
#include "engine/core/TextMetrics.h"

#include <algorithm>

namespace eng {

namespace {

std::vector<Glyph> splitGlyphs(std::string_view text, float ascii, float wide) {
    std::vector<Glyph> out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            GlyphKind k = c == '\n' ? GlyphKind::Newline : c == ' ' ? GlyphKind::Space : GlyphKind::Ascii;
            out.push_back({text.substr(i, 1), k == GlyphKind::Newline ? 0 : ascii, k});
            ++i;
            continue;
        }
        // A lead byte takes the continuation bytes that follow it, so E4 BD A0 is one glyph of
        // three bytes. A stray byte from 0x80 to 0xBF stands alone, which keeps i moving forward.
        size_t n = 1;
        if (c >= 0xC0)
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back({text.substr(i, n), wide, GlyphKind::Wide});
        i += n;
    }
    return out;
}

struct LineBuilder {
    std::vector<std::string>& lines;
    float& widest;
    std::string text;
    float width = 0;
    std::string spaces;  // spaces held back until something follows them on the line
    float spaceWidth = 0;
    bool wrapped = false;  // the current line began at a wrap: leading spaces are dropped

    void flush(bool atWrap = false) {
        wrapped = atWrap;
        lines.push_back(std::move(text));
        widest = std::max(widest, width);
        text.clear();
        width = 0;
        spaces.clear();
        spaceWidth = 0;
    }
    // Held-back spaces join the line only now, with their width, so spaces before a break count in
    // neither the text nor the widest width.
    void put(std::string_view bytes, float w) {
        text += spaces;
        width += spaceWidth;
        spaces.clear();
        spaceWidth = 0;
        text += bytes;
        width += w;
    }
    bool empty() const { return text.empty(); }
};

}  // namespace

TextLayout breakLines(std::string_view text, const std::vector<Glyph>& glyphs, float maxWidth, float lineHeight) {
    TextLayout out;
    float widest = 0;
    LineBuilder line{.lines = out.lines, .widest = widest, .text = {}, .spaces = {}};
    const bool wrap = maxWidth > 0;
    // Small slack so a run that fits exactly is not broken by rounding.
    const float limit = maxWidth + 1e-3f;

    size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        switch (g.kind) {
            case GlyphKind::Newline:
                line.flush();
                ++i;
                break;
            case GlyphKind::Space:
                if (!line.empty() || !line.wrapped) {
                    line.spaces += ' ';
                    line.spaceWidth += g.advance;
                }
                ++i;
                break;
            case GlyphKind::Wide:
                if (wrap && !line.empty() && line.width + line.spaceWidth + g.advance > limit) line.flush(true);
                line.put(g.bytes, g.advance);
                ++i;
                break;
            case GlyphKind::Ascii: {
                size_t end = i;
                float w = 0;
                while (end < glyphs.size() && glyphs[end].kind == GlyphKind::Ascii) w += glyphs[end++].advance;
                // With advances of 10 and a width of 40, "ab cd" has 20 on the line, 10 held back
                // and 20 to come: 50 is over the limit, so "cd" starts a new line.
                if (wrap && !line.empty() && line.width + line.spaceWidth + w > limit) line.flush(true);
                if (wrap && w > limit) {
                    // A word longer than a line breaks between its characters.
                    for (size_t k = i; k < end; ++k) {
                        // An empty line takes its first character even if that alone is wider than
                        // the limit, so no empty lines pile up.
                        if (!line.empty() && line.width + line.spaceWidth + glyphs[k].advance > limit) line.flush(true);
                        line.put(glyphs[k].bytes, glyphs[k].advance);
                    }
                } else {
                    std::string word;
                    for (size_t k = i; k < end; ++k) word += glyphs[k].bytes;
                    line.put(word, w);
                }
                i = end;
                break;
            }
        }
    }
    // Empty text still gives one empty line, and a final newline gives an empty last line: "a\n"
    // is two lines high.
    if (!line.empty() || out.lines.empty() || (!text.empty() && text.back() == '\n')) line.flush();
    out.size = {widest, static_cast<float>(out.lines.size()) * lineHeight};
    return out;
}

TextLayout FixedTextMetrics::layout(std::string_view text, std::string_view, float fontSize, float maxWidth) const {
    return breakLines(text, splitGlyphs(text, p_.asciiAdvance * fontSize, p_.wideAdvance * fontSize), maxWidth,
                      p_.lineHeight * fontSize);
}

}  // namespace eng
