// The bottom bar of ScreenBars: the five city pages.

#include <fmt/format.h>
#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/keys/CityKeys.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"

namespace zq {

namespace {

constexpr std::string_view kBarNode = "pnlSpecialBotton_b";
// The function whose unlocking opens tab 1; the other four tabs are not tested for a lock.
constexpr int64_t kFuncSummon = num(FuncType::FuncType_Summon);
// The bars' layouts write every tab caption white.
constexpr eng::Color4B kCaptionColor{255, 255, 255, 255};
constexpr eng::Color4B kLockedCaptionColor{140, 142, 150, 255};
// The panels a switch looks for to close what stands over the current page, in this order.
const std::array<std::string, 5> kPagesByClosing = {"taskDailyLayer", "street2", "package", "heroList",
                                                    "city_main"};

eng::CheckBox* tab(eng::Node& bar, int i) {
    return dynamic_cast<eng::CheckBox*>(bar.getChildByName(fmt::format("ckMenu{}_b", i)));
}

}  // namespace

// Direct children are tried first, then the whole tree below. The copy is listed before the city
// page is shown, so the refresh at the end of that switch reaches the new bar too.
void ScreenBars::initBottom(eng::Node& part, std::string_view name, Panel& panel) {
    eng::Node* bar = part.getChildByName(kBarNode);
    if (!bar) bar = part.findChildByName(kBarNode);
    if (!bar) return;
    bottomObjTable_.push_back({std::string(name), bar->shared_from_this()});
    bindTabs(*bar);
    if (panel.name() == "city_main") showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY), PanelParams());
}

// Only the Selected event switches pages; setting a tab back to unselected by hand does nothing
// here.
void ScreenBars::bindTabs(eng::Node& bar) {
    for (int i = 1; i <= 5; ++i) {
        eng::CheckBox* box = tab(bar, i);
        if (!box) continue;
        box->addEventListener([this, i](eng::CheckBox& sender, eng::CheckBoxEvent event) {
            if (event == eng::CheckBoxEvent::Selected) onTab(i, sender);
        });
    }
}

void ScreenBars::onTab(int tag, eng::CheckBox& box) {
    // Tabs 2 to 5 switch at once and return, so the unlock test and the sound below belong to tab
    // 1 alone.
    if (tag != 1) {
        showLayerByBottomTag(tag, PanelParams());
        return;
    }
    if (answers_.hub && answers_.hub->isUnlock_FuncType(kFuncSummon)) {
        showLayerByBottomTag(1, PanelParams());
    } else {
        // The tap has already ticked the box, so it is unticked before the tip is shown. Without a
        // hub the tab counts as locked, but no tip appears.
        box.setSelected(false);
        if (answers_.hub) answers_.hub->showFuncTypeUnlockTips(kFuncSummon);
    }
    if (ctx_.sound) ctx_.sound->playEffect(Value("32006"));
}

// Removes the first copy listed under this name, and only if the part really holds a bar.
void ScreenBars::clearBottom(eng::Node& part, std::string_view name) {
    if (!part.findChildByName(kBarNode)) return;
    auto it = std::find_if(bottomObjTable_.begin(), bottomObjTable_.end(),
                           [&](const Copy& c) { return c.name == name; });
    if (it != bottomObjTable_.end()) bottomObjTable_.erase(it);
}

// Leaves the page of lastTag_ and shows the page of curTag. Tags are 1-based and the name table
// 0-based, so tag 3 is bottomNameTable[2]. Tab 1 differs at both ends: leaving it closes no page,
// and going to it opens no panel but calls two handlers instead.
void ScreenBars::showLayerByBottomTag(int curTag, const PanelParams& params) {
    if (curTag < 1 || curTag > 5 || !ctx_.panels) return;
    pnlMgr& panels = *ctx_.panels;
    const std::string& lastPage = bottomNameTable[static_cast<size_t>(lastTag_ - 1)];
    // Stays empty when no listed bar belongs to the current page; the switch then counts that page
    // as not shown.
    std::string previous;
    for (const Copy& c : bottomObjTable_)
        if (c.name == lastPage) {
            previous = c.name;
            break;
        }

    // Stops at the first page that exists, so the order of the list decides: with "package" and
    // "city_main" both there, only "package" is passed to goToPanel.
    for (const std::string& page : kPagesByClosing) {
        if (panels.isExist(page)) {
            all_.goToPanel(page);
            break;
        }
    }

    // This part can still abandon the switch, which is why lastTag_ is changed only after it.
    if (lastTag_ != 1) {
        Panel* shown = previous.empty() ? nullptr : panels.get(previous);
        if (!shown) {
            ctx_.log.debug(
                fmt::format("pnlMgr: page {} is not shown while it is the current page; the switch to "
                            "page {} is abandoned",
                            lastPage, curTag));
            // The tap already moved the tabs: set them back to the page that is shown.
            refreshBottomLayer();
            return;
        }
        if (previous == "heroList") all_.goToPanel("heroList");
        // The panel is asked for again, not taken from `shown`, because goToPanel may have changed
        // which panels exist.
        if (Panel* again = panels.get(previous)) again->btnEvent_bottomClose();
    }

    // Set before the refreshes below, which read lastTag_ to mark the current tab and choose the
    // red points.
    lastTag_ = curTag;
    if (curTag == 1) {
        ctx_.otherHandler.call(keys::refresh_btn);
        ctx_.otherHandler.call(keys::setGoogleFcm);
    } else {
        panels.open(bottomNameTable[static_cast<size_t>(curTag - 1)], params);
    }
    if (ctx_.sound) ctx_.sound->playBgm(Value(curTag == 3 ? "30003" : "30001"));
    panels.closeAll(true, bottomNameTable);
    refreshBottomLayer();
    refrseshBottonRedPoint();
}

