// The shipped economy and campaign tables in res/conf read without a skipped row, and hold the rows the
// readers rely on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"

namespace zq {
namespace {

// Reads each listed table from the shipped resource directory through one reader, one prefix and
// one log hook, then checks that the load succeeded, that enough rows came back and that nothing
// was logged. The log lines gather in a shared vector which is emptied before each load, so a line
// belongs to the table being read. A failed load ends the whole test and leaves the later tables
// unread, while a short table or a logged line is recorded and the loop goes on.
TEST(StageShippedTables, EconomyAndCampaignTablesLoadWhole) {
    eng::FileUtils files;
    files.setSearchPaths({std::string(ZQ_RES_DIR)});
    const CfgReader read = cfgReaderFor(files);
    std::vector<std::string> logs;
    // The hook holds logs by reference, so the vector has to be declared first and outlive it. Its
    // level argument is ignored: a line of any severity counts.
    const LogHook log{[&](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};

    struct Case {
        conf::CfgTableId table;
        size_t atLeast;  // the rows every reader relies on
    };
    using Id = conf::CfgTableId;
    // The numbers are lower bounds, so adding rows keeps the test green. A minimum of 0, as for
    // the world map, still demands a clean load but allows an empty table.
    const Case cases[] = {
        {Id::t_kd_cfg_equip, 2},
        {Id::t_kd_cfg_equip_level, 46},
        {Id::t_kd_cfg_suit, 1},
        {Id::t_kd_cfg_forge, 1},
        {Id::t_kd_cfg_props, 2},
        {Id::t_kd_cfg_gem, 1},
        {Id::t_kd_cfg_gem_upgrade, 4},
        {Id::t_kd_cfg_gold_price, 32},
        {Id::t_kd_cfg_vip, 16},
        {Id::t_kd_cfg_fund, 12},
        {Id::t_kd_cfg_invest, 6},
        {Id::t_kd_cfg_invest_task, 5},
        {Id::t_kd_cfg_roulette_new, 4},
        {Id::t_kd_cfg_roulette_hero, 4},
        {Id::t_kd_cfg_monument, 17},
        {Id::t_kd_cfg_point_shop, 3},
        {Id::t_kd_cfg_build, 3},
        {Id::t_kd_cfg_stage, 30},
        {Id::t_kd_cfg_stage_zoom, 1},
        {Id::t_kd_cfg_stage_map, 11},
        {Id::t_kd_cfg_stage_point, 7},
        {Id::t_kd_cfg_story_line, 2},
        {Id::t_kd_cfg_stage_task, 1},
        {Id::t_kd_cfg_stage_task_target, 8},
        {Id::t_kd_cfg_stage_task_reward, 17},
        {Id::t_kd_cfg_streetmap, 4},
        {Id::t_kd_cfg_street, 19},
        {Id::t_kd_cfg_street_set, 19},
        {Id::t_kd_cfg_street_set_build, 14},
        {Id::t_kd_cfg_street_spine, 6},
        {Id::t_kd_cfg_street_build, 8},
        {Id::t_kd_cfg_world_map, 0},
        {Id::t_kd_cfg_point_npc, 2},
        {Id::t_kd_cfg_point_build, 3},
        {Id::t_kd_cfg_npc_group, 1},
        {Id::t_kd_cfg_point_chest, 102},
    };
    for (const Case& c : cases) {
        // The enum value serves as the array index, so kCfgTables has to stay in enum order for
        // the name in a failure message to fit.
        const auto name = conf::kCfgTables[static_cast<size_t>(c.table)].name;
        logs.clear();
        auto loaded = cfgLoadModule(read, kCfgDefaultPrefix, c.table, log);
        // Fatal, because the next line reads value(), which needs a successful load.
        ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error().message;
        EXPECT_GE(loaded.value()->size(), c.atLeast) << name;
        EXPECT_TRUE(logs.empty()) << name << ": " << (logs.empty() ? "" : logs.front());
    }
}

}  // namespace
}  // namespace zq
