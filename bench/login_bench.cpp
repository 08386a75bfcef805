// The login screen's staged loading and the server-info files.
//
//   LoginLoadingFrames        every frame of the staged loading on a headless Game, from the opening to the
//                             start label; the slowest frame is reported (counter maxFrameMs): under 4 ms
//   ParseServerInfo/<bytes>   a server-info file of that size (1 MB) read as data: under 10 ms (the parse;
//                             freeing the table afterwards is not timed)
//   ServerMenu/<servers>      the server screen's menu and the rows of its first entry from that many
//                             servers with ten roles: 2,000 under 20 ms
//   NoticeBoard/<entries>     the announcement board opened over that many entries (each built, wrapped
//                             and placed): 500 under 50 ms
//   SetServerBuild/<servers>  the server screen's lists built when its second answer arrives, with a role
//                             on every server (so the own-servers list is that long): 2,000 under 20 ms
//   SetServerScroll/<servers> one frame while both built lists move at a finger's pace: about the same
//                             for 300 and 2,000. 300 servers is the short case that refills rows in both
//                             lists (300 rows, a menu of three screenfuls); 12 stays beside it, but its
//                             rows are 1.6 screenfuls and its menu fits the view, so it refills little

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/support/HeadlessGame.h"
#include "engine/ui/ScrollView2D.h"
#include "game/app/Game.h"
#include "game/login/ServerInfo.h"
#include "game/login/ServerList.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/Panel.h"
#include "tools/standin/ResourceHost.h"

