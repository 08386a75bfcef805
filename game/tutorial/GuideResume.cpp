/*
 * Moves stored tutorial progress back to the step that the matching guide row names, so that a
 * line resumes from there. restartGameGuideData unpacks and rewrites the main record first, then
 * walks the per-line records; resumeStep makes the decision for both and answers nothing when the
 * record is to stay.
 */
#include "game/tutorial/GuideResume.h"

#include <optional>
#include <utility>
#include <vector>

namespace zq {
namespace {

// The Step of the row of that line's step, when it has one that is not 0.
std::optional<int64_t> resumeStep(const CfgMgr& cfg, int64_t line, int64_t step) {
    if (line == 0) return std::nullopt;
    const std::map<int64_t, int64_t>* steps = cfg.indexes().getGuideIdTableByGuideLineId(line);
    if (!steps) return std::nullopt;
    auto it = steps->find(step);
    if (it == steps->end()) return std::nullopt;
    const conf::t_kd_cfg_guide_row* row = cfg.get_t_kd_cfg_guide_by(it->second);
    if (!row || row->Step == 0) return std::nullopt;
    return row->Step;
}

}  // namespace

void restartGameGuideData(const CfgMgr& cfg, dataMgr& data) {
    if (const Value* main = data.peek("userKeyValue", KeyRef(int64_t{0}))) {
        if (const Value* v = main->find(KeyRef(int64_t{1})); v && v->isNumber()) {
            const int64_t value = v->asInt();
            const int64_t line = value / 1000;
            if (std::optional<int64_t> step = resumeStep(cfg, line, value % 1000))
                data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                                 Value(line * 1000 + *step));
        }
    }
    const Value* others = data.peek("userKeyValue", KeyRef(int64_t{1}));
    // The main record is already handled here, so having no per-line records simply ends the work.
    if (!others || !others->isTable()) return;
    // Collected first: the rewrite goes through the store, not under the walk.
    std::vector<std::pair<int64_t, int64_t>> rewinds;
    for (const auto& entry : *others->table()) {
        if (!entry.key.isInt() || !entry.value.isNumber()) continue;
        const int64_t line = entry.key.asInt();
        if (std::optional<int64_t> step = resumeStep(cfg, line, entry.value.asInt()))
            rewinds.emplace_back(line, *step);
    }
    for (auto [line, step] : rewinds)
        data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(line)}, Value(step));
}

}  // namespace zq
