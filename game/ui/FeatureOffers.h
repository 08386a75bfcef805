#pragma once
// FeatureOffers: what one feature offers the others, by interface type. A provider hands over an object
// implementing a small abstract class (its header names who provides it) and keeps the handle; its users
// look the interface up when they act, so the order the features register in does not matter and a user
// whose provider is absent (a test's registry of panels alone) finds nothing and does nothing. An
// interface offered twice answers with the newest offer until its handle goes, then with the one before.

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/core/OwnerHandle.h"

namespace zq {

class FeatureOffers {
public:
    FeatureOffers() = default;
    FeatureOffers(const FeatureOffers&) = delete;
    FeatureOffers& operator=(const FeatureOffers&) = delete;

    // The table must outlive the handle.
    template <class T>
    OwnerHandle provide(std::shared_ptr<T> offer) {
        const std::type_index key(typeid(T));
        const uint64_t id = ++lastId_;
        offers_[key].push_back(Entry{.id = id, .offer = std::move(offer)});
        return OwnerHandle([this, key, id] { withdraw(key, id); });
    }
    // An offer that lives elsewhere, at least as long as the handle.
    template <class T>
    OwnerHandle provide(T& offer) {
        return provide(std::shared_ptr<T>(std::shared_ptr<T>{}, &offer));
    }

    // The newest offer of T; null when none stands.
    template <class T>
    T* find() const {
        auto it = offers_.find(std::type_index(typeid(T)));
        if (it == offers_.end() || it->second.empty()) return nullptr;
        return static_cast<T*>(it->second.back().offer.get());
    }

private:
    struct Entry {
        uint64_t id = 0;
        std::shared_ptr<void> offer;
    };
    void withdraw(std::type_index key, uint64_t id) {
        auto it = offers_.find(key);
        if (it == offers_.end()) return;
        std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
    }

    std::map<std::type_index, std::vector<Entry>> offers_;
    uint64_t lastId_ = 0;
};

}  // namespace zq
