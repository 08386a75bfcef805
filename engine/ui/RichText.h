#pragma once
// RichText: a sequence of elements (text runs, custom nodes, line breaks) laid out in lines within the
// widget's width.
//
// Layout (formatText, and once per frame while running when something changed):
// - Elements flow left to right; a text run that does not fit the rest of the line breaks at a word
//   boundary (per-word wrap, the default) or between any two characters (per-character), and a run that
//   holds "\n" breaks there. An underlined or tappable run is one piece and moves to the next line whole
//   when it does not fit. A custom node is one piece of its scaled size.
// - A line is as high as its highest piece; pieces sit on the line's bottom; lines stack from the top with
//   the vertical space between them, and align left, centre or right within the width.
// - The width is the content width; with content adapt ignored nothing wraps and the widget takes the size
//   of its lines. Otherwise the height is the set one, or the lines' height when the set height is 0.
// - getVirtualRendererSize() is the size the lines took, valid after a format.
// The rendered pieces are the widget's children (Text widgets and the custom nodes); tappable pieces are
// touch-enabled Text widgets that call the run's tap callback.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace eng {

struct RichElement {
    enum class Type { Text, CustomNode, NewLine };
    Type type = Type::Text;
    int tag = 0;
    Color3B color;
    uint8_t opacity = 255;
    // Text runs.
    std::string text;
    std::string font = "Helvetica";
    float fontSize = 20;
    bool underline = false;
    std::function<void(Widget& piece)> onTap;  // set: the run is tappable; the piece's tag is the run's tag
    // Custom-node runs.
    NodePtr node;

    static RichElement makeText(int tag, Color3B color, uint8_t opacity, std::string text, std::string font, float size);
    static RichElement makeCustomNode(int tag, Color3B color, uint8_t opacity, NodePtr node);
    static RichElement makeNewLine(int tag);
};

enum class RichWrapMode { PerWord, PerChar };

class RichText : public Widget {
public:
    static std::shared_ptr<RichText> create(UiContextPtr ctx = nullptr) { return std::make_shared<RichText>(std::move(ctx)); }
    explicit RichText(UiContextPtr ctx = nullptr);
    std::string_view kind() const override { return "RichText"; }

    void pushBackElement(RichElement e);
    void insertElement(RichElement e, size_t index);
    void removeElement(size_t index);
    void clearElements();
    const std::vector<RichElement>& getElements() const { return elements_; }

    void setWrapMode(RichWrapMode m) { wrap_ = m, dirty_ = true; }
    RichWrapMode getWrapMode() const { return wrap_; }
    void setVerticalSpace(float space) { space_ = space, dirty_ = true; }
    float getVerticalSpace() const { return space_; }
    void setHorizontalAlignment(TextHAlignment a) { align_ = a, dirty_ = true; }
    TextHAlignment getHorizontalAlignment() const { return align_; }

    void setContentSize(Size s) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

    // Lays the elements out now.
    void formatText();
    bool isFormatDirty() const { return dirty_; }
    Size getVirtualRendererSize() const { return rendered_; }
    size_t getLineCount() const { return lineCount_; }

protected:
    void onEnter() override;
    NodePtr createClone() const override;

private:
    struct Piece {
        NodePtr node;
        Size size;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };
    void layoutText(const RichElement& e, std::vector<Line>& lines, float maxWidth);
    std::shared_ptr<Text> makePiece(const RichElement& e, std::string text);

    std::vector<RichElement> elements_;
    RichWrapMode wrap_ = RichWrapMode::PerWord;
    float space_ = 0;
    TextHAlignment align_ = TextHAlignment::Left;
    Size custom_{100, 100};
    Size rendered_;
    size_t lineCount_ = 0;
    bool dirty_ = true;
};

}  // namespace eng
