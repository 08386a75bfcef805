#pragma once
// CityScene: the scene "city", entered once the player has logged in. On entry it puts up its map layer
// (getCityBg finds it) and the city overlay "city_main", which selects page 1, then switches to page 3,
// the campaign map. On exit it releases the map.
//
// An account made less than 10 s before the entry sees the opening story "beginAnim" in place of page 3;
// the story switches to page 3 when it closes.

#include <functional>

#include "game/ui/SceneMgr.h"

namespace zq {

class CityScene final : public GameScene {
public:
    // isNewAccount: whether the entry shows the opening story.
    CityScene(Value params, pnlMgr& panels, std::function<bool()> isNewAccount = {})
        : GameScene(std::move(params)), panels_(panels), isNewAccount_(std::move(isNewAccount)) {}
    void sceneExit() override;

protected:
    void sceneEnter() override;

private:
    pnlMgr& panels_;
    std::function<bool()> isNewAccount_;
};

}  // namespace zq
