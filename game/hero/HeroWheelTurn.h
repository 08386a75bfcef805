#pragma once
// The turning wheel of the faction and job popups on screen: the wheel node, its four icons kept upright,
// and the shield and back-key hold that cover a turn. Also the wrapped description text of those popups.

#include <array>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/OwnerHandle.h"
#include "game/core/ReturnKeyGuard.h"

namespace zq {

inline constexpr std::string_view kWheelShield = "wheelTurnShield";

class WheelTurner {
public:
    void attach(eng::Node* wheel, std::array<eng::Node*, 4> icons, eng::Node* shieldHolder,
                ReturnKeyGuard& guard);
    // Stops a turn and sets the wheel at `degrees`, the icons at the opposite angle.
    void setAt(float degrees);
    // Turns clockwise by `quarters` quarter turns in kWheelTurnSeconds under the shield.
    void turn(int quarters);
    // Ends a turn that has not finished (the popup left the screen): no shield or hold stays behind.
    void release();
    bool turning() const { return turning_; }

private:
    void finish();

    eng::Node* wheel_ = nullptr;
    std::array<eng::Node*, 4> icons_ = {};
    eng::Node* holder_ = nullptr;
    ReturnKeyGuard* guard_ = nullptr;
    OwnerHandle hold_;
    bool turning_ = false;
};

// Wraps `text` at `width` into `label` inside `view`, the view's inner size width by the text's height,
// the text at the top, no scroll bar.
void fillScrollText(eng::ScrollView* view, eng::Text* label, std::string_view text, float width);
// The width those popups wrap their descriptions at.
inline constexpr float kWheelDescWidth = 600;

}  // namespace zq
