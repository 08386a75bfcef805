/*
 * Holds the building blocks of the mall's pages: the tab strip, the way out, and the filling of
 * gift slots, privilege rows and the level-up banner. bindMallTabs finds the strip's nodes and
 * sets the taps once, and showMallTabs then sets pictures and dots from its result as often as
 * needed. A tap on a tab closes the other pages through their handlers before it opens its own.
 * Layout nodes are looked up by name, so renaming one in a layout silently drops what depends on
 * it.
 */
#include "game/mall/MallPage.h"
#include "game/core/keys/CityKeys.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "game/config/VipCfg.h"
#include "game/core/Geometry.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"

namespace zq {

namespace {

// The order follows the values of MallType, which start at 1 here, and not the order of the tabs
// on screen, which comes from MallTypeSortTable.
constexpr std::array<std::string_view, 4> kPages = {"mallGold", "mallGiftTime", "mallActivity", "mallVip"};

}  // namespace

// A tab outside 1 to 4 gives an empty name.
std::string_view mallPageName(MallType tab) {
    const int at = num(tab) - 1;
    return at >= 0 && at < 4 ? kPages[static_cast<size_t>(at)] : std::string_view{};
}

MallTabStrip bindMallTabs(Panel& panel, PanelContext& ctx, eng::Node* widget) {
    MallTabStrip item;
    if (!widget) return item;
    for (size_t i = 0; i < 4; ++i) {
        eng::Node* on = widget->findChildByName(fmt::format("imgBgOn{}_m1", i + 1));
        eng::Node* off = widget->findChildByName(fmt::format("imgBgOff{}_m1", i + 1));
        eng::Node* red = widget->findChildByName(fmt::format("imgRedPoint{}_m1", i + 1));
        // A tab is stored only with all three nodes present, so showMallTabs needs to test just
        // one of them.
        if (!on || !off || !red) continue;
        item.on[i] = on;
        item.off[i] = off;
        item.red[i] = red;
        const MallType tab = MallTypeSortTable[i];
        // The tap sits on the unselected picture, which showMallTabs hides for the current page.
        // The handler keeps ctx by reference, so the context must outlive it; the tab is copied
        // because it changes with each turn of the loop.
        panel.onTap(dynamic_cast<eng::Widget*>(off), [&ctx, tab] {
            for (MallType other : MallTypeSortTable)
                if (other != tab) ctx.otherHandler.call(std::string(mallPageName(other)) + "_close");
            if (ctx.panels) ctx.panels->open(mallPageName(tab));
        });
    }
    return item;
}

void showMallTabs(const MallTabStrip& item, MallType page, const MallHooks& hooks) {
    for (size_t i = 0; i < 4; ++i) {
        if (!item.on[i]) continue;
        const bool selected = MallTypeSortTable[i] == page;
        item.on[i]->setVisible(selected);
        item.off[i]->setVisible(!selected);
        // The dot does not depend on the selection: the current page's tab can show one too.
        item.red[i]->setVisible(hooks.tabDot(MallTypeSortTable[i]));
    }
}

void closeMallPage(Panel& panel, PanelContext& ctx, const MallHooks& hooks) {
    hooks.refreshTopRedPoint();
    if (ctx.otherHandler.has(keys::refresh_btn)) ctx.otherHandler.call(keys::refresh_btn);
    const int tag = ctx.panels ? ctx.panels->getlastTag() : 0;
    if (ctx.sound) ctx.sound->playBgm(Value(tag == num(BottomTag::BOTTOM_TAG_STREET) ? "30003" : "30001"));
    // Closing comes last, so nothing here uses the panel or its context afterwards.
    panel.close();
}

void fillGiftSlot(const PanelContext& ctx, eng::Node* slot, const Gift& gift, int64_t heroLevel,
                  float scale) {
    if (!slot || !ctx.cells) return;
    // Both kinds of cell are fetched whatever the gift is, so a slot that held a hero before can
    // hide it when it now shows an item, and the reverse.
    eng::Widget* item = slotCell(ctx, slot, "bagItem", "nodeBagBg", "nodeItem_065", scale);
    eng::Widget* hero = slotCell(ctx, slot, "headBag01", "pnl01_headBag01", "nodeHero_065", scale);
    const bool isHero = gift.category == num(GiftType::GiftTypeHero);
    if (item) item->setVisible(!isHero);
    if (hero) hero->setVisible(isHero);
    if (isHero) {
        fillHeroHead(*ctx.cells, hero, HeadParams{.gid = gift.id, .numLevel = heroLevel});
    } else {
        fillItemCell(*ctx.cells, item, ItemParams{.gift = gift, .isShowNum = true});
    }
}

void fillVipPrivilegeRow(const PanelContext& ctx, eng::Node* row, const VipPrivilege& p,
                         bool idleAsDuration) {
    if (!row) return;
    static constexpr eng::Color4B kGreen{31, 178, 6, 255};
    static constexpr eng::Color4B kWhite{255, 255, 255, 255};
    auto show = [row](std::string_view name, bool on) {
        if (eng::Node* n = row->findChildByName(name)) n->setVisible(on);
    };
    show("imgIconNew_m", p.isNew);
    show("imgIconOld_m", !p.isNew);
    // New wins over raised: a new privilege gets the new icon and no arrow, even if it is also
    // marked as raised.
    show("imgUpIcon_m", !p.isNew && p.raised);
    auto* name = dynamic_cast<eng::Text*>(row->findChildByName("lblContent_m"));
    auto* value = dynamic_cast<eng::Text*>(row->findChildByName("lblValue_m"));
    const auto* effect = ctx.cfg ? ctx.cfg->get_t_kd_cfg_effect_by(p.effect) : nullptr;
    // Stays empty without the effect's row or the rules, and the name is then blanked instead of
    // keeping an earlier row's text.
    EffectStr texts;
    if (effect && ctx.rules) texts = getOneEffectStr(*ctx.rules, p.effect, static_cast<double>(p.value), 3);
    if (name) {
        name->setString(texts.name);
        name->setTextColor(p.isNew ? kGreen : kWhite);
    }
    if (!value) return;
    // Mode 0 shows the value with a plus, mode 1 shows it bare, and others hide it. A missing row
    // counts as 2 and so is hidden.
    const int64_t mode = effect ? effect->VIP : 2;
    value->setVisible(mode == 0 || mode == 1);
    std::string shown = texts.value;
    if (idleAsDuration && p.effect == static_cast<int64_t>(UserPlusVip::USER_PLUS_VIP_HANDUP_TIME))
        shown = getOfflineShowTime(ctx.text, static_cast<double>(p.value));
    value->setString(mode == 0 ? "+" + shown : shown);
    value->setTextColor(p.isNew || p.raised ? kGreen : kWhite);
}

void playLevelUpBanner(const PanelContext& ctx, eng::Node* holder, std::shared_ptr<eng::SkeletonNode>& spine,
                       eng::Node* title) {
    if (!holder) return;
    // The caller owns the pointer, so the skeleton is built once and reused by later calls. If
    // creation fails it stays null, and the next call tries again.
    if (!spine && ctx.skeletons) {
        spine = createSpineByFormat(*ctx.skeletons, "spine:ui.431103", ctx.log);
        if (spine) {
            spine->setName("spine");
            spine->setTwoColorTint(true);
            holder->addChild(spine);
        }
    }
    const bool ours = spine && spine->hasAnimation("1") && spine->hasAnimation("2");
    if (!ours) {
        // No hit event will come to grow the title, so it gets its full size at once.
        if (title) title->setScale(1);
        return;
    }
    // The first animation plays once and the second is queued behind it to loop.
    spine->setAnimation(0, "1", false);
    spine->addAnimation(0, "2", true);
    spine->setEventListener([title](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
        if (e.data && e.data->name == "hit" && title) title->runAction(eng::ScaleTo::create(0.066f, 1));
    });
    // Covers a first animation that ends without its hit event, which would leave the title small.
    // Both listeners hold the bare title pointer, so the title must live as long as the skeleton
    // can call them.
    spine->setCompleteListener([title](eng::SkeletonNode&, int, const std::string& animation) {
        if (animation == "1" && title && title->getScale() < 1) title->setScale(1);
    });
}

float extraListHeight(const PanelContext& ctx) {
    return static_cast<float>(ctx.define.extraHeight());
}

float offsetForTopRow(int row, int rows, float rowHeight, float viewHeight) {
    // With 10 rows of 100 in a view of 400 the range is -600 to 0: row 3 gives -400, while row 9
    // would give 200 and is held at 0. Three rows fit the view, so both bounds become 100 and the
    // list stays put. A row below 1 counts as the first.
    const float lowest = viewHeight - static_cast<float>(rows) * rowHeight;
    const float highest = std::max(lowest, 0.f);
    return std::clamp(lowest + rowHeight * static_cast<float>(std::max(row, 1) - 1), lowest, highest);
}

}  // namespace zq
