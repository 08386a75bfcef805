// The top resource bar of ScreenBars.

#include <fmt/format.h>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/LevelCfg.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/TouchFuncs.h"

namespace zq {

namespace {

// Marks the pulse action, so that stopPulse can end it without touching other actions on the
// label.
constexpr int kPulseTag = 0x70B;

// Anchor and position belong together: a settled diamond number keeps its right edge at x 162 and
// grows leftwards, a gold number keeps its left edge at x 34 and grows rightwards.
struct Place {
    eng::Vec2 anchor;
    eng::Vec2 position;
};
// Where each counting label settles and where it stands while it pulses.
constexpr Place kDiamondSettled{{1, 1}, {162, 23}};
// The centred anchor makes the label scale about its middle during the pulse; with the settled
// anchor it would swell from a corner.
constexpr Place kDiamondPulse{{0.5f, 0.5f}, {97.5f, 13}};
constexpr Place kGoldSettled{{0, 1}, {34, 23}};
constexpr Place kGoldPulse{{0.5f, 0.5f}, {71.5f, 13}};

// An expired node, or one that is no text, is passed over, so callers need not check which labels
// a page has.
void setText(const eng::WeakNode& node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Text*>(node.lock().get())) label->setString(text);
}

void place(eng::Node& node, const Place& p) {
    node.setAnchorPoint(p.anchor);
    node.setPosition(p.position);
}

// A name that is not found gives an empty weak node, which the expired() tests treat like a widget
// that has since gone.
eng::WeakNode found(eng::Node& top, std::string_view name) {
    eng::Node* n = top.findChildByName(name);
    return n ? eng::WeakNode(n->shared_from_this()) : eng::WeakNode();
}

}  // namespace

ScreenBars::ScreenBars(PanelContext& ctx, allPanelMgr& all, fullPanelMgr& full)
    : ctx_(ctx), all_(all), full_(full) {}

// The check scheduled by settleGoldUnlessRefreshed captures this and must not run after the
// destructor.
ScreenBars::~ScreenBars() {
    ctx_.director.getScheduler().unscheduleAllForTarget(this);
}

void ScreenBars::resetData() {
    lastTag_ = 1;
    bottomObjTable_.clear();
    lastLeftTopArrowState_ = 1;
    lastRightTopArrowState_ = 1;
    leftTopObjTable_.clear();
    rightTopObjTable_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Counting labels
// ---------------------------------------------------------------------------------------------------------

void ScreenBars::settleAt(Counter& counter, CounterKind kind, int64_t current) {
    // The amount is stored even when the label is gone, as it is the base from which settle
    // measures the next rise.
    counter.number = current;
    counter.showNumber = 0;
    eng::NodePtr label = counter.label.lock();
    if (!label) return;
    place(*label, kind == CounterKind::Diamond ? kDiamondSettled : kGoldSettled);
    setText(counter.label, kind == CounterKind::Diamond ? getFormatNum(current) : getFormatUnit(current));
}

// Stopping the action also drops its closing callback, so scale and place are restored here. The
// number and the text are left as they were, and a caller that goes on showing the label must
// settle it or start a new pulse.
void ScreenBars::stopPulse(Counter& counter, CounterKind kind) {
    eng::NodePtr label = counter.label.lock();
    if (!label || !counter.pulsing) return;
    counter.pulsing = false;
    label->stopAllActionsByTag(kPulseTag);
    label->setScale(1);
    place(*label, kind == CounterKind::Diamond ? kDiamondSettled : kGoldSettled);
}

void ScreenBars::pulse(Counter& counter, CounterKind kind, const std::string& text, int64_t current) {
    eng::NodePtr label = counter.label.lock();
    if (!label) return;
    // A second pulse replaces the running one instead of adding to it. counter.number still holds
    // the old amount until a pulse ends, so with 100 stored, a pulse of +30 followed by a refresh
    // at 150 restarts as +50.
    stopPulse(counter, kind);
    setText(counter.label, text);
    place(*label, kind == CounterKind::Diamond ? kDiamondPulse : kGoldPulse);
    counter.pulsing = true;
    // The callback holds the counter by plain pointer, which is why clearTop must stop the pulse
    // before erasing the copy.
    Counter* c = &counter;
    // One beat takes 0.1 + 0.1 = 0.2 seconds and runs twice, so the label settles after 0.4
    // seconds, at the amount known when the pulse began.
    auto beat = eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f));
    auto run =
        eng::Sequence::create(eng::Repeat::create(beat, 2), eng::CallFunc::create([this, c, kind, current] {
                                  c->pulsing = false;
                                  if (eng::NodePtr l = c->label.lock()) l->setScale(1);
                                  settleAt(*c, kind, current);
                              }));
    run->setTag(kPulseTag);
    label->runAction(run);
}

