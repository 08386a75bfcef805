/*
 * Decides whether a tutorial step may run, and reads and writes the progress that decision rests
 * on. The line id alone gives the kind of line, and the kind decides both where its progress is
 * stored and which order of steps is accepted. isValidGuideStep looks up the row and hands it to
 * isValidStepOfRow, which tests the gates first and the stored progress last. The check is not
 * purely a read: step 1 of a soft line rewrites that line's record.
 */
#include "game/tutorial/GuideRules.h"

#include <fmt/format.h>

#include "game/rules/CampaignRules.h"
#include "game/rules/FuncUnlock.h"

namespace zq {
namespace {

// Null for a missing category, a missing key or a value that is not a number, so callers treat
// them all as no progress.
const Value* storedValue(const dataMgr& store, int64_t cat, int64_t key) {
    const Value* c = store.peek("userKeyValue", KeyRef(cat));
    const Value* v = c && c->isTable() ? c->find(KeyRef(key)) : nullptr;
    return v && v->isNumber() ? v : nullptr;
}

}  // namespace

// The validity rule once the step's row is found (the driver finds it by hash, GuideLines.cpp).
bool isValidStepOfRow(const RuleContext& ctx, const GuideGates& gates, int64_t line, int64_t order,
                      const conf::t_kd_cfg_guide_row& step);

int64_t getGuideLineType(int64_t guideLineId) {
    if (guideLineId <= MainGuideLineMaxId) return MainGuideLineType;
    if (guideLineId <= SoftGuideLineMaxId) return SoftGuideLineType;
    return TriggerGuideLineType;
}

int64_t getGuideIdByLineAndOrder(const CfgMgr& cfg, int64_t line, int64_t order) {
    const std::map<int64_t, int64_t>* steps = cfg.indexes().getGuideIdTableByGuideLineId(line);
    if (!steps) return 0;
    const auto it = steps->find(order);
    return it == steps->end() ? 0 : it->second;
}

const conf::t_kd_cfg_guide_row* guideStepRow(const CfgMgr& cfg, int64_t line, int64_t order) {
    const int64_t id = getGuideIdByLineAndOrder(cfg, line, order);
    return id == 0 ? nullptr : cfg.get_t_kd_cfg_guide_by(id);
}

const conf::t_kd_cfg_guide_row* guideStepRow(const RuleContext& ctx, int64_t line, int64_t order) {
    return guideStepRow(ctx.cfg, line, order);
}

OptKeyValue guideKeyValue(int64_t line, int64_t order) {
    if (line == 0 || order == 0) return std::nullopt;
    switch (getGuideLineType(line)) {
        case MainGuideLineType:
            return KeyValueList{{.cat = 0, .key = 1, .val = line * 1000 + order}};
        case SoftGuideLineType:
            return std::nullopt;
        default:
            return KeyValueList{{.cat = 1, .key = line, .val = order}};
    }
}

// The pair is (step, line), the reverse of the argument order elsewhere. For a main line the
// returned line is the one last recorded, which may differ from the one asked about.
std::pair<int64_t, int64_t> getLastGuideLinePro(const dataMgr& store, int64_t guideLineId) {
    if (guideLineId > MainGuideLineMaxId) {
        const Value* v = storedValue(store, 1, guideLineId);
        return {v ? v->asInt() : 0, guideLineId};
    }
    const Value* v = storedValue(store, 0, 1);
    if (!v) return {0, 0};
    const int64_t value = v->asInt();
    return {value % 1000, value / 1000};
}

void writeGuideProgress(dataMgr& store, const KeyValueList& records) {
    for (const InfoUserKeyValue& r : records)
        store.setOneValue("userKeyValue", {KeyRef(r.cat), KeyRef(r.key)}, Value(r.val));
}

std::string guideStepEventText(int64_t line, int64_t order) {
    return fmt::format("{},1,{},1", line, order);
}

void resetSoftGuideLineData(dataMgr& store, int64_t guideLineId) {
    if (guideLineId == 0 || !isSoftGuideLine(guideLineId)) return;
    store.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(guideLineId)}, Value(int64_t{1}));
}

bool isValidGuideStep(const RuleContext& ctx, const GuideGates& gates, int64_t line, int64_t order) {
    const conf::t_kd_cfg_guide_row* row = guideStepRow(ctx, line, order);
    if (!row) {
        ctx.log(LogHook::Level::Debug, fmt::format("guide: line {} has no step {}", line, order));
        return false;
    }
    return isValidStepOfRow(ctx, gates, line, order, *row);
}

bool isValidStepOfRow(const RuleContext& ctx, const GuideGates& gates, int64_t line, int64_t order,
                      const conf::t_kd_cfg_guide_row& step) {
    const conf::t_kd_cfg_guide_row* row = &step;
    if (!gates.isOpenGuide) return false;
    if (row->StagePoint != 0 && !isClear_blockNode(ctx, row->StagePoint)) return false;
    if (row->ButtonId != 0 && !isUnlock_FuncType(ctx, row->ButtonId)) return false;
    const bool anyStep = row->StartPoint == 1;
    switch (getGuideLineType(line)) {
        case MainGuideLineType: {
            const auto [step, last] = getLastGuideLinePro(ctx.store);
            if (line < last) return false;
            // With step 6 stored, step 7 may run; a row with StartPoint 1 may run whatever step is
            // stored, even one already done.
            if (line == last) return order == step + 1 || anyStep;
            // Moving on to another main line needs three things: it is the direct successor, it
            // starts at step 1, and the stored line was finished.
            const std::optional<int64_t> next = ctx.cfg.indexes().getNextGuideLineId(last);
            if (!next || *next != line || order != 1) return false;
            if (step == 0) return true;
            const std::optional<int64_t> count = ctx.cfg.indexes().getMaxGuideLineOrderByGuideLindeId(last);
            return count && step == *count;
        }
        case SoftGuideLineType: {
            // The reset comes before the answer, so a replayed line whose record stood at 4 drops
            // to 1 and its step 2 passes the test below.
            if (order == 1) {
                resetSoftGuideLineData(ctx.store, line);
                return true;
            }
            if (!gates.softLineFlag) return false;
            const int64_t step = getLastGuideLinePro(ctx.store, line).first;
            return order == step + 1 || anyStep;
        }
        default: {
            const int64_t step = getLastGuideLinePro(ctx.store, line).first;
            // Stricter than the other kinds: StartPoint allows skipping ahead but not repeating.
            // With step 2 stored, step 5 may run if its StartPoint is 1, while step 2 may not.
            return order == step + 1 || (order > step && anyStep);
        }
    }
}

TipBubbleLayout tipBubbleLayout(float handWorldX, int64_t offsetX, int64_t offsetY, float naturalWidth,
                                float wrappedWidth, float wrappedHeight) {
    TipBubbleLayout b;
    b.right = handWorldX <= 360;
    b.x = static_cast<float>(b.right ? offsetX : -offsetX);
    b.y = 28 + static_cast<float>(offsetY);
    // A text 150 wide gives a bubble of 211; one 300 wide that wraps to 220 gives 281.
    b.width = (naturalWidth < kGuideTipsWrapWidth ? naturalWidth : wrappedWidth) + 61;
    b.height = wrappedHeight + 36;
    return b;
}

}  // namespace zq
