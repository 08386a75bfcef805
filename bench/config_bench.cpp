// Loading the design tables against the plain cost of reading and parsing their files.
//
// The data set is synthetic: every described table with ten times the rows of the shipped world
// (res/conf), and at least 10 000 rows per table so that a thin sample still measures something. Rows have
// the shipped files' columns (the language table's unread languages included) and realistic cells for
// each field kind. It is written once into a temporary folder.
//
//   ConfigLoadAll    cfgMgr.Init on desktop: read, parse, type and index every table
//   ConfigPlainParse read every file and parse it into a JSON document, nothing more
//   ConfigReadFiles  read every file only
// Each reports the bytes processed and, as peak_MB, the peak growth of resident memory during one full
// load, measured in a forked child so the runs do not see one another's pages.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"

namespace {

namespace fs = std::filesystem;
using zq::CfgKind;

constexpr size_t kScale = 10;
constexpr size_t kMinRows = 10000;

// A cell of the kind, varied by row so strings and numbers are not all alike.
void appendCell(std::string& out, CfgKind kind, size_t row, size_t field) {
    const size_t v = row * 31 + field * 7;
    switch (kind) {
        case CfgKind::Int: fmt::format_to(std::back_inserter(out), "{}", 400000 + v % 100000); break;
        case CfgKind::Real: fmt::format_to(std::back_inserter(out), "{}.5", v % 1000); break;
        case CfgKind::String:
            fmt::format_to(std::back_inserter(out), "\"text {} of the sample, row {}\"", field, row);
            break;
        case CfgKind::IntList: fmt::format_to(std::back_inserter(out), "[{}, {}, {}]", v % 97, v % 1009, 2101104); break;
        case CfgKind::RealList: fmt::format_to(std::back_inserter(out), "[{}.5, 68.0]", v % 100); break;
        case CfgKind::StringList: fmt::format_to(std::back_inserter(out), "[\"a{}\", \"b\"]", v % 10); break;
        case CfgKind::IntList2:
        case CfgKind::GiftList:
            fmt::format_to(std::back_inserter(out), "[[3, 0, {}], [1, 1002, 200], [8, 2011101, 1]]", v % 500);
            break;
        case CfgKind::IntList3: fmt::format_to(std::back_inserter(out), "[[[1, {}], [2]], [[3]]]", v % 9); break;
        case CfgKind::Value:
            // The language table's texts: mostly text, some untranslated 0.
            if (v % 5 == 0)
                out += "0";
            else
                fmt::format_to(std::back_inserter(out), "\"第{}段的文本 text {}\"", row, v % 1000);
            break;
    }
}

struct DataSet {
    fs::path root;
    std::vector<std::string> files;  // relative names, conf/<table>.json
    size_t bytes = 0;
};

// The shipped file's columns and row count, so the synthetic file has the same shape.
std::pair<std::vector<std::string>, size_t> shippedShape(const zq::CfgTableInfo& info) {
    std::vector<std::string> columns;
    for (const auto& f : info.fields) columns.emplace_back(f.name);
    auto text = eng::FileUtils::readFile(std::string(ZQ_RES_DIR) + "/conf/" + std::string(info.name) + ".json");
    if (!text) return {columns, 0};
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("fields") || !doc.contains("rows")) return {columns, 0};
    std::vector<std::string> shipped;
    for (const auto& n : doc["fields"])
        if (n.is_string()) shipped.push_back(n.get<std::string>());
    return {shipped.size() >= columns.size() ? shipped : columns, doc["rows"].size()};
}

