#pragma once
// cfg: the derived lookup indexes of the design tables, built by cfgMgr.load() and again at every soft
// restart (CfgMgr::rebuildIndexes), read through the getters below.
//
// Sections
//   Entries        the small records the indexes hold
//   Languages      the language name list (names and codes themselves live with the language choice)
//   CfgIndexes     the builders in load order, then the getters by group: streets, tasks, campaign,
//                  tutorial and story, techs and bonds, rewards and goods, mall goods
//
// Contract
// - Every builder empties its own index first, so a rebuild gives exactly what the first build gave.
// - A getter hands out the index's own list or map (no copy); callers treat it as read-only and copy before
//   reordering. What it hands out lives until the next rebuild of that index.
// - A key the index does not hold gives nullptr / nullopt, or the empty value named at the getter. Getters
//   never log and never fail.
// - Rows are held by pointer into the catalogue's tables, which never change once loaded.
// - Design data that breaks what a builder relies on (a missing referenced row, a value out of range)
//   leaves that row out with one log line per builder run; the rest of the index is built.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/CfgRows.h"
#include "game/core/LogHook.h"

namespace zq {

class CfgMgr;

// ---------------------------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------------------------

// A task or reward step offered at a level: the row's key and its Order.
struct TaskListEntry {
    int64_t gid = 0;
    int64_t order = 0;
    bool operator==(const TaskListEntry&) const = default;
};
using TaskList = std::vector<TaskListEntry>;

// Chapter number and node number of the node with an overall number.
struct StagePointInfo {
    int64_t Name = 0;
    int64_t Order = 0;
    bool operator==(const StagePointInfo&) const = default;
};

struct TechTreeEntry {
    int64_t treeName = 0;  // text id
    std::vector<int64_t> techs;
    bool operator==(const TechTreeEntry&) const = default;
};
using TechTreeByOrder = std::map<int64_t, TechTreeEntry>;

// One damage step of a boss: reached once the damage is at least maxHurt.
struct BossRewardStep {
    int64_t id = 0;
    int64_t showLevel = 0;  // position in the boss's list, from 1
    int64_t maxHurt = 0;
    int64_t picId = 0;
    bool operator==(const BossRewardStep&) const = default;
};
using BossRewardSteps = std::vector<BossRewardStep>;

struct TurntableGood {
    int64_t id = 0;
    int64_t showOrder = 0;
    bool operator==(const TurntableGood&) const = default;
};
using TurntableSlots = std::map<int64_t, std::vector<TurntableGood>>;  // slot (Show) -> goods

// The difficulty levels a street's districts span.
struct StreetLevels {
    int64_t minLevel = 0;
    int64_t maxLevel = 0;
    bool operator==(const StreetLevels&) const = default;
};

struct TrainSlotCost {
    int64_t slot = 0;
    int64_t cost = 0;
    bool operator==(const TrainSlotCost&) const = default;
};

struct ShopBuyEntry {
    int64_t gid = 0;
    int64_t order = 0;
    bool operator==(const ShopBuyEntry&) const = default;
};

// hero class -> quality rank -> equipment Type -> equipment id
using MercenaryEquipTable = std::map<int64_t, std::map<int64_t, std::map<int64_t, int64_t>>>;

// The main tutorial lines are those up to this id; soft and trigger lines lie above it.
inline constexpr int64_t kMainGuideLineMaxId = 500000;

// ---------------------------------------------------------------------------------------------------------
// Languages
// ---------------------------------------------------------------------------------------------------------

// Every language index that has a display name, to its name (the chat screen names its channels by it).
const std::map<int64_t, std::string_view>& getLanNameList();

// ---------------------------------------------------------------------------------------------------------
// CfgIndexes
// ---------------------------------------------------------------------------------------------------------

class CfgIndexes {
public:
    CfgIndexes(const CfgMgr& cfg, LogHook log) : cfg_(cfg), log_(std::move(log)) {}
    CfgIndexes(const CfgIndexes&) = delete;
    CfgIndexes& operator=(const CfgIndexes&) = delete;

