/*
 * Turns the engine's touch events into button clicks, cell taps, row swipes, long-press ticks,
 * drags and tips shown while pressed. The public functions pass their rules to installButton,
 * installCell or installLong, or register a listener of their own, as cellTouchAndMove and touch3
 * do. What must last from press to release sits in a small shared state that the listener holds.
 * Where a TouchEnv is taken, the listener copies it, but it carries plain pointers, so the sound,
 * clock, define, panels and handler have to outlive the widget's callback.
 */
#include "game/ui/TouchFuncs.h"
#include "game/core/keys/PopupsKeys.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

// The axes are compared separately and strictly, so the allowed area is a rectangle whose border
// still counts as inside. With limits of 15 an offset of (15, 15) is not beyond, though the
// straight distance is about 21.
bool beyond(eng::Vec2 from, eng::Vec2 to, double limitX, double limitY) {
    return std::fabs(to.x - from.x) > limitX || std::fabs(to.y - from.y) > limitY;
}

void playClick(const TouchEnv& env, const std::string& effect) {
    if (env.sound && !effect.empty() && effect != "0") env.sound->playEffect(Value(effect));
}

// The interval rule of buttons: true when the press is accepted (and then remembered).
bool acceptPress(const TouchEnv& env, double interval) {
    if (!env.clock || !env.press) return true;
    const double now = env.clock->highResSeconds();
    // A refused press leaves lastAccepted alone, so the interval runs from the last accepted press
    // and not from the last attempt. With 0.05 and a press accepted at 10.00, one at 10.03 is
    // refused and one at 10.06 passes.
    if (env.press->lastAccepted && now - *env.press->lastAccepted < interval) return false;
    env.press->lastAccepted = now;
    return true;
}

// The cast also matches classes derived from Button. installCell asks this to leave the scale of
// such widgets alone.
bool isButton(const eng::Widget& w) {
    return dynamic_cast<const eng::Button*>(&w) != nullptr;
}

Value tipsPos(eng::Vec2 pos) {
    return Value::record(
        {{"x", Value(static_cast<double>(pos.x))}, {"y", Value(static_cast<double>(pos.y))}});
}

void closeTips(const TouchEnv& env, std::string_view key) {
    if (env.otherHandler) env.otherHandler->call(key);
}

// ---- Buttons ----------------------------------------------------------------------------------------------

// Hooks of the button rules for the tips variant: what a press the interval rule accepts, and the end of
// the touch, do besides.
struct ButtonExtras {
    std::function<void()> onAcceptedPress = {};
    // Runs on Ended and Canceled alike, before the callback, and also when the press itself was
    // refused.
    std::function<void()> onEnd = {};
    bool restOnlyWithScale = false;  // record the rest scale only when there is a growth to undo
};

