#include "game/tutorial/GuideLines.h"

namespace zq {

const conf::t_kd_cfg_guide_row* guideStepRow(const RuleContext& ctx, int64_t line, int64_t order) {
    for (const auto& row : ctx.cfg.t_kd_cfg_guide())
        if (row.Line == line && row.Order == order) return &row;
    return nullptr;
}

void GuideLines::setDue(int64_t line, int64_t order, bool due) {
    if (due)
        due_.insert({line, order});
    else
        due_.erase({line, order});
}

std::optional<GuideLines::Check> GuideLines::checkGuideLine(const RuleContext& ctx, int64_t line,
                                                            int64_t order,
                                                            std::function<void()> guideEndCallback) {
    if (shown_ || line == 0) return std::nullopt;
    Check check;
    const auto* row = guideStepRow(ctx, line, order);
    check.specialType = row ? row->SpecialType : 0;
    if (!due_.erase({line, order})) return check;
    check.due = true;
    shown_ = {{line, order}};
    end_ = std::move(guideEndCallback);
    hold_ = anim_.stepShown();
    return check;
}

void GuideLines::closeGuideTips() {
    if (!shown_) return;
    last_ = shown_;
    shown_.reset();
    hold_.reset();
    if (auto end = std::exchange(end_, nullptr)) end();
}

void GuideLines::execStreetGuide(const RuleContext& ctx, int64_t line, int64_t order) const {
    const auto* row = guideStepRow(ctx, line, order);
    if (!row || row->StreetId == 0 || !showForGuide) return;
    Value cfg = Value::record({{"Id", Value(row->Id)},
                               {"Line", Value(row->Line)},
                               {"Order", Value(row->Order)},
                               {"Force", Value(row->Force)},
                               {"StreetId", Value(row->StreetId)},
                               {"Tips", Value(row->Tips)},
                               {"TipsOffsetX", Value(row->TipsOffsetX)},
                               {"TipsOffsetY", Value(row->TipsOffsetY)}});
    showForGuide(Value::record({{"isForce", Value(row->Force == 1)},
                                {"guideData", Value::record({{"guideCfgData", cfg}})},
                                {"streetGid", Value(row->StreetId)}}));
}

}  // namespace zq
