// arenaEnemyTeam: another arena player's defence team, read from the stored arena record's team: the head
// picture, level, name, arena power, union and home server, and the five heroes with their levels. The
// opener stores the team before it opens the popup; the popup reads no parameter and sends nothing.
// Closed by btnClose, the shade or the back key.
//
// A line-up longer than five is cut at five; a hero the tables do not know shows the empty head (logged
// once); a record without a team shows an empty line-up.

#include <fmt/format.h>
#include <array>

#include "engine/ui/Text.h"
#include "game/arena/ArenaFeature.h"
#include "game/battle/BattlePlayback.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

class arenaEnemyTeam final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        name_ = bind<eng::Text>("lblName");
        level_ = bind<eng::Text>("lblLevel");
        power_ = bind<eng::Text>("lblPower");
        unionTit_ = bind<eng::Text>("lblUnionTit");
        union_ = bind<eng::Text>("lblUnion");
        serverTit_ = bind<eng::Text>("lblServerTit");
        server_ = bind<eng::Text>("lblServer");
        icon_ = bind<eng::Widget>("imgPlayerIcon");
        for (int i = 0; i < TeamPosMaxNum; ++i)
            heads_[i] = placeCell(ctx().layouts, bind(fmt::format("nodeHead0{}", i + 1)), "headBag01",
                                  "pnl01_headBag01");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value team = ctx().data.get("arena").getTable("team");
        const Value target = team.getTable("target");
        const GameUserInfo user = getGameUserInfo(ctx().text, target.getTable("user"));
        const GameAllyInfo ally = getGameAllyInfo(target.getTable("ally"));
        if (ctx().cfg) setPlayerIconPic(*ctx().cfg, icon_, user.avatar, 1);
        level_->setString(std::to_string(user.usr_lvl));
        setUserName(ctx().text, name_, user.name);
        power_->setString(getPowerShow(target.getInt("arena_power")));
        unionTit_->setString(ctx().lan("联盟") + ": ");
        union_->setString(ally.flag.empty() ? "--" : "[" + ally.flag + "]" + ally.name);
        serverTit_->setString(ctx().lan("服务器") + ":");
        server_->setString(std::to_string(user.born_srvr));
        const Value heroes = team.getTable("team").getTable("hero");
        for (int i = 0; i < TeamPosMaxNum; ++i) {
            if (!heads_[i] || !ctx().cells) continue;
            const Value hero = heroes.isTable() ? heroes.get(static_cast<size_t>(i) + 1) : Value();
            int64_t gid = hero.getInt("gid");
            if (gid != 0 && ctx().cfg && !ctx().cfg->get_t_kd_cfg_hero_by(gid)) {
                if (ctx().rules) ctx().rules->missingRows.report("t_kd_cfg_hero", gid);
                gid = 0;
            }
            if (gid == 0)
                fillHeroHead(*ctx().cells, heads_[i], HeadParams{.gid = 0});
            else
                fillHeroHead(*ctx().cells, heads_[i],
                             HeadParams{.gid = gid, .numLevel = hero.getInt("lvl"), .isShowLevel = true});
        }
    }

private:
    eng::Text* name_ = nullptr;
    eng::Text* level_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Text* unionTit_ = nullptr;
    eng::Text* union_ = nullptr;
    eng::Text* serverTit_ = nullptr;
    eng::Text* server_ = nullptr;
    eng::Widget* icon_ = nullptr;
    std::array<eng::Node*, TeamPosMaxNum> heads_{};
};

}  // namespace

void registerArenaEnemyTeam(PanelFactory& panels) {
    panels.add<arenaEnemyTeam>("arenaEnemyTeam");
}

}  // namespace zq
