/*
 * Gathers event ids while a message is stored, then runs the actions of each and calls the panel
 * hooks that depend on it. Ids run in the order they were first pushed.
 */
#include "game/data/RedDotEvents.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/FriendsKeys.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {

// The panels that redraw after an event's recomputations, in order.
struct EventHooks {
    int eventId;
    std::array<std::string_view, 2> hooks;
};
// A row with one hook leaves the second element empty, which execEvent skips. An event without a
// row still gets the city hook.
constexpr EventHooks kEventHooks[] = {
    {.eventId = eventId_redPoint_mathTeam, .hooks = {keys::match_refresh}},
    {.eventId = eventId_redPoint_mercenary_apply_me, .hooks = {keys::friendList_refreshMercenaryRedPoint}},
    {.eventId = eventId_redPoint_mercenary_lend_me, .hooks = {keys::friendList_refreshMercenaryRedPoint}},
    {.eventId = eventId_redPoint_arenaFightLog,
     .hooks = {keys::menuLayer1_refreshRedPoint, keys::arena_setArenaFightLogRedPoint}},
};
constexpr std::string_view kCityRedPointHook = keys::city_main_refreshRedPoint;

}  // namespace

void RedDotEvents::pushEvent(int eventId) {
    if (std::find(collected_.begin(), collected_.end(), eventId) == collected_.end()) collected_.push_back(eventId);
}

void RedDotEvents::execEvent(const HookCaller& callHook) const {
    const std::vector<int> due = collected_;  // a recomputation must not change what runs
    for (int eventId : due) {
        if (auto actions = actions_.find(eventId); actions != actions_.end())
            for (auto& action : actions->second)
                if (action) action();
        // Without a caller the recomputations still run; just the panel redraws are left out.
        if (!callHook) continue;
        for (const EventHooks& row : kEventHooks)
            if (row.eventId == eventId)
                for (std::string_view hook : row.hooks)
                    if (!hook.empty()) callHook(hook);
        // Called once per event: three collected ids redraw the city three times.
        callHook(kCityRedPointHook);
    }
}

}  // namespace zq
