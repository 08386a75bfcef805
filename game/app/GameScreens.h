#pragma once
// The screen driver over a Game, and what the client's --open and --script and the screen tests share:
// the requests the Game's screens sent, by message name, recorded from the moment the driver is made.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/ScreenDriver.h"

namespace zq {

class Game;

class GameScreens {
public:
    // `frame` runs one frame of the host (its clock moved and the director stepped). The Game must outlive
    // this object; the request record stops with it.
    GameScreens(Game& game, std::function<void(double seconds)> frame);
    ~GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    ScreenDriver& driver() { return driver_; }
    const std::vector<std::string>& requests() const { return *requests_; }

private:
    Game& game_;
    std::shared_ptr<std::vector<std::string>> requests_;
    ScreenDriver driver_;
};

}  // namespace zq