void installButton(eng::Widget* ui, TouchFun fun, TouchParams params, const TouchEnv& env,
                   ButtonExtras extras) {
    if (!ui) return;
    ui->setTouchEnabled(true);
    if (!fun) return;
    // The listener lambda is not mutable, so it can't change its own captures; state that changes
    // between events lives behind a shared pointer, here and in the other listeners.
    auto rest = std::make_shared<std::optional<eng::Vec2>>();
    ui->addTouchEventListener([fun = std::move(fun), params = std::move(params), env, rest,
                               extras = std::move(extras)](eng::Widget& sender, eng::TouchEventType type) {
        bool doaction = false;
        switch (type) {
            case eng::TouchEventType::Began:
                // Recorded before the growth and before the interval check, so the release of a
                // refused press finds the widget's present scale and not a value from an earlier
                // touch.
                if (!extras.restOnlyWithScale || params.scale != 0)
                    *rest = eng::Vec2{sender.getScaleX(), sender.getScaleY()};
                // Too soon after the last accepted press: no feedback, and not passed on even with `all`.
                if (!acceptPress(env, params.time)) return;
                if (params.scale != 0)
                    sender.setScale(sender.getScaleX() + params.scale, sender.getScaleY() + params.scale);
                if (extras.onAcceptedPress) extras.onAcceptedPress();
                break;
            case eng::TouchEventType::Moved:
                break;
            case eng::TouchEventType::Ended:
            case eng::TouchEventType::Canceled: {
                if (type == eng::TouchEventType::Ended) {
                    doaction = true;
                } else {
                    // A tap that slid off by (12, 9) still clicks; one that slid off by (16, 0)
                    // does not.
                    doaction = !beyond(sender.getTouchBeganPosition(), sender.getTouchEndPosition(),
                                       kTouchCancelTolerance, kTouchCancelTolerance);
                }
                // Writes back the recorded scale instead of subtracting the growth, so no rounding
                // error builds up over many presses. An end with nothing recorded leaves the scale
                // as it is.
                if (params.scale != 0 && rest->has_value()) sender.setScale(rest->value().x, rest->value().y);
                rest->reset();
                if (extras.onEnd) extras.onEnd();
                break;
            }
        }
        // With `all`, accepted presses, moves and failed releases pass here too, with doaction
        // false, so such a callback has to check the flag before it acts as on a click.
        if (!doaction && !params.all) return;
        playClick(env, params.effect);
        fun(sender, type, doaction);
    });
}

// ---- List cells -------------------------------------------------------------------------------------------

struct CellExtras {
    bool scaleButtons = false;  // a button widget gets the pressed scale too
    bool sound = true;
    std::function<void()> onPress = {};
    std::function<void()> onRelease = {};  // any event after the press
};

void installCell(eng::Widget* item, CellCallback callback, CellTouchParams params, const TouchEnv& env,
                 CellExtras extras) {
    if (!item) return;
    item->setScale(params.originalScale);
    auto moved = std::make_shared<bool>(false);
    item->addTouchEventListener([callback = std::move(callback), params, env, moved,
                                 extras = std::move(extras)](eng::Widget& sender, eng::TouchEventType type) {
        const bool scales = extras.scaleButtons || !isButton(sender);
        switch (type) {
            case eng::TouchEventType::Began:
                *moved = false;
                // Computed from the parameters and not from the current scale, so a second press
                // without a release between can't shrink or grow the cell further. originalScale
                // 0.8 with clickScale 0.5 gives 0.4.
                if (scales) sender.setScale(params.originalScale * params.clickScale);
                if (extras.onPress) extras.onPress();
                break;
            case eng::TouchEventType::Moved:
                // The flag stays set for the rest of the touch, which is why a finger that comes
                // back to the press point no longer clicks.
                if (!*moved && beyond(sender.getTouchBeganPosition(), sender.getTouchMovePosition(),
                                      env.marginX(), env.marginY()))
                    *moved = true;
                // Runs on a move of whatever length, also one within the margins that can still
                // end as a click.
                if (extras.onRelease) extras.onRelease();
                break;
            case eng::TouchEventType::Ended: {
                if (scales) sender.setScale(params.originalScale);
                if (extras.onRelease) extras.onRelease();
                // Must be read before the flag is cleared for the next touch, or a release after
                // scrolling would count as a click.
                const bool click = !*moved;
                *moved = false;
                if (click) {
                    if (callback) callback(sender);
                    if (extras.sound) playClick(env, std::string(kClickEffect));
                }
                break;
            }
            case eng::TouchEventType::Canceled:
                // A cancelled touch restores the look but does not click, however little it moved.
                // The moved flag may stay set, since Began clears it.
                if (scales) sender.setScale(params.originalScale);
                if (extras.onRelease) extras.onRelease();
                break;
        }
    });
    item->setTouchEnabled(true);
    item->setSwallowTouches(false);
}

// ---- Long presses -----------------------------------------------------------------------------------------

