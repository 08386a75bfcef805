#pragma once
// StoreViews: values derived from store fields (sorted rosters, spare pieces, candidate lists), each built
// on first use and kept until one of the fields it reads is written. Openings that show such a view ask
// for it instead of walking the store again: with thousands of heroes the walk and the sort are most of
// their cost.
//
// A view is named by its maker; one name is one type and one list of fields. It is right as long as
// everything it reads is in those fields (and the catalogue, which does not change) and nobody edits a
// record read from the store without writing it back: the store counts every write it makes, silent ones
// included, per field (dataMgr::writeCount), which is what a view compares. Keeping views takes no
// subscription, so an opening that asks for one leaves nothing registered behind.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/dataMgr.h"

namespace zq {

class StoreViews {
public:
    explicit StoreViews(dataMgr& store) : store_(store) {}
    StoreViews(const StoreViews&) = delete;
    StoreViews& operator=(const StoreViews&) = delete;

    // The view under `name`, from build() when it was never built or a write to one of `fields` came
    // since. The pointer stays valid after later writes (it is then the old view).
    template <class T, class Build>
    std::shared_ptr<const T> get(std::string_view name, std::initializer_list<std::string_view> fields,
                                 Build&& build) {
        Slot& slot = slotOf(name, fields, typeid(T));
        if (!slot.value || !current(slot)) {
            // The counts are taken before the build: a write the build itself makes leaves the view stale.
            for (auto& [field, seen] : slot.fields) seen = store_.writeCount(field);
            slot.value = std::make_shared<const T>(build());
        }
        return std::static_pointer_cast<const T>(slot.value);
    }
    // Drops every view: the next ask builds again.
    void clear() { slots_.clear(); }

private:
    struct Slot {
        std::type_index type = typeid(void);
        // Per field read: its write count when the view was built.
        std::vector<std::pair<std::string, uint64_t>> fields;
        std::shared_ptr<const void> value;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    bool current(const Slot& slot);
    Slot& slotOf(std::string_view name, std::initializer_list<std::string_view> fields, std::type_index type);

    dataMgr& store_;
    std::unordered_map<std::string, Slot, NameHash, std::equal_to<>> slots_;
};

}  // namespace zq