// show picks how a rise appears: true pulses it, false settles it at once, and an empty value
// settles diamonds but leaves gold waiting. With 500 stored and 620 owned, true shows the old
// amount followed by "+120".
void ScreenBars::settle(TopCopy& copy, CounterKind kind, std::optional<bool> show) {
    Counter& counter = kind == CounterKind::Diamond ? copy.diamond : copy.gold;
    if (counter.label.expired()) return;
    const int64_t current = kind == CounterKind::Diamond ? getUserDiamond(ctx_.data) : getUserGold(ctx_.data);
    // The first showing and any fall settle at once whatever show says. This test comes first so
    // that the rise computed below is never negative and never measured from a missing number.
    if (!counter.number || *counter.number > current) {
        stopPulse(counter, kind);
        settleAt(counter, kind, current);
        return;
    }
    if (show == true) {
        const int64_t rise = current - *counter.number;
        if (rise == 0) return;
        counter.showNumber = rise;
        const std::string from =
            kind == CounterKind::Diamond ? getFormatNum(*counter.number) : getFormatUnit(*counter.number);
        pulse(counter, kind, fmt::format("{}+{}", from, rise), current);
        return;
    }
    // The gold listener passes nothing: a rise waits for refreshTop, which shows it as a pulse.
    if (kind == CounterKind::Gold && !show) return;
    // The test above is true for an empty optional and not for one holding false, so gold settled
    // with false does get here.
    stopPulse(counter, kind);
    settleAt(counter, kind, current);
}

// ---------------------------------------------------------------------------------------------------------
// initTop, clearTop, refreshTop
// ---------------------------------------------------------------------------------------------------------

void ScreenBars::showLevel(TopCopy& copy) {
    const int64_t level = getUserLevel(ctx_.data);
    const int64_t point = getUserPoint(ctx_.data);
    const auto* row = ctx_.cfg ? playerLevelRow(*ctx_.cfg, ctx_.log, level) : nullptr;
    // With 30 points and a requirement of 120 the text is "30/120" and the bar stands at 25
    // percent. Without a config or a row the requirement is 0, which also keeps the division below
    // from running.
    const int64_t need = row ? row->Exp : 0;
    setText(copy.level, std::to_string(level));
    setText(copy.exp, fmt::format("{}/{}", point, need));
    // A level without a positive requirement (the cap, or a missing row) shows a full bar.
    const float percent =
        need > 0 ? static_cast<float>(static_cast<double>(point) / static_cast<double>(need) * 100) : 100.0f;
    if (auto* bar = dynamic_cast<eng::LoadingBar*>(copy.expBar.lock().get())) bar->setPercent(percent);
}

// from names the screen the tap came from. The request is answered later, so the reply handler
// captures that name and the panel manager, and it opens nothing if the call failed or the screen
// has closed.
void ScreenBars::openOwnProfile(const std::string& from) {
    if (!ctx_.apis) return;
    ctx_.apis->PlayerApi.GetUserProfile(
        [panels = ctx_.panels, from](const RpcRet& ret, const Value& msg) {
            // The player who has left the screen the portrait was on no longer expects the card.
            if (ret.retcode != WCODE::OK || !panels || !panels->isShow(from)) return;
            panels->open("playerMain", PanelParams(msg));
        },
        0, getUserId(ctx_.data), std::string("0"));
}