struct LongState {
    bool moved = false;
    bool ended = false;
    // Set by the first tick; makes the touch end as LongEnd.
    bool isLong = false;
    // Used by touch3 alone, which in turn needs no timer.
    bool dragged = false;
    // 0 means that no timer is pending, so stopTimer can be called at any point, also twice in a
    // row.
    eng::Node::TimerId timer = 0;

    void stopTimer(eng::Widget& w) {
        if (timer) w.unschedule(timer);
        timer = 0;
    }
};

// StillTicks arms the timer at the press and a move beyond the limit ends it. MoveTicks arms it at
// that very move.
enum class LongMode { StillTicks, MoveTicks };

// The ticks: after longTime, every spaceTime (the first spaceTime after they start, so at once for 0),
// each one passed as Long while the touch goes on, until `fun` answers anything but true.
void startLongTimer(eng::Widget& w, const std::shared_ptr<LongState>& state, const LongTouchFun& fun,
                    LongTouchParams params, LongMode mode) {
    state->stopTimer(w);
    eng::Widget* widget = &w;
    // The listener owns the state and the timers only watch it: once the listener is gone, lock()
    // gives null and `fun` is not called any more.
    std::weak_ptr<LongState> weak = state;
    // False once the ticks are over.
    auto tick = [widget, weak, fun, mode]() {
        auto s = weak.lock();
        // In MoveTicks the moved flag is what started the ticks, so it must end them only in
        // StillTicks.
        if (!s || s->ended || (mode == LongMode::StillTicks && s->moved)) return false;
        // Set before the call, so a touch whose first tick answers false still ends as LongEnd.
        s->isLong = true;
        return fun(*widget, TouchKind::Long);
    };
    state->timer = w.scheduleOnce(
        [widget, weak, tick, params](float) {
            auto s = weak.lock();
            if (!s) return;
            // The one-shot timer has fired, so its id is spent; clearing it keeps stopTimer from
            // unscheduling a dead id.
            s->timer = 0;
            if (params.spaceTime <= 0 && !tick()) return;
            // `fun` may have run just above; if the touch ended meanwhile, no repeating timer may
            // be armed for it.
            if (s->ended) return;
            // With longTime 0.4 and spaceTime 0.2 the one-shot fires at 0.4 s without a tick, and
            // the repeating timer ticks at about 0.6, 0.8 and so on. With spaceTime 0 the first
            // tick was already made above.
            s->timer = widget->schedule(
                [widget, weak, tick](float) {
                    if (tick()) return;
                    if (auto st = weak.lock()) st->stopTimer(*widget);
                },
                {.interval = std::max(params.spaceTime, 0.f), .delay = std::max(params.spaceTime, 0.f)});
        },
        params.longTime);
}

void installLong(eng::Widget* ui, LongTouchFun fun, LongTouchParams params, LongMode mode) {
    if (!ui || !fun) return;
    auto state = std::make_shared<LongState>();
    ui->addTouchEventListener([fun, params, mode, state](eng::Widget& sender, eng::TouchEventType type) {
        switch (type) {
            case eng::TouchEventType::Began:
                // Has to come before the flags are cleared: a timer left from an earlier touch
                // would otherwise see ended as false and tick on into this one.
                state->stopTimer(sender);
                state->moved = state->ended = state->isLong = false;
                // The answer of `fun` counts for Long ticks only; here and for the moves and the
                // end it is dropped.
                fun(sender, TouchKind::Began);
                if (mode == LongMode::StillTicks) startLongTimer(sender, state, fun, params, mode);
                break;
            case eng::TouchEventType::Moved:
                if (!state->moved && beyond(sender.getTouchBeganPosition(), sender.getTouchMovePosition(),
                                            kLongMoveLimit, kLongMoveLimit)) {
                    // Set once per touch, so MoveTicks arms its timer once. Ticks that `fun` has
                    // stopped do not start again on later moves.
                    state->moved = true;
                    state->stopTimer(sender);
                    if (mode == LongMode::MoveTicks) startLongTimer(sender, state, fun, params, mode);
                }
                fun(sender, TouchKind::Moved);
                break;
            case eng::TouchEventType::Ended:
            case eng::TouchEventType::Canceled:
                // The flag is set and the timer stopped before `fun` hears of the end, so no tick
                // can follow the closing event.
                state->ended = true;
                state->stopTimer(sender);
                fun(sender, state->isLong ? TouchKind::LongEnd : touchKindOf(type));
                break;
        }
    });
}

}  // namespace

