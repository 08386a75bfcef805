#include "game/tutorial/GuideTips.h"

#include "engine/core/Node.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

void closeGuideTips(eng::Node* runningScene) {
    if (GuideLines* driver = GuideLines::active()) driver->closeGuideTips();
    if (!runningScene) return;
    if (eng::Node* layer = runningScene->getChildByName("guideLayer")) layer->removeFromParent();
}

}  // namespace zq
