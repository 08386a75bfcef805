#pragma once
// Small shared functions the screens call while they build and fill themselves.
//
// Sections
//   Edit boxes      addEditBox, createEdit (a box over a layout's input background), getFontSize
//   Hit tests       isPointInNode, isPointInNodeList, getWorldPos
//   Scroll texts    createScrollTips: a vertical scroll view holding one wrapped text "sv_lab"
//   Cut to width    setAutoText: a text cut with "..." to fit a width
//   Scrolling       scrollToItem, scrollIsOnFarLeft / Right / Top / Bottom
//
// Texts given here by code (the edit boxes', the scroll texts', setAutoText's, a player's name in any of
// them) are shown as given: they are never looked up as text ids nor read as markup. Widths are display
// widths as getStringByLen counts them: 1 for a one-byte character, 2 for any other.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/LogHook.h"
#include "game/ui/ResPaths.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Edit boxes
// ---------------------------------------------------------------------------------------------------------

struct EditBoxParams {
    eng::Size size;
    std::string spriteSrc;  // the background picture (a file)
    int zOrder = 0;
    int tag = -1;
    eng::Vec2 aPoint{0.5f, 0.5f};
    eng::Vec2 point;
    std::optional<eng::Color4B> color = std::nullopt;
    float fontSize = 24;
    std::optional<eng::EditBoxInputMode> inputMode = std::nullopt;
    std::optional<eng::EditBoxInputFlag> inputFlag = std::nullopt;
    eng::EditBoxReturnType returnType = eng::EditBoxReturnType::Default;
    int maxLength = -1;
    bool visible = true;
    bool enable = true;
    bool touchEnable = true;
};

// A box added to `container` (made with the container's widget context); nothing when the container has
// a child with the parameters' tag already.
std::shared_ptr<eng::EditBox> addEditBox(eng::Node& container, const EditBoxParams& params);

inline constexpr int kEditTag = 99;
inline constexpr int kEditMaxLength = 9999;

// A box covering the layout node `editBg` exactly, behind its other children, on the transparent picture,
// in the colour of the layout text `input` it sits on, font 24, done key, at most 9999 characters; nothing
// when the tag is taken.
std::shared_ptr<eng::EditBox> createEdit(eng::Node& editBg, const eng::Node* input, int tag = kEditTag,
                                         eng::EditBoxInputMode inputMode = eng::EditBoxInputMode::SingleLine);

// The font size for an edit box on a design width: unchanged from 720 up; below, the first size from
// `fontsize` that the scale makes a whole number (`fontsize` when none of the next 100 does).
float getFontSize(float fontsize, int designWidth = Define::uiDesignWidth);

// ---------------------------------------------------------------------------------------------------------
// Hit tests
// ---------------------------------------------------------------------------------------------------------

// The world point lies on the node's content rectangle, edges included; false without a node. Visibility,
// clipping and the parents' bounds play no part.
bool isPointInNode(eng::Vec2 worldPos, const eng::Node* node);
// The first node of the list the point lies on, or null.
eng::Node* isPointInNodeList(eng::Vec2 worldPos, std::span<eng::Node* const> nodeList);
// The world position of the node's anchor point.
eng::Vec2 getWorldPos(const eng::Node& node);

// ---------------------------------------------------------------------------------------------------------
// Scroll texts
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kScrollTipsLabel = "sv_lab";

struct ScrollTipsStyle {
    std::optional<float> size = std::nullopt;
    std::optional<std::string> ttf = std::nullopt;
    std::optional<eng::Color4B> color = std::nullopt;
    std::optional<std::string> content = std::nullopt;
};

// Builds a block (no `sv`: a new scroll view with its label, made with `ui`, for the caller to add) or
// refreshes one this function made. The view is vertical, touch-enabled, at local z order 2, at `pos` and
// listW x listH; the text wraps at listW and sits at the top of an inner area as tall as the larger of
// listH and the text. A given view without "sv_lab" is left alone, logged.
std::shared_ptr<eng::ScrollView> createScrollTips(std::shared_ptr<eng::ScrollView> sv, float listW,
                                                  float listH, const ScrollTipsStyle& fontStyle,
                                                  eng::Vec2 pos, eng::UiContextPtr ui = nullptr,
                                                  const LogHook& log = {});

// ---------------------------------------------------------------------------------------------------------
// Cut to width
// ---------------------------------------------------------------------------------------------------------

// Shows `text` in the label, whole when it is no wider than totalLen; otherwise the longest cut narrower
// than totalLen is found, and the text cut three display units shorter than it is shown followed by
// "...". When not even one character fits, the label shows the first character alone.
void setAutoText(eng::Text& label, std::string_view text, float totalLen);

// ---------------------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------------------

struct ScrollToItemParams {
    const eng::Node* item = nullptr;    // a node inside the view: its anchor is the point
    std::optional<eng::Vec2> pos = {};  // else a point in the view's space
    float perV = 0.5f;                  // where the point comes to rest, as a share of the view's size
    float perH = 0.5f;
    float time = 0.2f;
    std::optional<float> scale = {};  // the inner area scales to it meanwhile
    eng::Vec2 offPos = {};
    std::function<void()> overFun = {};  // at the end
};
// Moves the inner area so that the point comes to perV (perH) of the view, within the scrollable range.
void scrollToItem(eng::ScrollView& sv, const ScrollToItemParams& param);
bool scrollIsOnFarLeft(const eng::ScrollView& sv);
bool scrollIsOnFarRight(const eng::ScrollView& sv);
bool scrollIsOnFarTop(const eng::ScrollView& sv);
bool scrollIsOnFarBottom(const eng::ScrollView& sv);

}  // namespace zq
