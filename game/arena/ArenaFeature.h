#pragma once
// The arena's screens and what they reach of the game: the playback (replays), the cached dots, the push
// state's visit mark, the router, the tutorial and the close's music, filled by the folder's registration
// over the Game's fight playback; a null one does nothing.

#include <memory>
#include <string_view>

#include "game/battle/BattlePlayback.h"
#include "game/core/Value.h"
#include "game/rules/ArenaRedDots.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class FeatureOffers;
class GuideLines;
class PanelRouter;
class SceneHost;
class dataMgr;
struct GameApis;
struct PushState;

struct ArenaHooks {
    BattlePlaybackPtr playback = {};
    ArenaRedDots* dots = nullptr;
    // The offers the network's push state is found in (HostOffers.h NetState).
    const FeatureOffers* offers = nullptr;
    GuideLines* guideLines = nullptr;
    // The fetch-then-open router.
    PanelRouter* router = nullptr;
    // The scene table's tutorial overlay (HostOffers.h SceneHost).
    const SceneHost* scenes = nullptr;

    // The push state; null before the network exists.
    PushState* push() const;
    void openPnl(std::string_view name, const Value& params) const;
    // Ends the tutorial step on screen.
    void closeGuideTips() const;
};
using ArenaHooksPtr = std::shared_ptr<const ArenaHooks>;

// After a reconnect, while the arena is unlocked: the arena record asked for again and stored whole; a
// failure stores nothing.
void requeryArenaAfterReconnect(GameApis& apis, dataMgr& data, bool arenaUnlocked);

// Without the registry's services the panels register over hooks that do nothing.
void registerArenaFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerArenaEntries(FeatureRegistry& registry);

// arena, arenaSelect, arenaEnemyTeam, arenaReward and arenaVideoList over these hooks.
void registerArenaPanels(PanelFactory& panels, ArenaHooksPtr hooks);
void registerArena(PanelFactory& panels, ArenaHooksPtr hooks);
void registerArenaSelect(PanelFactory& panels, ArenaHooksPtr hooks);
void registerArenaEnemyTeam(PanelFactory& panels);
void registerArenaReward(PanelFactory& panels);
void registerArenaVideoList(PanelFactory& panels, ArenaHooksPtr hooks);

}  // namespace zq
