// The server's own hero power against the known values both it and the client are held to, over the
// shipped design tables; and a tier without a row.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "tools/standin/HeroPower.h"

namespace {

// Loads the design tables from disk and checks heroPower on them, first against a JSON list of
// known heroes and then with gids the tables lack. Each test builds its own set of tables. Errors
// the tables report become failures of the running test through onError, so a bad table shows up
// beside the wrong powers it causes.
std::unique_ptr<zq::CfgMgr> shippedTables() {
    return std::make_unique<zq::CfgMgr>(zq::CfgMgrOptions{
        .read = [](std::string_view name) -> std::optional<std::string> {
            std::ifstream in(std::string(ZQ_RES_DIR) + "/" + std::string(name), std::ios::binary);
            // nullopt tells a file that cannot be opened from an empty one, which gives an empty
            // string.
            if (!in) return std::nullopt;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        },
        .phone = true,
        .log = zq::LogHook{[](zq::LogHook::Level, std::string_view) {}},
        .onError = [](const std::string& message) { ADD_FAILURE() << message; },
    });
}

TEST(ServerHeroPower, MatchesEveryKnownValue) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/heroes/hero_power.json");
    ASSERT_TRUE(in);
    const nlohmann::json known = nlohmann::json::parse(in);
    // With an empty list the loop would compare nothing and the test would pass.
    ASSERT_FALSE(known["heroes"].empty());
    const auto cfg = shippedTables();
    for (const nlohmann::json& row : known["heroes"]) {
        std::vector<standin::WornPiece> pieces;
        for (const nlohmann::json& e : row["equip"])
            pieces.push_back({e["gid"].get<std::int64_t>(), e["level"].get<std::int64_t>()});
        // The result is an optional, and an empty one never equals a number, so a hero without a
        // power fails here too.
        EXPECT_EQ(standin::heroPower(*cfg, row["gid"], row["level"], pieces),
                  row["power"].get<std::int64_t>())
            << row["case"];
    }
}

TEST(ServerHeroPower, ATierWithoutARowHasNoneAndAnUnknownPieceAddsNothing) {
    const auto cfg = shippedTables();
    EXPECT_EQ(standin::heroPower(*cfg, 999, 10, {}), std::nullopt);
    EXPECT_EQ(standin::heroPower(*cfg, 1000100, 1, {{.gid = 42, .level = 3}}), 224);
}

}  // namespace
