#pragma once
// What a test reads of the toasts: the text of the centre toast on screen.

#include <string>

#include "engine/ui/Text.h"
#include "game/app/Game.h"

namespace zq::test {

// The centre toast's text, or "" when none shows.
inline std::string centreToast(Game& game) {
    eng::Node* tips = game.tipsMgr.centerTips();
    auto* label = tips ? dynamic_cast<eng::Text*>(tips->findChildByName("lab_tips")) : nullptr;
    return label ? label->getString() : std::string();
}

}  // namespace zq::test