TouchKind touchKindOf(eng::TouchEventType type) {
    switch (type) {
        case eng::TouchEventType::Began:
            return TouchKind::Began;
        case eng::TouchEventType::Moved:
            return TouchKind::Moved;
        case eng::TouchEventType::Ended:
            return TouchKind::Ended;
        case eng::TouchEventType::Canceled:
            return TouchKind::Canceled;
    }
    // Reached only by a value outside the four enumerators; it is then treated as a cancelled
    // touch.
    return TouchKind::Canceled;
}

void touch(eng::Widget* ui, TouchFun fun, TouchParams params, const TouchEnv& env) {
    installButton(ui, std::move(fun), std::move(params), env, {});
}

void cellTouch(eng::Widget* item, CellCallback callback, CellTouchParams params, const TouchEnv& env) {
    installCell(item, std::move(callback), params, env, {});
}

std::shared_ptr<RowSlide> cellTouchAndMove(eng::Widget* item, float moveDis, CellCallback callBack,
                                           const TouchEnv& env) {
    // Shared by the listener and the caller, so a value the caller stores in `show` takes effect
    // at the next event. For a null item the caller still gets a valid object, with `show` unset.
    auto slide = std::make_shared<RowSlide>();
    if (!item) return slide;
    struct Touch {
        bool swipe = false;
        bool moved = false;
    };
    auto t = std::make_shared<Touch>();
    auto slideBy = [moveDis](eng::Widget& row, bool open) {
        // The move is relative, so an opening has to be matched by exactly one closing. With
        // moveDis 120 a row resting at x 0 goes to -120 and back to 0.
        row.runAction(eng::MoveBy::create(kSlideSeconds, {open ? -moveDis : moveDis, 0}));
    };
    // A recognised swipe toggles the row.
    auto toggle = [slide, slideBy](eng::Widget& row) {
        const bool open = !slide->show.value_or(false);
        slideBy(row, open);
        slide->show = open;
    };
    item->addTouchEventListener([slide, t, env, callBack = std::move(callBack), slideBy, toggle](
                                    eng::Widget& sender, eng::TouchEventType type) {
        switch (type) {
            case eng::TouchEventType::Began:
                t->swipe = t->moved = false;
                break;
            case eng::TouchEventType::Moved: {
                // A recognised swipe is final for this touch: moving the finger back does not undo
                // it.
                if (t->swipe) break;
                const eng::Vec2 from = sender.getTouchBeganPosition(), to = sender.getTouchMovePosition();
                // Checked before `show`, so a long move also rules out the click on rows that have
                // no slide state.
                if (!t->moved && beyond(from, to, env.marginX(), env.marginY())) t->moved = true;
                if (!slide->show) break;
                const float dx = to.x - from.x;
                // The first branch needs a closed row and a move left, the second an open row and
                // a move right. On a closed row dx of -50 does nothing yet and -51 is a swipe. The
                // row itself slides only at the end of the touch.
                if (!*slide->show && dx < -kSwipeDistance) {
                    t->swipe = true;
                    // The opening row keeps the touch to itself until it ends.
                    sender.setSwallowTouches(true);
                } else if (*slide->show && dx > kSwipeDistance) {
                    t->swipe = true;
                }
                break;
            }
            case eng::TouchEventType::Ended: {
                // Both flags are needed: with margins wider than the swipe distance, a swipe can
                // be recognised while `moved` is still false.
                const bool click = !t->swipe && !t->moved;
                if (t->swipe) {
                    toggle(sender);
                } else if (slide->show.value_or(false)) {
                    // An open row closes on a release without a swipe, also after a move too long
                    // to be a click; in that case the callback is not run.
                    slideBy(sender, false);
                    slide->show = false;
                }
                sender.setSwallowTouches(false);
                t->swipe = t->moved = false;
                // Called last, when the slide state and the touch flags are already settled for
                // the next touch.
                if (click && callBack) callBack(sender);
                break;
            }
            case eng::TouchEventType::Canceled:
                // A swipe recognised before the cancel is still carried out. Without one, an open
                // row stays open, unlike on Ended.
                if (t->swipe) toggle(sender);
                sender.setSwallowTouches(false);
                t->swipe = t->moved = false;
                break;
        }
    });
    item->setTouchEnabled(true);
    return slide;
}

