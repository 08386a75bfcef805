// blockFriendTeam: one player's card from a profile reply, {data}: avatar and level, name, union ("[tag]"
// and its name, "--" without a tag), the label of the player's stage, power and the five heroes of the
// player's stage team (an empty head where the team has no hero). Closed by btnClose, the shade or the back
// key. Names and union texts come from players and are shown as they are.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/campaign/CampaignFeature.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignRules.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

constexpr int kTeamSize = 5;

class blockFriendTeam final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value data = params().get("data");
        const Value user = data.getTable("user");
        const GameUserInfo info = getGameUserInfo(ctx().text, user);
        setUserName(ctx().text, child("lblName"), info.name);
        const Value ally = data.getTable("ally");
        setText("lblUnion", getUnionNameByParams(ally.getString("flag"), ally.getString("name")));
        const int64_t node = data.getInt("cur_node");
        setText("lblNode", node != 0 && ctx().rules ? getBlockNodeSeqno(*ctx().rules, node) : "");
        const Value power = data.getTable("power");
        setText("lblPower", getPowerShow(power.getInt(1)));

        if (!ctx().cells) return;
        if (eng::Node* head = place("nodeHead", "headBag03", "pnl01_a1"))
            fillPlayerHead(*ctx().cells, head,
                           PlayerHeadParams{.numLevel = info.usr_lvl, .numPicId = info.avatar});
        const Value heroes = data.getTable("team_block").getTable("hero");
        for (int i = 1; i <= kTeamSize; ++i) {
            eng::Node* cell = place(fmt::format("nodeHero{}", i), "headBag01", "pnl01_headBag01");
            if (!cell) continue;
            const Value hero = heroes.getTable(i);
            const int64_t gid = hero.getInt("gid");
            if (gid != 0)
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = gid, .numLevel = hero.getInt("lvl", 1)});
            else
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = 0});
        }
    }

    void onReturn() override { close(); }

private:
    void setText(const char* name, const std::string& value) {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(value);
    }
    // The cell of a head template inside a holder, made once per opening of the panel's layout.
    eng::Node* place(const std::string& holderName, const char* layout, const char* cellName) {
        return placeWidgetOnce(ctx().layouts, child(holderName), layout, cellName);
    }
};

}  // namespace

void registerBlockFriendTeam(PanelFactory& panels) {
    panels.add<blockFriendTeam>("blockFriendTeam");
}

}  // namespace zq
