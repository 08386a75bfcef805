/*
 * Decides whether a tutorial step is due, makes it the current one and records it when it closes.
 * checkGuideLine tests a step and hands a due one to execGuide, which first closes the previous
 * step and so saves its progress. The pair current_ ties the calls together: the readers answer
 * from it, and {0, 0} means no step. Progress goes to the store of the rules, and screens are
 * reached through hooks, which may be absent.
 */
#include "game/tutorial/GuideLines.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace zq {

// GuideRules.cpp: the validity rule over a row already found.
bool isValidStepOfRow(const RuleContext& ctx, const GuideGates& gates, int64_t line, int64_t order,
                      const conf::t_kd_cfg_guide_row& step);

namespace {

// A driver's step rows by hash: every screen event checks steps, so the lookup stays flat however large the
// table grows. Built on first use through the line index (a row it leaves out is left out here too); rows
// live as long as the catalogue.
const conf::t_kd_cfg_guide_row* rowOf(std::optional<GuideStepRows>& rows, const RuleContext* rules,
                                      int64_t line, int64_t order) {
    if (!rules) return nullptr;
    // Filled once and kept, so later calls cost two hash lookups. Where several rows share a line
    // and order, only the one guideStepRow returns is stored.
    if (!rows) {
        rows.emplace();
        for (const auto& step : rules->cfg.t_kd_cfg_guide())
            if (guideStepRow(*rules, step.Line, step.Order) == &step) (*rows)[step.Line][step.Order] = &step;
    }
    const auto l = rows->find(line);
    if (l == rows->end()) return nullptr;
    const auto s = l->second.find(order);
    return s == l->second.end() ? nullptr : s->second;
}

// Copies the columns the street map receives, keyed by their table names.
Value guideRowRecord(const conf::t_kd_cfg_guide_row& row) {
    return Value::record({{"Id", Value(row.Id)},
                          {"Line", Value(row.Line)},
                          {"Order", Value(row.Order)},
                          {"Force", Value(row.Force)},
                          {"Type", Value(row.Type)},
                          {"StreetId", Value(row.StreetId)},
                          {"Tips", Value(row.Tips)},
                          {"TipsOffsetX", Value(row.TipsOffsetX)},
                          {"TipsOffsetY", Value(row.TipsOffsetY)}});
}

}  // namespace

GuideLines::GuideLines(GuideAnimState& anim, const RuleContext* rules) : anim_(anim), rules_(rules) {}

std::optional<GuideLines::Check> GuideLines::checkGuideLine(GuideStepParams params, bool isNeedExec) {
    // An empty result means the step was not examined at all; a Check without due means it was
    // looked at, or could not be, and is not to be shown.
    if (isPlayingGuideAnim() || params.guideLineId == 0) return std::nullopt;
    if (!rules_) return Check{};
    const GuideGates gates{.isOpenGuide = isOpenGuide, .softLineFlag = softLine_};
    const auto* step = rowOf(steps_, rules_, params.guideLineId, params.lineOrder);
    if (!step) {
        rules_->log(LogHook::Level::Debug,
                    fmt::format("guide: line {} has no step {}", params.guideLineId, params.lineOrder));
        return Check{};
    }
    if (!isValidStepOfRow(*rules_, gates, params.guideLineId, params.lineOrder, *step)) return Check{};
    // A pure query stops here: the current step is untouched and specialType is not filled in,
    // even for a row that has one.
    if (!isNeedExec) return Check{.due = true};
    const int64_t special = step ? step->SpecialType : 0;
    execGuide(std::move(params));
    return Check{.due = true, .specialType = special};
}

void GuideLines::execGuide(GuideStepParams params) {
    // Must come before current_ is replaced, since closing records progress for whatever current_
    // still names.
    closeGuideTips();
    const auto* step = rowOf(steps_, rules_, params.guideLineId, params.lineOrder);
    current_ = {params.guideLineId, params.lineOrder};
    // Such a step becomes current without a tip or a hold from here.
    if (step && step->StreetId == 1) return;
    if (hooks)
        hooks->showGuideTips(params);
    else
        setPlaying();
}

