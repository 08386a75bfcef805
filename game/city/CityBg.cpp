#include "game/city/CityBg.h"

namespace zq {

eng::Node* getCityBg(const eng::Node* scene) {
    if (!scene || scene->getName() != kCitySceneName) return nullptr;
    return scene->getChildByName(kCityBgName);
}

}  // namespace zq
