#pragma once
// CityScene: the scene "city", entered once the player has logged in. On entry it puts up its map layer
// (getCityBg finds it) and the city overlay "city_main", which selects page 1, then switches to page 3,
// the campaign map. On exit it releases the map.
//
// The city map itself and the opening story of a brand-new account come with the city hub and the story;
// until then the map layer is an empty layer the size of the screen and every entry goes to page 3.

#include "game/ui/SceneMgr.h"

namespace zq {

class CityScene final : public GameScene {
public:
    CityScene(Value params, pnlMgr& panels) : GameScene(std::move(params)), panels_(panels) {}
    void sceneExit() override;

protected:
    void sceneEnter() override;

private:
    pnlMgr& panels_;
};

}  // namespace zq
