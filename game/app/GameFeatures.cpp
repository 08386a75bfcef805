/*
 * Keeps the ordered table of feature folders and uses it to fill a Game's registry, then moves the
 * registered ways in to the tables that act on them. registerFeatures has to run before
 * addFeatureWays, which can only hand over what is already in the registry. The table itself holds
 * no per-Game state, so one copy serves every Game the process builds.
 */
#include "game/app/GameFeatures.h"

#include "game/arena/ArenaFeature.h"
#include "game/battle/BattleFeature.h"
#include "game/campaign/CampaignFeature.h"
#include "game/chat/ChatFeature.h"
#include "game/city/CityFeature.h"
#include "game/dispatch/DispatchFeature.h"
#include "game/equip/EquipFeature.h"
#include "game/friends/FriendsFeature.h"
#include "game/growth/GrowthFeature.h"
#include "game/hero/HeroFeature.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/mall/MallFeature.h"
#include "game/popups/PopupsFeature.h"
#include "game/shop/ShopFeature.h"
#include "game/summon/SummonFeature.h"
#include "game/tasks/TasksFeature.h"
#include "game/tower/TowerFeature.h"
#include "game/ui/NetFeature.h"
#include "game/union/UnionFeature.h"

namespace zq {

// The list is a function-local static, built on the first call and shared afterwards. It stores
// just names and function pointers, so nothing of a discarded Game survives in it.
const std::vector<FeatureFolder>& featureFolders() {
    static const std::vector<FeatureFolder> folders = {
        {"ui", registerNetFeature},
        {"popups", registerPopupsFeature},
        {"city", registerCityFeature},
        {"tasks", registerTasksFeature},
        {"campaign", registerCampaignFeature},
        {"equip", registerEquipFeature},
        {"hero", registerHeroFeature},
        {"summon", registerSummonFeature},
        {"growth", registerGrowthFeature},
        {"battle", registerBattleFeature},
        {"arena", registerArenaFeature},
        {"labyrinth", registerLabyrinthFeature},
        {"mall", registerMallFeature},
        {"shop", registerShopFeature},
        {"chat", registerChatScreens},
        {"friends", registerFriendsFeature},
        {"union", registerUnionFeature},
        {"dispatch", registerDispatchFeature},
        {"tower", registerTowerFeature},
    };
    return folders;
}

// Runs the folders strictly in table order; moving a line in the table changes the order of
// registration.
void registerFeatures(FeatureRegistry& registry) {
    for (const FeatureFolder& folder : featureFolders()) folder.registerAll(registry);
}

// Moves only each entry's row, dropping whatever else the registry kept beside it. Routes and
// function types go through their owners' add methods, while task and invest jumps are appended
// straight to the jump table's lists, so two jumps for the same target would both be kept there.
void addFeatureWays(FeatureRegistry& registry, PanelRouter& router, FuncDispatcher& funcs,
                    TaskJumpTable& jumps) {
    for (auto& e : registry.routes.take()) router.addRoute(std::move(e.row));
    for (auto& e : registry.funcTypes.take()) funcs.addFuncType(std::move(e.row));
    for (auto& e : registry.taskJumps.take()) jumps.tasks.push_back(std::move(e.row));
    for (auto& e : registry.investJumps.take()) jumps.invest.push_back(std::move(e.row));
}

}  // namespace zq
