#pragma once
// LayoutReader: builds node trees from our JSON layout files, and the timelines they carry.
//
// Index
// - The file format (below)
// - NodeFactoryRegistry   kind name -> factory; unknown kinds make a LayoutNode
// - LayoutNode            the plain node made for a kind nobody registered: keeps its kind and raw JSON
// - LayoutReader          load by name along the resource search paths, build, lay out, make timelines
//
// File format. One JSON object per file, "layouts/<name>.json":
//   {
//     "root": NODE,
//     "timeline": TIMELINE              (optional)
//   }
// NODE is an object; every key is optional:
//   "kind"      "Node" (default), "Layout", "Panel", "Button", "Text", "TextBMFont", "TextField",
//               "ImageView", "CheckBox", "Slider", "LoadingBar", "ScrollView", "ListView", "PageView",
//               "EditBox", "Sprite", "Particle", ... : the factory registered under that name builds it
//   "name"      text; "tag" integer; "z" local z-order; "globalZ" number
//   "position"  [x, y]; either value may be a text "50%": that fraction of the parent's content size,
//               kept as a percentage and applied again by every layout pass (Node::doLayout)
//   "size"      [w, h] with the same percentage rule
//   "anchor"    [x, y] (default [0, 0]); "scale" s or [sx, sy]; "rotation" degrees (clockwise);
//               "rotation3D" [x, y, z]; "skew" [x, y]
//   "visible"   bool; "opacity" 0..255; "color" [r, g, b]; "cascadeOpacity", "cascadeColor" bools
//   "grey"      bool; "cameraMask" integer
//   "custom"    the free custom property text ("spine:ui.431101:4:1:0", "i" ...)
//   "children"  [NODE, ...] in order
//   any other key belongs to the kind ("text", "fontSize", "image", "percent" ...) and is read by its
//   factory from the same object.
// TIMELINE:
//   {
//     "fps": 60,                                          frames per second (default 60)
//     "duration": 70,                                     the last frame
//     "speed": 1,                                         initial playback speed
//     "animations": [{"name": "begin", "start": 0, "end": 30}],      named frame ranges, ends included
//     "tracks": [{"node": "path/from/root", "property": "position",  position, scale, rotation, skew,
//                 "frames": [{"frame": 0, "value": [x, y],           opacity, visible, color, anchor
//                             "tween": true, "ease": "sineOut"}]}], (value: number or array; tween
//                                                                   default true, ease default linear)
//     "events": [{"frame": 20, "name": "hit", "node": "path"}]       frame events
//   }
// Paths name direct children step by step from the root ("nodeTop/lblTitle"); a single name without '/'
// is looked up at any depth; "" is the root.
//
// Bad input. A file that is missing or not valid JSON, or whose root is not an object, gives no tree and
// an error naming the file. A malformed key (wrong type) is skipped and noted in warnings; the rest of
// the node is built.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Timeline.h"
#include "engine/core/Node.h"

namespace eng {

// Builds the node of one kind from its JSON object. The reader applies the common keys (name, geometry,
// appearance, custom) after create and adds the children; finish, when given, runs after the children.
struct NodeFactory {
    std::function<NodePtr(std::string_view kind, const nlohmann::json& node)> create;
    std::function<void(Node& built, const nlohmann::json& node)> finish = nullptr;
};

class NodeFactoryRegistry {
public:
    // Registering a kind again replaces its factory.
    void add(std::string kind, NodeFactory factory) { factories_[std::move(kind)] = std::move(factory); }
    bool has(std::string_view kind) const { return factories_.find(kind) != factories_.end(); }
    const NodeFactory* find(std::string_view kind) const {
        auto it = factories_.find(kind);
        return it == factories_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, NodeFactory, std::less<>> factories_;
};

// A node of a kind no factory was registered for: it remembers its kind and its JSON object (without the
// children), so screens and tests can read what the layout said and the renderer can draw a labelled box.
class LayoutNode : public Node {
public:
    LayoutNode(std::string kind, std::shared_ptr<const nlohmann::json> props)
        : kind_(std::move(kind)), props_(std::move(props)) {}
    std::string_view kind() const override { return kind_; }
    const nlohmann::json& props() const { return *props_; }

protected:
    NodePtr createClone() const override;

private:
    std::string kind_;
    std::shared_ptr<const nlohmann::json> props_;
};

struct LayoutLoad {
    NodePtr root;                                  // null on failure
    std::shared_ptr<const TimelineData> timeline;  // null when the file has none
    std::string error;                             // why root is null
    std::vector<std::string> warnings;             // keys that were skipped
    explicit operator bool() const { return root != nullptr; }
};

class LayoutReader {
public:
    explicit LayoutReader(const FileUtils& files) : files_(files) {}

    NodeFactoryRegistry& factories() { return factories_; }
    const NodeFactoryRegistry& factories() const { return factories_; }

    // Run on every tree this reader builds, before it is handed out: what every built tree needs alike
    // (its texts in the player's language), so that no caller can skip it.
    using BuiltHook = std::function<void(Node& root)>;
    void setBuiltHook(BuiltHook hook) { builtHook_ = std::move(hook); }

    // "layouts/" + name + ".json" along the search paths.
    LayoutLoad load(std::string_view name) const;
    // A resource path along the search paths. Each file is read and parsed once and its document kept
    // (until the file found for the path changes on disk), so building a tree again costs the build alone.
    // The file is looked at again only once the files may have changed (FileUtils::filesGeneration): a
    // layout or timeline is asked for at every cell that scrolls in, and a status call each time made
    // scrolling cost system calls.
    LayoutLoad loadFile(std::string_view path) const;
    LayoutLoad loadFromString(std::string_view json, std::string_view source) const;

    // The timeline of a layout, ready to add to the root the layout built (root->addAnimator(t)), or
    // null when the layout has none. Parsed data is cached per layout name.
    std::shared_ptr<Timeline> createTimeline(std::string_view name) const;

    // Builds one node (and its subtree) from a NODE object; used by factories of container kinds too.
    NodePtr buildNode(const nlohmann::json& node, std::vector<std::string>& warnings) const;
    static std::shared_ptr<const TimelineData> parseTimeline(const nlohmann::json& timeline,
                                                             std::vector<std::string>& warnings);

private:
    const FileUtils& files_;
    NodeFactoryRegistry factories_;
    BuiltHook builtHook_;
    struct ParsedFile;
    // The parsed document of a resource path, or null with why in error.
    std::shared_ptr<const ParsedFile> parsedFile(std::string_view path, std::string& error) const;
    LayoutLoad buildParsed(const ParsedFile& parsed, std::string_view source) const;

    struct Kept {
        std::shared_ptr<const ParsedFile> file;
        uint64_t checkedAt = 0;  // the files' generation when the file was last found unchanged
    };
    mutable std::map<std::string, Kept, std::less<>> parsed_;
};

}  // namespace eng
