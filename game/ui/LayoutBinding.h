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
// Per node, in order: a plain text (not a button title, bitmap-font label, input field or rich text) whose
// text is a key of the text-id table shows that text's translation; a loading bar with a direct child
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
#include <unordered_map>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Node.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"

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
