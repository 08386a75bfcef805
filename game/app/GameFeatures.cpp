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

void registerFeatures(FeatureRegistry& registry) {
    registerNetFeature(registry);
    registerPopupsFeature(registry);
    registerCityFeature(registry);
    registerTasksFeature(registry);
    registerCampaignFeature(registry);
    registerEquipFeature(registry);
    registerHeroFeature(registry);
    registerSummonFeature(registry);
    registerGrowthFeature(registry);
    registerBattleFeature(registry);
    registerArenaFeature(registry);
    registerLabyrinthFeature(registry);
    registerMallFeature(registry);
    registerShopFeature(registry);
    registerChatScreens(registry);
    registerFriendsFeature(registry);
    registerUnionFeature(registry);
    registerDispatchFeature(registry);
    registerTowerFeature(registry);
}

}  // namespace zq
