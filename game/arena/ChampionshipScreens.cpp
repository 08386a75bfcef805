/*
 * Gives the championship screens one way to send their request, format a player's union and open a
 * player card. Replies pass through whileShown and reach the caller as a success flag plus the
 * reply, so the screens need not look at return codes.
 */
#include "game/arena/ChampionshipScreens.h"

#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/ui/PnlMgr.h"

namespace zq {

std::string matchUnionTag(const Value& user) {
    const std::string tag = user.getString("ally_flag");
    return tag.empty() ? std::string("--") : "[" + tag + "]";
}

std::string matchUnionLine(const Value& user) {
    const std::string tag = user.getString("ally_flag");
    return tag.empty() ? std::string("--") : "[" + tag + "]" + user.getString("ally_name");
}

bool ChampionshipPanel::championshipRequest(std::function<void(bool ok, const Value& reply)> onReply,
                                            int64_t action, int64_t userId, int64_t fightId, int64_t seqno) {
    if (!ctx().apis) return false;
    ctx().apis->ArenaApi.ArenaUserChampionshipAction(
        whileShown([onReply = std::move(onReply)](const RpcRet& ret, const Value& reply) {
            onReply(ret.retcode == WCODE::OK, reply);
        }),
        action, userId, fightId, seqno);
    // True means the request went out; success or failure arrives later through onReply.
    return true;
}

void ChampionshipPanel::openPlayerCard(const Value& user, int mode) {
    if (!user.isTable()) return;
    const int64_t id = user.getInt("user_id");
    if (id == 0 || id == selfId() || !ctx().panels) return;
    // The card gets a clone, keeping its changes away from the caller's record.
    Value params = Value::record({{"user", clone(user)}});
    if (mode == 2) params.set("layer", Value("match"));
    ctx().panels->open("friendInfo2", params);
}

int64_t ChampionshipPanel::selfId() const {
    return getUserId(ctx().data);
}

void registerChampionshipPanels(PanelFactory& panels, ArenaHooksPtr hooks) {
    registerChampionship(panels, hooks);
    // The hooks are moved only here, at their last use; the call before still needs them.
    registerChampionshipRecord(panels, std::move(hooks));
    registerChampionshipPastChampion(panels);
    registerChampionshipTeam(panels);
}

}  // namespace zq