void touch2(eng::Widget* ui, LongTouchFun fun, LongTouchParams params) {
    installLong(ui, std::move(fun), params, LongMode::StillTicks);
}

void touch4(eng::Widget* ui, LongTouchFun fun, LongTouchParams params) {
    installLong(ui, std::move(fun), params, LongMode::MoveTicks);
}

void touch3(eng::Widget* ui, LongTouchFun fun) {
    if (!ui || !fun) return;
    auto state = std::make_shared<LongState>();
    ui->addTouchEventListener([fun, state](eng::Widget& sender, eng::TouchEventType type) {
        switch (type) {
            case eng::TouchEventType::Began:
                state->moved = state->dragged = false;
                fun(sender, TouchKind::Began);
                break;
            case eng::TouchEventType::Moved:
                if (!state->moved && beyond(sender.getTouchBeganPosition(), sender.getTouchMovePosition(),
                                            kLongMoveLimit, kLongMoveLimit))
                    state->moved = true;
                // One true answer marks the touch as dragged until the next press; a later false
                // does not take it back.
                if (state->moved && fun(sender, TouchKind::Drag)) state->dragged = true;
                break;
            case eng::TouchEventType::Ended:
            case eng::TouchEventType::Canceled:
                fun(sender, state->dragged ? TouchKind::DragEnd : touchKindOf(type));
                break;
        }
    });
}

void cellCommonInfoTipsTouch(eng::Widget* item, CellCallback callback, CellTouchParams params,
                             InfoTipsParams tips, const TouchEnv& env) {
    CellExtras extras{.scaleButtons = true, .sound = false};
    // The captures are copies because the hook runs long after this function has returned. It
    // closes the tip first, so a panel still open from another cell gives way to the new one.
    extras.onPress = [env, tips] {
        closeTips(env, keys::commonInfoTips_close);
        if (env.panels)
            env.panels->open("commonInfoTips", Value::record({{"strTsTitle", Value(tips.strTsTitle)},
                                                              {"strTsContent", Value(tips.strTsContent)},
                                                              {"pos", tipsPos(tips.pos)}}));
    };
    extras.onRelease = [env] { closeTips(env, keys::commonInfoTips_close); };
    installCell(item, std::move(callback), params, env, std::move(extras));
}

void commonTipsInfo2Touch(eng::Widget* ui, TouchFun fun, TouchParams params, InfoTipsParams tips,
                          const TouchEnv& env) {
    ButtonExtras extras{.restOnlyWithScale = true};
    // Belongs to accepted presses only, whereas the closing hook below runs at the end of refused
    // ones too.
    extras.onAcceptedPress = [env, tips] {
        closeTips(env, keys::commonInfoTips2_close);
        if (env.panels)
            env.panels->open("commonInfoTips2", Value::record({{"strTsTitle", Value(tips.strTsTitle)},
                                                               {"tabTsContent", tips.tabTsContent},
                                                               {"pos", tipsPos(tips.pos)}}));
    };
    extras.onEnd = [env] { closeTips(env, keys::commonInfoTips2_close); };
    installButton(ui, std::move(fun), std::move(params), env, std::move(extras));
}

}  // namespace zq
