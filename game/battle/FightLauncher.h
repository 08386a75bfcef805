#pragma once
// startBattle: the one place where a line-up becomes a fight. It counts the heroes, sends the fight
// request of the line-up's team type, and on an OK reply closes the line-up screens, starts the playback
// with the mode's result data and close callback, and keeps the line-up on the device.
//
// The in-battle mark is set only when a request goes out and is cleared on every end that shows no result
// screen: an error reply, and an OK reply without a playable report (logged, nothing played).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/battle/BattleReport.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/net/api/ApiCall.h"
#include "game/rules/TeamPos.h"

namespace zq {

class AppUserDefault;
class OtherHandler;
class TutorialService;
struct GameApis;

struct LaunchParams {
    int64_t teamType = 0;
    int64_t target_uid = 0;
    std::optional<TeamPosMap> teamData = std::nullopt;  // none: the stored team of teamType
    bool isTempTeam = false;
    Value soldierData = {};                // labyrinth boss: one gift added to the rewards
    std::function<void()> callback1 = {};  // campaign: once the playback has started
};

// What the launcher does outside the rules; the screen that starts the fight gives it, and the reply and
// the fight's close step keep it.
class LaunchHooks {
public:
    virtual ~LaunchHooks() = default;
    // The in-battle mark.
    virtual void setInBattle(bool on) const = 0;
    // The centre toast.
    virtual void toast(const std::string& text) const = 0;
    // Back to the city overlay.
    virtual void toCity() const = 0;
    // A route opened by name.
    virtual void openPnl(std::string_view name, const Value& params) const = 0;
    virtual void closePanel(std::string_view name) const = 0;
    // setMsg of the battle manager.
    virtual void play(PlaybackRequest request, const Value& rawReport) const = 0;
};

// What the launcher reaches outside the rules.
struct LaunchEnv {
    GameApis& apis;
    const RuleContext& rules;
    AppUserDefault& settings;
    const OtherHandler& handlers;
    TutorialService* tutorial = nullptr;
    // None: no mark, toast, way out or playback.
    std::shared_ptr<const LaunchHooks> hooks = nullptr;
};

// The request, its reply and what follows; nothing is sent for an empty line-up, an arena attack
// outside its season or without a cached season, and a team type without a fight request.
void startBattle(const LaunchEnv& env, LaunchParams params);

// The member list of a line-up; the labyrinth types carry owner (a recruit by roster slot).
TeamHeros launchMembersOf(int64_t teamType, const TeamPosMap& team);
// The mode's result data for an OK reply (rewards, team_heros and the mode's own fields).
// Tower rewards come from the report's booty (report null: none).
Value launchResultData(int64_t teamType, const LaunchParams& params, const TeamHeros& members,
                       const Value& reply, const BattleReport* report);
// {lastVictoryBlockNodeId, lastDefeatBlockNodeId, execType} of a campaign close; {0, 0, 1} for nothing.
Value campaignCloseRecord(const std::optional<CloseInfo>& info);

}  // namespace zq
