// The ways into the features (routes, function types, task and goal jumps) are each feature's own: every
// row comes from its feature's folder, no two features claim the same way in, every route ends on a panel
// some feature registers, and the central tables' files name no panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/BuildPaths.h"
#include "game/app/GameFeatures.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

// The file is under game/<folder>/ (the build may give it relative or absolute).
bool inFolder(const std::string& file, std::string_view folder) {
    const std::string dir = "game/" + std::string(folder) + "/";
    return file.starts_with(dir) || file.find("/" + dir) != std::string::npos;
}

struct FolderWays {
    std::string folder;
    std::vector<std::string> panels;
    std::vector<std::string> lines = {};  // "route tower -> tower (game/tower/TowerEntries.cpp)" ...
    std::vector<std::pair<std::string, std::string>> rows = {};  // what, file
};

template <class Row, class Name>
void collect(FolderWays& out, const FeatureRows<Row>& rows, std::string_view kind, Name name) {
    for (const auto& e : rows.entries()) {
        const std::string what = std::string(kind) + " " + name(e.row);
        out.lines.push_back(what + " (" + e.file + ")");
        out.rows.emplace_back(what, e.file);
    }
}

// The folder registered alone over the Game's services, as the Game registers it (without them some
// folders register no panels).
FolderWays waysOf(const FeatureFolder& folder, const FeatureServices* services) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = services};
    folder.registerAll(registry);
    FolderWays out{.folder = std::string(folder.folder), .panels = panels.names()};
    collect(out, registry.routes, "route", [](const RouteRow& r) { return r.route + " -> " + r.panel; });
    collect(out, registry.funcTypes, "function type",
            [](const FuncTypeRow& r) { return std::to_string(r.funcType); });
    collect(out, registry.taskJumps, "task jump", [](const TaskJumpRow& r) {
        return std::to_string(r.jump) + "/" + std::to_string(r.code) + (r.whole ? " whole" : "");
    });
    collect(out, registry.investJumps, "goal jump",
            [](const InvestJumpRow& r) { return std::to_string(r.type); });
    return out;
}

std::string listing(const std::vector<FolderWays>& all) {
    std::ostringstream out;
    for (const FolderWays& f : all) {
        out << f.folder << ":\n";
        for (const std::string& line : f.lines) out << "  " << line << "\n";
    }
    return out.str();
}

struct FeatureWays : test::HostedGame {
    FeatureWays() : HostedGame("feature-ways-") {}
    void SetUp() override { start(gameWiring()); }
};

TEST_F(FeatureWays, EveryWayInComesFromItsFeaturesFolderAndOnlyOnce) {
    const FeatureServices* services = game().features().services;
    std::vector<FolderWays> all;
    for (const FeatureFolder& folder : featureFolders()) all.push_back(waysOf(folder, services));
    const std::string list = listing(all);

    std::map<std::string, std::string> owner;  // way in -> folder
    std::set<std::string> panels;
    size_t rows = 0;
    for (const FolderWays& f : all) {
        panels.insert(f.panels.begin(), f.panels.end());
        rows += f.rows.size();
        for (const auto& [what, file] : f.rows) {
            EXPECT_TRUE(inFolder(file, f.folder)) << what << " is registered by " << f.folder << " from "
                                                  << file << ", outside game/" << f.folder << "/\n"
                                                  << list;
            const auto [at, fresh] = owner.emplace(what.substr(0, what.find(" -> ")), f.folder);
            EXPECT_TRUE(fresh) << what << " is registered by " << at->second << " and by " << f.folder;
        }
    }
    // Rows added by the composition itself, beside the folders' registrations, would be missed above.
    PanelFactory scratch;
    FeatureRegistry whole{.panels = scratch, .services = services};
    registerFeatures(whole);
    EXPECT_EQ(
        whole.routes.size() + whole.funcTypes.size() + whole.taskJumps.size() + whole.investJumps.size(),
        rows)
        << list;
    // And the Game's tables hold them all.
    EXPECT_EQ(game().router.routes().size(), whole.routes.size());
    EXPECT_EQ(game().funcs.funcTypeCount(), whole.funcTypes.size());
    EXPECT_EQ(game().taskJumps.tasks.size(), whole.taskJumps.size());
    EXPECT_EQ(game().taskJumps.invest.size(), whole.investJumps.size());

    // Every route ends on a panel a feature registers (or none), and its hub menu is one too.
    for (const auto& e : whole.routes.entries()) {
        if (!e.row.panel.empty()) {
            EXPECT_TRUE(panels.contains(e.row.panel)) << e.row.route << ": " << e.row.panel;
        }
        if (!e.row.hub.empty()) {
            EXPECT_TRUE(panels.contains(e.row.hub)) << e.row.route << ": " << e.row.hub;
        }
    }
    for (const auto& e : whole.investJumps.entries()) {
        if (e.row.act == InvestJumpAct::Panel) {
            EXPECT_TRUE(panels.contains(e.row.target)) << e.row.type;
        }
    }
}

TEST(FeatureWaysFiles, TheCentralTablesNameNoPanel) {
    std::set<std::string> panels;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZQ_RES_DIR) + "/layouts"))
        if (entry.path().extension() == ".json") panels.insert(entry.path().stem().string());
    ASSERT_GT(panels.size(), 100u) << "the layouts were found";
    for (const char* file :
         {"game/ui/Router.cpp", "game/ui/Router.h", "game/city/FuncDispatch.cpp", "game/city/FuncDispatch.h",
          "game/tasks/TaskJumps.cpp", "game/tasks/TaskJumps.h"}) {
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/" + file);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::string& panel : panels)
            EXPECT_EQ(source.find("\"" + panel + "\""), std::string::npos)
                << file << " names the panel " << panel;
    }
}

}  // namespace
}  // namespace zq
