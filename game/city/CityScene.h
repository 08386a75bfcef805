#pragma once
// CityScene: the scene "city", entered once the player has logged in. Its constructor builds the street
// map (getCityBg finds it); on entry it opens the city overlay "city_main", which selects page 1, starts
// the map, and then shows the opening story "beginAnim" to an account made less than 10 s before, else
// switches to page 3, the campaign map. On exit it releases the map (twice is harmless).

#include <memory>

#include "game/city/CityBg.h"
#include "game/ui/SceneMgr.h"

namespace zq {

// What the scene asks of the rest of the game, implemented by the city's registration.
class CitySceneHooks {
public:
    virtual ~CitySceneHooks() = default;
    // Whether the entry shows the opening story.
    virtual bool isNewAccount() const = 0;
    // The street map; null: the scene carries an empty layer the size of the screen.
    virtual std::shared_ptr<CityBg> makeMap() const = 0;
    // The start-up funnel event "loading_2".
    virtual void recordEntry() const = 0;
};

class CityScene final : public GameScene {
public:
    // Null hooks: no map, no opening story, no event.
    CityScene(Value params, pnlMgr& panels, std::shared_ptr<const CitySceneHooks> hooks = nullptr);
    void sceneExit() override;
    // The map layer, or nothing after exit.
    CityBg* getCityBg() const { return map_.get(); }

protected:
    void sceneEnter() override;

private:
    pnlMgr& panels_;
    std::shared_ptr<const CitySceneHooks> hooks_;
    std::shared_ptr<CityBg> map_;
};

}  // namespace zq
