#pragma once
// isInBattle: true while a fight is being launched and played back. The fight launcher sets it; the
// victory and defeat screens clear it, and so do the launcher's failure paths. However it is cleared, the
// top toasts held back during the fight get their turn (checkTopTips of the toasts).

#include <functional>

namespace zq {

class BattleFlag {
public:
    explicit BattleFlag(std::function<void()> onCleared = {}) : onCleared_(std::move(onCleared)) {}

    bool isInBattle() const { return inBattle_; }
    void setInBattle(bool on) {
        const bool was = inBattle_;
        inBattle_ = on;
        if (was && !on && onCleared_) onCleared_();
    }

private:
    bool inBattle_ = false;
    std::function<void()> onCleared_;
};

}  // namespace zq