    // The builders, in the order buildAll runs them.
    static constexpr std::string_view kBuilderNames[] = {
        "initBuildFuncTypeTable",
        "initTowerHaveRewardFloorList",
        "initRankRewardData",
        "initBlockIdListByLevel",
        "initStreetLevelData",
        "initBlockNodeData",
        "initStoryLineData",
        "initGuideLineData",
        "initTaskDailyData",
        "initTaskWeeklyData",
        "initTaskDailyRewardData",
        "initTaskWeeklyRewardData",
        "initBigBlockNodeData",
        "initAllMainTaskData",
        "initAllNoviceTaskData",
        "initHeroTrainUnlockSlotCostData",
        "initStagePointInfoByTotal",
        "initCfgMonument",
        "initCurTechTreeByForceType",
        "initCurTechInfoByTechId",
        "initCfgRelation",
        "initHeroTechEffectIdTable",
        "initUnionBossRewardTable",
        "initForceBossRewardTable",
        "initEquip",
        "inintTurntableSolt",
    };
    // Runs every builder in that order. The mall-goods lists are not among them.
    void buildAll();

    void initBuildFuncTypeTable();
    void initTowerHaveRewardFloorList();
    void initRankRewardData();
    void initBlockIdListByLevel();
    void initStreetLevelData();
    void initBlockNodeData();
    void initStoryLineData();
    void initGuideLineData();
    void initTaskDailyData();
    void initTaskWeeklyData();
    void initTaskDailyRewardData();
    void initTaskWeeklyRewardData();
    void initBigBlockNodeData();
    void initAllMainTaskData();
    void initAllNoviceTaskData();
    void initHeroTrainUnlockSlotCostData();
    void initStagePointInfoByTotal();
    void initCfgMonument();
    void initCurTechTreeByForceType();
    void initCurTechInfoByTechId();
    void initCfgRelation();
    void initHeroTechEffectIdTable();
    void initUnionBossRewardTable();
    void initForceBossRewardTable();
    void initEquip();
    void inintTurntableSolt();

    // --- streets ---------------------------------------------------------------------------------------
    // The street whose Button list holds the function type.
    std::optional<int64_t> getStreetGidByFuncType(int64_t funcType) const;

    // --- tasks -----------------------------------------------------------------------------------------
    // What a task level offers, by order ascending; nullptr when it offers nothing.
    const TaskList* getTaskDailyListByManorLevel(int64_t manorLevel) const;
    const TaskList* getTaskWeeklyListByManorLevel(int64_t manorLevel) const;
    // The last entry is the final step: its Score is the bar's maximum.
    const TaskList* getTaskDailyRewardListByManorLevel(int64_t manorLevel) const;
    const TaskList* getTaskWeeklyRewardListByManorLevel(int64_t manorLevel) const;
    // The distinct achievement lines, ascending (the page orders its own result).
    const std::vector<int64_t>& getAllMainTaskIdList() const { return allMainTaskIdList_; }
    // Novice day -> its distinct lines, ascending; a day without novice tasks has no entry.
    const std::map<int64_t, std::vector<int64_t>>& getAllNoviceTaskIdList() const {
        return allNoviceTaskIdList_;
    }

    // --- campaign --------------------------------------------------------------------------------------
    // District ids of a difficulty in chapter (Order) order.
    const std::vector<int64_t>* getBlockIdListByLevel(int64_t level) const;
    // The lowest and highest Level of the districts of a street (their Street); none for a street without
    // districts.
    std::optional<StreetLevels> getStreetLevelData(int64_t streetId) const;
    // The street's district of that Level (the lowest id when the data gives two); none when it has none.
    std::optional<int64_t> getStreetBlockData(int64_t streetId, int64_t level) const;
    // Node ids of a district, ascending.
    const std::vector<int64_t>* getBlockNodeListByBlockId(int64_t blockId) const;
    const std::vector<int64_t>& getBigBlockNodeIdList() const { return bigBlockNodeIdList_; }
    // The node after it in id order across districts; 0 after the last node and for an id that is no node.
    int64_t getNextBlockNodeIdByBlockNodeId(int64_t blockNodeId) const;
    // "<chapter>-<node>" of the node with that overall number; "0-0" (no progress) when none has it.
    std::string getStagePointInfoByTotal(int64_t total) const;
    std::string getStagePointInfoByTotal(std::optional<int64_t> total) const;

