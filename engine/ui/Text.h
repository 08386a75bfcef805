#pragma once
// Text: a plain text label measured by the context's text metrics.
//
// Size. With content adapt ignored (the default) the label is as big as its text on one line per "\n".
// A text area (setTextAreaSize, or a content size set while adapt is off) wraps the lines at its width;
// an area height of 0 lets the height grow with the lines, a positive height is kept. The measured text
// is getAutoRenderSize() whatever the content size.

#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Text : public Widget {
public:
    static std::shared_ptr<Text> create(UiContextPtr ctx = nullptr) { return std::make_shared<Text>(std::move(ctx)); }
    static std::shared_ptr<Text> create(std::string text, std::string font, float size, UiContextPtr ctx = nullptr);
    explicit Text(UiContextPtr ctx = nullptr);
    std::string_view kind() const override { return "Text"; }

    void setString(std::string text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;  // in characters
    void setFontName(std::string font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B c) {
        textColor_ = c;
        markChanged();
    }
    Color4B getTextColor() const { return textColor_; }

    void setTextAreaSize(Size s);
    Size getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextHAlignment a) {
        hAlign_ = a;
        markChanged();
    }
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a) {
        vAlign_ = a;
        markChanged();
    }
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    // Effects, drawn by the renderer; they do not change the measured size.
    void enableOutline(Color4B c, int size = 1) {
        outlineColor_ = c, outlineSize_ = size > 0 ? size : 0;
        markChanged();
    }
    void enableShadow(Color4B c = {0, 0, 0, 255}, Size offset = {2, -2}, int blur = 0) {
        shadow_ = true, shadowColor_ = c, shadowOffset_ = offset, shadowBlur_ = blur;
        markChanged();
    }
    void enableUnderline() {
        underline_ = true;
        markChanged();
    }
    void disableEffect() {
        outlineSize_ = 0, shadow_ = false, underline_ = false;
        markChanged();
    }
    int getOutlineSize() const { return outlineSize_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return shadow_; }
    Color4B getShadowColor() const { return shadowColor_; }
    Size getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    bool isUnderlined() const { return underline_; }

    // The measured text and its lines as the metrics broke them.
    Size getAutoRenderSize() const { return rendered_; }
    Size getVirtualRendererSize() const { return rendered_; }
    const std::vector<std::string>& getLines() const { return lines_; }

    void setContentSize(Size s) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::optional<Size> naturalSize() const override { return rendered_; }

protected:
    NodePtr createClone() const override;
    void copyTextProperties(Text& to) const;
    void relayout();

private:
    std::string text_;
    std::string font_ = "Arial";
    float fontSize_ = 20;
    Color4B textColor_;
    Size area_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    bool underline_ = false;
    Size rendered_;
    std::vector<std::string> lines_;
};

// A label drawn from a bitmap font file; measured like Text.
class TextBMFont : public Text {
public:
    static std::shared_ptr<TextBMFont> create(UiContextPtr ctx = nullptr) { return std::make_shared<TextBMFont>(std::move(ctx)); }
    explicit TextBMFont(UiContextPtr ctx = nullptr) : Text(std::move(ctx)) {}
    std::string_view kind() const override { return "TextBMFont"; }
    void setFntFile(std::string file) {
        fnt_ = std::move(file);
        markChanged();
    }
    const std::string& getFntFile() const { return fnt_; }

protected:
    NodePtr createClone() const override;

private:
    std::string fnt_;
};

// Characters of a UTF-8 text (a lead byte or a stray byte starts one).
size_t utf8Length(std::string_view s);

}  // namespace eng
