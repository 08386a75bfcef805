#pragma once
// The labyrinth's answers and the run's rules its files share.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerLabyrinthShopHandlers(HandlerTable& table);
Reply onLabyrinthAction(HandlerContext& ctx, const nlohmann::json& request);

// The labyrinth run's fight, action 2 of ReqLabyrinthAction (its other actions are
// LabyrinthShopHandlers.cpp's).
inline constexpr std::int64_t kLabyrinthFight = 2;
// A labyrinth map's status after a won node: a treasure offer waits, or (on the last level) the chest.
inline constexpr std::int64_t kLabyrinthTreasureOffer = 1;
inline constexpr std::int64_t kLabyrinthChestReady = 2;
Reply labyrinthFight(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& request);
// What a ReqLabyrinthAction asks beside the fight's line-up (team_hero); each 0 when absent.
struct LabyrinthActionRequest {
    std::int64_t action = 0;
    std::int64_t path = 0;  // the node of the next level to step on, or the next map
    std::int64_t pos = 0;   // the hire, good or treasure taken, 1-based
};
LabyrinthActionRequest labyrinthActionOf(const nlohmann::json& request);
// The labyrinth run's season, maps, steps, nodes and chest (LabyrinthRunHandlers.cpp): the reply of actions
// 0, 1, 3, 6, 7, 8, 9 and 10 of a drawn run, and of a request for a replaced or expired run; nullopt for the
// fight and for the shop of a run seeded without a map.
std::optional<Reply> labyrinthRunAction(HandlerContext& ctx, nlohmann::json& player,
                                        const nlohmann::json& request);
// The kind of the node the map's cur_level and cur_node name; 0 for none.
std::int64_t labyrinthNodeKind(const nlohmann::json& map);
// A hero joining the run's roster in its next free slot.
nlohmann::json& labyrinthJoin(nlohmann::json& run, nlohmann::json entry);
// Three treasure ids drawn for the node just won, stored as the run's pending offer.
nlohmann::json labyrinthOfferTreasures(const zq::CfgMgr& cfg, nlohmann::json& run);

}  // namespace standin
