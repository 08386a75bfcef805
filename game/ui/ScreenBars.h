#pragma once
// ScreenBars: the game's shared bars, which the panel manager fills at every open and clears at every close
// of a panel whose row names them. Every copy of a bar shows the same state.
//
// Sections
//   BarAnswers    what the bars read of the features above them (unlocks, red points, offers, taps)
//   Top bar       diamonds, gold, level and experience, VIP, name, portrait, power (TopBar.cpp)
//   Corner menus  the offers on the left and the activities and mall on the right (CornerMenus.cpp)
//   Bottom bar    the five city pages and their tabs (BottomBar.cpp)
//
// Top bar. Diamonds and gold settle at once on a fall or a store change; a rise that refreshTop finds
// (the reward popup closing) pulses on the topmost full-screen panel: the old value "+" the rise, scaled
// to 1.2 and back twice in 0.4 s, then the new value. Closing a panel mid-pulse puts the label back in its
// settled place and scale. A level whose experience row is missing or not positive shows a full bar.
//
// Corner menus. Each side is a column of up to five items with an arrow strip; the arrow folds the column
// to its first item and back, the state (1 unfolded, 2 folded) is kept per side for the scene, and a newly
// opened copy is drawn at once in it. The lists are rebuilt at every draw.
//
// Bottom bar. showLayerByBottomTag switches the city page: what stands over the current page closes, the
// previous page closes itself (btnEvent_bottomClose), the new page opens (page 1, city_main, stays open
// under the others), its tune plays and every panel that is not a page closes. A switch the bar cannot
// make (the previous page is no longer shown) is abandoned with a log line, and the tabs are set back to
// the page that is shown.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "game/core/Define.h"
#include "game/ui/PanelBars.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelStacks.h"

namespace eng {
class CheckBox;
class Text;
}  // namespace eng

namespace zq {

class pnlMgr;
class Panel;
struct PanelContext;

// ---------------------------------------------------------------------------------------------------------
// BarAnswers
// ---------------------------------------------------------------------------------------------------------

// What the bars ask the city hub (game/city): the unlock rule and its tip, the buy button, the corner taps,
// the dots of the campaign, bag and hero tabs, and the server clock.
class HubBarAnswers {
public:
    virtual ~HubBarAnswers() = default;
    virtual bool isUnlock_FuncType(int64_t funcType) const = 0;
    virtual void showFuncTypeUnlockTips(int64_t funcType) const = 0;
    // The buy button: the diamond shop.
    virtual void openDiamondShop() const = 0;
    // The corner taps, slot 1 to 5.
    virtual void clickLeftTopButton(int slot) const = 0;
    virtual void clickRightTopButton(int slot) const = 0;
    // The campaign tab's dot: an idle reward waits.
    virtual bool isShowRedPoint_city_blockHangup() const = 0;
    // The bag tab's dot: a hero can be composed of the bag's pieces.
    virtual bool isComposeHeroInBag() const = 0;
    // The hero tab's dot: a hero of the hero list carries a dot, or a gallery reward waits.
    virtual bool isShowRedPoint_city_hero() const = 0;
    // Seconds of the server's clock, which the corner items' time windows read.
    virtual double serverTime() const = 0;
};

// What the bars ask the tasks (game/tasks): the task tab's dot and the corner menus' dots.
class TaskBarDots {
public:
    virtual ~TaskBarDots() = default;
    virtual bool isShowRedPoint_task() const = 0;
    virtual bool isShowRedPoint_taskNovice() const = 0;
    virtual bool isShowThanksGivingRed() const = 0;
    // The seven-day event's state; 2 lights the dot.
    virtual int64_t isShowRedPoint_ActivitySeven() const = 0;
    virtual bool isShowRedPointInvest() const = 0;
};

// What the corner lists ask the mall (game/mall): its dot and the top-up and recharge gift entries.
class MallBarAnswers {
public:
    virtual ~MallBarAnswers() = default;
    virtual bool isShowRedPoint_mall() const = 0;
    virtual bool isTakenGiftFirstRecharge() const = 0;
    virtual bool isCanTakenGiftFirstRecharge() const = 0;
    // The gifts of a recharge group (getRechargeGiftData, groups 11 and 12).
    virtual size_t rechargeGroupSize(int group) const = 0;
};

// Who answers the bars, each set by its feature's registration; an answerer missing answers false (or 0)
// and does nothing. The hero tab's dot has no answerer and stays dark.
struct BarAnswers {
    std::shared_ptr<const HubBarAnswers> hub;
    std::shared_ptr<const TaskBarDots> tasks;
    std::shared_ptr<const MallBarAnswers> mall;
};

// The gold and diamond icons of a city page's own top bar: a tap opens their info tip where the icon stands.
void bindCurrencyTips(Panel& page, PanelContext& ctx);

// The panels of the five city pages, in tag order.
inline const std::array<std::string, 5> bottomNameTable = {"city_main", "taskDailyLayer", "street2",
                                                           "package", "heroList"};

class ScreenBars final : public PanelBars {
public:
    // One copy of a bar as the bars keep it: the panel it belongs to and its node.
    struct Copy {
        std::string name;
        eng::WeakNode obj;
    };
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    // All must outlive the bars.
    ScreenBars(PanelContext& ctx, allPanelMgr& all, fullPanelMgr& full);
    ~ScreenBars() override;
    ScreenBars(const ScreenBars&) = delete;
    ScreenBars& operator=(const ScreenBars&) = delete;

