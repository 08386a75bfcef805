#pragma once
// What the championship's screens share over the arena panels' helpers: the championship request, the
// union texts of a championship player record, the player card and the fight records' replay.

#include <functional>
#include <string>

#include "game/arena/ArenaScreens.h"
#include "game/core/Value.h"

namespace zq {

inline constexpr int64_t kChampionshipQuery = 0;
inline constexpr int64_t kChampionshipChampions = 1;
inline constexpr int64_t kChampionshipTeams = 2;
inline constexpr int64_t kChampionshipFight = 3;
inline constexpr int64_t kChampionshipBattle = 4;
inline constexpr int kChampionshipHelpMode = 1022;

// "[tag]" or "--" (the bracket heads and the honour list).
std::string matchUnionTag(const Value& user);
// "[tag]" followed by the union's name, or "--" (the records, the champions and the seeds).
std::string matchUnionLine(const Value& user);

class ChampionshipPanel : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

protected:
    // ReqArenaUserChampionshipAction; a reply after the panel left reaches nothing, an error changes
    // nothing (the connection layer toasts it). False without a network layer.
    bool championshipRequest(std::function<void(bool ok, const Value& reply)> onReply, int64_t action,
                             int64_t userId = 0, int64_t fightId = 0, int64_t seqno = 0);
    // The card of another player: nothing for no record, an empty one or the player's own; mode 2 opens it
    // with the championship layer (the last line-ups).
    void openPlayerCard(const Value& user, int mode);
    int64_t selfId() const;
};

void registerChampionshipPanels(PanelFactory& panels, ArenaHooksPtr hooks);
void registerChampionship(PanelFactory& panels, ArenaHooksPtr hooks);
void registerChampionshipRecord(PanelFactory& panels, ArenaHooksPtr hooks);
void registerChampionshipPastChampion(PanelFactory& panels);
void registerChampionshipTeam(PanelFactory& panels);

}  // namespace zq
