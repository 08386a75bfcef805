#pragma once
// The union screens' tests: a whole game whose requests are recorded, the player 10010001 with a rank.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"

namespace zq::test {

struct UnionScreenGame : ScreenGame {
    static constexpr int64_t kMe = 10010001;
    UnionScreenGame() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;

    void SetUp() override {
        ScreenGame::SetUp();
        game().data.set("user", "user_id", Value(kMe));
        game().requestRoute.setSink(recorder.sink());
    }
    void rank(int64_t r) { game().data.set("user", "ally_rank", Value(r)); }
    // The newest request of that name, or null.
    RecordedRequest* last(std::string_view name) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    size_t sent(std::string_view name) {
        return static_cast<size_t>(std::count_if(recorder.sent.begin(), recorder.sent.end(),
                                                 [name](const RecordedRequest& r) { return r.name == name; }));
    }
    std::string lan(std::string_view s) { return game().text.lan(s); }
};

}  // namespace zq::test
