// The load sequence and the soft restart: load builds every index once, a second load only logs, a rebuild
// gives the same indexes with every row once; and the shipped task and mode rows read whole and index as
// the design gives them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "CfgTestFiles.h"
#include "IndexWorld.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"

namespace zq {
namespace {

// Turns the indexes into one text, so that two states of the catalogue can be compared with a
// single string check. The load test takes this text after the first load and expects it again
// after a second load and after rebuilds. Another test loads through a reader that finds no file
// and expects an index to stay unbuilt. The last one points the catalogue at the design's own rows
// through a linked folder, then checks row counts and what the indexes make of those rows.
template <class List>
std::string ids(const List* list) {
    // A missing list prints as "none" and an empty one as nothing, so a key that gains or loses
    // its entry changes the text.
    if (!list) return "none";
    std::string out;
    for (const auto& e : *list) out += fmt::format("{},", e);
    return out;
}

// Everything the getters give for the keys the fixture's tables name.
std::string dump(const CfgMgr& cfg) {
    const CfgIndexes& idx = cfg.indexes();
    std::string d;
    auto taskList = [](const TaskList* l) {
        std::string s = l ? "" : "none";
        if (l)
            for (const auto& e : *l) s += fmt::format("{}:{},", e.gid, e.order);
        return s;
    };
    for (int64_t level = -1; level <= 12; ++level)
        d += fmt::format("task {} {} {} {} {}\n", level, taskList(idx.getTaskDailyListByManorLevel(level)),
                         taskList(idx.getTaskWeeklyListByManorLevel(level)),
                         taskList(idx.getTaskDailyRewardListByManorLevel(level)),
                         taskList(idx.getTaskWeeklyRewardListByManorLevel(level)));
    d += "main " + ids(&idx.getAllMainTaskIdList()) + "\n";
    for (const auto& [day, lines] : idx.getAllNoviceTaskIdList())
        d += fmt::format("novice {} {}\n", day, ids(&lines));
    // The keys come from the table's rows, so a level shared by several districts prints its list
    // once for each of them.
    for (const auto& s : cfg.t_kd_cfg_stage())
        d += fmt::format("block {} {} {}\n", s.Level, ids(idx.getBlockIdListByLevel(s.Level)),
                         ids(idx.getBlockNodeListByBlockId(s.Id)));
    d += "big " + ids(&idx.getBigBlockNodeIdList()) + "\n";
    for (const auto& n : cfg.t_kd_cfg_stage_point())
        d += fmt::format("node {} {} {}\n", n.Id, idx.getNextBlockNodeIdByBlockNodeId(n.Id),
                         idx.getStagePointInfoByTotal(n.Total));
    for (const auto& g : cfg.t_kd_cfg_guide()) {
        // -1 marks a missing entry, because 0 is a real answer of getNextGuideLineId: it ends the
        // main chain.
        d +=
            fmt::format("guide {} {} {}", g.Line, idx.getMaxGuideLineOrderByGuideLindeId(g.Line).value_or(-1),
                        idx.getNextGuideLineId(g.Line).value_or(-1));
        for (const auto& [order, id] : *idx.getGuideIdTableByGuideLineId(g.Line))
            d += fmt::format(" {}:{}", order, id);
        d += "\n";
    }
    d += fmt::format("guide0 {}\n", idx.getNextGuideLineId(0).value_or(-1));
    for (const auto& s : cfg.t_kd_cfg_story_line())
        for (const auto& [order, id] : *idx.getDialogIdTableByStoryId(s.StroyId))
            d += fmt::format("story {} {}:{}\n", s.StroyId, order, id);
    for (const auto& [force, tree] : idx.getCurTechTreeByForceType())
        for (const auto& [order, e] : tree)
            d += fmt::format("tree {} {} {} {}\n", force, order, e.treeName, ids(&e.techs));
    // Addresses are compared, so true means that the index points at the table's own row and not
    // at a copy or at another row with the same key.
    for (const auto& l : cfg.t_kd_cfg_tech_lvup())
        d += fmt::format("tech {} {}\n", l.Id, idx.getCurTechLvInfoByTechId(l.TechId, l.Level) == &l);
    for (const auto& [force, bonds] : idx.getCfgRelationByForce())
        for (const auto& [lev, row] : bonds) d += fmt::format("bond {} {} {}\n", force, lev, row->Id);
    for (int64_t code : {177, 179, 116, 101, 201, 202})
        d += fmt::format("code {} {}\n", code, idx.getKingdomPlusIdByHeroCodeId(code).value_or(-1));
    for (int64_t f : {1, 2, 4, 8, 16, 32})
        for (int64_t c : {1, 2, 4, 8})
            d += fmt::format("effects {} {} {}\n", f, c,
                             ids(&idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(f, c)));
    for (auto [e, t] : {std::pair{11, 1}, {11, 2}, {12, 0}})
        for (const auto* r : idx.getRankRewardData(e, t)) d += fmt::format("rank {} {} {}\n", e, t, r->Id);
    for (const auto& [type, rows] : idx.getCfgMonument())
        for (const auto* r : rows) d += fmt::format("monument {} {}\n", type, r->Id);
    d += fmt::format("tower {} {}\n", ids(&idx.getTowerHaveRewardFloorList()), idx.getTowerMaxFloor());
    // Union and force steps share one label, union first. Either table can be absent, as the
    // fixture has no union steps for 3 and no force steps for 2, hence the null check.
    for (int64_t i : {1, 2, 3})
        for (const auto* steps : {idx.getUnionBossRewardTable(i), idx.getForceBossRewardTable(i)})
            if (steps)
                for (const auto& s : *steps)
                    d += fmt::format("boss {} {} {} {} {}\n", i, s.id, s.showLevel, s.maxHurt, s.picId);
    // Only levels 1 and 2 are read, because the fixture has no wheel for level 3 and the result is
    // dereferenced directly.
    for (int64_t level : {1, 2})
        for (const auto& [slot, goods] : *idx.getTurntableSoltByTurntableType(level))
            for (const auto& g : goods)
                d += fmt::format("wheel {} {} {}:{}\n", level, slot, g.id, g.showOrder);
    for (const auto& s : idx.getHeroTrainUnlockSlotCostList())
        d += fmt::format("slot {} {}\n", s.slot, s.cost);
    for (const auto& [cls, ranks] : idx.mercenaryEquipCfgTable())
        for (const auto& [rank, types] : ranks)
            for (const auto& [type, id] : types) d += fmt::format("equip {} {} {} {}\n", cls, rank, type, id);
    for (int64_t f : {900002, 900040, 900041})
        d += fmt::format("street {} {}\n", f, idx.getStreetGidByFuncType(f).value_or(-1));
    return d;
}

TEST(IndexLoad, LoadBuildsOnceAndTheSoftRestartRebuildsTheSame) {
    IndexWorld w;
    CfgMgr& cfg = w.loaded();
    const std::string first = dump(cfg);
    // Guards the comparisons below, since two texts without index data would also be equal. The
    // string is the first step of union boss 1.
    EXPECT_NE(first.find("boss 1 101002 1 5000"), std::string::npos) << "the dump sees the indexes:\n"
                                                                     << first;

    // Cleared after the first load, so the count covers the second load alone.
    w.logs.clear();
    ASSERT_TRUE(cfg.load().ok());
    ASSERT_EQ(w.logs.size(), 1u) << "a second load writes one line and builds nothing";
    EXPECT_EQ(dump(cfg), first);

    // Both rebuilds start from filled indexes; a builder that only appended would list its rows
    // two or three times and change the text.
    cfg.rebuildIndexes();
    cfg.rebuildIndexes();
    EXPECT_EQ(dump(cfg), first) << "every builder starts from empty: each row once";
    EXPECT_TRUE(w.errors.empty());
}

TEST(IndexLoad, AFailedInitBuildsNoIndex) {
    // The reader returns nothing for any file name, so the load has no table to work from. phone
    // is false because a phone's Init loads nothing and would not meet the failure.
    CfgMgr cfg(CfgMgrOptions{.read = [](std::string_view) { return std::optional<std::string>(); },
                             .phone = false,
                             .log = {},
                             .onError = {}});
    EXPECT_FALSE(cfg.load().ok());
    EXPECT_EQ(cfg.indexes().getTurntableSoltByTurntableType(1), nullptr) << "the builders never ran";
}

// The shipped rows (res/conf), loaded as the game loads them.
// The rows the design gives, kept apart from what the sample world's generator adds (the whole-world load
// test checks those), so the counts below are the design's. The catalogue reads "conf/<table>.json", so the
// given folder is reached through a "conf" link in a scratch folder.
struct Given : ShippedCatalogue {
    // The base sets up the catalogue first; this body only changes where its files are found,
    // which must happen before load() reads them.
    Given() : ShippedCatalogue(/*phone=*/false) {
        const char* tmp = std::getenv("ZQ_TEST_TMP");
        const std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp") / "index-given";
        // With an error code passed, the filesystem calls report a failure through ec instead of
        // throwing out of the constructor.
        std::error_code ec;
        // Removes the link left by an earlier run, which would make creating it again fail.
        // remove_all does not follow symbolic links, so the given folder behind the link stays
        // untouched.
        std::filesystem::remove_all(root, ec);
        std::filesystem::create_directories(root, ec);
        std::filesystem::create_directory_symlink((std::string(ZQ_SOURCE_DIR) + "/tools/worldgen/given"), root / "conf", ec);
        // The search path is root and not root/conf, since the table names already start with
        // "conf/".
        files.setSearchPaths({root.string()});
    }
};

TEST(IndexGiven, TaskAndModeRowsReadWholeAndIndexAsDesigned) {
    Given s;
    ASSERT_TRUE(s.cfg.load().ok());
    // Only log lines about these tables count as failures here; lines about other tables are let
    // through.
    static constexpr std::string_view kMine[] = {
        "t_kd_cfg_daily_task", "t_kd_cfg_weekly_task",  "t_kd_cfg_daily_reward",  "t_kd_cfg_weekly_reward",
        "t_kd_cfg_main_task",  "t_kd_cfg_novice_task",  "t_kd_cfg_novice_login",  "t_kd_cfg_sign_daily",
        "t_kd_cfg_sign_last",  "t_kd_cfg_medal_reward", "t_kd_cfg_maze_reward",   "t_kd_cfg_ranking",
        "t_kd_cfg_boss_force", "t_kd_cfg_boss_guild",   "t_kd_cfg_boss_reward",   "t_kd_cfg_boss_reward2",
        "t_kd_cfg_leag_level", "t_kd_cfg_tower",        "t_kd_cfg_maze_treasure", "t_kd_cfg_send_level",
        "t_kd_cfg_send_task",  "t_kd_cfg_tech_tree",    "t_kd_cfg_tech",          "t_kd_cfg_tech_lvup",
    };
    // The colon ends the name, so that t_kd_cfg_tech does not match a line about
    // t_kd_cfg_tech_tree, nor t_kd_cfg_boss_reward one about t_kd_cfg_boss_reward2.
    for (std::string_view name : kMine)
        for (const auto& l : s.logs)
            EXPECT_EQ(l.find(std::string(name) + ":"), std::string::npos)
                << "a shipped row is skipped: " << l;
    struct Case {
        const char* table;
        size_t rows, want;
    };
    const Case cases[] = {
        {"daily_task", s.cfg.t_kd_cfg_daily_task().size(), 11},
        {"weekly_task", s.cfg.t_kd_cfg_weekly_task().size(), 8},
        {"daily_reward", s.cfg.t_kd_cfg_daily_reward().size(), 5},
        {"novice_login", s.cfg.t_kd_cfg_novice_login().size(), 7},
        {"sign_last", s.cfg.t_kd_cfg_sign_last().size(), 9},
        {"medal_reward", s.cfg.t_kd_cfg_medal_reward().size(), 25},
        {"maze_reward", s.cfg.t_kd_cfg_maze_reward().size(), 25},
        {"ranking", s.cfg.t_kd_cfg_ranking().size(), 35},
        {"boss_force", s.cfg.t_kd_cfg_boss_force().size(), 4},
        {"leag_level", s.cfg.t_kd_cfg_leag_level().size(), 10},
        {"send_level", s.cfg.t_kd_cfg_send_level().size(), 8},
        {"tech_tree", s.cfg.t_kd_cfg_tech_tree().size(), 24},
        {"tech", s.cfg.t_kd_cfg_tech().size(), 64},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rows, c.want) << c.table;
    // Read directly with its own reader and an empty log hook, so this table's log lines do not
    // reach s.logs.
    auto honor = cfgLoadModule<conf::t_kd_cfg_honor_row>(cfgReaderFor(s.files), LogHook{});
    ASSERT_TRUE(honor.ok());
    EXPECT_EQ(honor.value().size(), 14u);

    const CfgIndexes& idx = s.cfg.indexes();
    ASSERT_NE(idx.getTaskDailyListByManorLevel(0), nullptr);
    EXPECT_EQ(idx.getTaskDailyListByManorLevel(0)->size(), 11u);
    // Levels are matched exactly: level 2 has no daily list and does not fall back to the one of
    // level 0, which holds 11 tasks.
    EXPECT_EQ(idx.getTaskDailyListByManorLevel(2), nullptr);
    EXPECT_EQ(idx.getTaskWeeklyRewardListByManorLevel(30)->size(), 5u);
    // The three lists add up to 14 + 14 + 7 = 35, the row count of the ranking table above.
    EXPECT_EQ(idx.getRankRewardData(11, 1).size(), 14u);
    EXPECT_EQ(idx.getRankRewardData(11, 2).size(), 14u);
    EXPECT_EQ(idx.getRankRewardData(12, 0).size(), 7u);
    // Reward floors and the top floor are separate: floor 12 is the highest though only floor 6 is
    // listed with a reward.
    EXPECT_EQ(idx.getTowerHaveRewardFloorList(), (std::vector<int64_t>{6}));
    EXPECT_EQ(idx.getTowerMaxFloor(), 12);
    EXPECT_EQ(idx.getUnionBossRewardTable(1)->size(), 16u);
    EXPECT_EQ(idx.getForceBossRewardTable(1)->size(), 16u);
    EXPECT_EQ(idx.getCurTechTreeByForceType(8)->size(), 6u);
    EXPECT_EQ(idx.getCurTechLvInfoByTechId(5010101, 5)->Unlock, 1081882);
    EXPECT_EQ(idx.getAllMainTaskIdList(), (std::vector<int64_t>{1}));
}

}  // namespace
}  // namespace zq
