#pragma once
// Screen tests over a whole game whose requests are recorded: the player 10010001, with a union rank when
// a test gives one.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"

namespace zq::test {

struct RecordingScreenGame : ScreenGame {
    static constexpr int64_t kMe = 10010001;
    RecordingScreenGame() { wiring = gameWiring({}); }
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
    // Every request of that name, oldest first.
    std::vector<RecordedRequest*> requests(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    bool isShown(std::string_view panel) {
        const auto s = screen().shown();
        return std::find(s.begin(), s.end(), panel) != s.end();
    }
    std::string lan(std::string_view s) { return game().text.lan(s); }
};

}  // namespace zq::test
