#pragma once
// closeGuideTips: ends the tutorial step on screen through the game's active driver (recording it), and
// removes a stray highlight overlay (the running scene's child "guideLayer") even when no step is current.

namespace eng {
class Node;
}

namespace zq {

void closeGuideTips(eng::Node* runningScene);

}  // namespace zq
