#pragma once
// networkTips: the waiting panel that stands over the screen while the client waits for the game server.
// The request queue opens it (open of pnlMgr, optional {from}) when a request goes out and closes it when
// the answer comes or the connection fails. It blocks the screen at once (its row swallows touches) but
// shows its waiting animation only after 1.5 s, and, when it waits for the game server (from 1, the
// default), asks after about 11.5 s whether to restart the game. Opening it while it is shown does
// nothing, so its delays and counter run on from the first opening. It refuses a return past it and
// answers the back key with nothing.
//
// Layout res/layouts/networkTips.json: the root holds armEffect, whose animation "1" (the layout's
// timeline) is the waiting animation.

#include <memory>
#include <string_view>

#include "engine/assets/Timeline.h"
#include "game/ui/Panel.h"

namespace zq {

class networkTips final : public Panel {
public:
    using Panel::Panel;

    // Seconds of counted waiting after which the prompt opens.
    static constexpr double kPromptAfter = 10;

    void init() override;
    void onEnter() override;
    void onReturn() override {}
    void onExit() override;

    bool rootVisible() const;
    bool animationPlaying() const;
    bool counting() const { return counting_; }
    double durTime() const { return durTime_; }
    int from() const { return from_; }

private:
    void showAnimation();
    void startCounter();
    void stopCounter();
    void prompt();

    eng::Node* armEffect_ = nullptr;
    std::shared_ptr<eng::Timeline> timeline_;
    int from_ = 1;
    double durTime_ = 0;
    bool counting_ = false;
};

}  // namespace zq
