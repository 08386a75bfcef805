#include "game/tutorial/TutorialService.h"

namespace zq {

bool GuideService::checkGuideLine(int64_t line, int64_t order, std::function<void()> guideEndCallback,
                                  bool isNeedExec) {
    if (!isNeedExec) return line != 0 && !lines_.showing() && lines_.isDue(line, order);
    const auto check = lines_.checkGuideLine(rules_, line, order, std::move(guideEndCallback));
    return check && check->due;
}

std::pair<int64_t, int64_t> GuideService::getLastGuideLinePro() {
    const Value* main = rules_.store.peek("userKeyValue", KeyRef(int64_t{0}));
    const Value* v = main ? main->find(KeyRef(int64_t{1})) : nullptr;
    if (!v || !v->isNumber()) return {0, 0};
    const int64_t value = v->asInt();
    return {value % 1000, value / 1000};
}

OptKeyValue GuideService::getKeyValueFormatDataByLineIdAndOrder() {
    const auto step = lines_.shownStep();
    if (!step) return std::nullopt;
    const auto [line, order] = *step;
    if (line > kGuideMainLineMax && line <= kGuideSoftLineMax) return std::nullopt;
    if (const auto* row = guideStepRow(rules_, line, order); row && row->SpecialStep == 1)
        return std::nullopt;
    if (line <= kGuideMainLineMax) return KeyValueList{{.cat = 0, .key = 1, .val = line * 1000 + order}};
    return KeyValueList{{.cat = 1, .key = line, .val = order}};
}

std::pair<bool, int64_t> GuideService::isExistNewStoryByBlockNodeId(int64_t blockNodeId) {
    const auto* row = rules_.cfg.get_t_kd_cfg_stage_point_by(blockNodeId);
    return {false, row ? row->StoryE : 0};
}

}  // namespace zq
