#pragma once
// ColorUtils: greying and restoring whole node trees (locked buttons, sold-out goods, unavailable cells),
// the sprite outline, and the quality-grade text colours.
//
// Sections
//   ColorNodeAccess   how each kind of node is greyed: nine-slice state, text colour, shader program
//   NodeColorAccess   the headless form over eng::Node, keyed by the node's kind name
//   ColorUtils        turnGray, labelGray2, commonGray2, TextAtlasGray, labelGray, commonGray, outlines
//
// Greying picks one way per kind of node: nine-slice images switch to their grey state, texts and labels
// change their text colour and remember the old one, every other drawable gets the grey-scale program.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace zq {

// Programs by name in the renderer's program cache. The first three are the renderer's own; the client's
// three must be registered in the cache before use.
namespace ColorPrograms {
inline constexpr std::string_view kUiGrayScale = "ui_gray_scale";
inline constexpr std::string_view kTexturedDefault = "textured_default";
inline constexpr std::string_view kLabelNormal = "label_normal";
inline constexpr std::string_view Label_OutLine_Gray = "Label_OutLine_Gray";
inline constexpr std::string_view Common_Gray = "Common_Gray";
inline constexpr std::string_view Sprite_Outline = "Sprite_Outline";
}  // namespace ColorPrograms

enum class ColorNodeKind {
    NineSliceWidget,  // a widget whose renderer is a nine-slice image
    AtlasLabel,
    Button,
    NineSlice,
    TextWidget,
    Label,
    Sprite,
    Other,
};

// ---------------------------------------------------------------------------------------------------------
// ColorNodeAccess
// ---------------------------------------------------------------------------------------------------------

class ColorNodeAccess {
public:
    virtual ~ColorNodeAccess() = default;
    virtual ColorNodeKind kindOf(const eng::Node& node) const = 0;
    // 1 grey, 0 normal; for a nine-slice widget its renderer's state, else the node's own.
    virtual void setNineSliceState(eng::Node& node, int state) = 0;
    // The label that renders a text widget.
    virtual eng::Node* labelOf(eng::Node& textWidget) = 0;
    virtual eng::Color3B getTextColor(const eng::Node& label) const = 0;
    virtual void setTextColor(eng::Node& label, eng::Color3B color) = 0;
    // The colour a label had before it was first greyed, carried by the label itself.
    virtual std::optional<eng::Color3B> rememberedColor(const eng::Node& label) const = 0;
    virtual void rememberColor(eng::Node& label, eng::Color3B color) = 0;
    // Gives the node the program of that name from the cache; false (and no change) when the cache lacks it.
    virtual bool setProgram(eng::Node& node, std::string_view program) = 0;
    // The same as program state of an atlas label's renderer.
    virtual bool setAtlasProgramState(eng::Node& atlasLabel, std::string_view program) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// NodeColorAccess
// ---------------------------------------------------------------------------------------------------------

// Headless: kinds by the node's kind name ("Scale9Sprite", "TextAtlas", "Button", "Text", "Label", "Sprite";
// a widget with a nine-slice renderer reports "Scale9Widget"), the text colour is the node's colour, and a
// program shows in the tree as its grey flag (grey for the grey programs). What the programs and the
// remembered colours are is kept beside the nodes and forgotten with them.
class NodeColorAccess final : public ColorNodeAccess {
public:
    // The programs the cache holds; by default the renderer's three and the client's three.
    NodeColorAccess();
    explicit NodeColorAccess(std::set<std::string, std::less<>> programs) : programs_(std::move(programs)) {}

    ColorNodeKind kindOf(const eng::Node& node) const override;
    void setNineSliceState(eng::Node& node, int state) override { node.setGrey(state == 1); }
    eng::Node* labelOf(eng::Node& textWidget) override { return &textWidget; }
    eng::Color3B getTextColor(const eng::Node& label) const override { return label.getColor(); }
    void setTextColor(eng::Node& label, eng::Color3B color) override { label.setColor(color); }
    std::optional<eng::Color3B> rememberedColor(const eng::Node& label) const override;
    void rememberColor(eng::Node& label, eng::Color3B color) override;
    bool setProgram(eng::Node& node, std::string_view program) override;
    bool setAtlasProgramState(eng::Node& atlasLabel, std::string_view program) override {
        return setProgram(atlasLabel, program);
    }
    // The program last given to the node, or empty.
    std::string programOf(const eng::Node& node) const;

private:
    struct Side {
        std::weak_ptr<const eng::Node> node;
        std::optional<eng::Color3B> remembered;
        std::string program;
    };
    Side* side(const eng::Node& node, bool create);
    const Side* side(const eng::Node& node) const;

    std::set<std::string, std::less<>> programs_;
    std::unordered_map<const eng::Node*, Side> sides_;
    size_t sweepAbove_ = 64;  // the size at which the entries of released nodes are next dropped
};

// ---------------------------------------------------------------------------------------------------------
// ColorUtils
// ---------------------------------------------------------------------------------------------------------

class ColorUtils {
public:
    static constexpr eng::Color3B kGrayText{120, 104, 114};

    explicit ColorUtils(ColorNodeAccess& access) : access_(access) {}

    // Greys (isGray) or restores the node and its subtree, children first. A node named in `ignoreList`
    // keeps its colours together with everything below it.
    void turnGray(eng::Node& node, bool isGray, const std::set<std::string, std::less<>>* ignoreList = nullptr);
    // Greying sets the grey text colour and remembers the colour from before the first greying (never the
    // grey itself); restoring puts a remembered colour back, and leaves a never-greyed label alone.
    void labelGray2(eng::Node* label, bool isGray);
    void commonGray2(eng::Node& node, bool isGray);
    void TextAtlasGray(eng::Node* atlasLabel, bool isGray);
    void labelGray(eng::Node* label, bool isGray);
    void commonGray(eng::Node* node, bool isGray);
    // On a sprite only.
    void turnSingleOutline(eng::Node& node, bool isOutline);
    // Every node of the subtree, children before their parent.
    void turnOutline(eng::Node& node, bool isOutline);

    static eng::Color3B getColorGrade(int grade);

private:
    ColorNodeAccess& access_;
};

}  // namespace zq
