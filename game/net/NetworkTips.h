#pragma once
// networkTips: the waiting panel's behaviour while the client waits for the game server, kept apart from
// its widgets so it runs headless on the scheduler. The panel blocks the screen from the moment it opens,
// shows its waiting animation only after 1.5 s, and, when it waits for the game server (`from` 1), asks
// after about 11.5 s whether to restart the game.
//
// The widget side follows rootVisible() and animationPlaying(); the panel manager calls open and close.
// While shown it swallows the touches beneath it, refuses a return that would close it, and answers the
// back key with nothing (onReturn).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scheduler.h"
#include "game/net/NetUi.h"

namespace zq {

class networkTips {
public:
    // Localises one source text; empty: shown as written.
    using Lan = std::function<std::string(std::string_view)>;

    // `restartSoft` is the soft restart the prompt's confirm button runs. The scheduler must outlive the
    // panel; a dialog the panel opened may outlive it and then only its confirm button still acts.
    networkTips(eng::Scheduler& scheduler, NetUi& ui, std::function<void()> restartSoft, Lan lan = {});
    ~networkTips();
    networkTips(const networkTips&) = delete;
    networkTips& operator=(const networkTips&) = delete;

    // Opening while shown does nothing, so the delays and the counter run on from the first opening.
    void open(int from = 1);
    void close();
    void onReturn() {}

    bool isShown() const { return shown_; }
    bool rootVisible() const { return rootVisible_; }
    bool animationPlaying() const { return animationPlaying_; }
    bool counting() const { return refreshTimeHandler != 0; }
    double durTime() const { return durTime_; }
    int from() const { return from_; }

    // Seconds of counted waiting after which the prompt opens.
    static constexpr double kPromptAfter = 10;

private:
    void onEnter();
    void onExit();
    void showAnimation();
    void startCounter();
    void stopCounter();
    void prompt();

    eng::Scheduler& scheduler_;
    NetUi& ui_;
    std::function<void()> restartSoft_;
    Lan lan_;
    // Dialog callbacks hold this weakly: a dialog answered after the panel object is gone does nothing more.
    std::shared_ptr<networkTips*> self_;

    bool shown_ = false;
    bool rootVisible_ = false;
    bool animationPlaying_ = false;
    int from_ = 1;
    double durTime_ = 0;
    eng::ScheduleId showHandler_ = 0;  // the 1 s delay and 0.5 s fade-in before the animation
    eng::ScheduleId refreshTimeHandler = 0;
};

}  // namespace zq