const DataSet& dataSet() {
    static const DataSet set = [] {
        DataSet d;
        d.root = fs::temp_directory_path() / fmt::format("zq_config_bench_{}", getpid());
        fs::create_directories(d.root / "conf");
        for (const auto& info : zq::conf::kCfgTables) {
            auto [columns, shippedRows] = shippedShape(info);
            const size_t rows = std::max(shippedRows, kMinRows / kScale) * kScale;
            std::string out = "{\n  \"fields\": [";
            for (size_t c = 0; c < columns.size(); ++c) out += fmt::format("{}\"{}\"", c ? ", " : "", columns[c]);
            out += "],\n  \"rows\": [\n";
            for (size_t r = 0; r < rows; ++r) {
                out += "    [";
                for (size_t c = 0; c < columns.size(); ++c) {
                    if (c) out += ", ";
                    auto field = std::find_if(info.fields.begin(), info.fields.end(),
                                              [&](const zq::CfgField& f) { return f.name == columns[c]; });
                    if (field == info.fields.begin())
                        fmt::format_to(std::back_inserter(out), "{}", 100000 + r);  // the key, unique
                    else if (field == info.fields.end())
                        out += "0";  // a column the game does not read
                    else
                        appendCell(out, field->kind, r, c);
                }
                out += r + 1 < rows ? "],\n" : "]\n";
            }
            out += "  ]\n}\n";
            const std::string name = "conf/" + std::string(info.name) + ".json";
            eng::FileUtils::writeFile((d.root / name).string(), out);
            d.files.push_back(name);
            d.bytes += out.size();
        }
        std::atexit([] { fs::remove_all(dataSet().root); });
        return d;
    }();
    return set;
}

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:").
long statusKb(const char* key) {
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(key);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
        std::fclose(f);
    }
    return kb;
}

// Peak growth of resident memory while `work` runs once, in a child process.
double peakMb(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Free heap pages the parent left resident would hide the growth: hand them back first.
        malloc_trim(0);
        // Start the high-water mark at the current size.
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const long before = statusKb("VmRSS:");
        work();
        const long grown = statusKb("VmHWM:") - before;
        if (write(fds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long grown = -1024;
    if (read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1024;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return static_cast<double>(grown) / 1024.0;
}

eng::FileUtils filesOf(const DataSet& d) {
    eng::FileUtils files;
    files.setSearchPaths({d.root.string()});
    return files;
}

void loadAll(const eng::FileUtils& files) {
    zq::CfgMgr cfg(zq::CfgMgrOptions{.read = zq::cfgReaderFor(files), .phone = false, .log = {}, .onError = {}});
    auto init = cfg.Init();
    if (!init.ok()) std::fprintf(stderr, "%s\n", init.error().message.c_str());
    benchmark::DoNotOptimize(cfg.lang().size());
}

void parseAll(const eng::FileUtils& files, const DataSet& d) {
    for (const auto& name : d.files) {
        auto text = files.readResource(name);
        auto doc = nlohmann::json::parse(*text);
        benchmark::DoNotOptimize(doc.size());
    }
}

void readAll(const eng::FileUtils& files, const DataSet& d) {
    for (const auto& name : d.files) {
        auto text = files.readResource(name);
        benchmark::DoNotOptimize(text->size());
    }
}

void ConfigLoadAll(benchmark::State& state) {
    const DataSet& d = dataSet();
    const eng::FileUtils files = filesOf(d);
    state.counters["peak_MB"] = peakMb([&] { loadAll(files); });
    for (auto _ : state) loadAll(files);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

void ConfigPlainParse(benchmark::State& state) {
    const DataSet& d = dataSet();
    const eng::FileUtils files = filesOf(d);
    state.counters["peak_MB"] = peakMb([&] { parseAll(files, d); });
    for (auto _ : state) parseAll(files, d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

void ConfigReadFiles(benchmark::State& state) {
    const DataSet& d = dataSet();
    const eng::FileUtils files = filesOf(d);
    state.counters["peak_MB"] = peakMb([&] { readAll(files, d); });
    for (auto _ : state) readAll(files, d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

BENCHMARK(ConfigLoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigPlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigReadFiles)->Unit(benchmark::kMillisecond);

}  // namespace
