/*
 * Walks a built widget tree, records its named nodes in a hash table and, on the same pass,
 * localises texts, extends loading bars and attaches skeletal animations. The public functions are
 * mostly thin entries to shared helpers: bindNode recurses over the tree, spineFromText parses an
 * animation text and spineFromFile loads what it names. Those two call each other, the second time
 * with the fallback switched off. BoundChildren keeps its entries in insertion order beside a slot
 * array that indexes them.
 */
#include "game/ui/LayoutBinding.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingBarEx.h"

namespace zq {

namespace {

// The first ":"-field of a custom property is "spine".
bool asksForSpine(std::string_view property) {
    // Without a colon find gives npos and substr takes the whole string, so a bare "spine" matches
    // while "spines:a" does not.
    return property.substr(0, property.find(':')) == "spine";
}

// At most five ":"-fields, empty ones kept.
std::vector<std::string_view> spineFields(std::string_view str) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    while (fields.size() < 5) {
        const size_t colon = str.find(':', from);
        fields.push_back(
            str.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        // The last field ends the loop here. A trailing colon still adds an empty field, since
        // substr at the string's length is valid: "a:" gives "a" and "".
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    return fields;
}

// Whether a field reads as the number 1 ("1", "1.0", "01").
bool readsAsOne(std::string_view field) {
    double v = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, v);
    // Requiring ptr == end rejects trailing characters such as "1x"; an empty field fails to parse
    // and reads as false.
    return ec == std::errc() && ptr == end && v == 1;
}

std::shared_ptr<eng::SkeletonNode> spineFromFile(eng::SkeletonCache& skeletons, std::string_view filename,
                                                 std::optional<std::string_view> animationName, float scale,
                                                 bool isBlend, bool isLoop, bool mayFallBack,
                                                 const LogHook& log);

std::shared_ptr<eng::SkeletonNode> spineFromText(eng::SkeletonCache& skeletons, std::string_view str,
                                                 bool mayFallBack, const LogHook& log) {
    const std::vector<std::string_view> f = spineFields(str);
    std::string path(f.size() > 1 ? f[1] : std::string_view());
    for (char& c : path)
        if (c == '.') c = '/';
    std::optional<std::string_view> animation;
    // The fallback text "spine:ui.431001:1:0" gives path "ui/431001", animation "1", no tint and,
    // having no fifth field, looping.
    if (f.size() > 2 && !f[2].empty()) animation = f[2];
    const bool tint = f.size() > 3 && readsAsOne(f[3]);
    // Only an absent fifth field defaults to looping; one that is present but empty does not read
    // as 1 and turns it off.
    const bool loop = f.size() <= 4 || readsAsOne(f[4]);
    return spineFromFile(skeletons, path, animation, 1, tint, loop, mayFallBack, log);
}

std::shared_ptr<eng::SkeletonNode> spineFromFile(eng::SkeletonCache& skeletons, std::string_view filename,
                                                 std::optional<std::string_view> animationName, float scale,
                                                 bool isBlend, bool isLoop, bool mayFallBack,
                                                 const LogHook& log) {
    const std::string key = "spine/" + std::string(filename);
    std::string error;
    std::shared_ptr<const eng::SkeletonData> data =
        skeletons.load(key, key + ".skel", key + ".atlas", &error);
    if (!data) {
        log.debug(fmt::format("createSpineByFilename: {}{}", error,
                              mayFallBack ? "; the fallback animation takes its place" : ""));
        // Passing false ends the recursion after one retry. The fallback is built from its own
        // text, so the requested animation, scale, tint and loop are not carried over.
        return mayFallBack ? spineFromText(skeletons, kSpineFallback, false, log) : nullptr;
    }
    auto node = eng::SkeletonNode::create(std::move(data));
    node->setTwoColorTint(isBlend);
    // An unknown animation is only logged; the node is still returned.
    if (animationName && !node->setAnimation(0, *animationName, isLoop))
        log.debug(fmt::format("createSpineByFilename: {} has no animation {}", key, *animationName));
    node->setScale(scale);
    return node;
}

// The recursion hands the same root down, so all levels share one flat set of names.
void bindNode(BoundChildren& root, eng::Node& widget, const BindEnv& env) {
    // Nothing below changes this node's own children (an animation is attached to the child), so the walk
    // reads them in place.
    const std::vector<eng::NodePtr>& children = widget.getChildren();
    for (size_t k = 0; k < children.size(); ++k) {
        const eng::NodePtr& child = children[k];
        if (!child->getName().empty()) root.set(child->getName(), child);
        // By the exact kind: bitmap-font labels and input fields keep their layout text.
        const std::string_view kind = child->kind();
        if (kind == "Text") {
            auto* label = dynamic_cast<eng::Text*>(child.get());
            if (label && env.text && !label->getString().empty() && env.text->isTextIdKey(label->getString()))
                label->setString(env.text->lan(label->getString()));
        } else if (kind == "Button") {
            auto* button = dynamic_cast<eng::Button*>(child.get());
            if (button && env.text && !button->getTitleText().empty() &&
                env.text->isTextIdKey(button->getTitleText()))
                button->setTitleText(env.text->lan(button->getTitleText()));
        } else if (kind == "LoadingBar") {
            auto* bar = dynamic_cast<eng::LoadingBar*>(child.get());
            if (bar && bar->getChildByTag(kBindStopTag)) LoadingBarEx::extend(*bar);
        }
        const std::string& property = child->getCustomProperty();
        if (env.skeletons && !property.empty() && asksForSpine(property) &&
            !child->getChildByName(kSpineChildName)) {
            if (auto spine = spineFromText(*env.skeletons, property, true, env.log))
                child->addChild(spine, 0, std::string(kSpineChildName));
        }
        // Tested after the steps above, so a stop node is still stored and may get its animation,
        // but that animation is then not bound in root.
        if (child->getTag() == kBindStopTag || property == kBindStopProperty) continue;
        bindNode(root, *child, env);
    }
}

}  // namespace

// Linear probing. The slot count must be a nonzero power of two for the mask to work (with 16
// slots, 15 is followed by 0), and a free slot must exist or a search for an absent name would not
// end.
size_t BoundChildren::slotOf(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i]) {
        const Entry& e = entries_[slots_[i] - 1];
        if (e.hash == hash && e.name == name) break;
        i = (i + 1) & mask;
    }
    return i;
}

