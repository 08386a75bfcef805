#pragma once
// ScreenDriver: plays a headless game the way a player would, for the screen tests and the client's
// --open and --script. It opens panels by name, finds their children by path, taps and drags through the
// engine's touch dispatcher (so barriers, shields and hit tests decide, as on a phone), presses the back
// key through the key dispatcher, steps the virtual clock, and reads what the screen shows.
//
// Paths. "panel/child" names a child of a shown panel at any depth; "panel/a/b" walks direct children from
// the panel's layout root; "panel" alone is the panel's own widget. A name that is no shown panel is looked
// up on the all-panel list, where the confirm dialogs stand under their registry names ("showConfirmTips2/
// btnConfirm"). "scene/child" names a child of the running scene (the story dialogue's "scene/dialogBg").
//
//     ScreenDriver& s = ...;                 // game/app/GameScreens.h builds one over a Game
//     s.open("fixturePage");
//     s.tap("fixturePage/btnTap");
//     s.wait(0.3);
//     EXPECT_EQ(s.text("fixturePage/lblTaps"), "1");

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "game/core/Value.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"

namespace zq {

class ScreenDriver {
public:
    struct Target {
        eng::Director& director;
        pnlMgr& panels;
        allPanelMgr& all;
        fullPanelMgr& full;
        popPanelMgr& pop;
        keyMgr& keys;
        // One frame of that many seconds, as the host runs it (the clock moved, the director stepped).
        std::function<void(double seconds)> frame;
        // The requests the screens sent so far, by message name.
        std::function<std::vector<std::string>()> requests = {};
        // Opens what is not a registered panel (the confirm dialogs); false when the name is none of it.
        std::function<bool(std::string_view name, const Value& params)> openOther = {};
        // The newest shown dialog of that registry name (its entries carry a handle after the name).
        std::function<eng::Node*(std::string_view name)> findOther = {};
        // Opens a screen the way its feature does when the server's data must come first (the router).
        std::function<void(std::string_view name, const Value& params)> route = {};
        // True while a request is out or waits to go, or a reply waits for its callback.
        std::function<bool()> serverBusy = {};
    };
    static constexpr double kFrameSeconds = 1.0 / 60;
    static constexpr std::string_view kScenePath = "scene";

    explicit ScreenDriver(Target target) : t_(std::move(target)) {}

    // ---- Panels ------------------------------------------------------------------------------------------
    void open(std::string_view name, PanelParams params = {});
    // "NAME" or "NAME:{json object}" (the client's --open); false with the reason for a bad text.
    bool openSpec(std::string_view spec, std::string* error = nullptr);
    void close(std::string_view name) { t_.panels.close(name); }
    // The router's fetch-then-open; false without a router.
    bool route(std::string_view name, const Value& params) {
        if (!t_.route) return false;
        t_.route(name, params);
        return true;
    }

    // ---- Finding -----------------------------------------------------------------------------------------
    eng::Node* find(std::string_view path) const;
    // Why find gives nothing ("" when it finds the node).
    std::string whyNotFound(std::string_view path) const;
    // The centre of the node's box on the screen.
    static eng::Vec2 centreOf(const eng::Node& node);

    // ---- Input -------------------------------------------------------------------------------------------
    // False when the path finds nothing; the touch goes to whatever takes it at that point.
    bool tap(std::string_view path);
    void tapAt(eng::Vec2 world);
    // From the node's centre by `by`, in `moves` moves.
    bool drag(std::string_view path, eng::Vec2 by, int moves = 5);
    void dragAt(eng::Vec2 from, eng::Vec2 to, int moves = 5);
    // The back key, pressed and released.
    void back();
    // Text into an edit box (the path's node, or the first box under it) as a keyboard gives it: a tap on the
    // box, the characters one by one, then the
    // return key (a multi-line box's keyboard is closed instead, as its done key does); `clear` first deletes
    // what the box holds. False with the reason when the path finds no edit box or the tap did not start
    // editing (something over the box took it, or the box is disabled).
    bool type(std::string_view path, std::string_view text, bool clear = false, std::string* why = nullptr);

    // ---- Time --------------------------------------------------------------------------------------------
    // Frames of kFrameSeconds until `seconds` of virtual time have passed.
    void wait(double seconds);
    void frame() { t_.frame(kFrameSeconds); }

    // ---- Reading -----------------------------------------------------------------------------------------
    // A label's text (Text, bitmap-font text, a button's title, an edit box's text); nothing when the path
    // finds no node or the node shows no text.
    std::optional<std::string> text(std::string_view path) const;
    bool visible(std::string_view path) const;
    // The texts in view on the shown panels, in panel and tree order, empty ones left out.
    std::vector<std::string> shownTexts() const;
    std::vector<std::string> shown() const { return t_.panels.shownNames(); }
    struct Stacks {
        std::vector<std::string> all, full, pop, back;
        int guard = 0;  // the back-key guard counter
    };
    Stacks stacks() const;
    bool serverBusy() const { return t_.serverBusy && t_.serverBusy(); }
    std::vector<std::string> requests() const {
        return t_.requests ? t_.requests() : std::vector<std::string>{};
    }
    // The pictures under `node` that no file or sprite frame provides, each once, in tree order.
    static std::vector<std::string> picturesNotFound(const eng::Node& node);

    pnlMgr& panels() { return t_.panels; }
    eng::Director& director() { return t_.director; }

private:
    Target t_;
};

}  // namespace zq
