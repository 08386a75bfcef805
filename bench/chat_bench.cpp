// The chat cache and the chat screen over 10,000 world messages.
//
//   ChatMergeOlderPage   a page of 50 older messages merged into a world list of 10,000; under 1 ms
//   ChatMergePushes      50 single pushes at the newest end of the same list
//   ChatFrame/20         one frame of the chat screen's world tab over 20 messages
//   ChatFrame/10000      the same over 10,000 messages: at most 1.5x the frame over 20
//   ChatResidentGrowth   resident memory grown by 10,000 cached messages and the screen over them
//                        (resident_MB, measured once); under 10 MB

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Value.h"

namespace {

zq::Value worldChatLine(int64_t seqno) {
    return zq::Value::record({{"seqno", zq::Value(seqno)},
                              {"channel", zq::Value(1)},
                              {"time", zq::Value(int64_t{1'700'000'000} + seqno * 30)},
                              {"message", zq::Value("message number " + std::to_string(seqno))},
                              {"sender", zq::Value::record({{"user_id", zq::Value(seqno % 97 + 2)},
                                                            {"name", zq::Value("Player")}})}});
}

zq::Value page(int64_t from, int64_t count) {
    zq::Value list = zq::Value::newTable();
    for (int64_t i = 0; i < count; ++i) list.push(worldChatLine(from + i));
    return list;
}

void ChatMergeOlderPage(benchmark::State& state) {
    // The caches are built and dropped outside the timing: only the merge is measured.
    std::optional<zq::ChatMgr> chat;
    for (auto _ : state) {
        state.PauseTiming();
        chat.reset();
        chat.emplace();
        chat->AddMsg(page(1001, 10000));
        const zq::Value older = page(951, 50);
        state.ResumeTiming();
        chat->AddMsg(older);
        benchmark::DoNotOptimize(chat->GetMsg(1)->size());
    }
}
// Each iteration builds a 10,000-message cache outside the timing: a fixed count keeps the run short.
BENCHMARK(ChatMergeOlderPage)->Iterations(300)->Unit(benchmark::kMicrosecond);

void ChatMergePushes(benchmark::State& state) {
    std::optional<zq::ChatMgr> chat;
    for (auto _ : state) {
        state.PauseTiming();
        chat.reset();
        chat.emplace();
        chat->AddMsg(page(1, 10000));
        std::vector<zq::Value> pushes;
        for (int64_t i = 0; i < 50; ++i) pushes.push_back(zq::Value::list({worldChatLine(10001 + i)}));
        state.ResumeTiming();
        for (const zq::Value& p : pushes) chat->AddMsg(p, "Ntf");
    }
}
BENCHMARK(ChatMergePushes)->Iterations(300)->Unit(benchmark::kMicrosecond);

struct ChatGame : bench::HeadlessGame {
    explicit ChatGame(int64_t messages) : HeadlessGame("chat") {
        game().data.set("user", "user_id", zq::Value(int64_t{1}));
        game().chatMgr.AddMsg(page(1, messages));
        for (int i = 0; i < 5; ++i) frame();
        game().pnlMgr.open("chat", zq::PanelParams(zq::Value::record({{"from", zq::Value(1)}})));
        for (int i = 0; i < 60; ++i) frame();
    }
};

void ChatFrame(benchmark::State& state) {
    ChatGame g(state.range(0));
    if (!g.game().pnlMgr.isShow("chat")) state.SkipWithError("no chat screen");
    for (auto _ : state) g.frame();
}
BENCHMARK(ChatFrame)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void ChatResidentGrowth(benchmark::State& state) {
    ChatGame g(20);
    const long before = residentKb();
    g.game().chatMgr.AddMsg(page(100, 10000));
    (void)g.game().runtime.otherHandler.call("chatCheckMsg", zq::Value(true));
    for (int i = 0; i < 30; ++i) g.frame();
    const long after = residentKb();
    for (auto _ : state) g.frame();
    state.counters["resident_MB"] = static_cast<double>(after - before) / 1024.0;
}
BENCHMARK(ChatResidentGrowth)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
