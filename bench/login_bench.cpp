// The login screen's staged loading and the server-info files.
//
//   LoginLoadingFrames        every frame of the staged loading on a headless Game, from the opening to the
//                             start label; the slowest frame is reported (counter maxFrameMs): under 4 ms
//   ParseServerInfo/<bytes>   a server-info file of that size (1 MB) read as data: under 10 ms (the parse;
//                             freeing the table afterwards is not timed)
//   ServerMenu/<servers>      the server screen's menu and the rows of its first entry from that many
//                             servers with ten roles: 2,000 under 20 ms

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "game/login/ServerInfo.h"
#include "game/login/ServerList.h"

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

}  // namespace
