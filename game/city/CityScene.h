#pragma once
// CityScene: the scene "city", entered once the player has logged in. Its constructor builds the street
// map (getCityBg finds it); on entry it opens the city overlay "city_main", which selects page 1, starts
// the map, and then shows the opening story "beginAnim" to an account made less than 10 s before, else
// switches to page 3, the campaign map. On exit it releases the map (twice is harmless).

#include <functional>
#include <memory>

#include "game/city/CityBg.h"
#include "game/ui/SceneMgr.h"

namespace zq {

struct CitySceneHooks {
    // Whether the entry shows the opening story.
    std::function<bool()> isNewAccount = {};
    // The street map; without one the scene carries an empty layer the size of the screen.
    std::function<std::shared_ptr<CityBg>()> makeMap = {};
    // The start-up funnel event "loading_2".
    std::function<void()> recordEntry = {};
};

class CityScene final : public GameScene {
public:
    CityScene(Value params, pnlMgr& panels, CitySceneHooks hooks = {});
    void sceneExit() override;
    // The map layer, or nothing after exit.
    CityBg* getCityBg() const { return map_.get(); }

protected:
    void sceneEnter() override;

private:
    pnlMgr& panels_;
    CitySceneHooks hooks_;
    std::shared_ptr<CityBg> map_;
};

}  // namespace zq