// Brings the tabs of all living bars in line with lastTag_ and the lock of tab 1. With lastTag_ 3,
// tab 3 is selected and cannot be tapped, while the others are unselected and can be.
void ScreenBars::refreshBottomLayer() {
    const bool cityLocked = !(answers_.hub && answers_.hub->isUnlock_FuncType(kFuncSummon));
    for (const Copy& c : bottomObjTable_) {
        eng::NodePtr bar = c.obj.lock();
        // The table does not keep bars alive; a copy whose bar is gone is skipped.
        if (!bar) continue;
        for (int i = 1; i <= 5; ++i) {
            eng::CheckBox* box = tab(*bar, i);
            if (!box) continue;
            // The layout's own tag wins when it is positive; otherwise the number in the tab's
            // name is used.
            const int tag = box->getTag() > 0 ? box->getTag() : i;
            // A locked tab reads as locked: its lock picture (the tab's disabled look) under a dimmed
            // caption.
            if (auto* caption = dynamic_cast<eng::Text*>(box->getChildByName(fmt::format("lblMenu{}_b", i))))
                caption->setTextColor(tag == 1 && cityLocked ? kLockedCaptionColor : kCaptionColor);
            if (tag == 1 && cityLocked) {
                box->setBright(false);
                box->setSelected(false);
                // A locked tab stays touchable, since the tap has to reach onTab for the unlock
                // tip to appear.
                box->setTouchEnabled(true);
                continue;
            }
            box->setBright(true);
            box->setSelected(tag == lastTag_);
            box->setTouchEnabled(tag != lastTag_);
        }
    }
}

void ScreenBars::refrseshBottonRedPoint() {
    const HubBarAnswers* hub = answers_.hub.get();
    const TaskBarDots* tasks = answers_.tasks.get();
    // Indexed by tab number, so entry 0 is only a filler and entry 1 is false. A missing hub or
    // task source gives false for its tabs.
    const bool flags[6] = {false,
                           false,
                           tasks && tasks->isShowRedPoint_task(),
                           hub && hub->isShowRedPoint_city_blockHangup(),
                           hub && hub->isComposeHeroInBag(),
                           hub && hub->isShowRedPoint_city_hero()};
    for (const Copy& c : bottomObjTable_) {
        eng::NodePtr bar = c.obj.lock();
        if (!bar) continue;
        if (eng::Node* red = bar->findChildByName("imgRedPoint1_b")) red->setVisible(false);
        if (eng::Node* red = bar->findChildByName("imgRedPoint3_b")) red->setVisible(flags[3]);
        // These tabs have two points, one for the selected look and one for the other. With
        // lastTag_ 4 and its flag set, imgRedPointOn4_b shows and imgRedPointOff4_b is hidden; a
        // false flag hides both.
        for (int i : {2, 4, 5}) {
            const bool current = i == lastTag_;
            if (eng::Node* on = bar->findChildByName(fmt::format("imgRedPointOn{}_b", i)))
                on->setVisible(current && flags[i]);
            if (eng::Node* off = bar->findChildByName(fmt::format("imgRedPointOff{}_b", i)))
                off->setVisible(!current && flags[i]);
        }
    }
}

// One line for each tab found on a living bar, telling whether it can be tapped.
std::vector<std::string> ScreenBars::debugLog_bottomLayer() const {
    std::vector<std::string> lines;
    for (const Copy& c : bottomObjTable_) {
        eng::NodePtr bar = c.obj.lock();
        if (!bar) continue;
        for (int i = 1; i <= 5; ++i)
            if (eng::CheckBox* box = tab(*bar, i))
                lines.push_back(fmt::format("{} tab {} touchable {}", c.name, i, box->isTouchEnabled()));
    }
    return lines;
}

}  // namespace zq
