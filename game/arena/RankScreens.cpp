#include "game/arena/RankScreens.h"

#include "game/battle/BattlePlayback.h"
#include "game/net/api/GameApis.h"
#include "game/ui/HeroCells.h"

namespace zq {

void RankPanel::boardAction(std::function<void(const Value& reply)> onOk, int64_t action, int64_t category,
                            std::optional<int64_t> target) {
    if (!ctx().apis) return;
    ctx().apis->UserApi.LeaderBoardAction(
        whileShown([onOk = std::move(onOk)](const RpcRet& ret, const Value& reply) {
            if (ret.retcode == WCODE::OK) onOk(reply);
        }),
        action, category, target);
}

std::string RankPanel::boardName(int64_t category) const {
    return ctx().lan(RANKNAME(rankClientOf(category)));
}

void RankPanel::fillHead(eng::Node* holder, const Value* user) {
    eng::Node* cell = holder ? placeCell(ctx().layouts, holder, "headBag03", "pnl01_a1") : nullptr;
    if (!cell || !ctx().cells) return;
    if (user && user->getInt("user_id") != 0)
        setItem_headBag03Csd(*ctx().cells, cell,
                             PlayerHeadParams{.numLevel = user->getInt("usr_lvl"),
                                              .picType = {},
                                              .numPicId = user->getInt("avatar", 1)});
    else
        setItem_headBag03Csd(*ctx().cells, cell, PlayerHeadParams{.numLevel = {}, .picType = -1, .numPicId = {}});
}

const RankEntry* RankPanel::rankEntry(int64_t category) const {
    const PushState* push = pushState();
    if (!push) return nullptr;
    auto it = push->RankData.find(category);
    return it == push->RankData.end() ? nullptr : &it->second;
}

}  // namespace zq
