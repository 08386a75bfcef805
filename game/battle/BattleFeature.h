#pragma once
// The battle folder's registration: its panels, and the Game's one fight playback (its manager, the
// fight's skeletons and its tutorial) with the screens that start or show a playback.

#include <functional>
#include <memory>

#include "game/battle/BattleManager.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattlePlayer.h"
#include "game/ui/PanelFactory.h"

namespace eng {
class SkeletonCache;
}

namespace zq {

class FeatureStates;
class Random;
struct FeatureServices;

// What the fight playback reaches of the Game beyond the feature services; the application offers it
// (FightHost) and the registration adds its own skeletons, tutorial and cards.
struct BattleHost {
    // The manager's environment but for its tutorial, skeletons and cards.
    BattleMgrEnv manager = {};
    eng::SkeletonCache* skeletons = nullptr;
    // The result screens' draws.
    Random* random = nullptr;
};

// The Game's offer (FeatureOffers.h): the above, read when the playback is first built, and what the
// playback asks of the Game as it plays. Without the offer the playback makes no cards and sets no mark.
class FightHost {
public:
    virtual ~FightHost() = default;
    virtual BattleHost battleHost() const = 0;
    // A card's environment as each card is made (the screen's size read then), but for its skeletons.
    virtual BattleCardEnv cardEnv() const = 0;
    // The in-battle mark; clearing it lets the top toasts held back during the fight out.
    virtual void setInBattle(bool on) const = 0;
    virtual void checkTopTips() const = 0;
};

// The Game's fight playback, kept in its feature states so the arena's screens, the soft restart's steps
// and tools find the one the battle screens use.
struct FightPlaybackState {
    BattlePlaybackPtr playback;
};

// The playback over these services, built on the first ask.
BattlePlaybackPtr fightPlaybackOf(const FeatureServices& services);
// The manager of the playback built in these states; null before one is.
BattleManager* battleManagerOf(const FeatureStates& states);
// Plays a fight report (the decoded reply field) as a showcase; false without a manager or a report.
bool playShowcase(const FeatureStates& states, const Value& rawReport, const LogHook& log);

// Without the registry's services only the panels that need no playback register.
void registerBattleFeature(FeatureRegistry& registry);

// Each panel from its own file.
void registerHaloTips(FeatureRegistry& registry);
void registerBattleHeroSelect(FeatureRegistry& registry);

}  // namespace zq
