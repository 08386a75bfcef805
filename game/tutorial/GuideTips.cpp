#include "game/tutorial/GuideTips.h"

#include "engine/core/Node.h"

namespace zq {

void closeGuideTips(eng::Node* runningScene) {
    if (!runningScene) return;
    if (eng::Node* layer = runningScene->getChildByName("guideLayer")) layer->removeFromParent();
}

}  // namespace zq
