#include "game/city/CityScene.h"

#include "engine/core/Director.h"
#include "engine/ui/Layout.h"
#include "game/city/CityBg.h"
#include "game/core/Define.h"

namespace zq {

void CityScene::sceneEnter() {
    if (!getChildByName(kCityBgName)) {
        auto map = eng::Layout::create();
        map->setName(std::string(kCityBgName));
        if (eng::Director* d = getDirector()) map->setContentSize(d->getVisibleSize());
        addChild(map, 0);
    }
    panels_.open("city_main");
    if (isNewAccount_ && isNewAccount_() && panels_.factories().find("beginAnim")) {
        panels_.open("beginAnim");
    } else {
        panels_.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET));
    }
}

void CityScene::sceneExit() {
    removeChildByName(kCityBgName, true);
}

}  // namespace zq
