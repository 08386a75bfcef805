#pragma once
// closeGuideTips: ends the tutorial step on screen. No tutorial line keeps a step yet, so what is left to
// end is the highlight overlay: the running scene's child "guideLayer", removed when present.

namespace eng {
class Node;
}

namespace zq {

void closeGuideTips(eng::Node* runningScene);

}  // namespace zq
