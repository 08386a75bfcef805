#pragma once
// Layout binding: every named node of a built layout reachable by name from a target (a panel, a bar
// part, a cloned cell), with what the layout declares done on the way: its plain texts localised, the tip
// of its loading bars kept at the fill's edge, and the skeletal animations its custom properties ask for.
//
// Sections
//   BoundChildren          what a binding gives its target: name -> node
//   iterChild              the binding walk, its stop markers and its three steps per node
//   releaseChild           what a release takes off a panel's direct children
//   createSpineByFormat    skeletal animations from an animation text or a path, with their fallback
//
// The walk visits the children of the node it is given (never the node itself), depth first in child
// order. Each node is stored under its name (a later node of the same name wins). A node tagged 99999, or
// whose custom property is exactly "i", is stored but its subtree is not walked: the bars' parts carry that
// tag so that their children are bound on the part itself.
//
// Per node, in order: a plain text or a button title (not a bitmap-font label, input field or rich text)
// that is a key of the text-id table shows that text's translation; a loading bar with a direct child
// tagged 99999 gets the moving tip (LoadingBarEx); a custom property whose first ":"-field is "spine"
// attaches the animation it describes as the child "nodeSpine", unless the node has a child of that name
// already. The attached animation is then walked like any child, so the target's `nodeSpine` names the one
// attached last. Binding the same tree again adds no second animation.
//
// Animation text: "spine:<path with . for />:<animation>:<tint 1/0>:<loop 1/0>", empty fields kept, fields
// past the fifth ignored; no animation name starts none, tint defaults to off and loop to on. The files are
// "spine/" + path + ".skel" and ".atlas" (our JSON skeletons). When either is missing the fallback
// "spine:ui.431001:1:0" takes its place; when the fallback's are missing too there is no animation.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Node.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
// The trees a binding walks come from the layout loaders.
#include "game/ui/ResLoaders.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// BoundChildren
// ---------------------------------------------------------------------------------------------------------

// Holds its nodes weakly: a node the screen removed since reads as unbound. A flat table (names in walk
// order, open addressing over them), since a binding stores every named node of a tree at once.
class BoundChildren {
public:
    // A name stored again takes the new node.
    void set(std::string_view name, const eng::NodePtr& node);
    eng::Node* get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name) != nullptr; }
    size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        slots_.clear();
    }

private:
    struct Entry {
        std::string name;
        eng::WeakNode node;
        size_t hash = 0;
    };
    // The slot holding `name`, or the empty slot where it would go.
    size_t slotOf(std::string_view name, size_t hash) const;
    void grow();

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;  // 1 + the entry's index; 0 is empty. A power of two, at most half full.
};

// ---------------------------------------------------------------------------------------------------------
// iterChild
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kBindStopTag = 99999;
inline constexpr std::string_view kBindStopProperty = "i";
inline constexpr std::string_view kSpineChildName = "nodeSpine";

// What the walk needs of its game; a step whose service is missing is skipped (no text lookup: nothing is
// localised; no skeleton cache: no animation is attached).
struct BindEnv {
    const TextLookup* text = nullptr;
    eng::SkeletonCache* skeletons = nullptr;
    LogHook log = {};
};

// Binds every node below `widget` into `root`. `root` may hold the tree itself (a cell bound onto itself).
void iterChild(BoundChildren& root, eng::Node& widget, const BindEnv& env = {});
// Localising only (no animations attached): trees that carry none, such as the toasts'.
void iterChild(BoundChildren& root, eng::Node& widget, const TextLookup* text);

// ---------------------------------------------------------------------------------------------------------
// releaseChild
// ---------------------------------------------------------------------------------------------------------

// Removes the animations the binding attached to the direct children of `widget` (one level: animations
// deeper down go with the tree).
void releaseChild(eng::Node& widget);

// ---------------------------------------------------------------------------------------------------------
// createSpineByFormat
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kSpineFallback = "spine:ui.431001:1:0";

// The animation an animation text describes; the fallback when its files are missing; null when the
// fallback's are missing too.
std::shared_ptr<eng::SkeletonNode> createSpineByFormat(eng::SkeletonCache& skeletons, std::string_view str,
                                                       const LogHook& log = {});

// The same from a path below "spine/" written with "/". Unlike the animation text, tinting defaults to on.
std::shared_ptr<eng::SkeletonNode> createSpineByFilename(eng::SkeletonCache& skeletons,
                                                         std::string_view filename,
                                                         std::optional<std::string_view> animationName = {},
                                                         float scale = 1, bool isBlend = true,
                                                         bool isLoop = true, const LogHook& log = {});

}  // namespace zq
