/*
 * Operates the screens from outside and reads back what they show. Nearly everything starts from
 * find, which turns a path such as panel/child into a node; taps, typing, drags and the readers
 * build on it. Taps, drags and the back key are injected into the director's event dispatcher,
 * while typed characters go to the edit box itself. Only wait runs frames, so an effect that needs
 * one shows after a wait.
 */
#include "game/ui/ScreenDriver.h"

#include <algorithm>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/JsonFront.h"

namespace zq {

namespace {

// Both views point into the caller's path, which must outlive them.
struct SplitPath {
    std::string_view panel;
    std::string_view rest;  // empty: the panel itself
};

// "a/b" walks direct children; one name is found at any depth.
eng::Node* childOf(eng::Node& from, std::string_view rest) {
    return rest.find('/') != std::string_view::npos ? from.getChildByPath(rest) : from.findChildByName(rest);
}

// Cuts at the first slash only: "bag/top/btn" gives "bag" and "top/btn". A path ending in its only
// slash, "bag/", has an empty rest and so means the panel itself.
SplitPath split(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Walks the whole tree, hidden nodes included. seen keeps a name from being listed twice, while
// out keeps the order in which the names were first met.
void collectPictures(const eng::Node& node, std::vector<std::string>& out, std::set<std::string>& seen) {
    auto add = [&](const eng::Picture& p) {
        if (!p.empty() && !p.found() && seen.insert(p.name).second) out.push_back(p.name);
    };
    // The casts are separate tests rather than an else chain, so a node that fits several of these
    // types has the pictures of each checked.
    if (auto* s = dynamic_cast<const eng::Sprite*>(&node)) add(s->getPicture());
    if (auto* w = dynamic_cast<const eng::PictureWidget*>(&node)) add(w->getPicture());
    if (auto* b = dynamic_cast<const eng::Button*>(&node)) {
        add(b->getNormalPicture());
        add(b->getPressedPicture());
        add(b->getDisabledPicture());
    }
    if (auto* c = dynamic_cast<const eng::CheckBox*>(&node)) {
        add(c->getBackgroundPicture());
        add(c->getBackgroundSelectedPicture());
        add(c->getCrossPicture());
        add(c->getBackgroundDisabledPicture());
        add(c->getCrossDisabledPicture());
    }
    if (auto* s = dynamic_cast<const eng::Slider*>(&node)) {
        add(s->getBarPicture());
        add(s->getProgressBarPicture());
        add(s->getBallNormalPicture());
        add(s->getBallPressedPicture());
        add(s->getBallDisabledPicture());
    }
    if (auto* l = dynamic_cast<const eng::Layout*>(&node)) add(l->getBackGroundImage());
    if (auto* e = dynamic_cast<const eng::EditBox*>(&node)) add(e->getBackground());
    for (const eng::NodePtr& child : node.getChildren()) collectPictures(*child, out, seen);
}

// Depth first: a box deep inside the first child wins over a box that is the second child. The
// node itself is not tested, so the caller has to do that.
eng::EditBox* firstEditBox(eng::Node& node) {
    for (const eng::NodePtr& child : node.getChildren()) {
        if (auto* box = dynamic_cast<eng::EditBox*>(child.get())) return box;
        if (eng::EditBox* box = firstEditBox(*child)) return box;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------------------------------------

void ScreenDriver::open(std::string_view name, PanelParams params) {
    // Only a name without a panel row is offered to openOther. When that declines, the panel
    // manager still gets the name, which is why params is not moved before this point.
    if (!t_.panels.rows().find(name) && t_.openOther && t_.openOther(name, params.values)) return;
    t_.panels.open(name, std::move(params));
}

// A spec is a panel name, optionally followed by a colon and a JSON object, as in bag:{"tab":2}.
// True means the request was passed on, not that a panel is now open; error is written only on
// failure.
bool ScreenDriver::openSpec(std::string_view spec, std::string* error) {
    // Only the first colon separates, so the colons inside the JSON stay with it. Without a colon,
    // substr takes the whole spec as the name.
    const size_t colon = spec.find(':');
    const std::string_view name = spec.substr(0, colon);
    if (name.empty()) {
        if (error) *error = "no panel name in \"" + std::string(spec) + "\"";
        return false;
    }
    // A bare name opens with an empty table, not with nil.
    Value params = Value::newTable();
    if (colon != std::string_view::npos) {
        Result<Value> decoded = jsonDecode(spec.substr(colon + 1));
        if (!decoded || !decoded.value().isTable()) {
            if (error) *error = "the parameters of " + std::string(name) + " are not a JSON object";
            return false;
        }
        params = decoded.value();
    }
    open(name, std::move(params));
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------------------------------------

eng::Node* ScreenDriver::find(std::string_view path) const {
    // The first part of the path is tried as the scene's own name, then as a panel, then as an
    // entry of the all-panel list, and last through findOther.
    const SplitPath p = split(path);
    // What stands on the running scene beside the panels (the story dialogue's layer).
    if (p.panel == kScenePath) {
        eng::Node* scene = t_.director.getRunningScene();
        if (!scene || p.rest.empty()) return scene;
        return childOf(*scene, p.rest);
    }
    Panel* panel = t_.panels.get(p.panel);
    if (!panel) {
        // A self-made dialog: the newest entry of that name on the all-panel list.
        const auto& entries = t_.all.entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->name != p.panel) continue;
            eng::NodePtr node = it->node.lock();
            // The newest entry of the name decides: when its node is gone, neither an older entry
            // nor findOther is asked.
            if (!node) return nullptr;
            // The locked pointer ends with this return, so the caller's raw pointer is good only
            // as long as something else keeps the node.
            if (p.rest.empty()) return node.get();
            return childOf(*node, p.rest);
        }
        eng::Node* dialog = t_.findOther ? t_.findOther(p.panel) : nullptr;
        if (!dialog || p.rest.empty()) return dialog;
        return childOf(*dialog, p.rest);
    }
    if (p.rest.empty()) return &panel->node();
    return panel->child(p.rest);
}

std::string ScreenDriver::whyNotFound(std::string_view path) const {
    // An empty answer means the path resolves. Otherwise the checks go from the outside in, so the
    // first reason that applies is the one given.
    if (find(path)) return {};
    const SplitPath p = split(path);
    if (!t_.panels.isExist(p.panel)) return "panel " + std::string(p.panel) + " is not open";
    if (!t_.panels.isShow(p.panel)) return "panel " + std::string(p.panel) + " is not shown";
    return "panel " + std::string(p.panel) + " has no child " + std::string(p.rest);
}

// The middle is taken in the node's own space and then converted, so the node's position and scale
// are accounted for: a 200 by 80 node gives (100, 40) before the conversion.
eng::Vec2 ScreenDriver::centreOf(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

// ---------------------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------------------

bool ScreenDriver::tap(std::string_view path) {
    // True means that the node was found and a tap sent to its centre. Whether it is visible, or
    // whether anything reacted, is not tested.
    eng::Node* node = find(path);
    if (!node) return false;
    tapAt(centreOf(*node));
    return true;
}

void ScreenDriver::tapAt(eng::Vec2 world) {
    t_.director.getEventDispatcher().injectTap(world);
}

bool ScreenDriver::type(std::string_view path, std::string_view text, bool clear, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    eng::Node* node = find(path);
    if (!node) return fail(whyNotFound(path));
    // The screens make their boxes over a layout's input background: that background names the box too.
    auto* box = dynamic_cast<eng::EditBox*>(node);
    // The node itself comes first, then the first box below it.
    if (!box) box = firstEditBox(*node);
    if (!box) return fail(std::string(path) + " is no edit box and holds none");
    // The box may go while its handlers run (a return that closes the panel): it is held until the end.
    eng::NodePtr keep = box->shared_from_this();
    // Editing is started by a tap, as a player would do it; a box already being edited is not
    // tapped again. The second test catches a tap that did not reach the box.
    if (!box->isEditing()) tapAt(centreOf(*box));
    if (!box->isEditing()) return fail("a tap on " + std::string(path) + " did not start editing");
    // Ends when the box is empty or when deleteBackward refuses, so a box that cannot be emptied
    // does not loop forever.
    if (clear)
        while (!box->getText().empty() && box->deleteBackward()) {
        }
    // A handler may end the editing midway; the rest of the text is then not sent.
    for (size_t i = 0; i < text.size() && box->isEditing();) {
        // n grows over UTF-8 continuation bytes, whose top two bits are 10. For "é", the bytes C3
        // A9, A9 & C0 is 80, so n becomes 2 and both bytes go out together.
        size_t n = 1;
        // One character at a time, as a keyboard sends them: a lead byte and its continuation bytes.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        box->typeText(text.substr(i, n));
        i += n;
    }
    // A one-line box is finished with the return key, while a multi-line box has its editing ended
    // directly.
    if (box->isMultiLine())
        box->endEditing();
    else
        box->pressReturn();
    return true;
}

bool ScreenDriver::drag(std::string_view path, eng::Vec2 by, int moves) {
    eng::Node* node = find(path);
    if (!node) return false;
    // The drag starts at the node's centre, and by is an offset in world coordinates, not in the
    // node's own space.
    const eng::Vec2 from = centreOf(*node);
    dragAt(from, {from.x + by.x, from.y + by.y}, moves);
    return true;
}

void ScreenDriver::dragAt(eng::Vec2 from, eng::Vec2 to, int moves) {
    eng::EventDispatcher& d = t_.director.getEventDispatcher();
    d.injectTouchBegan(0, from);
    // Zero or negative moves still give one move, straight to the end point.
    const int n = std::max(1, moves);
    for (int i = 1; i <= n; ++i) {
        // f runs from 1/n to 1, so the last move is already at the end point before the touch is
        // lifted. From x 100 to 200 in 4 moves gives 125, 150, 175 and 200.
        const float f = static_cast<float>(i) / static_cast<float>(n);
        d.injectTouchMoved(0, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    d.injectTouchEnded(0, to);
}

void ScreenDriver::back() {
    eng::EventDispatcher& d = t_.director.getEventDispatcher();
    // Both halves of the key stroke are needed: the scene's key node passes a key to the key
    // manager on its release.
    d.injectKey(eng::KeyCode::Back, true);
    d.injectKey(eng::KeyCode::Back, false);
}

// ---------------------------------------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------------------------------------

void ScreenDriver::wait(double seconds) {
    // Whole frames; a remainder below a frame's worth still takes one frame of its own length.
    double left = seconds;
    // The small threshold keeps a rounding remainder of the subtractions from costing an extra
    // frame. With frames of 0.02 s, a wait of 0.05 would run 0.02, 0.02 and 0.01; zero or less
    // runs none.
    while (left > 1e-9) {
        const double dt = std::min(left, kFrameSeconds);
        t_.frame(dt);
        left -= dt;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------------

std::optional<std::string> ScreenDriver::text(std::string_view path) const {
    // No value means that the path leads nowhere or to a node of another type; an empty label
    // gives an empty string instead.
    eng::Node* node = find(path);
    if (!node) return std::nullopt;
    if (auto* t = dynamic_cast<eng::Text*>(node)) return t->getString();
    if (auto* b = dynamic_cast<eng::Button*>(node)) return b->getTitleText();
    if (auto* e = dynamic_cast<eng::EditBox*>(node)) return e->getText();
    return std::nullopt;
}

namespace {
void collectTexts(const eng::Node& node, std::vector<std::string>& out) {
    // A hidden node ends the walk here, so nothing below it is listed even when a child's own flag
    // says visible.
    if (!node.isVisible()) return;
    std::string shown;
    if (auto* t = dynamic_cast<const eng::Text*>(&node)) shown = t->getString();
    else if (auto* b = dynamic_cast<const eng::Button*>(&node)) shown = b->getTitleText();
    else if (auto* e = dynamic_cast<const eng::EditBox*>(&node)) shown = e->getText();
    if (!shown.empty()) out.push_back(std::move(shown));
    for (const auto& c : node.getChildren()) collectTexts(*c, out);
}
}  // namespace

std::vector<std::string> ScreenDriver::shownTexts() const {
    std::vector<std::string> out;
    // The test on the whole tree is needed because collectTexts starts at the panel's node and
    // would not notice a hidden ancestor. Only the panel manager's panels are read, not self-made
    // dialogs.
    for (const std::string& name : t_.panels.shownNames())
        if (Panel* panel = t_.panels.get(name); panel && panel->node().isVisibleInTree())
            collectTexts(panel->node(), out);
    return out;
}

bool ScreenDriver::visible(std::string_view path) const {
    eng::Node* node = find(path);
    // A path that leads nowhere and a hidden node both answer false; whyNotFound or find tells
    // them apart.
    return node && node->isVisibleInTree();
}

ScreenDriver::Stacks ScreenDriver::stacks() const {
    // The four lists and the guard count are read with no frame run between them, so they describe
    // the same moment.
    return Stacks{.all = t_.all.names(),
                  .full = t_.full.names(),
                  .pop = t_.pop.names(),
                  .back = t_.keys.names(),
                  .guard = t_.keys.guard().count()};
}

// An empty result means that each picture named under the node, itself included, was found.
std::vector<std::string> ScreenDriver::picturesNotFound(const eng::Node& node) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    collectPictures(node, out, seen);
    return out;
}

}  // namespace zq
