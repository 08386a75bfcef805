/*
 * Lets the driver end its step first, then removes whatever guideLayer the scene still holds;
 * either pointer may be null.
 */
#include "game/tutorial/GuideTips.h"

#include "engine/core/Node.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

void closeGuideTips(GuideLines* driver, eng::Node* runningScene) {
    if (driver) driver->closeGuideTips();
    if (!runningScene) return;
    if (eng::Node* layer = runningScene->getChildByName("guideLayer")) layer->removeFromParent();
}

}  // namespace zq
