// activityBegin: the events hub. One banner per running event (holiday, 7-day login, novice training,
// business investment), 244 apart from the top, each with its countdown and red point and opening its
// event's screen; the empty tip centred when none runs. Refreshed every second, and on the next frame after
// the stored event records change (a claim's reply); "activityBegin_close" closes it. A banner is copied from
// its template once while it stays shown, and the banners move only when their number changes or the hub has
// just opened.

#include <fmt/format.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/TasksKeys.h"
#include "game/mall/MallPage.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TaskScreenRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

// The list is as tall as the adapted screen less this much: a screen 1280 high leaves 705.
constexpr float kListShorter = 575;
// Above this content width the holiday title is drawn at 0.8, so one that is 300 wide shows 240
// wide.
constexpr float kTitleMaxWidth = 280;

// The name a copy carries in the list. The holiday copy is "banner4" while its template is
// "banner04", and refresh and bannerOf find the copies by this name.
std::string bannerName(HubKind kind) {
    return fmt::format("banner{}", static_cast<int>(kind));
}

const char* panelOf(HubKind kind) {
    switch (kind) {
        case HubKind::SevenDays:
            return "activitySeven";
        case HubKind::Novice:
            return "activityTrain";
        case HubKind::Invest:
            return "businessInvest";
        case HubKind::Holiday:
            return "thanksgiving";
    }
    return "";
}

// The work is done in refresh: it asks hubEntries what runs, lets bannerOf find or copy each
// banner, fills the countdown and red point, drops the banners of ended events, and lays the list
// out when laidOut_ differs from the number of entries. Setting laidOut_ to -1 forces that layout.
class activityBegin final : public Panel {
public:
    activityBegin(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        list_ = bind<eng::ScrollView>("list");
        tip_ = bind<eng::Widget>("cmnTipBg");
        // Templates sit at their HubKind value, 1 to 4, so slot 0 stays empty. A new kind has to
        // join this loop and the removal loop in refresh, and its value must fit both five-element
        // arrays.
        for (HubKind k : {HubKind::SevenDays, HubKind::Novice, HubKind::Invest, HubKind::Holiday})
            templates_[static_cast<size_t>(k)] =
                bind<eng::Widget>(fmt::format("banner0{}", static_cast<int>(k)));
        onTap("btnClose", [this] { closeHub(); });
        if (list_) {
            list_->setScrollBarEnabled(false);
            const float height = static_cast<float>(ctx().define.adaptSize.height) - kListShorter;
            if (height > 0) list_->setContentSize({list_->getContentSize().width, height});
        }
    }

    void onEnter() override {
        // Makes the first refresh place the banners and jump to the top even when as many events
        // run as at the last opening.
        laidOut_ = -1;
        unschedule("refresh");
        refresh();
        schedule(
            "refresh", [this](float) { refresh(); }, 1.0f);
        // The fields the entries and their red points read; the others follow within the second.
        refreshOnWrite({"user", "activity", "taskNovice", "investUser"}, [this] { refresh(); });
        setHandler(keys::activityBegin_close, [this](const Value&) {
            closeHub();
            return Value();
        });
    }

    void onReturn() override { closeHub(); }

    void onExit() override {
        unschedule("refresh");
        // The copies go at each closing, so the next opening builds them and their tap handlers
        // anew.
        list_->removeAllChildren();
    }

private:
    void closeHub() {
        hooks_->refrseshTopRedPoint();
        // The music follows the last bottom tag: "30003" for the street page, "30001" for the
        // others. Without a panel manager the tag counts as 0.
        const int tag = ctx().panels ? ctx().panels->getlastTag() : 0;
        if (ctx().sound)
            ctx().sound->playBgm(Value(tag == num(BottomTag::BOTTOM_TAG_STREET) ? "30003" : "30001"));
        close();
    }

