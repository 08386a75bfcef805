// The answers the server gives, one row per request name, as the features add them: each feature's
// header declares its register functions and what other features take from it; this header brings them
// all together for the dispatcher (and for tests that drive handlers directly).
#pragma once

#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/BattleHandlers.h"
#include "tools/standin/CampaignHandlers.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/CityHandlers.h"
#include "tools/standin/DispatchHandlers.h"
#include "tools/standin/EquipHandlers.h"
#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/GrowthHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/LabyrinthHandlers.h"
#include "tools/standin/LoginHandlers.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/ShopHandlers.h"
#include "tools/standin/SummonHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/TowerHandlers.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/UnionHandlers.h"

#include <span>
#include <string_view>

namespace standin {

// Every feature's rows, built once.
std::span<const HandlerRow> handlerTable();
const HandlerRow* findHandler(std::string_view request);

}  // namespace standin
