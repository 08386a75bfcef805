#pragma once
// Text metrics: how big a text is drawn. The engine core measures headlessly with fixed advances so
// layouts and tests are deterministic; the renderer installs its font metrics behind the same interface.
//
// Headless measure (FixedTextMetrics):
// - each ASCII byte advances asciiAdvance x font size, each multi-byte UTF-8 character (counted at its
//   lead byte) advances wideAdvance x font size; continuation and malformed bytes advance nothing extra
//   beyond their lead (a stray continuation byte counts as one wide character);
// - every line is lineHeight x font size high;
// - with a positive width, lines wrap: ASCII words break at spaces, a word wider than the line breaks
//   between characters, and a wide character may start a new line anywhere; "\n" always breaks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextLayout {
    Size size;                       // width of the widest line, height of all lines
    std::vector<std::string> lines;  // the text of each line, without the breaking spaces and newlines
};

// One glyph of a text to lay out: its bytes, its advance, and how line breaking treats it.
enum class GlyphKind { Ascii, Space, Newline, Wide };
struct Glyph {
    std::string_view bytes;
    float advance;
    GlyphKind kind;
};

// The line breaking every measure shares: spaces are held back until something follows them on the line
// and dropped at a wrap, a run of ASCII breaks as one word unless it is longer than a line (then between
// its characters), any other glyph may start a new line. maxWidth 0 or less: no wrapping.
TextLayout breakLines(std::string_view text, const std::vector<Glyph>& glyphs, float maxWidth, float lineHeight);

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // maxWidth 0 or less: no wrapping. The font name lets a renderer pick a face; the headless measure
    // ignores it.
    virtual TextLayout layout(std::string_view text, std::string_view font, float fontSize, float maxWidth) const = 0;
    Size measure(std::string_view text, std::string_view font, float fontSize, float maxWidth = 0) const {
        return layout(text, font, fontSize, maxWidth).size;
    }
};

class FixedTextMetrics final : public TextMetrics {
public:
    struct Params {
        float asciiAdvance = 0.5f;
        float wideAdvance = 1.0f;
        float lineHeight = 1.25f;
    };
    FixedTextMetrics() = default;
    explicit FixedTextMetrics(Params p) : p_(p) {}
    TextLayout layout(std::string_view text, std::string_view font, float fontSize, float maxWidth) const override;

private:
    Params p_;
};

}  // namespace eng
