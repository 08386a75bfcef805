#pragma once
// The screen driver over a Game, and what the client's --open, --script and --monkey and the screen tests
// share: the requests the Game's screens sent, by message name, and the results their replies carried,
// recorded from the moment the driver is made.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/ScreenDriver.h"

namespace zq {

class Game;

class GameScreens {
public:
    struct Reply {
        std::string name;    // the request's message name
        int64_t result = 0;  // the result word of the reply
    };

    // `frame` runs one frame of the host (its clock moved and the director stepped). The driver must not be
    // used once the Game is gone (a full restart builds a new one); this object may outlive it.
    GameScreens(Game& game, std::function<void(double seconds)> frame);
    ~GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    ScreenDriver& driver() { return driver_; }
    bool gameAlive() const { return *gameAlive_; }
    const std::vector<std::string>& requests() const { return *requests_; }
    const std::vector<Reply>& replies() const { return *replies_; }

private:
    Game& game_;
    std::shared_ptr<bool> gameAlive_ = std::make_shared<bool>(true);
    std::shared_ptr<std::vector<std::string>> requests_;
    std::shared_ptr<std::vector<Reply>> replies_;
    ScreenDriver driver_;
};

}  // namespace zq
