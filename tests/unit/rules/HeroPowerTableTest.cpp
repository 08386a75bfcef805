// The client's hero power against the known values both it and the stand-in server are held to, over the
// shipped design tables.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/BuildPaths.h"
#include "game/rules/HeroAttribute.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

TEST(ClientHeroPower, MatchesEveryKnownValue) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/heroes/hero_power.json");
    ASSERT_TRUE(in);
    const nlohmann::json known = nlohmann::json::parse(in);
    ASSERT_FALSE(known["heroes"].empty());
    test::RuleWorld w{true};
    for (const nlohmann::json& row : known["heroes"]) {
        HeroAttrInputs inputs;
        inputs.gid = row["gid"];
        inputs.level = row["level"].get<int64_t>();
        for (const nlohmann::json& e : row["equip"])
            inputs.equips.push_back({e["gid"].get<int64_t>(), e["level"].get<int64_t>()});
        const auto info = heroAttributeOf(w.cfg, w.log, inputs);
        ASSERT_TRUE(info) << row["case"];
        EXPECT_EQ(info->attr.numPower, row["power"].get<int64_t>()) << row["case"];
    }
}

}  // namespace
}  // namespace zq
