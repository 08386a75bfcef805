#pragma once
// FeatureStates: what the features keep between their screens and pushes (red-dot caches, seen-today
// flags), one object per type. The first get<T>() creates T, so whichever of a feature's panels, pushes or
// store hooks comes first finds it; the owner drops every object with itself, the newest first.
//
// A feature names its own state type (a struct in its folder), so two features never share one by
// accident: get<std::optional<bool>>() would be nobody's.

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zq {

class FeatureStates {
public:
    FeatureStates() = default;
    FeatureStates(const FeatureStates&) = delete;
    FeatureStates& operator=(const FeatureStates&) = delete;
    ~FeatureStates() {
        while (!objects_.empty()) objects_.pop_back();
    }

    template <class T>
    T& get() {
        if (T* have = find<T>()) return *have;
        auto made = std::make_shared<T>();
        T& out = *made;
        objects_.push_back(Entry{typeid(T), std::move(made)});
        return out;
    }

    // Null until something asked for T.
    template <class T>
    T* find() const {
        for (const Entry& e : objects_)
            if (e.type == typeid(T)) return static_cast<T*>(e.object.get());
        return nullptr;
    }

    size_t size() const { return objects_.size(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<Entry> objects_;
};

}  // namespace zq
