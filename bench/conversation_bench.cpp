// The conversation window over a private conversation of 20 and of 10,000 messages.
//
//   ConversationRebuild/10000   one rebuild of the window (rows, every text measured once, the reload), as a
//                               pushed message causes it; under 20 ms
//   ConversationScroll/20       one frame of the window while its list scrolls, over 20 messages
//   ConversationScroll/10000    the same over 10,000: about the frame over 20

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Value.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace {

constexpr int64_t kMe = 1;
constexpr int64_t kPartner = 7;

zq::Value conversationLine(int64_t seqno) {
    const bool mine = seqno % 3 == 0;
    return zq::Value::record(
        {{"seqno", zq::Value(seqno)},
         {"channel", zq::Value(4)},
         {"target", zq::Value(mine ? kPartner : kMe)},
         {"time", zq::Value(int64_t{1'700'000'000} + seqno * 100)},
         {"message", zq::Value("a message of the conversation, number " + std::to_string(seqno))},
         {"sender", zq::Value::record(
                        {{"user_id", zq::Value(mine ? kMe : kPartner)}, {"name", zq::Value("Player")}})}});
}

struct ConversationGame : bench::HeadlessGame {
    explicit ConversationGame(int64_t messages) : HeadlessGame("conversation") {
        game().data.set("user", "user_id", zq::Value(kMe));
        zq::Value list = zq::Value::newTable();
        for (int64_t i = 1; i <= messages; ++i) list.push(conversationLine(i));
        game().chatMgr.AddMsg(list);
        for (int i = 0; i < 5; ++i) frame();
        game().pnlMgr.open("friendChat",
                           zq::PanelParams(zq::Value::record(
                               {{"channel", zq::Value(4)},
                                {"target", zq::Value(kPartner)},
                                {"data", zq::Value::record({{"user_id", zq::Value(kPartner)},
                                                            {"name", zq::Value("Player")}})}})));
        for (int i = 0; i < 60; ++i) frame();
    }
    eng::TableView* view() {
        zq::Panel* panel = game().pnlMgr.get("friendChat");
        eng::Node* root = panel ? panel->root() : nullptr;
        eng::Node* holder = root ? root->findChildByName("pnlList") : nullptr;
        auto* table =
            holder ? dynamic_cast<zq::TableViewWithBar*>(holder->getChildByName("myTableView")) : nullptr;
        return table ? table->tableView() : nullptr;
    }
};

void ConversationRebuild(benchmark::State& state) {
    ConversationGame g(state.range(0));
    if (!g.view()) state.SkipWithError("no conversation window");
    for (auto _ : state) (void)g.game().runtime.otherHandler.call("friendchatAdd", zq::Value());
}
BENCHMARK(ConversationRebuild)->Arg(10000)->Unit(benchmark::kMillisecond);

void ConversationScroll(benchmark::State& state) {
    ConversationGame g(state.range(0));
    eng::TableView* view = g.view();
    if (!view) {
        state.SkipWithError("no conversation window");
        return;
    }
    const float low = view->minContainerOffset().y;
    float y = 0;
    for (auto _ : state) {
        // Up by 40 a frame, back to the newest once past the oldest.
        y -= 40;
        if (y < low) y = 0;
        view->setContentOffset({0, y});
        g.frame();
    }
}
BENCHMARK(ConversationScroll)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
