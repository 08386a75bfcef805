#pragma once
// Red-dot events: the features whose data a stored message touched, collected while it is stored and run
// once when it is done, however often they were pushed.
//
// Each event runs the recomputations its features registered (in registration order), then the panel
// hooks of its row, then "city_main_refreshRedPoint". Features register their recomputation when they
// load; the data model only knows the ids and which open panels redraw.

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

inline constexpr int eventId_redPoint_taskDaily = 1001;
inline constexpr int eventId_redPoint_taskWeekly = 1002;
inline constexpr int eventId_redPoint_taskAchieve = 1003;
inline constexpr int eventId_redPoint_city_hero = 1004;
inline constexpr int eventId_redPoint_mathTeam = 1005;
inline constexpr int eventId_redPoint_taskNovice = 1006;
inline constexpr int eventId_redPoint_mercenary_apply_me = 1007;
inline constexpr int eventId_redPoint_mercenary_lend_me = 1008;
inline constexpr int eventId_redPoint_topupItem = 1009;
inline constexpr int eventId_redPoint_mallVip = 1010;
inline constexpr int eventId_redPoint_mallActivity = 1011;
inline constexpr int eventId_redPoint_arenaFightLog = 1012;

// Calls the otherHandler key when a function is present under it.
using HookCaller = std::function<void(std::string_view key)>;

class RedDotEvents {
public:
    // A feature's recomputation for the event (its cached flag from the store).
    void addAction(int eventId, std::function<void()> action) { actions_[eventId].push_back(std::move(action)); }

    // Adds the id to the set collected for the message being stored; an id is in it once at most.
    void pushEvent(int eventId);
    void clearEvent() { collected_.clear(); }
    // Runs every collected event once; the set stays as it is until the next clearEvent.
    void execEvent(const HookCaller& callHook) const;

    const std::vector<int>& collected() const { return collected_; }

private:
    std::unordered_map<int, std::vector<std::function<void()>>> actions_;
    std::vector<int> collected_;  // at most a dozen ids: a list beats a set
};

}  // namespace zq
