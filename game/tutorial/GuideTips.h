#pragma once
// closeGuideTips: ends the tutorial step on screen through the given driver (recording it; none: nothing to
// end), and removes a stray highlight overlay (the running scene's child "guideLayer") even when no step is
// current.

namespace eng {
class Node;
}

namespace zq {

class GuideLines;

void closeGuideTips(GuideLines* driver, eng::Node* runningScene);

}  // namespace zq
