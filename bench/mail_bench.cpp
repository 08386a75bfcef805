// The mailbox over 5,000 mails.
//
//   MailRefresh/5000   one refresh of the open mailbox after an action (the shown list rebuilt and sorted,
//                      the list placed; the row texts made once per opening); under 10 ms
//   MailRowTexts/5000  the row texts of 5,000 mails, what the first refresh of an opening adds
//   MailFrame/20       one frame of the open mailbox over 20 mails
//   MailFrame/5000     the same over 5,000 mails: the cost of the frame over 20

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "game/chat/MailMgr.h"
#include "game/chat/MailText.h"
#include "game/core/Value.h"

namespace {

// Times the mailbox in three ways: a refresh, the making of its row texts, and a plain frame. The
// mail function makes every test mail from its seqno alone, so each run sees the same mix of
// contents, flags and times. MailGame loads such mails into a headless game and opens the mailbox
// before any timing starts. The refresh and frame benchmarks work on that open panel, while the
// row text benchmark borrows only the game's texts and rules and makes its own mails.
zq::Value mail(int64_t seqno) {
    zq::Value content = zq::Value::newTable();
    switch (seqno % 4) {
        case 0:
            // The doubled backslash puts a backslash and an n into the text, not a line break.
            content.set("editable_content",
                        zq::Value::record({{"title", zq::Value("Notice " + std::to_string(seqno))},
                                           {"content", zq::Value("The docks are quiet tonight.\\nHold the line.")}}));
            break;
        case 1:
            // Only seqnos with remainder 1 by 4 get here, so the rank is either 1 or 5: mail 5 has
            // rank 5, mail 9 has rank 1.
            content.set("ranking_bonus", zq::Value::record({{"maj_type", zq::Value(12)}, {"rank", zq::Value(seqno % 8)}}));
            break;
        case 2:
            content.set("miscellaneous", zq::Value::record({{"type", zq::Value(3)}, {"params", zq::Value::list({zq::Value(7)})}}));
            break;
        default:
            content.set("ally_mail_sys", zq::Value::record({{"type", zq::Value(6)},
                                                            {"para_str", zq::Value::list({zq::Value("Owls"), zq::Value("Rook"), zq::Value("Vera")})}}));
    }
    // The category follows the content kind, since both come from the same remainder. Mail 6 has
    // remainder 2, so it is a miscellaneous mail of category 3, and as a multiple of 3 it carries
    // flag 5.
    const int64_t category = seqno % 4 + 1;
    return zq::Value::record({{"brief", zq::Value::record({{"seqno", zq::Value(seqno)},
                                                           {"flag", zq::Value(seqno % 3 == 0 ? int64_t{5} : int64_t{1})},
                                                           {"category", zq::Value(category == 1 ? int64_t{1} : category)},
                                                           {"time", zq::Value(int64_t{1'767'225'600} + seqno)},
                                                           {"expired", zq::Value(int64_t{1'900'000'000})}})},
                              {"content", content}});
}

struct MailGame : bench::HeadlessGame {
    explicit MailGame(int64_t mails) : HeadlessGame("mail") {
        game().data.set("user", "user_id", zq::Value(int64_t{1}));
        zq::Value list = zq::Value::newTable();
        for (int64_t i = 1; i <= mails; ++i) list.push(mail(i));
        // The folder is added before its mails, and its total has to match the number of mails in
        // the list.
        game().mailMgr.AddFolder(zq::Value::list({zq::Value::record(
            {{"folder", zq::Value(1)}, {"total", zq::Value(mails)}, {"unread", zq::Value(int64_t{0})}})}));
        game().mailMgr.AddMail(list);
        for (int i = 0; i < 5; ++i) frame();
        game().pnlMgr.open("mailList");
        for (int i = 0; i < 60; ++i) frame();
    }
};

void MailRefresh(benchmark::State& state) {
    MailGame g(state.range(0));
    // No return is needed after the error: the benchmark loop then runs no iterations.
    if (!g.game().pnlMgr.isShow("mailList")) state.SkipWithError("no mailbox");
    for (auto _ : state) (void)g.game().runtime.otherHandler.call("mailList_refreshUI");
}
BENCHMARK(MailRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

// One iteration covers the whole list, so the reported time is for all the mails together and not
// for one. The mails and the text environment are made before the loop and stay out of the timing.
void MailRowTexts(benchmark::State& state) {
    MailGame g(20);
    std::vector<zq::Value> mails;
    for (int64_t i = 1; i <= state.range(0); ++i) mails.push_back(mail(i));
    // The environment is given a pointer to the game's rules, so the game must stay alive as long
    // as it is used.
    const zq::MailTextEnv env = zq::mailTextEnv(g.game().text, &g.game().rules, "https://example.test");
    for (auto _ : state)
        for (const zq::Value& m : mails)
            benchmark::DoNotOptimize(zq::mailRowTexts(zq::getTitleContent(env, m, zq::MailTextForm::LIST)));
}
BENCHMARK(MailRowTexts)->Arg(5000)->Unit(benchmark::kMillisecond);

void MailFrame(benchmark::State& state) {
    MailGame g(state.range(0));
    if (!g.game().pnlMgr.isShow("mailList")) state.SkipWithError("no mailbox");
    // Nothing scrolls or refreshes here, so the two sizes differ only in what an idle frame costs
    // with more mails held.
    for (auto _ : state) g.frame();
}
BENCHMARK(MailFrame)->Arg(20)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
