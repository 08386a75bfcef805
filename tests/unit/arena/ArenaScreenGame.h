#pragma once
// The arena and leaderboard screen tests' game: a whole game with the player "Me" (kArenaMe) logged in and
// every request recorded, and the lookups their rows need.

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"

namespace zq::test {

inline constexpr int64_t kArenaMe = 10010001;

struct ArenaScreenGame : ScreenGame {
    ArenaScreenGame() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;

    void SetUp() override {
        ScreenGame::SetUp();
        game().data.set("user", "user_id", Value(kArenaMe));
        game().data.set("user", "user_name", Value("Me"));
        game().requestRoute.setSink(recorder.sink());
    }
    static std::string textIn(eng::Node* row, const char* name) {
        auto* t = row ? dynamic_cast<eng::Text*>(row->findChildByName(name)) : nullptr;
        return t ? t->getString() : "<missing>";
    }
    static bool shownIn(eng::Node* row, const char* name) {
        eng::Node* n = row ? row->findChildByName(name) : nullptr;
        return n && n->isVisible();
    }
    bool isShown(const char* panel) {
        const auto s = screen().shown();
        return std::find(s.begin(), s.end(), panel) != s.end();
    }
};

}  // namespace zq::test