// Each widget is optional: one that is found gets its present value and then a listener that keeps
// it up to date. Calling this again for the same name reuses the copy, so the stored amounts and
// the tap flags carry over.
void ScreenBars::initTop(eng::Node& part, std::string_view nameView) {
    // Copied because the portrait's tap handler keeps the name after this call has returned.
    const std::string name(nameView);
    TopCopy& copy = tops_[name];
    // Old handles go first, or a second call for the same name would pile further listeners on top
    // of them.
    copy.subscriptions.clear();
    copy.top = part.shared_from_this();
    // The listeners use this plain pointer into tops_. Their handles are stored in the copy
    // itself, so both go together when clearTop erases it.
    TopCopy* c = &copy;

    if (auto* buy = dynamic_cast<eng::Widget*>(part.findChildByName("btnBuyDiamond_t"));
        buy && !copy.registerBtn_Diamond) {
        // Set so that a repeated initTop does not bind a second tap to the same button.
        copy.registerBtn_Diamond = true;
        touch(
            buy,
            [this](eng::Widget&, eng::TouchEventType, bool doaction) {
                if (doaction && answers_.hub) answers_.hub->openDiamondShop();
            },
            {}, ctx_.touchEnv());
    }
    copy.diamond.label = found(part, "lblDiamond_t");
    if (!copy.diamond.label.expired()) {
        settle(copy, CounterKind::Diamond, std::nullopt);
        // Passing false settles a diamond rise at once, so a later refreshTop finds nothing left
        // to pulse.
        copy.subscriptions.push_back(ctx_.data.regIndex(
            "user", "diamond",
            [this, c](const Value&, const Value&, KeyRef) { settle(*c, CounterKind::Diamond, false); }));
    }
    copy.level = found(part, "lblUserLevel_t2");
    copy.expBar = found(part, "barUserExp_t");
    copy.exp = found(part, "lblUserExp_t");
    // One visible part is enough, since showLevel skips the missing ones. Both listeners below run
    // the whole of it, because the requirement and the bar depend on level and points together.
    if (!copy.level.expired() || !copy.exp.expired() || !copy.expBar.expired()) showLevel(copy);
    if (!copy.level.expired())
        copy.subscriptions.push_back(ctx_.data.regIndex(
            "user", "usr_level", [this, c](const Value&, const Value&, KeyRef) { showLevel(*c); }));
    if (!copy.exp.expired())
        copy.subscriptions.push_back(ctx_.data.regIndex(
            "user", "usr_point", [this, c](const Value&, const Value&, KeyRef) { showLevel(*c); }));
    copy.vip = found(part, "lblUserVip_t");
    if (!copy.vip.expired()) {
        setText(copy.vip, std::to_string(getUserVipLevel(ctx_.data)));
        copy.subscriptions.push_back(
            ctx_.data.regIndex("user", "vip_level", [this, c](const Value&, const Value&, KeyRef) {
                setText(c->vip, std::to_string(getUserVipLevel(ctx_.data)));
            }));
    }
    copy.name = found(part, "lblPlayerName_t");
    auto lan = [this](std::string_view s) { return ctx_.lan(s); };
    if (!copy.name.expired()) {
        setText(copy.name, getUserName(ctx_.data, lan));
        copy.subscriptions.push_back(
            ctx_.data.regIndex("user", "user_name", [this, c, lan](const Value&, const Value&, KeyRef) {
                setText(c->name, getUserName(ctx_.data, lan));
            }));
    }
    copy.head = found(part, "imgUserHead_t");
    if (auto* head = dynamic_cast<eng::Widget*>(copy.head.lock().get())) {
        // The player's portrait: the avatar's head picture, changed with the avatar.
        auto showAvatar = [this, c] {
            // The widget is looked up again on each change of avatar, so the listener does not
            // keep the portrait alive.
            if (ctx_.cfg)
                setPlayerIconPic(*ctx_.cfg, dynamic_cast<eng::Widget*>(c->head.lock().get()),
                                 getUserAvatar(ctx_.data), 1);
        };
        showAvatar();
        copy.subscriptions.push_back(ctx_.data.regIndex(
            "user", "avatar", [showAvatar](const Value&, const Value&, KeyRef) { showAvatar(); }));
        if (!copy.registerBtn_Head) {
            copy.registerBtn_Head = true;
            touch(
                head,
                [this, name](eng::Widget&, eng::TouchEventType, bool doaction) {
                    if (doaction) openOwnProfile(name);
                },
                {}, ctx_.touchEnv());
        }
    }
    copy.gold.label = found(part, "lblGold_t");
    if (!copy.gold.label.expired()) {
        settle(copy, CounterKind::Gold, std::nullopt);
        // A fall shows at once, while a rise stays pending in the counter. The second call makes
        // sure that such a rise is shown even if no refreshTop follows.
        copy.subscriptions.push_back(ctx_.listen.addListenEvent(kListenRefreshGold, [this, c] {
            settle(*c, CounterKind::Gold, std::nullopt);
            settleGoldUnlessRefreshed();
        }));
    }
    copy.power = found(part, "lblUserPower_t");
    if (!copy.power.expired()) {
        setText(copy.power, getPowerShow(getUserPower(ctx_.data)));
        copy.subscriptions.push_back(ctx_.listen.addListenEvent(
            kListenRefreshPower, [this, c] { setText(c->power, getPowerShow(getUserPower(ctx_.data))); }));
    }
}

