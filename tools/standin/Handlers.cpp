#include "tools/standin/Handlers.h"

#include <array>

namespace standin {
namespace {

// An action whose request may carry the tutorial progress: saved only when the action succeeded.
template <Handler H>
Reply withKeyValues(HandlerContext& ctx, const nlohmann::json& request) {
    Reply reply = H(ctx, request);
    if (reply.result == result::kOk) saveActionKeyValues(ctx, request);
    return reply;
}

constexpr std::array kHandlers = {
    HandlerRow{.request = "ReqUserLogin", .needsLogin = false, .handler = &onUserLogin},
    HandlerRow{.request = "ReqClientKeepAlive", .needsLogin = true, .handler = &onClientKeepAlive},
    HandlerRow{.request = "ReqClientLog", .needsLogin = true, .handler = &onClientLog},
    HandlerRow{.request = "ReqGetAccountRoles", .needsLogin = true, .handler = &onGetAccountRoles},
    HandlerRow{.request = "ReqTowerAction", .needsLogin = true, .handler = &withKeyValues<&onTowerAction>},
    HandlerRow{.request = "ReqLeaderBoardAction", .needsLogin = true, .handler = &onLeaderBoardAction},
    HandlerRow{.request = "ReqBlockAction", .needsLogin = true, .handler = &withKeyValues<&onBlockAction>},
    HandlerRow{.request = "ReqArenaUserAction", .needsLogin = true, .handler = &onArenaUserAction},
    HandlerRow{.request = "ReqArenaUserChampionshipAction",
               .needsLogin = true,
               .handler = &onArenaUserChampionshipAction},
    HandlerRow{.request = "ReqGetUserProfile", .needsLogin = true, .handler = &onGetUserProfile},
    HandlerRow{.request = "ReqGetHeroDetail", .needsLogin = true, .handler = &onGetHeroDetail},
    HandlerRow{.request = "ReqHeroWishAction", .needsLogin = true, .handler = &onHeroWishAction},
    HandlerRow{.request = "ReqGetAllyDetail", .needsLogin = true, .handler = &onGetAllyDetail},
    HandlerRow{.request = "ReqAllyList", .needsLogin = true, .handler = &onAllyList},
    HandlerRow{.request = "ReqGetAllyMember", .needsLogin = true, .handler = &onGetAllyMember},
    HandlerRow{.request = "ReqGetAllyLog", .needsLogin = true, .handler = &onGetAllyLog},
    HandlerRow{.request = "ReqAllyMemberAction", .needsLogin = true, .handler = &onAllyMemberAction},
    HandlerRow{.request = "ReqAllyAllyApplyAction", .needsLogin = true, .handler = &onAllyAllyApplyAction},
    HandlerRow{.request = "ReqSetAllyInfo", .needsLogin = true, .handler = &onSetAllyInfo},
    HandlerRow{.request = "ReqAllyDismiss", .needsLogin = true, .handler = &onAllyDismiss},
    HandlerRow{.request = "ReqTaskDispatchAction", .needsLogin = true, .handler = &onTaskDispatchAction},
    HandlerRow{.request = "ReqTaskDailyAction", .needsLogin = true, .handler = &onTaskDailyAction},
    HandlerRow{.request = "ReqTaskWeeklyAction", .needsLogin = true, .handler = &onTaskWeeklyAction},
    HandlerRow{.request = "ReqTaskAchieveAction", .needsLogin = true, .handler = &onTaskAchieveAction},
    HandlerRow{.request = "ReqTaskNoviceAction", .needsLogin = true, .handler = &onTaskNoviceAction},
    HandlerRow{
        .request = "ReqTaskDispatchHeroAction", .needsLogin = true, .handler = &onTaskDispatchHeroAction},
    HandlerRow{.request = "ReqRouletteNewAction", .needsLogin = true, .handler = &onRouletteNewAction},
    HandlerRow{.request = "ReqHeroRecruit", .needsLogin = true, .handler = &withKeyValues<&onHeroRecruit>},
    HandlerRow{.request = "ReqTakeHeroGainBonus", .needsLogin = true, .handler = &onTakeHeroGainBonus},
    HandlerRow{.request = "ReqUserKeyValue", .needsLogin = true, .handler = &onUserKeyValue},
    HandlerRow{.request = "ReqUserRename", .needsLogin = true, .handler = &withKeyValues<&onUserRename>},
    HandlerRow{.request = "ReqGiftCode", .needsLogin = true, .handler = &onGiftCode},
    HandlerRow{.request = "ReqSetUserOption", .needsLogin = true, .handler = &onSetUserOption},
    HandlerRow{.request = "ReqTeamSet", .needsLogin = true, .handler = &withKeyValues<&onTeamSet>},
    HandlerRow{.request = "ReqHeroTrial", .needsLogin = true, .handler = &onHeroTrial},
    HandlerRow{.request = "ReqHeroDecompose", .needsLogin = true, .handler = &onHeroDecompose},
    HandlerRow{.request = "ReqHeroReset", .needsLogin = true, .handler = &onHeroReset},
    HandlerRow{.request = "ReqHeroRollback", .needsLogin = true, .handler = &onHeroRollback},
    HandlerRow{.request = "ReqHeroTrain", .needsLogin = true, .handler = &onHeroTrain},
    HandlerRow{.request = "ReqBatchHeroGradate", .needsLogin = true, .handler = &onBatchHeroGradate},
    HandlerRow{.request = "ReqHeroLevelUp", .needsLogin = true, .handler = &withKeyValues<&onHeroLevelUp>},
    HandlerRow{
        .request = "ReqHeroSetEquips", .needsLogin = true, .handler = &withKeyValues<&onHeroSetEquips>},
    HandlerRow{.request = "ReqHeroExchangeEquip", .needsLogin = true, .handler = &onHeroExchangeEquip},
    HandlerRow{.request = "ReqMercenaryAction", .needsLogin = true, .handler = &onMercenaryAction},
    HandlerRow{.request = "ReqItemUse", .needsLogin = true, .handler = &withKeyValues<&onItemUse>},
    HandlerRow{.request = "ReqItemSell", .needsLogin = true, .handler = &onItemSell},
    HandlerRow{.request = "ReqEquipUpgrade", .needsLogin = true, .handler = &onEquipUpgrade},
    HandlerRow{.request = "ReqMallBuy", .needsLogin = true, .handler = &onMallBuy},
    HandlerRow{.request = "ReqTakeMedalBonus", .needsLogin = true, .handler = &onTakeMedalBonus},
    HandlerRow{.request = "ReqTakeFreeTopupBonus", .needsLogin = true, .handler = &onTakeFreeTopupBonus},
    HandlerRow{.request = "ReqTakeEventBonus", .needsLogin = true, .handler = &onTakeEventBonus},
    HandlerRow{.request = "ReqTakeVIPBonus", .needsLogin = true, .handler = &onTakeVIPBonus},
    HandlerRow{.request = "ReqEvtExchange", .needsLogin = true, .handler = &onEvtExchange},
    HandlerRow{.request = "ReqEvtInvest", .needsLogin = true, .handler = &onEvtInvest},
    HandlerRow{.request = "ReqStoreAction", .needsLogin = true, .handler = &onStoreAction},
    HandlerRow{.request = "ReqLabyrinthAction", .needsLogin = true, .handler = &onLabyrinthAction},
    HandlerRow{.request = "ReqGetChat", .needsLogin = true, .handler = &onGetChat},
    HandlerRow{.request = "ReqGetSnsGroups", .needsLogin = true, .handler = &onGetSnsGroups},
    HandlerRow{.request = "ReqGetFriends", .needsLogin = true, .handler = &onGetFriends},
    HandlerRow{.request = "ReqBlackListAction", .needsLogin = true, .handler = &onBlackListAction},
    HandlerRow{.request = "ReqFriendApply", .needsLogin = true, .handler = &onFriendApply},
    HandlerRow{.request = "ReqGetRecommendFriends", .needsLogin = true, .handler = &onGetRecommendFriends},
    HandlerRow{.request = "ReqRemoveFriend", .needsLogin = true, .handler = &onRemoveFriend},
    HandlerRow{.request = "ReqFriendPoint", .needsLogin = true, .handler = &onFriendPoint},
    HandlerRow{.request = "ReqGetMercenaryLists", .needsLogin = true, .handler = &onGetMercenaryLists},
    HandlerRow{.request = "ReqChannelSubscribe", .needsLogin = true, .handler = &onChannelSubscribe},
    HandlerRow{.request = "ReqChat", .needsLogin = true, .handler = &onChat},
    HandlerRow{.request = "ReqChannelMessage", .needsLogin = true, .handler = &onChannelMessage},
    HandlerRow{.request = "ReqTranslate", .needsLogin = true, .handler = &onTranslate},
    HandlerRow{.request = "ReqChatReport", .needsLogin = true, .handler = &onChatReport},
    HandlerRow{.request = "ReqChatShare", .needsLogin = true, .handler = &onChatShare},
    HandlerRow{.request = "ReqSnsGroupAction", .needsLogin = true, .handler = &onSnsGroupAction},
    HandlerRow{.request = "ReqUserAllyInviteAction", .needsLogin = true, .handler = &onUserAllyInviteAction},
    HandlerRow{.request = "ReqUserAllyApplyAction", .needsLogin = true, .handler = &onUserAllyApplyAction},
    HandlerRow{.request = "ReqAllyAutoJoin", .needsLogin = true, .handler = &onAllyAutoJoin},
    HandlerRow{.request = "ReqAllyCreate", .needsLogin = true, .handler = &onAllyCreate},
    HandlerRow{.request = "ReqAllyAllyInviteAction", .needsLogin = true, .handler = &onAllyAllyInviteAction},
    HandlerRow{.request = "ReqGetRpt", .needsLogin = true, .handler = &onGetRpt},
    HandlerRow{.request = "ReqRptAction", .needsLogin = true, .handler = &onRptAction},
    HandlerRow{.request = "ReqKingdomPlusAction", .needsLogin = true, .handler = &onKingdomPlusAction},
    HandlerRow{.request = "ReqKingdomTechAction", .needsLogin = true, .handler = &onKingdomTechAction},
    HandlerRow{.request = "ReqKingdomBossAction", .needsLogin = true, .handler = &onKingdomBossAction},
    HandlerRow{.request = "ReqAllyBossFight", .needsLogin = true, .handler = &onAllyBossFight},
    HandlerRow{.request = "ReqAllyBossOpen", .needsLogin = true, .handler = &onAllyBossOpen},
    HandlerRow{.request = "ReqAllyBossAction", .needsLogin = true, .handler = &onAllyBossAction},
};

}  // namespace

std::span<const HandlerRow> handlerTable() {
    return kHandlers;
}

const HandlerRow* findHandler(std::string_view request) {
    for (const auto& row : kHandlers)
        if (row.request == request) return &row;
    return nullptr;
}

}  // namespace standin