// Goes from 0 to 16 slots, then doubles. Every entry is placed anew because its slot depends on
// the mask; the stored hashes spare hashing the names again, and the entries keep their indices.
void BoundChildren::grow() {
    slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
    for (size_t k = 0; k < entries_.size(); ++k)
        slots_[slotOf(entries_[k].name, entries_[k].hash)] = static_cast<uint32_t>(k + 1);
}

void BoundChildren::set(std::string_view name, const eng::NodePtr& node) {
    // Must come before slotOf, as growing moves slots and the first call finds none. With 16
    // slots, a set made when 8 entries exist grows the table to 32 (2 * 9 > 16), even if the name
    // is already stored.
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const size_t hash = std::hash<std::string_view>{}(name);
    const size_t i = slotOf(name, hash);
    if (slots_[i]) {
        entries_[slots_[i] - 1].node = node;
        return;
    }
    slots_[i] = static_cast<uint32_t>(entries_.size() + 1);
    entries_.push_back(Entry{std::string(name), node, hash});
}

// The lock is released on return, so the raw pointer is valid only while something else owns the
// node. The empty test keeps slotOf from computing a mask out of zero slots.
eng::Node* BoundChildren::get(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const size_t i = slotOf(name, std::hash<std::string_view>{}(name));
    return slots_[i] ? entries_[slots_[i] - 1].node.lock().get() : nullptr;
}

void iterChild(BoundChildren& root, eng::Node& widget, const BindEnv& env) {
    bindNode(root, widget, env);
}

// Leaves the skeleton cache null, which skips the animation step; loading bars are still extended.
void iterChild(BoundChildren& root, eng::Node& widget, const TextLookup* text) {
    bindNode(root, widget, BindEnv{.text = text});
}

void releaseChild(eng::Node& widget) {
    for (const eng::NodePtr& child : widget.getChildren()) {
        if (!asksForSpine(child->getCustomProperty())) continue;
        eng::Node* spine = child->getChildByName(kSpineChildName);
        if (!spine) continue;
        if (auto* skeleton = dynamic_cast<eng::SkeletonNode*>(spine)) skeleton->clearTracks();
        // Changes the child's own list, not the one being iterated, so the loop stays valid.
        child->removeChild(spine, true);
    }
}

std::shared_ptr<eng::SkeletonNode> createSpineByFormat(eng::SkeletonCache& skeletons, std::string_view str,
                                                       const LogHook& log) {
    // The first field is not checked here: parsing starts at the second, whatever stands before
    // it.
    return spineFromText(skeletons, str, true, log);
}

std::shared_ptr<eng::SkeletonNode> createSpineByFilename(eng::SkeletonCache& skeletons,
                                                         std::string_view filename,
                                                         std::optional<std::string_view> animationName,
                                                         float scale, bool isBlend, bool isLoop,
                                                         const LogHook& log) {
    return spineFromFile(skeletons, filename, animationName, scale, isBlend, isLoop, true, log);
}

}  // namespace zq
