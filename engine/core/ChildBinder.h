#pragma once
// ChildBinder: the loud way to reach the named parts of a built layout. A panel binds its children once
// in init; every missing or wrongly-kinded name is recorded with the panel's and the child's name, so the
// panel can log them all at once instead of failing on the first.
//
//   ChildBinder b(*panel);
//   Node* close = b.get("btnClose");
//   auto* title = b.get<Text>("nodeTop/lblTitle");
//   if (!b.ok()) for (auto& e : b.errors()) log(e);

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class ChildBinder {
public:
    explicit ChildBinder(const Node& root) : root_(root) {}

    // By path when the text holds a '/', else by name at any depth.
    Node* get(std::string_view nameOrPath) {
        ChildLookup r = root_.requireChild(nameOrPath);
        if (!r) errors_.push_back(std::move(r.error));
        return r.node;
    }
    template <class T>
    T* get(std::string_view nameOrPath) {
        Node* n = get(nameOrPath);
        if (!n) return nullptr;
        T* typed = dynamic_cast<T*>(n);
        if (!typed)
            errors_.push_back("node \"" + label(root_) + "\": child \"" + std::string(nameOrPath) + "\" is a " +
                              std::string(n->kind()) + ", not the kind asked for");
        return typed;
    }

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    static std::string label(const Node& n) { return n.getName().empty() ? std::string(n.kind()) : n.getName(); }
    const Node& root_;
    std::vector<std::string> errors_;
};

}  // namespace eng