void ScreenBars::clearTop(eng::Node&, std::string_view name) {
    auto it = tops_.find(name);
    if (it == tops_.end()) return;
    TopCopy& copy = it->second;
    // Both pulses must end before the erase, as their callbacks point into this copy.
    stopPulse(copy.diamond, CounterKind::Diamond);
    stopPulse(copy.gold, CounterKind::Gold);
    // The tap bindings stay on the widgets; the flags are only for this opening.
    tops_.erase(it);
}

// A rise of gold waits for refreshTop to pulse it, but only the reward popup and the fight screens end
// with one: a rise stored with neither on screen (a mail's attachment, a task's reward shown elsewhere)
// would never show. Once the reply's own screens have opened (the next frame), such a rise settles.
void ScreenBars::settleGoldUnlessRefreshed() {
    // Each open bar calls this for the same gold event; with three bars the first call schedules
    // the check and the other two return here.
    if (goldCheckPending_) return;
    goldCheckPending_ = true;
    ctx_.director.getScheduler().scheduleOnce(
        [this](float) {
            // Cleared before the early return below; otherwise one visible refresher would block
            // all later checks.
            goldCheckPending_ = false;
            if (ctx_.panels)
                for (std::string_view refresher : kGoldRefreshers)
                    if (ctx_.panels->isShow(refresher)) return;
            // A refresher on screen has already ended the check, leaving the rise to refreshTop. A
            // pulsing label is skipped because its own callback settles it.
            for (auto& [name, copy] : tops_)
                if (!copy.gold.pulsing) settle(copy, CounterKind::Gold, false);
        },
        0, this);
}

// Pages hidden behind others settle without a pulse, so they already show the right amount when
// they come back. Only a page whose node is alive and visible pulses its rise.
void ScreenBars::refreshTop() {
    for (const fullPanelMgr::Entry& entry : full_.getList()) {
        auto it = tops_.find(entry.name);
        if (it == tops_.end()) continue;
        eng::NodePtr node = entry.node.lock();
        const bool visible = node && node->isVisible();
        settle(it->second, CounterKind::Diamond, visible);
        settle(it->second, CounterKind::Gold, visible);
    }
}

// A page lacking one of the icons simply gets no tip for it. The tap handlers hold ctx by
// reference and the icon by plain pointer, so both must live as long as the binding.
void bindCurrencyTips(Panel& page, PanelContext& ctx) {
    struct IconTip {
        const char* icon;
        int64_t title, content;
    };
    for (IconTip tip : {IconTip{"imgGold_t", 480178, 480134}, IconTip{"imgDiamond_t", 401013, 480188}}) {
        auto* icon = dynamic_cast<eng::Widget*>(page.child(tip.icon));
        if (!icon) continue;
        icon->setTouchEnabled(true);
        page.onTap(icon, [&ctx, icon, tip] {
            // Position and texts are worked out at the tap and not at binding, so the tip follows
            // an icon that has moved since. The point is the icon's anchor in world space.
            const eng::Vec2 at = icon->convertToWorldSpaceAR({0, 0});
            ctx.panels->open(
                "commonInfoTips",
                PanelParams(Value::record(
                    {{"strTsTitle", Value(ctx.text.lan(tip.title))},
                     {"strTsContent", Value(ctx.text.lan(tip.content))},
                     {"pos", Value::record({{"x", Value(double(at.x))}, {"y", Value(double(at.y))}})}})));
        });
    }
}

}  // namespace zq