void GuideLines::setPlaying() {
    // Keeps a hold that is already active, so this driver adds at most one to the shared count and
    // a single reset takes it back.
    if (!hold_.active()) hold_ = anim_.stepShown();
}

void GuideLines::closeGuideTips() {
    hold_.reset();
    stencil.reset();
    // Reads current_, so it has to run before the pair is cleared. Once cleared, closing again
    // records nothing.
    updateGudieData();
    current_ = {0, 0};
    if (hooks) hooks->removeOverlay();
}

// Clears the same state as closeGuideTips but skips updateGudieData: a step cut off by a restart
// is not recorded as done.
void GuideLines::resetForRestart() {
    hold_.reset();
    stencil.reset();
    current_ = {0, 0};
    if (hooks) hooks->removeOverlay();
}

void GuideLines::updateGudieData() {
    const auto [line, order] = current_;
    if (line == 0 || order == 0 || !rules_) return;
    // Remembered even when the step yields no key and value to store.
    last_ = current_;
    const OptKeyValue list = guideKeyValue(line, order);
    if (list) writeGuideProgress(rules_->store, *list);
    if (hooks) hooks->recordNewTaskEvent(guideStepEventText(line, order));
    const auto* row = guideStepRow(*rules_, line, order);
    // The store above receives every pair that exists; sending is narrower and needs a row with
    // SpecialStep 0 and a non-zero Step. A row with SpecialStep 1 is thus stored but not sent.
    if (list && row && row->SpecialStep == 0 && row->Step != 0 && hooks) hooks->sendKeyValue(*list);
}

std::optional<std::pair<int64_t, int64_t>> GuideLines::shownStep() const {
    if (current_.first == 0) return std::nullopt;
    return current_;
}

int64_t GuideLines::getCurGuideSpecialType() const {
    // Tested first so that "no step" answers 0 without building the row cache; a step whose row is
    // not found also answers 0.
    if (current_.first == 0) return 0;
    const auto* step = rowOf(steps_, rules_, current_.first, current_.second);
    return step ? step->SpecialType : 0;
}

OptKeyValue GuideLines::getKeyValueFormatDataByLineIdAndOrder() const {
    return guideKeyValue(current_.first, current_.second);
}

std::pair<int64_t, int64_t> GuideLines::getLastGuideLinePro(int64_t guideLineId) const {
    if (!rules_) return {0, 0};
    // The zq:: is needed: inside the class the plain name finds this member and hides the free
    // function.
    return zq::getLastGuideLinePro(rules_->store, guideLineId);
}

void GuideLines::execStreetGuide(const RuleContext& ctx, int64_t line, int64_t order) {
    if (line == 0 || order == 0) {
        ctx.log(LogHook::Level::Debug,
                fmt::format("guide: street step without a line or step ({}, {})", line, order));
        return;
    }
    // Looked up before the check because the record for the map is built from this row.
    const auto* row = guideStepRow(ctx, line, order);
    if (!row) {
        ctx.log(LogHook::Level::Debug,
                fmt::format("guide: street step {} of line {} has no row", order, line));
        return;
    }
    // Only a step that became current gets its hand: one shown for a step already done or not yet due has
    // nothing to end it, and it stays on the building over the next screens while the line replays.
    const auto check = checkGuideLine(GuideStepParams{line, order, [] {}});
    // An empty result, as when another step is playing, ends here just like a step that is not
    // due.
    if (!check || !check->due) {
        ctx.log(LogHook::Level::Debug,
                fmt::format("guide: street step {} of line {} is not due, no hand shown", order, line));
        return;
    }
    if (!streetMap) return;
    // The hand is forced only for a Force of exactly 1; other values pass false, while the record
    // still carries the raw number.
    streetMap->showForGuide(
        Value::record({{"isForce", Value(row->Force == 1)},
                       {"guideData", Value::record({{"guideCfgData", guideRowRecord(*row)}})},
                       {"streetGid", Value(row->StreetId)}}));
}

}  // namespace zq
