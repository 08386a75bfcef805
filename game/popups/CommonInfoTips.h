#pragma once
// The two tip boxes that explain an icon or a value without leaving the screen:
//   commonInfoTips   {strTsTitle, strTsContent, pos, node}: a title over a wrapped text, in a box beside
//                    the tapped control (node) or centred on pos; it goes at the start of the next touch
//                    anywhere (that touch goes on to whatever it reaches)
//   commonInfoTips2  {strTsTitle, tabTsContent, pos}: a title over rows {left, right} of two texts,
//                    centred horizontally on pos; the press-and-hold binding closes it
// pos is {x, y} and node {x, y, width, height} (infoTipsNode of GiftOps.h: the control's reference point and
// size) in screen coordinates. While shown each holds its otherHandler key, "commonInfoTips_close" or
// "commonInfoTips2_close", which closes it. The texts are the callers', shown as given.
//
// Layouts res/layouts/commonInfoTips.json (layerBg holding lblTitle, imgLine, lblContent) and
// commonInfoTips2.json (layerBg holding lblTitle and nodeRows), row template commonInfoTips2Row.json
// (lblLeft, lblRight).

#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/core/Value.h"
#include "game/ui/Panel.h"

namespace zq {

// The box of commonInfoTips: 300 wide, 22 + title height + 32 + text height + 1 high.
inline constexpr float kInfoTipsWidth = 300;
inline constexpr float kInfoTipsWrap = 270;
eng::Size infoTipsBoxSize(float titleHeight, float contentHeight);

// The centre nearest `centre` at which a box of `box` lies wholly on the screen (the screen's middle on an
// axis the box is too large for).
eng::Vec2 keepBoxOnScreen(eng::Vec2 centre, eng::Size box, eng::Size screen);

// Where the box's centre goes: pos when given, moved as little as keeps the box on the screen (a control
// at the screen's edge would put half the box past it); else beside the node, trying above right, above left,
// below right, below left and above centred in turn (the first whose outer corner, or top-edge middle,
// stays on the screen); the screen centre when none fits or nothing names a place.
eng::Vec2 infoTipsCentre(const Value& params, eng::Size box, eng::Size screen);

class commonInfoTips final : public Panel {
public:
    using Panel::Panel;
    void init() override;
    void onEnter() override;
    void onExit() override;

private:
    eng::Node* layerBg_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    eng::Text* lblContent_ = nullptr;
    eng::Node* imgLine_ = nullptr;
    eng::NodePtr catcher_;
};

class commonInfoTips2 final : public Panel {
public:
    using Panel::Panel;
    static constexpr float kRowHeight = 30;
    void init() override;
    void onEnter() override;

private:
    eng::Node* layerBg_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    eng::Node* nodeRows_ = nullptr;
    eng::NodePtr rowTemplate_;
};

}  // namespace zq
