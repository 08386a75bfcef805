/*
 * Keeps one maker per panel name in an ordered map and refuses an empty maker as well as a
 * repeated name.
 */
#include "game/ui/PanelFactory.h"

namespace zq {

bool PanelFactory::add(std::string name, Make make) {
    if (!make || makers_.count(name)) return false;
    makers_.emplace(std::move(name), std::move(make));
    return true;
}

const PanelFactory::Make* PanelFactory::find(std::string_view name) const {
    auto it = makers_.find(name);
    // The pointer refers into the map, whose entries stay put when others are added.
    return it == makers_.end() ? nullptr : &it->second;
}

std::vector<std::string> PanelFactory::names() const {
    std::vector<std::string> out;
    out.reserve(makers_.size());
    for (const auto& [name, make] : makers_) out.push_back(name);
    return out;
}

}  // namespace zq