    BarAnswers& answers() { return answers_; }

    void initLeftTop(eng::Node& part, std::string_view name) override;
    void initRightTop(eng::Node& part, std::string_view name) override;
    void initTop(eng::Node& part, std::string_view name) override;
    void initBottom(eng::Node& part, std::string_view name, Panel& panel) override;
    void clearTop(eng::Node& part, std::string_view name) override;
    void clearBottom(eng::Node& part, std::string_view name) override;
    void clearLeftTop(eng::Node& part, std::string_view name) override;
    void clearRightTop(eng::Node& part, std::string_view name) override;
    void resetData() override;

    // ---- Top bar -----------------------------------------------------------------------------------------
    // Settles or pulses diamonds and gold on every full-screen panel that has a bar; only the visible one
    // pulses.
    void refreshTop() override;
    // The open copies of the top bar, by panel name.
    size_t topCopies() const { return tops_.size(); }

    // ---- Corner menus ------------------------------------------------------------------------------------
    void initLeftTopMenuTable();
    void initRightTopMenuTable();
    const std::vector<TopFuncType>& getLeftTopMenuTable() const { return menuLeft_; }
    const std::vector<TopFuncType>& getRightTopMenuTable() const { return menuRight_; }
    void showLeftTopByArrowState(bool animate = true, int state = 1) {
        showTopByArrowState(animate, state, kLeft);
    }
    void showRightTopByArrowState(bool animate = true, int state = 1) {
        showTopByArrowState(animate, state, kRight);
    }
    void showTopByArrowState(bool animate, int state, int side);
    // Forced, or with city_main or street2 on top of the full-screen stack: both sides drawn without
    // animation at their remembered states.
    void refrseshTopRedPoint(bool isForceRefresh) override;
    int lastLeftTopArrowState() const { return lastLeftTopArrowState_; }
    int lastRightTopArrowState() const { return lastRightTopArrowState_; }
    const std::vector<Copy>& leftTopObjTable() const { return leftTopObjTable_; }
    const std::vector<Copy>& rightTopObjTable() const { return rightTopObjTable_; }

    // ---- Bottom bar --------------------------------------------------------------------------------------
    void showLayerByBottomTag(int curTag, const PanelParams& params) override;
    void refreshBottomLayer() override;
    void refrseshBottonRedPoint() override;
    int getlastTag() const override { return lastTag_; }
    const std::vector<Copy>& bottomObjTable() const { return bottomObjTable_; }
    // Every tab of every copy with whether it takes touches (the F3 debug key).
    std::vector<std::string> debugLog_bottomLayer() const;

private:
    // A counting label (diamonds or gold) of one top-bar copy.
    struct Counter {
        eng::WeakNode label;
        std::optional<int64_t> number;  // the value the label last settled on
        int64_t showNumber = 0;         // the rise shown during a pulse
        bool pulsing = false;
    };
    struct TopCopy {
        eng::WeakNode top;
        Counter diamond;
        Counter gold;
        eng::WeakNode level, exp, expBar, vip, name, head, power;
        std::vector<Subscription> subscriptions;
        bool registerBtn_Diamond = false;
        bool registerBtn_Head = false;
    };
    enum class CounterKind { Diamond, Gold };

    void settle(TopCopy& copy, CounterKind kind, std::optional<bool> show);
    void pulse(Counter& counter, CounterKind kind, const std::string& text, int64_t current);
    void settleAt(Counter& counter, CounterKind kind, int64_t current);
    void stopPulse(Counter& counter, CounterKind kind);
    void settleGoldUnlessRefreshed();
    void showLevel(TopCopy& copy);
    void openOwnProfile(const std::string& from);

    void initCorner(eng::Node& part, std::string_view name, int side);
    void clearCorner(std::string_view name, int side);
    std::vector<TopFuncType>& menuOf(int side) { return side == kLeft ? menuLeft_ : menuRight_; }
    std::vector<Copy>& copiesOf(int side) { return side == kLeft ? leftTopObjTable_ : rightTopObjTable_; }
    int& stateOf(int side) { return side == kLeft ? lastLeftTopArrowState_ : lastRightTopArrowState_; }
    void drawSlot(eng::Node& menu, int slot, TopFuncType item);

    void bindTabs(eng::Node& bar);
    void onTab(int tag, eng::CheckBox& box);

    PanelContext& ctx_;
    allPanelMgr& all_;
    fullPanelMgr& full_;
    BarAnswers answers_;
    std::map<std::string, TopCopy, std::less<>> tops_;
    std::map<std::string, std::pair<bool, bool>, std::less<>> cornerBound_;  // left, right per panel
    std::vector<TopFuncType> menuLeft_, menuRight_;
    std::vector<Copy> leftTopObjTable_, rightTopObjTable_;
    int lastLeftTopArrowState_ = 1;
    int lastRightTopArrowState_ = 1;
    std::vector<Copy> bottomObjTable_;
    int lastTag_ = 1;
    bool goldCheckPending_ = false;
    // The panels whose ending calls refreshTop, which then shows a gold rise as a pulse.
    static constexpr std::array<std::string_view, 4> kGoldRefreshers = {"commonGet", "battle",
                                                                        "battleVictory", "battleDefeat"};
};

}  // namespace zq
