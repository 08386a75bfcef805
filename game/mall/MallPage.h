#pragma once
// What the mall's pages share: the top tab strip (nodeMallTopItem), the closing steps, the pack and reward
// cells built from the standard templates, and the table list helpers of the three list pages.
//
// Sections
//   The tab strip and the closing steps         nodeMallTopItem, the page names, closeMallPage
//   Reward slots, VIP rows and rewards          gifts in slots, privilege rows, a VIP level's reward
//   The level-up banner                         the VIP and dispatch level popups' banner
//   List sizes and offsets                      the list pages' sizes and the offset of a top row
//   Pages and popups whose screens come later   MallLeastPage, MallLeastPopup

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Gift.h"
#include "game/mall/MallFeature.h"
#include "game/mall/MallOffers.h"
#include "game/ui/Panel.h"
#include "game/ui/SlotCells.h"

namespace eng {
class SkeletonNode;
}

namespace zq {

// ---- The tab strip and the closing steps ------------------------------------------------------------------

// The strip's nodes for positions 1 to 4 (MallTypeSortTable order); a position with a child missing is
// null in every array and left alone.
struct MallTabStrip {
    std::array<eng::Node*, 4> on{}, off{}, red{};
};

// Binds the strip's children and makes the normal-state pictures buttons: a tap calls the other three
// pages' close keys (in the table's order), then opens the tapped tab's page with no parameters.
MallTabStrip bindMallTabs(Panel& panel, PanelContext& ctx, eng::Node* widget);
// The page's own tab selected, the four red dots from the hooks.
void showMallTabs(const MallTabStrip& item, MallType page, const MallHooks& hooks);

// The page names and close keys by tab.
std::string_view mallPageName(MallType tab);

// The closing steps of a mall page: the corner menus at once, "refresh_btn" when set, the bottom page's
// music (30003 on the campaign map, else 30001), then the panel closes.
void closeMallPage(Panel& panel, PanelContext& ctx, const MallHooks& hooks);

// ---- Reward slots, VIP rows and rewards -------------------------------------------------------------------

// A gift in a reward slot that holds an item cell and a hero head: a hero (category 5) as its head with
// level `heroLevel` (an empty head for id 0), anything else as the item with its count.
void fillGiftSlot(const PanelContext& ctx, eng::Node* slot, const Gift& gift, int64_t heroLevel, float scale);

// One privilege row of a VIP level (children imgIconNew_m, imgIconOld_m, imgUpIcon_m, lblContent_m,
// lblValue_m): new ones green with their icon, carried ones white, a raised value green with the raise
// icon; the value by the effect's VIP field (0 "+value", 1 bare, 2 hidden). `idleAsDuration`: the
// idle-time effect's value as a duration.
struct VipPrivilege;
void fillVipPrivilegeRow(const PanelContext& ctx, eng::Node* row, const VipPrivilege& p, bool idleAsDuration);

// The reward of a VIP level as the VIP page and the level-up popup show it: up to four slots, at 0.8.
inline constexpr int kVipRewardSlots = 4;
inline constexpr float kVipRewardSlotScale = 0.8f;

// ---- The level-up banner ----------------------------------------------------------------------------------

// The level-up banner of the VIP and dispatch level popups: the skeleton "spine:ui.431103" made once under
// `holder` (kept in `spine`, two-colour tint), its animation "1" once then "2" in a loop, the title scaling
// to 1 over 0.066 s at its "hit" event. Without the skeleton, or when "1" ends without the event, the title
// stands at full scale.
void playLevelUpBanner(const PanelContext& ctx, eng::Node* holder, std::shared_ptr<eng::SkeletonNode>& spine,
                       eng::Node* title);

// ---- List sizes and offsets -------------------------------------------------------------------------------

// The lists of the three list pages, as wide as the screen and, before extraListHeight, as tall as the room
// from under each page's header to the foot of the screen (above the gold page's strip of sections); and
// the strip of tabs beside them on the gift and gold pages.
inline constexpr float kMallListWidth = 720;
inline constexpr float kMallGoldListHeight = 860;
inline constexpr float kMallGiftListHeight = 840;
inline constexpr float kMallEventListHeight = 820;
inline constexpr float kMallTabsHeight = 89;
// The extra height full-screen pages give their lists: the usable screen height above 1280.
float extraListHeight(const PanelContext& ctx);

// The offset that shows list row `row` (from 1) at the top of a vertical list of `rows` rows of
// `rowHeight` in a view of `viewHeight`, held within the scroll range (a short list stays at the top).
float offsetForTopRow(int row, int rows, float rowHeight, float viewHeight);

// ---- Pages and popups whose screens come later ------------------------------------------------------------

// A mall page whose screen comes later: the tab strip, its title and its keys ("<page>_close" closes with
// the page's closing steps, "<page>_refresh" redraws the strip). It sells nothing.
class MallLeastPage : public Panel {
public:
    MallLeastPage(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks, MallType tab)
        : Panel(ctx), hooks_(std::move(hooks)), tab_(tab) {}

    void init() override { top_ = bindMallTabs(*this, ctx(), bind("nodeMallTopItem")); }
    void onEnter() override {
        showMallTabs(top_, tab_, *hooks_);
        const std::string page(mallPageName(tab_));
        setHandler(page + "_close", [this](const Value&) {
            closeMallPage(*this, ctx(), *hooks_);
            return Value();
        });
        setHandler(page + "_refresh", [this](const Value&) {
            showMallTabs(top_, tab_, *hooks_);
            return Value();
        });
    }
    void onReturn() override { closeMallPage(*this, ctx(), *hooks_); }

private:
    std::shared_ptr<const MallHooks> hooks_;
    MallType tab_;
    MallTabStrip top_;
};

// A countdown line of the mall's offers: "Ends in: 01:59:37".
inline std::string countdownLine(const std::string& label, double left) {
    return label + ": " + getLeftTime(left);
}

// A popup of the mall whose screen comes later: its title and body lines, its close key "<name>_close"
// when it has one, closed by btnClose, the shade and the back key.
class MallLeastPopup : public Panel {
public:
    using Panel::Panel;

protected:
    void initPopup() {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }
    void setText(std::string_view name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }
    void setEndTime(std::string_view name, double left) {
        setText(name, countdownLine(ctx().lan("结束时间"), left));
    }
    // Ticks the countdown of offer group `group` into the text `label` now and once a second after; `gone`
    // runs (and the ticking stops) once the group has no offer left. The popup's exit calls stopCountdown.
    void startOfferCountdown(int group, std::string label, std::function<void()> gone) {
        stopCountdown();
        auto step = [this, group, label = std::move(label), gone = std::move(gone)] {
            if (!ctx().rules) return false;
            const OfferTick t = offerTick(*ctx().rules, group);
            if (!t.hasOffer) {
                gone();
                return false;
            }
            if (t.left) setEndTime(label, *t.left);
            return !t.stop;
        };
        if (step())
            schedule(
                "countdown",
                [this, step](float) {
                    if (!step()) stopCountdown();
                },
                1.0f);
    }
    void stopCountdown() { unschedule("countdown"); }
    void closeKey(std::string key) {
        setHandler(std::move(key), [this](const Value&) {
            close();
            return Value();
        });
    }
};

}  // namespace zq
