#pragma once
// Layout binding: every named node of a built layout reachable by name from a target (a panel, a bar
// part, a cloned cell), and the layout files themselves.
//
// Sections
//   BoundChildren   what a binding gives its target: name -> node
//   iterChild       the binding walk, its stop markers and the localisation of plain texts
//   releaseChild    what a release takes off a panel's direct children
//   createWidget    a layout by file name and load type
//
// The walk visits the children of the node it is given (never the node itself), depth first in child
// order. Each node is stored under its name (a later node of the same name wins). A node tagged 99999, or
// whose custom property is exactly "i", is stored but its subtree is not walked: the bars' parts carry that
// tag so that their children are bound on the part itself. A plain text whose text is a key of the text-id
// table shows that text's translation. A loading bar with a child tagged 99999 (its tip effect) gets
// LoadingBarEx. Attaching skeletal animations from the custom property comes with the toolkit's skeletons.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/LayoutReader.h"
#include "engine/core/Node.h"
#include "game/core/Lang.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// BoundChildren
// ---------------------------------------------------------------------------------------------------------

// Holds its nodes weakly: a node the screen removed since reads as unbound.
class BoundChildren {
public:
    void set(const std::string& name, const eng::NodePtr& node) { nodes_[name] = node; }
    eng::Node* get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name) != nullptr; }
    size_t size() const { return nodes_.size(); }
    void clear() { nodes_.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, eng::WeakNode, Hash, std::equal_to<>> nodes_;
};

// ---------------------------------------------------------------------------------------------------------
// iterChild
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kBindStopTag = 99999;
inline constexpr std::string_view kBindStopProperty = "i";

// Binds every node below `widget` into `root`. Without a text lookup nothing is localised.
void iterChild(BoundChildren& root, eng::Node& widget, const TextLookup* text = nullptr);

// ---------------------------------------------------------------------------------------------------------
// releaseChild
// ---------------------------------------------------------------------------------------------------------

// Removes the skeletal animations ("nodeSpine") the binding attached to the direct children of `widget`.
void releaseChild(eng::Node& widget);

// ---------------------------------------------------------------------------------------------------------
// createWidget
// ---------------------------------------------------------------------------------------------------------

// "layouts/" + name + ".json" along the search paths. Load type 1 (and any other but 2): anchored and
// placed at the origin, sized to `visible` and laid out once, so that its percentage positions and sizes
// follow the screen; load type 2: used as loaded.
eng::LayoutLoad createWidget(const eng::LayoutReader& reader, std::string_view name, int loadType,
                             eng::Size visible);

}  // namespace zq
