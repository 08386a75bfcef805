// The two corner menus of ScreenBars.

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/ui/PicRules.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/TouchFuncs.h"

namespace zq {

namespace {

// One item's height; slots are spaced by it, and folding moves the column by whole multiples of
// it.
constexpr float kItemHeight = 120;
constexpr float kArrowHeight = 30;
// The sliding window is as wide as the column, so the folded items line up with the first one and the
// right column ends on the screen.
constexpr float kMenuWidth = 113;
// Tag shared by the background and slide moves, so a redraw can stop an earlier move without
// touching other actions on those nodes.
constexpr int kMoveTag = 0xC0E;
// Upper bound on the slots drawn and bound; a menu list longer than five shows its first five
// items.
constexpr int kMaxSlots = 5;

eng::Node* child(eng::Node& parent, std::string_view name) {
    return parent.findChildByName(name);
}

// Builds the layout's numbered names: stem btnTop with slot 2 gives btnTop2_t. Slots count from 1,
// while the menu lists count from 0.
std::string slotName(std::string_view stem, int slot) {
    return fmt::format("{}{}_t", stem, slot);
}

// The end of the first product of that major type that has an end time, from the store's topupItem.
std::optional<int64_t> productEnd(dataMgr& data, int64_t majType) {
    // A missing or non-table topupItem gives nullopt, which the caller treats as no countdown.
    const Value items = data.get("topupItem");
    const Table* t = items.table();
    if (!t) return std::nullopt;
    for (auto entry : *t) {
        if (entry.value.getInt("maj_type") != majType) continue;
        const Value duration = entry.value.getTable("duration");
        // A matching product without a numeric end time does not stop the search; a later one of
        // the same type may still supply it.
        if (const Value* end = duration.find("end_time"); end && end->isNumber()) return end->asInt();
    }
    return std::nullopt;
}

}  // namespace

// Rebuilds the list from the current answers. Order matters, because an item's position decides
// its slot: once the first recharge gift is taken, the novice gift moves from slot 2 to slot 1.
void ScreenBars::initLeftTopMenuTable() {
    menuLeft_.clear();
    const MallBarAnswers* mall = answers_.mall.get();
    // Without mall answers the first recharge gift is still listed, and it is then the only item
    // on the left.
    if (!(mall && mall->isTakenGiftFirstRecharge()))
        menuLeft_.push_back(TopFuncType::TopFuncType_Gift_FirstRecharge);
    if (mall && mall->rechargeGroupSize(11) > 0) menuLeft_.push_back(TopFuncType::TopFuncType_Gift_Novice);
    if (mall && mall->rechargeGroupSize(12) > 0) menuLeft_.push_back(TopFuncType::TopFuncType_Gift_Surprise);
}

void ScreenBars::initRightTopMenuTable() {
    menuRight_.assign(TopFuncTypeRightTop.begin(), TopFuncTypeRightTop.end());
}

// Fills one slot for the item it now holds. Slots are reused as the list changes, so everything
// that depends on the item is set again on each call.
void ScreenBars::drawSlot(eng::Node& menu, int slot, TopFuncType item) {
    eng::Node* button = child(menu, slotName("btnTop", slot));
    if (!button) return;
    // The item animations (the button's nodeSpine) come with the toolkit's skeletons.
    eng::Node* red = child(*button, slotName("imgRedPoint", slot));
    eng::Node* timePanel = child(*button, slotName("pnlTime", slot));
    // Both start hidden, so the early returns further down cannot leave a previous item's
    // countdown on the slot.
    if (red) red->setVisible(false);
    if (timePanel) timePanel->setVisible(false);
    // A slot shows whichever item the menu lists there, so its symbol follows the item.
    loadTextureNormal(dynamic_cast<eng::Widget*>(button), topFuncTypeIconPic(num(item)));

    std::string label;
    // The configured name is the default label; an item without a config row keeps an empty one
    // unless its case below sets it.
    if (const TopFuncTypeCfg* cfg = findTopFuncTypeCfg(num(item))) label = std::string(cfg->name);
    bool redPoint = false;
    const MallBarAnswers* mall = answers_.mall.get();
    const TaskBarDots* tasks = answers_.tasks.get();
    switch (item) {
        case TopFuncType::TopFuncType_Gift_FirstRecharge: {
            const int64_t maxPoint = ctx_.data.get("evt_1st_topup_bonus", "max_point").asInt(0);
            // This replaces the configured name. A missing max_point reads as 0 and takes the
            // first label, as 1 does; 2 or more takes the second.
            label = maxPoint <= 1 ? "首充礼包" : "充值奖励";
            redPoint = mall && mall->isCanTakenGiftFirstRecharge();
            break;
        }
        case TopFuncType::TopFuncType_Activity:
            redPoint =
                tasks && (tasks->isShowRedPoint_ActivitySeven() == 2 || tasks->isShowRedPoint_taskNovice() ||
                          tasks->isShowRedPointInvest() || tasks->isShowThanksGivingRed());
            break;
        case TopFuncType::TopFuncType_Mall:
            redPoint = mall && mall->isShowRedPoint_mall();
            break;
        default:
            break;
    }
    if (auto* text = dynamic_cast<eng::Text*>(child(*button, slotName("lblTop", slot))))
        text->setString(ctx_.lan(label));
    if (red) red->setVisible(redPoint);

    const bool timed =
        item == TopFuncType::TopFuncType_Gift_Novice || item == TopFuncType::TopFuncType_Gift_Surprise;
    // Only the two timed gifts go on to the countdown; for other items the slot is finished here.
    if (!timed) return;
    const std::optional<int64_t> end =
        productEnd(ctx_.data, item == TopFuncType::TopFuncType_Gift_Novice ? 26 : 50);
    // No known end time means no countdown, so the panel stays hidden.
    if (!end) return;
    const double now = answers_.hub ? answers_.hub->serverTime() : 0.0;
    if (timePanel) timePanel->setVisible(true);
    // The difference is clamped at zero: an end of 1000 at server time 940 passes 60 to
    // getLeftTime, and an end of 900 passes 0.
    if (auto* time = dynamic_cast<eng::Text*>(child(*button, slotName("lblTime", slot))))
        time->setString(getLeftTime(std::max(0.0, static_cast<double>(*end) - now)));
}

// Lays out and redraws every live copy of one side's menu. State 1 is the open column and state 2
// the folded one, where the background and the slide sit higher by the height of all items but the
// first. The list is rebuilt on each call, so items, labels, red points and times are refreshed
// together with the arrows.
void ScreenBars::showTopByArrowState(bool animate, int state, int side) {
    if (side == kLeft) {
        initLeftTopMenuTable();
    } else {
        initRightTopMenuTable();
    }
    const std::vector<TopFuncType>& items = menuOf(side);
    const int n = static_cast<int>(std::min<size_t>(items.size(), kMaxSlots));
    std::vector<Copy>& copies = copiesOf(side);
    // An empty list hides the side's menus and returns before the state is stored, so the previous
    // arrow state survives until items appear again.
    if (n == 0) {
        for (const Copy& c : copies)
            if (eng::NodePtr menu = c.obj.lock()) menu->setVisible(false);
        return;
    }
    // H is the whole column with its arrow strip and S the part below the first item. Three items
    // give H = 390, S = 270 and shift = 240; folded, the background goes to 630 and the slide to
    // 510, which leaves 30 of the slide's height, the arrow strip, level with the window.
    const float H = kItemHeight + kItemHeight * static_cast<float>(n - 1) + kArrowHeight;
    const float S = H - kItemHeight;
    const float shift = kItemHeight * static_cast<float>(n - 1);
    const float bgY = state == 2 ? H + shift : H;
    const float slideY = state == 2 ? S + shift : S;

    for (const Copy& c : copies) {
        eng::NodePtr menu = c.obj.lock();
        // Copies are held weakly, so one whose node has gone is skipped.
        if (!menu) continue;
        menu->setVisible(true);
        menu->setContentSize({kMenuWidth, H});
        eng::Node* bg = child(*menu, "imgTopBg_t");
        eng::Node* window = child(*menu, "Panel_1");
        eng::Node* slide = child(*menu, "pnlTop2_t");
        eng::Node* down = child(*menu, "imgTopArrowDown_t");
        eng::Node* up = child(*menu, "imgTopArrowUp_t");
        if (bg) {
            bg->setContentSize({kMenuWidth, H});
            // The background and slide are placed at their open positions first; the branches on
            // animate then bring them to the requested state.
            bg->setPositionY(H);
        }
        if (window) {
            window->setContentSize({kMenuWidth, S});
            window->setPositionY(S);
        }
        if (slide) {
            slide->setContentSize({kMenuWidth, S});
            slide->setPositionY(S);
        }
        // The loop covers all five slots, not just the n in use, so slots left from a longer list
        // are hidden.
        for (int i = 1; i <= kMaxSlots; ++i) {
            eng::Node* slot = child(*menu, slotName("pnlItem", i));
            if (!slot) continue;
            slot->setVisible(i <= n);
            if (i > n) continue;
            // Slot 1 is measured from the column's top and the others from the slide's. With three
            // items the slots land at 270, 210 and 90.
            slot->setPositionY(i == 1 ? H - kItemHeight : S - 60 - static_cast<float>(i - 2) * kItemHeight);
            drawSlot(*menu, i, items[static_cast<size_t>(i - 1)]);
        }
        for (eng::Node* arrow : {down, up})
            if (arrow) arrow->setPositionY(15);

        if (animate) {
            // An earlier move still pending would otherwise carry the node to the old state's
            // position after this call.
            for (eng::Node* n2 : {bg, slide})
                if (n2) n2->stopAllActionsByTag(kMoveTag);
            // During the move the arrow that leads back shows; at its end the arrow of the new state.
            if (down) down->setVisible(state == 1);
            if (up) up->setVisible(state == 2);
            // The callback runs later from the slide's action, when the arrows may already be
            // gone, so it holds them weakly.
            eng::WeakNode weakDown = down ? eng::WeakNode(down->shared_from_this()) : eng::WeakNode();
            eng::WeakNode weakUp = up ? eng::WeakNode(up->shared_from_this()) : eng::WeakNode();
            // Captured for the callback, which runs after the check for a single item at the end
            // of this loop and would otherwise show an arrow again.
            const bool hideArrows = n <= 1;
            if (bg) {
                auto move = eng::MoveTo::create(0, {kMenuWidth / 2, bgY});
                move->setTag(kMoveTag);
                bg->runAction(move);
            }
            if (slide) {
                // The arrows switch in sequence after the slide's move, so they change only once
                // it has arrived.
                auto move =
                    eng::Sequence::create(eng::MoveTo::create(0, {kMenuWidth / 2, slideY}),
                                          eng::CallFunc::create([weakDown, weakUp, state, hideArrows] {
                                              eng::NodePtr d = weakDown.lock();
                                              eng::NodePtr u = weakUp.lock();
                                              if (d) d->setVisible(!hideArrows && state == 2);
                                              if (u) u->setVisible(!hideArrows && state == 1);
                                          }));
                move->setTag(kMoveTag);
                slide->runAction(move);
            }
        } else {
            for (eng::Node* n2 : {bg, slide})
                if (n2) n2->stopAllActionsByTag(kMoveTag);
            if (bg) bg->setPositionY(bgY);
            if (slide) slide->setPositionY(slideY);
            if (up) up->setVisible(state == 1);
            if (down) down->setVisible(state == 2);
        }
        // With one item the shift is 0 and both states look the same, so neither arrow has
        // anything to do.
        if (n <= 1) {
            if (up) up->setVisible(false);
            if (down) down->setVisible(false);
        }
    }
    // Stored for later redraws, which repeat the state last chosen on this side.
    stateOf(side) = state;
}

// Registers the part's menu as a copy, draws it in the side's current state, then binds its
// touches. Drawing happens on each call, binding once per name and side until clearCorner resets
// the flag.
void ScreenBars::initCorner(eng::Node& part, std::string_view nameView, int side) {
    const std::string name(nameView);
    if (eng::Node* menu = child(part, "pnlTop_t")) {
        copiesOf(side).push_back({name, menu->shared_from_this()});
        showTopByArrowState(false, stateOf(side), side);
        menu->doLayout();
    }
    // A name seen for the first time gets a pair of false flags, left and right, so one part can
    // carry both corners.
    auto& bound = cornerBound_[name];
    bool& flag = side == kLeft ? bound.first : bound.second;
    if (flag) return;
    flag = true;
    for (int slot = 1; slot <= kMaxSlots; ++slot) {
        // The handler passes the slot number rather than an item, because the item in a slot can
        // change after binding.
        touch(
            dynamic_cast<eng::Widget*>(child(part, slotName("btnTop", slot))),
            [this, side, slot](eng::Widget&, eng::TouchEventType, bool doaction) {
                if (!doaction) return;
                const HubBarAnswers* hub = answers_.hub.get();
                if (!hub) return;
                if (side == kLeft)
                    hub->clickLeftTopButton(slot);
                else
                    hub->clickRightTopButton(slot);
            },
            {}, ctx_.touchEnv());
    }
    touch(
        dynamic_cast<eng::Widget*>(child(part, "imgTopArrowDown_t")),
        [this, side](eng::Widget&, eng::TouchEventType, bool doaction) {
            // The down arrow opens the column and the up arrow folds it; the change applies to all
            // copies of the side, not just the one tapped.
            if (doaction) showTopByArrowState(true, 1, side);
        },
        {}, ctx_.touchEnv());
    touch(
        dynamic_cast<eng::Widget*>(child(part, "imgTopArrowUp_t")),
        [this, side](eng::Widget&, eng::TouchEventType, bool doaction) {
            if (doaction) showTopByArrowState(true, 2, side);
        },
        {}, ctx_.touchEnv());
}

// Counterpart of initCorner: resetting the flag lets a part created later under the same name bind
// its own buttons.
void ScreenBars::clearCorner(std::string_view name, int side) {
    if (auto it = cornerBound_.find(name); it != cornerBound_.end())
        (side == kLeft ? it->second.first : it->second.second) = false;
    std::vector<Copy>& copies = copiesOf(side);
    auto it = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.name == name; });
    if (it != copies.end()) copies.erase(it);
}

void ScreenBars::initLeftTop(eng::Node& part, std::string_view name) {
    initCorner(part, name, kLeft);
}
void ScreenBars::initRightTop(eng::Node& part, std::string_view name) {
    initCorner(part, name, kRight);
}
void ScreenBars::clearLeftTop(eng::Node&, std::string_view name) {
    clearCorner(name, kLeft);
}
void ScreenBars::clearRightTop(eng::Node&, std::string_view name) {
    clearCorner(name, kRight);
}

void ScreenBars::refrseshTopRedPoint(bool isForceRefresh) {
    const std::string top = full_.getTopName();
    // Unless forced, the redraw happens only while one of these two pages is on top.
    if (!isForceRefresh && top != "city_main" && top != "street2") return;
    showTopByArrowState(false, lastLeftTopArrowState_, kLeft);
    showTopByArrowState(false, lastRightTopArrowState_, kRight);
}

}  // namespace zq
