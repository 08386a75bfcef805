#pragma once
// What the playback's screens share: the battle manager, the fight's skeletons and the tutorial. The
// battle folder's registration builds the Game's one (BattleFeature.h) and registers the screens that start
// or show a playback with it.

#include <functional>
#include <memory>
#include <optional>

#include "engine/assets/LayoutReader.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightSpines.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class Random;
class TutorialService;

// The ways out of a playback its screens take; the battle folder's registration gives them over the Game's
// router, panels and in-battle mark.
class PlaybackExits {
public:
    virtual ~PlaybackExits() = default;
    // The result screens at their opening: the in-battle mark off, a top toast kept back shown.
    virtual void leaveBattle() const = 0;
    // The fight launcher's mark: set as a fight request goes out, cleared on an end without a result screen.
    virtual void setInBattle(bool on) const = 0;
    // The launcher's other ways out: back to the city overlay, a route opened by name.
    virtual void toCity() const = 0;
    virtual void openPnl(std::string_view name, const Value& params) const = 0;
    // The defeat suggestions' jumps: back to the city, then the hero list or the star-up function.
    virtual void toHeroList() const = 0;
    virtual void toStarUp() const = 0;
};

struct BattlePlayback {
    BattleManager* mgr = nullptr;
    FightSpines* spines = nullptr;
    TutorialService* tutorial = nullptr;
    // The result screens' draws (the defeat suggestions), the game's one generator.
    Random* random = nullptr;
    // None: no screen takes a way out.
    const PlaybackExits* exits = nullptr;
    std::shared_ptr<void> keep;  // owns what the pointers above point at
};
using BattlePlaybackPtr = std::shared_ptr<const BattlePlayback>;

// "battle", "battleStatics", "battleReport" and the formation screen, which starts stage fights.
void registerBattlePlayback(PanelFactory& panels, BattlePlaybackPtr playback);
void registerBattleScreen(PanelFactory& panels, BattlePlaybackPtr playback);
void registerBattleStatics(PanelFactory& panels, BattlePlaybackPtr playback);
void registerBattleReport(PanelFactory& panels, BattlePlaybackPtr playback);

// The statistics and report popups' replay: the report again, as the type the popup was opened with
// maps to (replayTypeOf), with the result data and close callback it was given. False (logged) when the
// report cannot be played.
bool replayFight(BattleManager& mgr, const Value& rawReport, std::optional<BattleType> openedWith,
                 Value resultData, std::function<void(const Value&)> closeCallback, const LogHook& log);
// A cell of a template layout inside its holder, made once per holder; null without either.
eng::Node* placeCell(const eng::LayoutReader& layouts, eng::Node* holder, const char* layout,
                     const char* cell);
// The type a popup was opened with: absent when the parameter is.
std::optional<BattleType> openedType(const Value& params);
void registerBattleTeamSet(PanelFactory& panels, BattlePlaybackPtr playback);
// The replay list, which plays a kept clear it fetches.
void registerBattleVideoList(PanelFactory& panels, BattlePlaybackPtr playback);
// The result screens, opened by the battle manager when a playback ends.
void registerBattleDefeat(PanelFactory& panels, BattlePlaybackPtr playback);
void registerBattleVictory(PanelFactory& panels, BattlePlaybackPtr playback);

}  // namespace zq
