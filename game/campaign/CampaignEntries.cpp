// The campaign's ways in: its page, its routes (a stage's videos, the idle rewards, a friend's team), the
// quick idle function and the investment goals that end on the campaign page.

#include "game/campaign/CampaignFeature.h"
#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Router.h"

namespace zq {

// Fills three tables of the registry: routes, function types and investment jumps. A route with a
// request hands its completion callback to a server call, and its args step then builds the
// panel's parameters from the caller's params and the reply.
void registerCampaignEntries(FeatureRegistry& registry) {
    registry.routes.add({.route = "blockVideoList",
                         .request =
                             [](GameApis& api, const Value& params, RpcCallback done) {
                                 // The node id comes from the caller's params; the line-up is
                                 // passed empty because this call sends no team.
                                 api.BlockApi.BlockAction(std::move(done), 7, params.getInt("blockNodeId"),
                                                          TeamHeros{});
                             },
                         .panel = "battleVideoList",
                         .args =
                             [](const Value& params, const Value& reply) {
                                 // The params are const, so a copy is extended: blockNodeId stays
                                 // available to the panel beside the reply under "data".
                                 Value p = params;
                                 p.set("mode", Value(int64_t{2}));
                                 p.set("data", reply);
                                 return p;
                             }});
    // Needs nothing from the caller, so the request ignores its params.
    registry.routes.add({.route = "blockHangUp",
                         .request = [](GameApis& api, const Value&,
                                       RpcCallback done) { api.BlockApi.BlockAction(std::move(done), 4); },
                         .panel = "blockHangUp",
                         .args = routeParamsWithData});
    registry.routes.add({.route = "blockFriendTeam",
                         .request =
                             [](GameApis& api, const Value& params, RpcCallback done) {
                                 api.PlayerApi.GetUserProfile(std::move(done), 0, params.getInt("user_id"),
                                                              std::string("0"));
                             },
                         .panel = "friendInfo2",
                         .args =
                             [](const Value&, const Value& reply) {
                                 // Unlike the video route, the caller's params are dropped: the
                                 // panel receives the reply under "user" and nothing else.
                                 return Value::record({{"user", reply}});
                             }});
    // No request and no args, so nothing is fetched for this page.
    registry.routes.add(
        {.route = "street2", .panel = "street2", .bottomPage = num(BottomTag::BOTTOM_TAG_STREET)});

    registry.funcTypes.add({.funcType = num(FuncType::FuncType_BlockHangUp_Quick),
                            .run = [](const FuncTypeSteps& s) { s.panel("blockHangUp_quick", Value()); }});

    // Names the function type registered just above, so both entries must keep the same id.
    registry.investJumps.add(
        {.type = 311, .act = InvestJumpAct::QuickIdle, .func = num(FuncType::FuncType_BlockHangUp_Quick)});
    registry.investJumps.add({.type = 333, .act = InvestJumpAct::Attack});
    registry.investJumps.add({.type = 335, .act = InvestJumpAct::Campaign});
}

}  // namespace zq