    void refresh() {
        if (!list_ || !ctx().rules) return;
        const RuleContext& rules = *ctx().rules;
        const std::vector<HubEntry> entries = hubEntries(rules);
        bool shown[5] = {false, false, false, false, false};
        int index = 0;
        for (const HubEntry& e : entries) {
            shown[static_cast<size_t>(e.kind)] = true;
            eng::Widget* banner = bannerOf(e.kind);
            if (!banner) continue;
            // Tags count up from 1 in hub order, and the layout below turns them back into an
            // index: with holiday and novice running, novice has tag 2 and takes layout.y[1]. A
            // kind without a template takes no tag.
            banner->setTag(++index);
            const int digit = static_cast<int>(e.kind);
            // An entry without a countdown (-1) leaves its time label as the template has it.
            if (e.secondsLeft >= 0)
                if (auto* time =
                        dynamic_cast<eng::Text*>(banner->findChildByName(fmt::format("time0{}", digit))))
                    time->setString(ctx().text.lan("{1}后结束",
                                                   {Value(getLeftTime(static_cast<double>(e.secondsLeft)))}));
            if (eng::Node* red = banner->findChildByName(fmt::format("red0{}", digit)))
                red->setVisible(redPoint(e.kind));
            if (e.kind == HubKind::Holiday)
                if (auto* title = dynamic_cast<eng::Text*>(banner->findChildByName("tit04")))
                    title->setScale(title->getContentSize().width > kTitleMaxWidth ? 0.8f : 1.0f);
        }
        // Removes the banners of events that have ended. It runs on every refresh, before the
        // early return below, so a banner goes even when the layout is skipped.
        for (HubKind k : {HubKind::SevenDays, HubKind::Novice, HubKind::Invest, HubKind::Holiday})
            if (!shown[static_cast<size_t>(k)])
                if (eng::Node* old = list_->getChildByName(bannerName(k))) old->removeFromParent();
        const size_t n = entries.size();
        const float listHeight = list_->getContentSize().height;
        eng::Node* tipCopy = list_->getChildByName("cmnTipBg");
        if (n == 0 && !tipCopy) {
            eng::NodePtr copy = tip_->clone();
            copy->setName("cmnTipBg");
            copy->setVisible(true);
            copy->setPosition({kHubWidth / 2, static_cast<float>(hubLayout(0, listHeight).tipY)});
            list_->addChild(copy);
        } else if (n > 0 && tipCopy) {
            tipCopy->removeFromParent();
        }
        // Stopping here keeps the player's scroll position through the refresh of each second. If
        // one event replaces another between two refreshes the count stays equal, but bannerOf has
        // then reset laidOut_ to -1, so the new banner is still placed.
        if (static_cast<int>(n) == laidOut_) return;
        laidOut_ = static_cast<int>(n);
        const HubLayout layout = hubLayout(n, listHeight);
        list_->setInnerContainerSize(
            {list_->getContentSize().width, static_cast<float>(layout.contentHeight)});
        for (const HubEntry& e : entries)
            if (eng::Node* banner = list_->getChildByName(bannerName(e.kind))) {
                const size_t i = static_cast<size_t>(banner->getTag());
                banner->setPosition({banner->getPosition().x, static_cast<float>(layout.y[i - 1])});
            }
        if (eng::Node* tip = list_->getChildByName("cmnTipBg"))
            tip->setPosition({kHubWidth / 2, static_cast<float>(layout.tipY)});
        list_->jumpToTop();
    }

    eng::Widget* bannerOf(HubKind kind) {
        const std::string name = bannerName(kind);
        if (auto* have = dynamic_cast<eng::Widget*>(list_->getChildByName(name))) return have;
        eng::Widget* templ = templates_[static_cast<size_t>(kind)];
        if (!templ) return nullptr;
        auto copy = std::dynamic_pointer_cast<eng::Widget>(templ->clone());
        if (!copy) return nullptr;
        copy->setName(name);
        copy->setVisible(true);
        list_->addChild(copy);
        // Points to a string literal, so the tap handler can keep it after this call has returned.
        const char* panel = panelOf(kind);
        onTap(copy.get(), [this, panel] {
            if (ctx().panels) ctx().panels->open(panel);
        });
        // Holds the position until the layout places it.
        laidOut_ = -1;
        return copy.get();
    }

    // Reads the rules without a check: refresh, its one caller, returns early when there are none.
    bool redPoint(HubKind kind) const {
        const RuleContext& rules = *ctx().rules;
        switch (kind) {
            case HubKind::Holiday:
                return hooks_->isShowThanksGivingRed();
            case HubKind::SevenDays:
                // State 2 is a reached day still unclaimed. With all claimed (1) or nothing to
                // claim yet (3) the point stays hidden.
                return isShowRedPoint_ActivitySeven(rules) == 2;
            case HubKind::Novice: {
                const TaskRedDots* dots = hooks_->taskDots();
                return dots && dots->isShowRedPoint_taskNovice();
            }
            case HubKind::Invest:
                return isShowRedPointInvest(rules.store);
        }
        return false;
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    eng::ScrollView* list_ = nullptr;
    eng::Widget* tip_ = nullptr;
    std::array<eng::Widget*, 5> templates_{};
    int laidOut_ = -1;
};

}  // namespace

void registerActivityBegin(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    // The lambda holds its own share of the hooks, so they live at least as long as this
    // registration, and each panel it makes takes a further share.
    panels.add("activityBegin", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<activityBegin>(ctx, hooks);
    });
}

}  // namespace zq
