#pragma once
// city_main: the city overlay, bottom page 1, over the street map. The street map calls its lock message
// and its touch lock during a forced building guide.

#include "game/ui/BottomPage.h"

namespace zq {

class city_main final : public BottomPage {
public:
    using BottomPage::BottomPage;
    bool hasOnReturn() const override { return false; }
    // Page 1 never closes through the bar: the other pages open over it.
    void btnEvent_bottomClose() override {}
    void init() override;
    void onEnter() override;
    void onExit() override;

    // Flashes the locked-area message.
    void showLockMsg();
    // Whether the overlay's controls take touches.
    void setGuide(bool enabled);
    bool guideEnabled() const { return guideEnabled_; }
    bool lockMsgPlaying() const { return lockMsg_; }

    // The level-up watch, for the tests.
    bool levelUpPending() const { return levelUp_; }

private:
    void watchPlayerLevel();

    bool guideEnabled_ = true;
    bool levelUp_ = false;
    int64_t shownLevel_ = 0;
    bool lockMsg_ = false;
};

}  // namespace zq
