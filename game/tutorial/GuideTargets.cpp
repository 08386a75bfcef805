#include "game/tutorial/GuideTargets.h"

#include <string>

#include "engine/core/Node.h"

namespace zq {

eng::Node* bagGoldCellTarget(const std::map<int64_t, eng::Node*>& rows, int64_t row, int64_t column) {
    const auto it = rows.find(row);
    if (it == rows.end() || !it->second) return nullptr;
    return it->second->getChildByName("item" + std::to_string(column));
}

}  // namespace zq
