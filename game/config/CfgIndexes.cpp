/*
 * Turns the loaded design tables into sorted lists and ordered maps, then answers lookups from
 * them. Data flows one way: a builder reads rows through cfg_ and fills its members, and the const
 * getters search those members without changing them. Task lists are the special case: they are
 * stored as runs of levels and searched by range, while the other keyed lookups match an exact
 * key. Several indexes hold pointers to table rows instead of copies, so the tables must stay in
 * place for as long as the indexes are read. The getters have nothing to find until the builders
 * have run.
 */
#include "game/config/CfgIndexes.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/EquipCfg.h"
#include "game/config/StageCfg.h"
#include "game/core/Define.h"
#include "game/core/Language.h"

namespace zq {

namespace {

// Languages are named by the language choice; the list is every index whose name is its own (only index
// 0 is truly "English", every unnamed index falls back to it).
constexpr int64_t kHighestLanguageIndex = 20;

// Ids in a broken-data log line: enough to find the rows, never a flood.
std::string someIds(const std::vector<int64_t>& ids) {
    // With ten ids the text holds the first eight, comma separated, then " and 2 more". An empty
    // list gives an empty text, so callers test for that before they log.
    constexpr size_t kShown = 8;
    std::string out;
    for (size_t i = 0; i < ids.size() && i < kShown; ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
    if (ids.size() > kShown) out += fmt::format(" and {} more", ids.size() - kShown);
    return out;
}

// Unlike operator[], this works on a const map and never inserts the missing key. The result
// points into the map, so it dies with the entry. Where the mapped type is itself a pointer, the
// result is a pointer to a pointer, and getters must test it before dereferencing it.
template <class T>
const T* findIn(const std::map<int64_t, T>& m, int64_t key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// Compares by number, so a raw table value can be tested without first casting it to an enum it
// may not belong to.
bool isForce(int64_t f) {
    return std::any_of(ForceTypeTable.begin(), ForceTypeTable.end(),
                       [f](ForceType t) { return num(t) == f; });
}
bool isHeroType(int64_t c) {
    return std::any_of(HeroTypeTable.begin(), HeroTypeTable.end(), [c](HeroType t) { return num(t) == c; });
}

// The step number of a ranking row lives in the id's last two digits, so a list holds at most 99 rows.
constexpr int64_t kMaxRankSteps = 99;

}  // namespace

// The list is made on the first call and kept for the life of the program, and C++ runs that
// initialisation once even with several threads. It stores views, not copies, so it relies on the
// names from getLanName staying in memory.
const std::map<int64_t, std::string_view>& getLanNameList() {
    static const std::map<int64_t, std::string_view> list = [] {
        std::map<int64_t, std::string_view> m;
        const std::string_view fallback = getLanName(0);
        // The bound is inclusive. Index 0 is let in by its own test, because comparing its name
        // with the fallback would reject it.
        for (int64_t i = 0; i <= kHighestLanguageIndex; ++i)
            if (i == 0 || getLanName(i) != fallback) m[i] = getLanName(i);
        return m;
    }();
    return list;
}

// ---------------------------------------------------------------------------------------------------------
// Builders
// ---------------------------------------------------------------------------------------------------------

void CfgIndexes::buildAll() {
    // No builder reads an index that another one fills, so the order here carries no data
    // dependency. It does have to match kBuilderNames in the header, so a builder added here is
    // added there at the same place.
    initBuildFuncTypeTable();
    initTowerHaveRewardFloorList();
    initRankRewardData();
    initBlockIdListByLevel();
    initStreetLevelData();
    initBlockNodeData();
    initStoryLineData();
    initGuideLineData();
    initTaskDailyData();
    initTaskWeeklyData();
    initTaskDailyRewardData();
    initTaskWeeklyRewardData();
    initBigBlockNodeData();
    initAllMainTaskData();
    initAllNoviceTaskData();
    initHeroTrainUnlockSlotCostData();
    initStagePointInfoByTotal();
    initCfgMonument();
    initCurTechTreeByForceType();
    initCurTechInfoByTechId();
    initCfgRelation();
    initHeroTechEffectIdTable();
    initUnionBossRewardTable();
    initForceBossRewardTable();
    initEquip();
    inintTurntableSolt();
}

// Assignment overwrites, so a function type listed by two streets belongs to the one later in the
// table.
void CfgIndexes::initBuildFuncTypeTable() {
    funcTypeTable_.clear();
    for (const auto& street : cfg_.t_kd_cfg_street())
        for (int64_t funcType : street.Button) funcTypeTable_[funcType] = street.Id;
}

void CfgIndexes::initTowerHaveRewardFloorList() {
    towerHaveRewardFloorList_.clear();
    // Reset along with the list, since std::max below would otherwise carry a higher floor over
    // from the previous build.
    towerMaxFloor_ = 0;
    for (const auto& floor : cfg_.t_kd_cfg_tower()) {
        // Only floors with a first-clear reward enter the list, while the maximum counts the other
        // floors too, so it can lie above the last list entry.
        if (!floor.RewardFirst.empty()) towerHaveRewardFloorList_.push_back(floor.Level);
        towerMaxFloor_ = std::max(towerMaxFloor_, floor.Level);
    }
    std::sort(towerHaveRewardFloorList_.begin(), towerHaveRewardFloorList_.end());
}

void CfgIndexes::initRankRewardData() {
    rankRewardData_.clear();
    // The (event, type) pairs that are indexed. A row id is event * 1000 + type * 100 + step, so
    // event 11 type 2 has base 11200 and its first row is 11201, while event 12 type 0 starts at
    // 12001.
    static constexpr std::pair<int64_t, int64_t> kPairs[] = {{11, 1}, {11, 2}, {12, 0}};
    for (auto [eventId, type] : kPairs) {
        // operator[] creates the list before the first row is looked up, so a pair whose first row
        // is missing is still held, with an empty list.
        auto& list = rankRewardData_[eventId][type];
        const int64_t base = eventId * 1000 + type * 100;
        const auto* first = cfg_.get_t_kd_cfg_ranking_by(base + 1);
        if (!first) {
            log_(LogHook::Level::Warn,
                 fmt::format("config index initRankRewardData: no row {} for event {} type {}", base + 1,
                             eventId, type));
            continue;
        }
        // The first row's Total tells how many steps the list has. Zero or a negative value leaves
        // the list empty, because the loop below then never runs.
        int64_t steps = first->Total;
        // Steps beyond 99 would run into the next type's ids: for event 11 type 1, step 101 is
        // 11100 + 101 = 11201, which is the first row of type 2.
        if (steps > kMaxRankSteps) {
            log_(LogHook::Level::Warn,
                 fmt::format("config index initRankRewardData: row {} Total {} read as {}", base + 1, steps,
                             kMaxRankSteps));
            steps = kMaxRankSteps;
        }
        // A step without a row is passed over, so an entry's position equals its step minus one
        // only when no earlier step is missing.
        for (int64_t step = 1; step <= steps; ++step)
            if (const auto* row = cfg_.get_t_kd_cfg_ranking_by(base + step)) list.push_back(row);
    }
}

void CfgIndexes::initBlockIdListByLevel() {
    blockIdList_.clear();
    // The lists keep bare ids, so Order is held here just for the sort. Districts of equal Order
    // stay in table order.
    std::map<int64_t, int64_t> orderOf;
    for (const auto& stage : cfg_.t_kd_cfg_stage()) {
        blockIdList_[stage.Level].push_back(stage.Id);
        orderOf[stage.Id] = stage.Order;
    }
    for (auto& [level, ids] : blockIdList_)
        std::stable_sort(ids.begin(), ids.end(),
                         [&](int64_t a, int64_t b) { return orderOf[a] < orderOf[b]; });
}

void CfgIndexes::initStreetLevelData() {
    // The inner map is ordered by Level, which lets getStreetLevelData read the lowest and highest
    // level from its two ends.
    streetBlocks_.clear();
    // The table comes in id order, so the first district met at a level is the lowest id.
    for (const auto& stage : cfg_.t_kd_cfg_stage())
        streetBlocks_[stage.Street].try_emplace(stage.Level, stage.Id);
}

void CfgIndexes::initBlockNodeData() {
    blockNodeList_.clear();
    for (const auto& node : cfg_.t_kd_cfg_stage_point()) blockNodeList_[node.Stage].push_back(node.Id);
    for (auto& [stage, ids] : blockNodeList_) std::sort(ids.begin(), ids.end());
}

void CfgIndexes::initStoryLineData() {
    // Keyed by story, then by line number, so a story's lines are walked in speaking order
    // whatever the table's order. A repeated number keeps the later row.
    dialogTable_.clear();
    for (const auto& line : cfg_.t_kd_cfg_story_line()) dialogTable_[line.StroyId][line.Order] = line.Id;
}

void CfgIndexes::initGuideLineData() {
    // These four are rebuilt together: guideTable_ is filled from the rows, and the other three
    // are then derived from it.
    guideTable_.clear();
    maxOrderTable_.clear();
    guideLineIdTable_.clear();
    nextGuideLineIdTable_.clear();
    for (const auto& step : cfg_.t_kd_cfg_guide()) {
        // A main step's number lives in the progress value's last three digits: one past 999 would read
        // as another line's step.
        if (step.Line <= kMainGuideLineMaxId && (step.Order < 1 || step.Order > 999)) {
            log_(LogHook::Level::Warn,
                 fmt::format(
                     "initGuideLineData: guide row {} (line {}) has step {} outside 1 to 999, left out",
                     step.Id, step.Line, step.Order));
            continue;
        }
        // Lines above the main range arrive here with any step number, as the check above covers
        // main lines only. A line whose steps were all left out gets no entry and so is absent
        // from the derived tables too.
        guideTable_[step.Line][step.Order] = step.Id;
    }
    for (const auto& [line, steps] : guideTable_) {
        guideLineIdTable_.push_back(line);
        // Steps 1, 2 and 4 give 2, and a line without a step 1 gives 0.
        int64_t n = 0;
        while (steps.count(n + 1)) ++n;
        maxOrderTable_[line] = n;
    }
    // guideTable_ is ordered, so the ids are already ascending.
    if (guideLineIdTable_.empty()) return;
    // Key 0 is the entry point of the chain, for a player who has no line yet.
    nextGuideLineIdTable_[0] = guideLineIdTable_.front();
    for (size_t i = 0; i + 1 < guideLineIdTable_.size(); ++i) {
        const int64_t line = guideLineIdTable_[i];
        const int64_t next = guideLineIdTable_[i + 1];
        if (line > kMainGuideLineMaxId) continue;
        nextGuideLineIdTable_[line] = next <= kMainGuideLineMaxId ? next : 0;
    }
}

// Bands 1 to 10 (A) and 5 to 20 (B) give the starts 1, 5, 11 and 21, with the lists A, then A and
// B, then B, then none. Between two starts no band opens or closes, so one list serves the whole
// run.
template <class Row>
CfgIndexes::LevelRuns CfgIndexes::buildLevelRuns(std::string_view builder,
                                                 const std::vector<Row>& rows) const {
    // Every band start and every level just past a band end begins a run; within a run the same rows apply.
    std::set<int64_t> starts;
    std::vector<int64_t> inverted;
    for (const Row& row : rows) {
        if (row.MaxLev < row.MinLev) {
            // Such a row can match no level, yet its bounds would still add starts and split runs
            // for nothing.
            inverted.push_back(row.Id);
            continue;
        }
        starts.insert(row.MinLev);
        // Adding 1 to the largest int64 would be signed overflow. A band that reaches it has no
        // level beyond its end, so it needs no closing run.
        if (row.MaxLev < std::numeric_limits<int64_t>::max()) starts.insert(row.MaxLev + 1);
    }
    if (!inverted.empty())
        log_(LogHook::Level::Warn,
             fmt::format("config index {}: rows with MaxLev below MinLev offered at no level: {}", builder,
                         someIds(inverted)));
    LevelRuns index;
    for (int64_t level : starts) {
        // The entry is created even when no row covers the level. That empty run must stay: it
        // ends the band before it, and without it a lookup past the end would fall back to the
        // earlier list.
        TaskList& list = index.runs[level];
        for (const Row& row : rows)
            if (row.MinLev <= level && level <= row.MaxLev) list.push_back({row.Id, row.Order});
        // Rows of equal Order keep their table order, so a rebuild lists them the same way.
        std::stable_sort(list.begin(), list.end(),
                         [](const TaskListEntry& a, const TaskListEntry& b) { return a.order < b.order; });
    }
    return index;
}

// Finds the first run that starts above the level and steps back to the one that holds it. With
// starts 1, 5, 11 and 21, level 7 finds 11 and steps back to 5, while level 25 lands on the empty
// run at 21 and gives nullptr.
const TaskList* CfgIndexes::LevelRuns::at(int64_t level) const {
    auto it = runs.upper_bound(level);
    // The level lies below the first run, or there are no runs. This must come before the
    // decrement, since stepping back from begin() is undefined.
    if (it == runs.begin()) return nullptr;
    --it;
    return it->second.empty() ? nullptr : &it->second;
}

void CfgIndexes::initTaskDailyData() {
    // The assignment replaces the whole index, which is why this builder and the next three need
    // no clear. The name passed in serves only the log line.
    taskDailyList_ = buildLevelRuns("initTaskDailyData", cfg_.t_kd_cfg_daily_task().rows());
}
void CfgIndexes::initTaskWeeklyData() {
    taskWeeklyList_ = buildLevelRuns("initTaskWeeklyData", cfg_.t_kd_cfg_weekly_task().rows());
}
void CfgIndexes::initTaskDailyRewardData() {
    taskDailyRewardList_ = buildLevelRuns("initTaskDailyRewardData", cfg_.t_kd_cfg_daily_reward().rows());
}
void CfgIndexes::initTaskWeeklyRewardData() {
    taskWeeklyRewardList_ = buildLevelRuns("initTaskWeeklyRewardData", cfg_.t_kd_cfg_weekly_reward().rows());
}

void CfgIndexes::initBigBlockNodeData() {
    allBlockNodeIdList_.clear();
    bigBlockNodeIdList_.clear();
    nextBlockNodeIdList_.clear();
    // The table comes in key order, so both lists are ascending as they are filled.
    for (const auto& node : cfg_.t_kd_cfg_stage_point()) {
        allBlockNodeIdList_.push_back(node.Id);
        if (isBigNode(node.Type)) bigBlockNodeIdList_.push_back(node.Id);
    }
    // Ids 101, 102 and 201 map to 102, 201 and 0, so the step from one district to the next needs
    // no special case. The last node has an entry of 0, the same answer the getter gives for an
    // unknown id.
    for (size_t i = 0; i < allBlockNodeIdList_.size(); ++i)
        nextBlockNodeIdList_[allBlockNodeIdList_[i]] =
            i + 1 < allBlockNodeIdList_.size() ? allBlockNodeIdList_[i + 1] : 0;
}

void CfgIndexes::initAllMainTaskData() {
    allMainTaskIdList_.clear();
    // Several rows can share a line. The set drops the repeats and sorts in one go.
    std::set<int64_t> lines;
    for (const auto& row : cfg_.t_kd_cfg_main_task()) lines.insert(row.Line);
    allMainTaskIdList_.assign(lines.begin(), lines.end());
}

void CfgIndexes::initAllNoviceTaskData() {
    allNoviceTaskIdList_.clear();
    // The outer map creates a day only when a row names it, and the sets remove lines repeated
    // within a day.
    std::map<int64_t, std::set<int64_t>> days;
    for (const auto& row : cfg_.t_kd_cfg_novice_task()) days[row.Day].insert(row.Line);
    for (const auto& [day, lines] : days) allNoviceTaskIdList_[day].assign(lines.begin(), lines.end());
}

void CfgIndexes::initHeroTrainUnlockSlotCostData() {
    costList_.clear();
    for (const auto& row : cfg_.t_kd_cfg_train_slot()) costList_.push_back({row.Slot, row.Cost});
    // The sort is not stable, so rows that share a slot may come out in either order.
    std::sort(costList_.begin(), costList_.end(),
              [](const TrainSlotCost& a, const TrainSlotCost& b) { return a.slot < b.slot; });
}

void CfgIndexes::initStagePointInfoByTotal() {
    // Nodes with Total 0 are not indexed, so a lookup of 0 falls through to "0-0". When two nodes
    // share a Total, the later one is kept.
    rankStagePoint_.clear();
    for (const auto& node : cfg_.t_kd_cfg_stage_point())
        if (node.Total != 0) rankStagePoint_[node.Total] = {node.Name, node.Order};
}

void CfgIndexes::initCfgMonument() {
    cfgMonument_.clear();
    // The loop variable has to stay a reference: &row is then the address of the table's own row,
    // whereas a by-value loop would store pointers to a dead copy.
    for (const auto& row : cfg_.t_kd_cfg_monument()) cfgMonument_[row.Type].push_back(&row);
    for (auto& [type, rows] : cfgMonument_)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto* a, const auto* b) { return a->Order < b->Order; });
}

void CfgIndexes::initCurTechTreeByForceType() {
    techTree_.clear();
    // A tree's Order is the inner key, so walking the map shows the trees in order. A second row
    // with the same faction and Order replaces the first.
    for (const auto& row : cfg_.t_kd_cfg_tech_tree()) techTree_[row.Force][row.Order] = {row.Name, row.Tech};
}

void CfgIndexes::initCurTechInfoByTechId() {
    techCfg_.clear();
    techLvCfg_.clear();
    // Techs and their levels are indexed independently, so a level row is held even when its
    // TechId has no tech row.
    for (const auto& tech : cfg_.t_kd_cfg_tech()) techCfg_[tech.Id] = &tech;
    for (const auto& level : cfg_.t_kd_cfg_tech_lvup()) techLvCfg_[level.TechId][level.Level] = &level;
}

void CfgIndexes::initCfgRelation() {
    cfgRelation_.clear();
    heroKingdomPlusTable_.clear();
    for (const auto& bond : cfg_.t_kd_cfg_relation()) {
        // Within a faction, MaxLev has to be unique, as a second bond with the same value replaces
        // the first.
        cfgRelation_[bond.Force][bond.MaxLev] = &bond;
        // Code 0 marks an unused hero place and is skipped, otherwise it would look like a hero
        // with a bond. A hero named by several bonds keeps the last one in table order.
        for (int64_t code : {bond.Hero1, bond.Hero2, bond.Hero3})
            if (code != 0) heroKingdomPlusTable_[code] = bond.Id;
    }
}

void CfgIndexes::initHeroTechEffectIdTable() {
    // The pairs are created up front because add below only walks entries that exist. A pair
    // without effects therefore still has its own empty list.
    techEffectIdList_.clear();
    for (ForceType f : ForceTypeTable)
        for (HeroType c : HeroTypeTable) techEffectIdList_[num(f)][num(c)];

    std::vector<int64_t> missing, outOfRange;
    auto add = [&](int64_t id) {
        const auto* effect = cfg_.get_t_kd_cfg_effect_by(id);
        if (!effect) {
            missing.push_back(id);
            return;
        }
        const int64_t f = effect->Force;
        const int64_t c = effect->Type2;
        // Zero is the wildcard and passes. Any other unknown number would match no list below and
        // vanish without a trace, so it is collected for the log.
        if ((f != 0 && !isForce(f)) || (c != 0 && !isHeroType(c))) {
            outOfRange.push_back(id);
            return;
        }
        // An effect with Force 0 and a known class goes to that class in every faction, one with a
        // known faction and Type2 0 goes to all classes of that faction, and one with both 0 goes
        // to every list.
        for (auto& [force, byClass] : techEffectIdList_) {
            if (f != 0 && force != f) continue;
            for (auto& [cls, ids] : byClass)
                if (c == 0 || cls == c) ids.push_back(id);
        }
    };
    // The order of these five loops is the order of ids in the resulting lists. Nothing removes
    // duplicates, so an id found in two of the tables is added twice.
    for (int id : TechEffectIdTable_Hp) add(id);
    for (int id : TechEffectIdTable_Atk) add(id);
    for (int id : TechEffectIdTable_Dex) add(id);
    for (int id : TechEffectIdTable_Agl) add(id);
    for (int id : TechEffectIdTable_Dmg) add(id);
    if (!missing.empty())
        log_(LogHook::Level::Warn,
             fmt::format("config index initHeroTechEffectIdTable: tech effects without an effect row: {}",
                         someIds(missing)));
    if (!outOfRange.empty())
        log_(LogHook::Level::Warn,
             fmt::format(
                 "config index initHeroTechEffectIdTable: tech effects of no known faction or class: {}",
                 someIds(outOfRange)));
}

namespace {

// groupOf picks the column that separates the bosses, which lets two tables with different key
// columns share this code. Rows with Target 0 are skipped without a log line.
template <class Rows, class GroupOf>
std::map<int64_t, BossRewardSteps> bossSteps(const Rows& rows, GroupOf groupOf) {
    std::map<int64_t, BossRewardSteps> index;
    for (const auto& row : rows)
        if (row.Target != 0) index[groupOf(row)].push_back({row.Id, 0, row.Target, row.Pic});
    for (auto& [group, steps] : index) {
        // Sorting has to come before numbering, because showLevel is the position after the sort.
        // Targets 500, 100 and 300 end up as 100 with level 1, 300 with level 2 and 500 with level
        // 3.
        std::stable_sort(steps.begin(), steps.end(), [](const BossRewardStep& a, const BossRewardStep& b) {
            return a.maxHurt < b.maxHurt;
        });
        for (size_t i = 0; i < steps.size(); ++i) steps[i].showLevel = static_cast<int64_t>(i + 1);
    }
    return index;
}

}  // namespace

void CfgIndexes::initUnionBossRewardTable() {
    // Keyed by the raw Type, so the offset of 100 is added on lookup and not here.
    unionBossRewardTable_ = bossSteps(cfg_.t_kd_cfg_boss_reward(), [](const auto& r) { return r.Type; });
}

void CfgIndexes::initForceBossRewardTable() {
    forceBossRewardTable_ = bossSteps(cfg_.t_kd_cfg_boss_reward2(), [](const auto& r) { return r.Force; });
}

void CfgIndexes::initEquip() {
    mercenaryEquip_.clear();
    std::vector<int64_t> outOfRange;
    for (const auto& equip : cfg_.t_kd_cfg_equip()) {
        // Only equipment with an empty PropAdd is indexed. The other rows are passed over before
        // the quality check, so they never appear in the log line either.
        if (!equip.PropAdd.empty()) continue;
        // Tested ahead of the equipQualityRank call, which therefore gets only 1 to 17 from here.
        if (equip.Quality < 1 || equip.Quality > 17) {
            outOfRange.push_back(equip.Id);
            continue;
        }
        // One id is kept for a class, rank and Type, so a later row with the same three keys
        // replaces the earlier one.
        mercenaryEquip_[equip.HeroTpye][equipQualityRank(equip.Quality)][equip.Type] = equip.Id;
    }
    if (!outOfRange.empty())
        log_(LogHook::Level::Warn, fmt::format("config index initEquip: equipment of no quality left out: {}",
                                               someIds(outOfRange)));
}

void CfgIndexes::inintTurntableSolt() {
    turntableSoltTable_.clear();
    // The bare lookups create wheels 1 and 2 as empty entries. They are what the find below
    // recognises, and they make the getter return a non-null map even for a wheel without goods.
    turntableSoltTable_[1];
    turntableSoltTable_[2];
    std::vector<int64_t> noWheel;
    for (const auto& good : cfg_.t_kd_cfg_roulette_new()) {
        // find is used because operator[] would create a wheel for any stray Level.
        auto it = turntableSoltTable_.find(good.Level);
        if (it == turntableSoltTable_.end()) {
            noWheel.push_back(good.Id);
            continue;
        }
        it->second[good.Show].push_back({good.Id, good.ShowOrder});
    }
    for (auto& [level, slots] : turntableSoltTable_)
        for (auto& [slot, goods] : slots)
            std::stable_sort(goods.begin(), goods.end(), [](const TurntableGood& a, const TurntableGood& b) {
                return a.showOrder < b.showOrder;
            });
    if (!noWheel.empty())
        log_(
            LogHook::Level::Warn,
            fmt::format("config index inintTurntableSolt: goods of no wheel left out: {}", someIds(noWheel)));
}

void CfgIndexes::initShopBuyList(const std::function<bool(int64_t gid)>& hasMallRecord) {
    // Cleared ahead of the callback test, so a call with an empty function leaves no lists instead
    // of the old ones.
    shopBuyList_.clear();
    if (!hasMallRecord) return;
    for (const auto& props : cfg_.t_kd_cfg_props()) {
        if (!hasMallRecord(props.Id)) continue;
        // A row with several types is entered under each, and one with an empty Param4 nowhere.
        // Lists stay in table order, and Order is only carried along, so a reader that needs that
        // order must sort a copy.
        for (int64_t type : props.Param4) shopBuyList_[type].push_back({props.Id, props.Order});
    }
}

// ---------------------------------------------------------------------------------------------------------
// Getters
// ---------------------------------------------------------------------------------------------------------

std::optional<int64_t> CfgIndexes::getStreetGidByFuncType(int64_t funcType) const {
    if (const int64_t* id = findIn(funcTypeTable_, funcType)) return *id;
    return std::nullopt;
}

const TaskList* CfgIndexes::getTaskDailyListByManorLevel(int64_t manorLevel) const {
    return taskDailyList_.at(manorLevel);
}
const TaskList* CfgIndexes::getTaskWeeklyListByManorLevel(int64_t manorLevel) const {
    return taskWeeklyList_.at(manorLevel);
}
const TaskList* CfgIndexes::getTaskDailyRewardListByManorLevel(int64_t manorLevel) const {
    return taskDailyRewardList_.at(manorLevel);
}
const TaskList* CfgIndexes::getTaskWeeklyRewardListByManorLevel(int64_t manorLevel) const {
    return taskWeeklyRewardList_.at(manorLevel);
}

const std::vector<int64_t>* CfgIndexes::getBlockIdListByLevel(int64_t level) const {
    return findIn(blockIdList_, level);
}
std::optional<StreetLevels> CfgIndexes::getStreetLevelData(int64_t streetId) const {
    const auto* levels = findIn(streetBlocks_, streetId);
    if (!levels || levels->empty()) return std::nullopt;
    // The span may have gaps: districts at levels 1 and 3 give 1 to 3, yet getStreetBlockData
    // finds nothing for level 2.
    return StreetLevels{.minLevel = levels->begin()->first, .maxLevel = levels->rbegin()->first};
}
std::optional<int64_t> CfgIndexes::getStreetBlockData(int64_t streetId, int64_t level) const {
    const auto* levels = findIn(streetBlocks_, streetId);
    if (!levels) return std::nullopt;
    const int64_t* block = findIn(*levels, level);
    if (!block) return std::nullopt;
    return *block;
}
const std::vector<int64_t>* CfgIndexes::getBlockNodeListByBlockId(int64_t blockId) const {
    return findIn(blockNodeList_, blockId);
}
int64_t CfgIndexes::getNextBlockNodeIdByBlockNodeId(int64_t blockNodeId) const {
    const int64_t* next = findIn(nextBlockNodeIdList_, blockNodeId);
    return next ? *next : 0;
}
std::string CfgIndexes::getStagePointInfoByTotal(int64_t total) const {
    const StagePointInfo* info = findIn(rankStagePoint_, total);
    // A node with Name 3 and Order 12 gives "3-12".
    return info ? fmt::format("{}-{}", info->Name, info->Order) : std::string("0-0");
}
std::string CfgIndexes::getStagePointInfoByTotal(std::optional<int64_t> total) const {
    return total ? getStagePointInfoByTotal(*total) : std::string("0-0");
}

const std::map<int64_t, int64_t>* CfgIndexes::getGuideIdTableByGuideLineId(int64_t guideLineId) const {
    return findIn(guideTable_, guideLineId);
}
std::optional<int64_t> CfgIndexes::getMaxGuideLineOrderByGuideLindeId(int64_t lastLineId) const {
    // A found 0 means the line exists but has no step 1, while nullopt means the line is unknown.
    if (const int64_t* n = findIn(maxOrderTable_, lastLineId)) return *n;
    return std::nullopt;
}
std::optional<int64_t> CfgIndexes::getNextGuideLineId(int64_t guideLineId) const {
    if (const int64_t* next = findIn(nextGuideLineIdTable_, guideLineId)) return *next;
    return std::nullopt;
}
const std::map<int64_t, int64_t>* CfgIndexes::getDialogIdTableByStoryId(int64_t storyId) const {
    return findIn(dialogTable_, storyId);
}

const TechTreeByOrder* CfgIndexes::getCurTechTreeByForceType(int64_t forceType) const {
    return findIn(techTree_, forceType);
}
const conf::t_kd_cfg_tech_row* CfgIndexes::getCurTechInfoByTechId(int64_t techId) const {
    const auto* const* row = findIn(techCfg_, techId);
    return row ? *row : nullptr;
}
const conf::t_kd_cfg_tech_lvup_row* CfgIndexes::getCurTechLvInfoByTechId(int64_t techId,
                                                                         int64_t tLevel) const {
    const auto* levels = findIn(techLvCfg_, techId);
    if (!levels) return nullptr;
    const auto* const* row = findIn(*levels, tLevel);
    return row ? *row : nullptr;
}
const std::map<int64_t, const conf::t_kd_cfg_relation_row*>* CfgIndexes::getCfgRelationByForce(
    int64_t force) const {
    return findIn(cfgRelation_, force);
}
std::optional<int64_t> CfgIndexes::getKingdomPlusIdByHeroCodeId(int64_t codeId) const {
    if (const int64_t* id = findIn(heroKingdomPlusTable_, codeId)) return *id;
    return std::nullopt;
}
const std::vector<int64_t>& CfgIndexes::getHeroTechEffectIdTableByHeroForeceAndHeroType(
    int64_t heroForce, int64_t heroType) const {
    // A shared static list gives the returned reference something to refer to on a miss. A local
    // one would be gone on return.
    static const std::vector<int64_t> empty;
    const auto* byClass = findIn(techEffectIdList_, heroForce);
    if (!byClass) return empty;
    const auto* ids = findIn(*byClass, heroType);
    return ids ? *ids : empty;
}

const std::vector<const conf::t_kd_cfg_ranking_row*>& CfgIndexes::getRankRewardData(int64_t eventId,
                                                                                    int64_t mType) const {
    // An unindexed pair and an indexed pair without rows both give an empty list, so a caller
    // cannot tell them apart.
    static const std::vector<const conf::t_kd_cfg_ranking_row*> empty;
    const auto* byType = findIn(rankRewardData_, eventId);
    if (!byType) return empty;
    const auto* rows = findIn(*byType, mType);
    return rows ? *rows : empty;
}
const std::vector<const conf::t_kd_cfg_monument_row*>* CfgIndexes::getCfgMonument(int64_t rankType) const {
    return findIn(cfgMonument_, rankType);
}
const BossRewardSteps* CfgIndexes::getUnionBossRewardTable(int64_t bossIndex) const {
    // Boss 2 is looked up under 102. The faction table below takes its key unchanged.
    return findIn(unionBossRewardTable_, 100 + bossIndex);
}
const BossRewardSteps* CfgIndexes::getForceBossRewardTable(int64_t bossIndex) const {
    return findIn(forceBossRewardTable_, bossIndex);
}
const TurntableSlots* CfgIndexes::getTurntableSoltByTurntableType(int64_t level) const {
    return findIn(turntableSoltTable_, level);
}

}  // namespace zq
