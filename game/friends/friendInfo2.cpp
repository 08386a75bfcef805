// friendInfo2: another player's card, opened with {user = the player's record or a record holding it under
// user, layer = the opening panel's name}. It shows what the record carries (head, level, name, home
// server, id and union) as plain text, and keeps the layer: a card opened by the championship ("match")
// also shows the last line-ups button, which asks for that player's championship teams and opens them.

#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/friends/FriendsFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

class friendInfo2 final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        name_ = bind<eng::Text>("lblName");
        level_ = bind<eng::Text>("lblLevel");
        server_ = bind<eng::Text>("lblServer");
        id_ = bind<eng::Text>("lblId");
        union_ = bind<eng::Text>("lblUnion");
        icon_ = bind<eng::Widget>("imgPlayerIcon");
        lineup_ = bind<eng::Widget>("btnLineup");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap(lineup_, [this] { showLineups(); });
    }

    void onEnter() override {
        user_ = params().getTable("user");
        if (user_.getTable("user").isTable()) user_ = user_.getTable("user");
        layer_ = params().getString("layer");
        const GameUserInfo info = getGameUserInfo(ctx().text, user_);
        if (ctx().cfg) setPlayerIconPic(*ctx().cfg, icon_, info.avatar, 1);
        if (level_) level_->setString(std::to_string(info.usr_lvl));
        setUserName(ctx().text, name_, info.name);
        const int64_t server = user_.getInt("born_srvr", user_.getInt("srvr_id", 0));
        if (server_) server_->setString(server ? std::to_string(server) : std::string("--"));
        if (id_) id_->setString(std::to_string(info.user_id));
        const Value ally = params().getTable("user").getTable("ally");
        if (union_)
            union_->setString(getUnionNameByParams(ally.getString("flag"), ally.getString("name")));
        if (lineup_) lineup_->setVisible(layer_ == "match");
    }

    const std::string& layer() const { return layer_; }

private:
    void showLineups() {
        if (!ctx().apis) return;
        ctx().apis->ArenaApi.ArenaUserChampionshipAction(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode == WCODE::OK)
                    ctx().panels->open("matchTeam", Value::record({{"data", reply}, {"mode", Value(int64_t{2})}}));
            }),
            2, user_.getInt("user_id"));
    }

    eng::Text* name_ = nullptr;
    eng::Text* level_ = nullptr;
    eng::Text* server_ = nullptr;
    eng::Text* id_ = nullptr;
    eng::Text* union_ = nullptr;
    eng::Widget* icon_ = nullptr;
    eng::Widget* lineup_ = nullptr;
    Value user_;
    std::string layer_;
};

}  // namespace

void registerFriendInfo2Panel(PanelFactory& panels) {
    panels.add<friendInfo2>("friendInfo2");
}

}  // namespace zq
