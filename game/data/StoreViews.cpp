#include "game/data/StoreViews.h"

namespace zq {

bool StoreViews::current(const Slot& slot) {
    for (const auto& [field, seen] : slot.fields)
        if (store_.writeCount(field) != seen) return false;
    return true;
}

StoreViews::Slot& StoreViews::slotOf(std::string_view name, std::initializer_list<std::string_view> fields,
                                     std::type_index type) {
    auto it = slots_.find(name);
    if (it != slots_.end() && it->second.type == type) return it->second;
    // A name asked with another type starts over rather than hand out the wrong view.
    if (it != slots_.end()) slots_.erase(it);
    Slot& slot = slots_.emplace(std::string(name), Slot{}).first->second;
    slot.type = type;
    for (std::string_view field : fields) slot.fields.emplace_back(std::string(field), 0);
    return slot;
}

}  // namespace zq
