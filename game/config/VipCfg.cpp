/*
 * Combines config rows with player state passed in by the caller to produce the VIP pages, the
 * growth fund steps and the investment views. The object holds just the config reference and the
 * reporter for missing rows, so its queries depend on no earlier call. The page to open on is
 * built from the level list and the claim test, and both fund queries share one chapter lookup.
 * Results that carry a row point to the config's row instead of copying it, so the config must
 * outlive them.
 */
#include "game/config/VipCfg.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

namespace zq {

VipCfg::VipCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

// ---------------------------------------------------------------------------------------------------------
// VIP pages
// ---------------------------------------------------------------------------------------------------------

std::vector<int64_t> VipCfg::pageLevels() const {
    std::vector<int64_t> levels;
    for (const auto& r : cfg_.t_kd_cfg_vip())
        if (r.Vip >= 1) levels.push_back(r.Vip);
    return levels;  // rows come in key order
}

bool VipCfg::rewardTaken(int64_t vip, int64_t bitFlagVipBonused) {
    // A level past the flag's width has no bit to be set.
    if (vip < 0 || vip >= 63) return false;
    // A flag of 6 (binary 110) marks levels 1 and 2 as taken and level 0 as not. The range check
    // above also keeps the shift count valid.
    return ((bitFlagVipBonused >> vip) & 1) != 0;
}

bool VipCfg::rewardClaimable(int64_t vip, int64_t playerVip, int64_t bitFlagVipBonused) {
    return playerVip >= vip && !rewardTaken(vip, bitFlagVipBonused);
}

// Relies on pageLevels ascending to find the lowest claimable level. For a player at level 3 with
// a flag of 2, level 1 is taken, so page 2 opens.
int64_t VipCfg::openingPage(int64_t playerVip, int64_t bitFlagVipBonused) const {
    for (int64_t vip : pageLevels())
        if (rewardClaimable(vip, playerVip, bitFlagVipBonused)) return vip;
    return std::max<int64_t>(playerVip, 1);
}

std::optional<VipProgress> VipCfg::progress(int64_t playerVip, int64_t points) const {
    const auto* r = cfg_.get_t_kd_cfg_vip_by(playerVip);
    if (!r) {
        missing_.report("t_kd_cfg_vip", playerVip);
        return std::nullopt;
    }
    VipProgress p;
    p.points = points;
    p.need = r->Point;
    // Either a Point of 0 or less or the lack of a following row marks the top level. That second
    // lookup is not reported, because having no next row is normal there.
    p.atMax = r->Point <= 0 || !cfg_.get_t_kd_cfg_vip_by(playerVip + 1);
    // Clamped so that surplus points do not go negative: a Point of 100 with 130 points gives 0.
    // At the top level the field keeps its default of 0.
    if (!p.atMax) p.missing = std::max<int64_t>(r->Point - points, 0);
    return p;
}

std::vector<VipPrivilege> VipCfg::privileges(int64_t vip) const {
    std::vector<VipPrivilege> out;
    const auto* r = cfg_.get_t_kd_cfg_vip_by(vip);
    if (!r) {
        missing_.report("t_kd_cfg_vip", vip);
        return out;
    }
    // Entries are lists of effect, then value; one with fewer than two numbers is skipped, because
    // both are read by index.
    for (const auto& e : r->New)
        if (e.size() >= 2) out.push_back({.effect = e[0], .value = e[1], .isNew = true, .raised = false});
    // An old entry may carry a third number, and a 1 there marks the value as raised. Without it
    // the entry counts as unchanged.
    for (const auto& e : r->Old)
        if (e.size() >= 2)
            out.push_back(
                {.effect = e[0], .value = e[1], .isNew = false, .raised = e.size() >= 3 && e[2] == 1});
    return out;
}

int64_t VipCfg::lowestLevelGranting(int64_t effect, int64_t minValue) const {
    // The lowest granting level, whatever order the rows come in.
    int64_t answer = kVipNoLevel;
    for (const auto& r : cfg_.t_kd_cfg_vip()) {
        // Levels at or above the best found so far cannot improve the answer. As the search starts
        // from kVipNoLevel, a row of level 100 or more is passed over too.
        if (r.Vip < 1 || r.Vip >= answer) continue;
        for (const auto& e : r.Content)
            if (e.size() >= 2 && e[0] == effect && e[1] >= minValue) answer = r.Vip;
    }
    return answer;
}

// ---------------------------------------------------------------------------------------------------------
// Growth fund
// ---------------------------------------------------------------------------------------------------------

std::optional<int64_t> VipCfg::fundChapter(const conf::t_kd_cfg_fund_row& row) const {
    // The node's Name serves as a chapter number, which callers compare with the cleared chapter.
    const auto* node = cfg_.get_t_kd_cfg_stage_point_by(row.Unlock);
    if (!node) {
        missing_.report("t_kd_cfg_stage_point", row.Unlock);
        return std::nullopt;
    }
    return node->Name;
}

std::vector<FundStep> VipCfg::fundSteps(std::span<const int64_t> taken, bool bought,
                                        int64_t clearedChapter) const {
    std::vector<FundStep> out;
    for (const auto& r : cfg_.t_kd_cfg_fund()) {
        FundStep step;
        step.row = &r;
        step.diamonds = r.Reward.empty() ? 0 : r.Reward.front().count;
        // The order of the tests matters: a taken step stays Taken even when bought is false, and
        // the chapter is looked up just for steps that are bought and not yet taken.
        if (std::find(taken.begin(), taken.end(), r.Id) != taken.end()) {
            step.state = FundState::Taken;
        } else if (!bought) {
            step.state = FundState::NotBought;
        } else {
            // A step whose node is unknown stays locked rather than claimable.
            const auto chapter = fundChapter(r);
            step.state =
                chapter && clearedChapter >= *chapter ? FundState::Claimable : FundState::ChapterNotCleared;
        }
        out.push_back(step);
    }
    return out;  // rows come in Id order
}

FundOffer VipCfg::fundOffer(int64_t clearedChapter) const {
    FundOffer offer;
    for (const auto& r : cfg_.t_kd_cfg_fund()) {
        const int64_t diamonds = r.Reward.empty() ? 0 : r.Reward.front().count;
        // Added before the chapter lookup, so a step whose node is missing still counts in the
        // full sum but not in the unlocked one. Taken steps count in both sums as well, since this
        // method is not told about them.
        offer.all += diamonds;
        const auto chapter = fundChapter(r);
        if (chapter && clearedChapter >= *chapter) offer.unlocked += diamonds;
    }
    return offer;
}

// ---------------------------------------------------------------------------------------------------------
// Investment
// ---------------------------------------------------------------------------------------------------------

const conf::t_kd_cfg_invest_row* VipCfg::investRow(int64_t line, int64_t level) const {
    const int64_t id = investRowId(line, std::min(level, kInvestLoopLevel));
    const auto* r = cfg_.get_t_kd_cfg_invest_by(id);
    if (!r) missing_.report("t_kd_cfg_invest", id);
    return r;
}

// Progress sets the state and paidProgress sets the points. The integer division runs before the
// multiplication, so a Param2 of 10, a Score of 3 and a paidProgress of 25 earn 2 * 3 = 6.
InvestTaskView VipCfg::investTask(const conf::t_kd_cfg_invest_task_row& row, int64_t progress,
                                  int64_t paidProgress) {
    InvestTaskView v;
    v.row = &row;
    // The sign is dropped for display alone, as the tests below use the raw value. With a positive
    // Param3, a progress of -5 shows as 5 and stays NotStarted.
    v.progress = std::llabs(progress);
    if (progress >= row.Param3)
        v.state = InvestTaskState::Done;
    else if (progress > 0)
        v.state = InvestTaskState::InProgress;
    // Points are paid per whole Param2 of progress; a row without a step pays nothing.
    if (row.Param2 > 0) v.earned = paidProgress / row.Param2 * row.Score;
    return v;
}

void VipCfg::sortInvestTasks(std::vector<InvestTaskView>& tasks) {
    std::sort(tasks.begin(), tasks.end(), [](const InvestTaskView& a, const InvestTaskView& b) {
        // Compares the enum's numbers, which put InProgress before NotStarted and Done last.
        // Changing those values changes the list order.
        if (a.state != b.state) return a.state < b.state;
        return a.row->Id < b.row->Id;
    });
}

std::vector<InvestOverviewEntry> VipCfg::investOverview(int64_t line, int64_t level) const {
    std::vector<InvestOverviewEntry> out;
    for (const auto& r : cfg_.t_kd_cfg_invest()) {
        if (r.Line != line) continue;
        InvestOverviewEntry e;
        e.row = &r;
        if (r.Loop == 1) {
            e.label = fmt::format("{}+", r.LineOrder);
            // At level 9 with a LineOrder of 6 this gives 3; at level 6 or below it gives 0.
            e.timesTaken = std::max<int64_t>(level - r.LineOrder, 0);
        } else {
            e.label = std::to_string(r.LineOrder);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace zq