    // --- tutorial and story ----------------------------------------------------------------------------
    // Step number -> step id of a guide line.
    const std::map<int64_t, int64_t>* getGuideIdTableByGuideLineId(int64_t guideLineId) const;
    // Steps 1..n of a line counted up to the first gap.
    std::optional<int64_t> getMaxGuideLineOrderByGuideLindeId(int64_t lastLineId) const;
    // The main-line chain: 0 -> the first line; a main line -> the next main line, or 0 when the next line
    // is no main line; nothing for the last line, lines above the main range and unknown ids.
    std::optional<int64_t> getNextGuideLineId(int64_t guideLineId) const;
    // Line number -> dialogue line id of a story.
    const std::map<int64_t, int64_t>* getDialogIdTableByStoryId(int64_t storyId) const;

    // --- techs and bonds -------------------------------------------------------------------------------
    const TechTreeByOrder* getCurTechTreeByForceType(int64_t forceType) const;
    const std::map<int64_t, TechTreeByOrder>& getCurTechTreeByForceType() const { return techTree_; }
    const conf::t_kd_cfg_tech_row* getCurTechInfoByTechId(int64_t techId) const;
    const conf::t_kd_cfg_tech_lvup_row* getCurTechLvInfoByTechId(int64_t techId, int64_t tLevel) const;
    // MaxLev (the bond's step) -> bond row of a faction.
    const std::map<int64_t, const conf::t_kd_cfg_relation_row*>* getCfgRelationByForce(int64_t force) const;
    const std::map<int64_t, std::map<int64_t, const conf::t_kd_cfg_relation_row*>>& getCfgRelationByForce()
        const {
        return cfgRelation_;
    }
    // The bond listing a hero code; the empty result matches no bond id.
    std::optional<int64_t> getKingdomPlusIdByHeroCodeId(int64_t codeId) const;
    // Tech effect ids that count for a faction and hero class, in the order of the five effect lists; an
    // empty list for a pair that is not indexed.
    const std::vector<int64_t>& getHeroTechEffectIdTableByHeroForeceAndHeroType(int64_t heroForce,
                                                                                int64_t heroType) const;

    // --- rewards and goods -----------------------------------------------------------------------------
    // Rows of the (event, type) list in step order; an empty list for a pair that is not indexed.
    const std::vector<const conf::t_kd_cfg_ranking_row*>& getRankRewardData(int64_t eventId,
                                                                            int64_t mType) const;
    // Milestone rows of a board type by Order.
    const std::vector<const conf::t_kd_cfg_monument_row*>* getCfgMonument(int64_t rankType) const;
    const std::map<int64_t, std::vector<const conf::t_kd_cfg_monument_row*>>& getCfgMonument() const {
        return cfgMonument_;
    }
    // Floors with a first-clear reward, ascending; the highest floor (0 for an empty table).
    const std::vector<int64_t>& getTowerHaveRewardFloorList() const { return towerHaveRewardFloorList_; }
    int64_t getTowerMaxFloor() const { return towerMaxFloor_; }
    // Damage steps of union boss i (rows of Type 100 + i) / of the faction boss of a faction code.
    const BossRewardSteps* getUnionBossRewardTable(int64_t bossIndex) const;
    const BossRewardSteps* getForceBossRewardTable(int64_t bossIndex) const;
    // Slot -> goods of wheel 1 or 2; nullptr for any other level.
    const TurntableSlots* getTurntableSoltByTurntableType(int64_t level) const;
    const std::vector<TrainSlotCost>& getHeroTrainUnlockSlotCostList() const { return costList_; }
    const MercenaryEquipTable& mercenaryEquipCfgTable() const { return mercenaryEquip_; }

