/*
 * Sends the leaderboard request and looks up names and pushed entries for the screens built on
 * RankPanel.
 */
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
            // Failed replies end here, so onOk can take the reply as a successful one.
            if (ret.retcode == WCODE::OK) onOk(reply);
        }),
        action, category, target);
}

std::string RankPanel::boardName(int64_t category) const {
    return ctx().lan(RANKNAME(rankClientOf(category)));
}

const RankEntry* RankPanel::rankEntry(int64_t category) const {
    const PushState* push = pushState();
    if (!push) return nullptr;
    auto it = push->RankData.find(category);
    // The pointer leads into RankData itself, so it must not be kept beyond the entry's life.
    return it == push->RankData.end() ? nullptr : &it->second;
}

}  // namespace zq
