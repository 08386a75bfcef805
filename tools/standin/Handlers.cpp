/*
 * Gathers the request rows of the features into one table and finds a request's row in it by name.
 * The first lookup builds the table, and later ones share it unchanged.
 */
#include "tools/standin/Handlers.h"

namespace standin {
namespace {

// Each register function appends its rows, so a feature left out here is never found. Order
// matters only if two rows share a name: the earlier one answers.
HandlerTable composedTable() {
    HandlerTable table;
    registerArenaHandlers(table);
    registerArenaRankHandlers(table);
    registerArenaChampionshipHandlers(table);
    registerBattleHandlers(table);
    registerCampaignHandlers(table);
    registerChatSocialHandlers(table);
    registerChatMailHandlers(table);
    registerChatHandlers(table);
    registerCityHandlers(table);
    registerDispatchHandlers(table);
    registerEquipItemHandlers(table);
    registerEquipHandlers(table);
    registerFriendsHandlers(table);
    registerFriendsCardHandlers(table);
    registerFriendsMercenaryHandlers(table);
    registerGrowthTrainHandlers(table);
    registerGrowthHandlers(table);
    registerGrowthRecycleHandlers(table);
    registerHeroStoryHandlers(table);
    registerHeroInfoHandlers(table);
    registerLabyrinthShopHandlers(table);
    registerLoginReportHandlers(table);
    registerLoginHandlers(table);
    registerLoginProfileHandlers(table);
    registerMallHandlers(table);
    registerMallTopupHandlers(table);
    registerShopWheelHandlers(table);
    registerShopHandlers(table);
    registerSummonHandlers(table);
    registerTasksInvestHandlers(table);
    registerTasksHandlers(table);
    registerTasksHolidayHandlers(table);
    registerTowerHandlers(table);
    registerTutorialHandlers(table);
    registerUnionJoinHandlers(table);
    registerUnionHandlers(table);
    return table;
}

}  // namespace

std::span<const HandlerRow> handlerTable() {
    // Being static and const, the vector never reallocates, which keeps the returned span and the
    // row pointers from findHandler valid.
    static const HandlerTable table = composedTable();
    return table;
}

// Matches the whole name, case included. It does not check needsLogin, which is left to the
// caller.
const HandlerRow* findHandler(std::string_view request) {
    for (const auto& row : handlerTable())
        if (row.request == request) return &row;
    return nullptr;
}

}  // namespace standin