namespace {

struct LoginGame : bench::HeadlessGame {
    // Not started: the benchmark times the start.
    LoginGame() : HeadlessGame("login", {}, false) {}
    bool ready() {
        zq::Panel* login = host->game() ? host->game()->pnlMgr.get("login") : nullptr;
        eng::Node* label = login ? login->child("lblStart") : nullptr;
        return label && label->isVisible();
    }
};

void LoginLoadingFrames(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoginGame g;
        state.ResumeTiming();
        g.host->start();
        for (int i = 0; i < 600 && !g.ready(); ++i) {
            auto t0 = std::chrono::steady_clock::now();
            g.clock->advance(1.0 / 60);
            g.host->frame(1.0 / 60);
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["maxFrameMs"] = worst;
}
BENCHMARK(LoginLoadingFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string serverInfoOfSize(size_t bytes) {
    std::string text = "return {\n";
    for (int i = 1; text.size() < bytes; ++i)
        text += "  {title = \"Notice " + std::to_string(i) +
                "\", content = {\"line one of the text\", \"line two\"}, time = \"2026-12-27\"},\n";
    return text + "}\n";
}

void ParseServerInfo(benchmark::State& state) {
    const std::string text = serverInfoOfSize(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto v = std::make_unique<zq::Result<zq::Value>>(zq::parseServerInfo(text));
        benchmark::DoNotOptimize(v);
        // The parse is what is measured; letting go of the table is the caller's, whenever it replaces it.
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseServerInfo)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void ServerMenu(benchmark::State& state) {
    zq::ServerStatusList servers;
    servers.open.assign(static_cast<size_t>(state.range(0)), true);
    std::vector<zq::Value> roles;
    for (int64_t i = 1; i <= 10; ++i)
        roles.push_back(zq::Value::record({{"born_srvr", zq::Value(i * 7)}, {"name", zq::Value("r")}}));
    for (auto _ : state) {
        std::vector<zq::ServerMenuEntry> menu = zq::buildServerMenu(servers, roles);
        std::vector<zq::ServerRow> rows = zq::showRows(menu.front(), state.range(0));
        benchmark::DoNotOptimize(zq::currentRowScroll(rows, 7));
    }
}
BENCHMARK(ServerMenu)->Arg(12)->Arg(2000)->Unit(benchmark::kMillisecond);

zq::Value noticeList(int64_t entries) {
    zq::Value list = zq::Value::newTable();
    for (int64_t i = 1; i <= entries; ++i) {
        zq::Value content = zq::Value::newTable();
        content.push(zq::Value("Line one of announcement " + std::to_string(i) +
                               ", long enough to wrap once "
                               "at the board's width and so take a second line"));
        content.push(zq::Value("line two"));
        list.push(zq::Value::record({{"title", zq::Value("Notice " + std::to_string(i))},
                                     {"content", content},
                                     {"time", zq::Value("2026-12-27")}}));
    }
    return list;
}

void NoticeBoard(benchmark::State& state) {
    bench::HeadlessGame g("notice");
    const zq::Value list = noticeList(state.range(0));
    for (auto _ : state) {
        g.game().pnlMgr.open("notice", zq::PanelParams(zq::Value::record({{"notice", list}})));
        state.PauseTiming();
        g.game().pnlMgr.close("notice", true);
        g.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(NoticeBoard)->Arg(500)->Unit(benchmark::kMillisecond);

// The server screen over a stand-in resource host serving `servers` servers, its roles answered by hand.
struct ServerScreenGame {
    explicit ServerScreenGame(int64_t servers)
        : resources(standin::defaultCertFile(), standin::defaultKeyFile()) {
        std::string list = "return {";
        for (int64_t i = 1; i <= servers; ++i) list += i < servers ? "1, " : "0}";
        resources.start(0, nlohmann::json{{"serverlist", list}});
        game = std::make_unique<bench::HeadlessGame>("setserver", nullptr, true,
                                                     zq::LoginSettings{.resourceHost = resources.url(),
                                                                       .accountServiceUrl = {},
                                                                       .caFile = standin::defaultCertFile(),
                                                                       .allowPlainHttp = false});
        for (int i = 0; i < 10 && !game->game().pnlMgr.isShow("login"); ++i) game->frame();
        game->game().pnlMgr.close("login", true, true);
        game->game().requestRoute.setSink(recorder.sink());
        game->game().login.server_id = zq::Value(int64_t{7});
        for (int64_t i = 1; i <= servers; ++i)
            roles.push(
                zq::Value::record({{"user", zq::Value::record({{"born_srvr", zq::Value(i)},
                                                               {"name", zq::Value("r" + std::to_string(i))},
                                                               {"usr_lvl", zq::Value(int64_t{20})},
                                                               {"avatar", zq::Value(int64_t{1})}})}}));
    }
    // Opens the screen and waits for its download; the roles reply is left to the caller.
    void openAndDownload() {
        recorder.sent.clear();
        game->game().pnlMgr.open("setServer");
        for (int i = 0; i < 5000 && game->game().downloader.running() > 0; ++i) {
            game->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        game->frame();
    }
    void answerRoles() {
        for (zq::RecordedRequest& r : recorder.sent)
            if (r.name == "ReqGetAccountRoles")
                r.callback(zq::RpcRet{}, zq::Value::record({{"role", roles}}));
    }
    bool built() {
        zq::Panel* p = game->game().pnlMgr.get("setServer");
        eng::Node* waiting = p ? p->child("cmnTipBg") : nullptr;
        return waiting && !waiting->isVisible();
    }
    eng::ScrollView2D* list(std::string_view area) {
        zq::Panel* p = game->game().pnlMgr.get("setServer");
        eng::Node* holder = p ? p->child(area) : nullptr;
        return holder ? firstView(*holder) : nullptr;
    }
    static eng::ScrollView2D* firstView(eng::Node& n) {
        if (auto* v = dynamic_cast<eng::ScrollView2D*>(&n)) return v;
        for (const eng::NodePtr& c : n.getChildren())
            if (eng::ScrollView2D* v = firstView(*c)) return v;
        return nullptr;
    }

    standin::ResourceHost resources;
    std::unique_ptr<bench::HeadlessGame> game;
    zq::RecordingRequestSink recorder;
    zq::Value roles = zq::Value::newTable();
};

void SetServerBuild(benchmark::State& state) {
    ServerScreenGame g(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g.openAndDownload();
        state.ResumeTiming();
        g.answerRoles();
        state.PauseTiming();
        if (!g.built()) state.SkipWithError("the lists were not built");
        g.game->game().pnlMgr.close("setServer", true);
        g.game->frame();
        state.ResumeTiming();
    }
}
BENCHMARK(SetServerBuild)->Arg(12)->Arg(2000)->Unit(benchmark::kMillisecond);

void SetServerScroll(benchmark::State& state) {
    ServerScreenGame g(state.range(0));
    g.openAndDownload();
    g.answerRoles();
    g.game->frame();
    eng::ScrollView2D* rows = g.list("rightServer");
    eng::ScrollView2D* menu = g.list("leftMenu");
    if (!g.built() || !rows || !menu) {
        state.SkipWithError("the lists were not built");
        return;
    }
    // A finger's pace, 12 points a frame, turning at each list's ends: the same pace over any length.
    float step[2] = {12, 12};
    eng::ScrollView2D* views[2] = {rows, menu};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            eng::ScrollView2D* v = views[k];
            const float lo = v->minContainerOffset().y, hi = v->maxContainerOffset().y;
            float y = v->getContentOffset().y + step[k];
            if (y > hi || y < lo) {
                step[k] = -step[k];
                y = std::clamp(y, lo, hi);
            }
            v->setContentOffset({0, y});
        }
        g.game->frame();
    }
}
BENCHMARK(SetServerScroll)->Arg(12)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
