/*
 * Joins the street map to the panels opened over it. The map is made once, in the constructor, and
 * given up on exit, so an entry after an exit runs with a null map_, which every use here checks.
 */
#include "game/city/CityScene.h"

#include "engine/core/Director.h"
#include "engine/ui/Layout.h"
#include "game/core/Define.h"

namespace zq {

CityScene::CityScene(Value params, pnlMgr& panels, std::shared_ptr<const CitySceneHooks> hooks)
    : GameScene(std::move(params)), panels_(panels), hooks_(std::move(hooks)) {
    if (hooks_) map_ = hooks_->makeMap();
    if (map_) addChild(map_, 0);
}

void CityScene::sceneEnter() {
    // The lookup by name keeps a repeated entry from stacking a second layer.
    if (!getChildByName(kCityBgName)) {
        auto layer = eng::Layout::create();
        layer->setName(std::string(kCityBgName));
        if (eng::Director* d = getDirector()) layer->setContentSize(d->getVisibleSize());
        addChild(layer, 0);
    }
    panels_.open("city_main");
    if (map_) map_->onEnterMap();
    if (hooks_ && hooks_->isNewAccount() && panels_.factories().find("beginAnim")) {
        panels_.open("beginAnim");
    } else {
        panels_.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET));
    }
    if (hooks_) hooks_->recordEntry();
}

void CityScene::sceneExit() {
    if (map_) {
        map_->onRelease();
        map_->removeFromParent();
        // With map_ empty, a repeated exit skips the release and goes straight to the removal by
        // name.
        map_.reset();
        return;
    }
    removeChildByName(kCityBgName, true);
}

}  // namespace zq
