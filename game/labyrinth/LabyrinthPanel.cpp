/*
 * Gives the node panels one way to send a step, to take cells out of layouts and to fill cards and
 * run heads. An OK reply goes first to the map's handler and then to the sender's follow-up, so
 * the follow-up runs after the map has merged the step. Cells come from prototypes kept per panel
 * in layouts_, and a cell already under its holder is found again by name. Labels, bars and
 * pictures are also looked up by name, and one that a layout lacks is skipped.
 */
#include "game/labyrinth/LabyrinthPanel.h"
#include "game/core/keys/LabyrinthKeys.h"

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "game/config/LabyrinthCfg.h"
#include "game/friends/Mercenary.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroPics.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"

namespace zq {

bool fillLabyrinthTreasureCard(const CellEnv& env, eng::Node* card, int64_t id) {
    if (!card) return false;
    const auto* row = env.cfg.get_t_kd_cfg_maze_treasure_by(id);
    if (!row) {
        env.log.info(fmt::format("pillageBuffItem: treasure {} has no design row", id));
        return false;
    }
    auto* force = dynamic_cast<eng::Widget*>(card->findChildByName("imgForce"));
    if (row->Force == 0)
        setHeroTypePicForLabyrinth(force, row->Type);
    else
        setForceTypeBigPicForLabyrinth(force, row->Force);
    if (auto* name = dynamic_cast<eng::Text*>(card->findChildByName("lblName"))) {
        name->setString(env.text.lan(Value(row->Name)));
        // A grade without a colour leaves the label in the colour the layout gave it.
        if (const auto c = treasureGradeColor(row->Quality)) name->setTextColor({c->r, c->g, c->b, 255});
    }
    if (auto* q = dynamic_cast<eng::PictureWidget*>(card->findChildByName("imgQuality")))
        q->loadTexture(treasureGradeIcon(row->Quality));
    if (auto* pic = dynamic_cast<eng::PictureWidget*>(card->findChildByName("imgPic")))
        pic->loadTexture(treasurePicture(row->Pic));
    // The values go in after the translation, so the placeholders that count are those of the
    // translated text.
    if (auto* text = dynamic_cast<eng::Text*>(card->findChildByName("lblExplain")))
        text->setString(treasureExplain(env.text.lan(Value(row->Explain1)), row->ViewParm));
    return true;
}

void setRunHeadBars(eng::Node& item, bool dead, float health, float fury) {
    if (eng::Node* shade = item.findChildByName("nodeDeadBg")) shade->setVisible(dead);
    if (auto* bar = dynamic_cast<eng::LoadingBar*>(item.findChildByName("lifeBar"))) bar->setPercent(health);
    if (auto* bar = dynamic_cast<eng::LoadingBar*>(item.findChildByName("energyBar"))) bar->setPercent(fury);
}

void LabyrinthPanel::send(int64_t action, std::optional<int64_t> path, std::optional<int64_t> pos,
                          std::function<void(const Value&)> then) {
    if (!ctx().apis) return;
    // The callback captures the context and not the panel, because it can run after the panel has
    // closed. Only the part wrapped in whileShown depends on the panel.
    PanelContext& c = ctx();
    auto shown = whileShown([then = std::move(then)](const Value& reply) {
        if (then) then(reply);
    });
    c.apis->LabyrinthApi.LabyrinthAction(
        [&c, shown](const RpcRet& ret, const Value& reply) mutable {
            if (ret.retcode != WCODE::OK) return;
            if (c.otherHandler.has(keys::pillage_refresh)) c.otherHandler.call(keys::pillage_refresh, reply);
            shown(reply);
        },
        action, path, std::nullopt, pos);
}

void LabyrinthPanel::toast(std::string_view source) const {
    if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(source), 1);
}

void LabyrinthPanel::openPanel(std::string_view name, PanelParams params) const {
    if (ctx().panels) ctx().panels->open(name, std::move(params));
}

void LabyrinthPanel::setTextIn(eng::Node* parent, std::string_view name, const std::string& text) {
    if (!parent) return;
    if (auto* t = dynamic_cast<eng::Text*>(parent->findChildByName(name))) t->setString(text);
}

eng::Node* LabyrinthPanel::cellUnder(eng::Node* holder, std::string_view layout, std::string_view cell) const {
    if (!holder) return nullptr;
    // Finds the cell added by an earlier call, so filling the same holder again reuses it and does
    // not stack a second copy on top.
    if (eng::Node* have = holder->getChildByName(cell)) return have;
    eng::NodePtr taken = takeCell(layout, cell);
    if (!taken) return nullptr;
    holder->addChild(taken);
    return taken.get();
}

eng::NodePtr LabyrinthPanel::takeCell(std::string_view layout, std::string_view cell) const {
    auto at = layouts_.find(layout);
    if (at == layouts_.end())
        at = layouts_.emplace(std::string(layout), CellPrototype(std::string(layout))).first;
    // load owns the fresh tree and found is a bare pointer into it, so load has to live until the
    // cell has been detached.
    eng::LayoutLoad load = at->second.make(ctx().layouts);
    eng::Node* found = load ? load.root->findChildByName(cell) : nullptr;
    if (!found) {
        ctx().error(fmt::format("{}: no {}", layout, cell));
        return nullptr;
    }
    // The extra reference has to come first: removeFromParent drops the parent's one, and the rest
    // of the tree goes when load leaves scope.
    auto keep = found->shared_from_this();
    found->removeFromParent(false);
    return keep;
}

eng::Node* LabyrinthPanel::runHead(eng::Node* item) const {
    return item ? cellUnder(item->findChildByName("nodeHead"), "headBag01Pillage", "pnlHead140") : nullptr;
}

void LabyrinthPanel::openHeroDetail(int64_t gid, int64_t level, int64_t sumColor, int64_t sumLevel,
                                    std::optional<int64_t> power) const {
    if (!ctx().rules || !ctx().cfg) return;
    HeroInfoHero hero = mercenaryInfoHero(gid, level, getMercenaryEquipTable(*ctx().rules, gid, sumColor, sumLevel));
    hero.power = power;
    if (auto params = heroInfoHeroParams(*ctx().rules, hero, num(HeroMode::HeroModeMercenary)))
        openPanel("heroInfo", *params);
}

}  // namespace zq