    // --- mall goods ------------------------------------------------------------------------------------
    // Rebuilt by the storing flow after each batch of mall records, not by load or the soft restart:
    // for every props row with a mall record (hasMallRecord(Id)), {Id, Order} under each type of Param4.
    void initShopBuyList(const std::function<bool(int64_t gid)>& hasMallRecord);
    const std::map<int64_t, std::vector<ShopBuyEntry>>& shopBuyList() const { return shopBuyList_; }

private:
    const CfgMgr& cfg_;
    LogHook log_;

    std::map<int64_t, int64_t> funcTypeTable_;

    // A task list index keeps one list per run of levels over which the same rows apply, keyed by the
    // run's first level, so a wide band costs one list rather than one per level.
    struct LevelRuns {
        std::map<int64_t, TaskList> runs;  // first level of a run -> its list; empty: no task in that run
        const TaskList* at(int64_t level) const;
    };
    template <class Row>
    LevelRuns buildLevelRuns(std::string_view builder, const std::vector<Row>& rows) const;
    LevelRuns taskDailyList_, taskWeeklyList_, taskDailyRewardList_, taskWeeklyRewardList_;
    std::vector<int64_t> allMainTaskIdList_;
    std::map<int64_t, std::vector<int64_t>> allNoviceTaskIdList_;

    std::map<int64_t, std::vector<int64_t>> blockIdList_;
    std::map<int64_t, std::map<int64_t, int64_t>> streetBlocks_;  // street -> Level -> district
    std::map<int64_t, std::vector<int64_t>> blockNodeList_;
    std::vector<int64_t> allBlockNodeIdList_;
    std::vector<int64_t> bigBlockNodeIdList_;
    std::map<int64_t, int64_t> nextBlockNodeIdList_;
    std::map<int64_t, StagePointInfo> rankStagePoint_;

    std::map<int64_t, std::map<int64_t, int64_t>> guideTable_;
    std::map<int64_t, int64_t> maxOrderTable_;
    std::vector<int64_t> guideLineIdTable_;
    std::map<int64_t, int64_t> nextGuideLineIdTable_;
    std::map<int64_t, std::map<int64_t, int64_t>> dialogTable_;

    std::map<int64_t, TechTreeByOrder> techTree_;
    std::map<int64_t, const conf::t_kd_cfg_tech_row*> techCfg_;
    std::map<int64_t, std::map<int64_t, const conf::t_kd_cfg_tech_lvup_row*>> techLvCfg_;
    std::map<int64_t, std::map<int64_t, const conf::t_kd_cfg_relation_row*>> cfgRelation_;
    std::map<int64_t, int64_t> heroKingdomPlusTable_;
    std::map<int64_t, std::map<int64_t, std::vector<int64_t>>> techEffectIdList_;

    std::map<int64_t, std::map<int64_t, std::vector<const conf::t_kd_cfg_ranking_row*>>> rankRewardData_;
    std::map<int64_t, std::vector<const conf::t_kd_cfg_monument_row*>> cfgMonument_;
    std::vector<int64_t> towerHaveRewardFloorList_;
    int64_t towerMaxFloor_ = 0;
    std::map<int64_t, BossRewardSteps> unionBossRewardTable_;
    std::map<int64_t, BossRewardSteps> forceBossRewardTable_;
    std::map<int64_t, TurntableSlots> turntableSoltTable_;
    std::vector<TrainSlotCost> costList_;
    MercenaryEquipTable mercenaryEquip_;

    std::map<int64_t, std::vector<ShopBuyEntry>> shopBuyList_;
};

}  // namespace zq
