#pragma once
// The two tip boxes that stand while a finger holds a cell or a button (the touch functions open them):
//   commonInfoTips   {strTsTitle, strTsContent, pos}: a title and a text, placed at pos
//   commonInfoTips2  {strTsTitle, tabTsContent, pos}: a title and rows {left, right} of two texts,
//                    horizontally centred on pos
// pos is {x, y} in world coordinates: the box's bottom centre. While shown each holds its otherHandler
// key, "commonInfoTips_close" or "commonInfoTips2_close", which closes it. The texts are the callers' and
// are shown as given.
//
// Layouts res/layouts/commonInfoTips.json and commonInfoTips2.json: layerBg holding lblTitle and lblContent
// (nodeRows for the second, filled with one pair of texts per row).

#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace zq {

class commonInfoTips final : public Panel {
public:
    using Panel::Panel;
    void init() override;
    void onEnter() override;

private:
    eng::Node* layerBg_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    eng::Text* lblContent_ = nullptr;
};

class commonInfoTips2 final : public Panel {
public:
    using Panel::Panel;
    static constexpr float kRowHeight = 36;
    void init() override;
    void onEnter() override;

private:
    eng::Node* layerBg_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    eng::Node* nodeRows_ = nullptr;
};

// The place a tip's parameters name, or the middle of the screen without one.
eng::Vec2 infoTipsPos(const Value& params, eng::Size screen);

}  // namespace zq
