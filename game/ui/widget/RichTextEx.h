#pragma once
// RichTextEx: the engine's rich text driven by run records, the one format of styled text in the client.
// Each run says what to show and how: a text with size, colour, font and opacity, optionally underlined or
// tappable, or a ready node. A run's text is shown as it stands: nothing in it is read as markup, so texts
// of other players go into runs safely.
//
//     auto rt = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {label->getContentSize().width, 0}});
//     std::vector<RichRun> runs{{.str = "Reach "}, {.str = "level 30", .color = eng::Color3B{255, 210, 0}}};
//     rt->addMany(runs, true);   // laid out now: getVirtualRendererSize() is the size the text took
//
// Elements. A plain text run is a text element and wraps like text. An underlined run is one custom
// element: a layout of the label's size holding the label (lower-left at 0, 0) and the underline (a layout
// filled with lcolor at lop, as wide as the label and `line` high, lower-left at loff); the container takes
// touches, so a tap on an underlined run never reaches what lies beneath. A tappable run without underline
// is the label alone as a custom element. A tappable node carries the run's `data` (dataOf) and the
// standard click handling (sound, then the callback with the node as sender). A run with neither `str` nor
// `node` adds nothing; `node` is used only without `str`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "game/core/Value.h"
#include "game/ui/TouchFuncs.h"

namespace zq {

struct RichRun {
    std::optional<std::string> str = std::nullopt;
    std::optional<float> size = std::nullopt;             // 20
    std::optional<eng::Color3B> color = std::nullopt;     // white
    std::optional<std::string> font = std::nullopt;       // "Helvetica"
    std::optional<uint8_t> op = std::nullopt;             // 255
    std::optional<float> line = std::nullopt;             // underline thickness; set: underlined
    std::optional<eng::Color3B> lcolor = std::nullopt;    // white
    std::optional<uint8_t> lop = std::nullopt;            // 255
    std::optional<eng::Vec2> loff = std::nullopt;         // (0, 0)
    std::function<void(eng::Widget& sender)> touch = {};  // set: tappable
    Value data = Value();
    eng::NodePtr node = nullptr;
};

class RichTextEx : public eng::RichText {
public:
    struct Record {
        eng::Size size = {100, 100};  // the lines wrap within its width (screens pass a height of 0)
        bool ignore = false;          // take the size of the content
        float space = 0;              // between lines
    };

    // Without a record the widget keeps the engine's defaults; with one it also wraps at word boundaries.
    // `touch` is the click handling of tappable runs (its sound and press interval).
    static std::shared_ptr<RichTextEx> create(eng::UiContextPtr ui = nullptr,
                                              std::optional<Record> record = std::nullopt,
                                              TouchEnv touch = {});
    explicit RichTextEx(eng::UiContextPtr ui) : eng::RichText(std::move(ui)) {}
    std::string_view kind() const override { return "RichTextEx"; }

    // Appends one element; the run's defaults are written into it.
    void addOne(RichRun& run);
    void addOne(RichRun&& run) { addOne(run); }
    // Appends the runs in order; isFormat lays the widget out at once.
    void addMany(std::vector<RichRun>& runs, bool isFormat = false);
    void addMany(std::vector<RichRun>&& runs, bool isFormat = false) { addMany(runs, isFormat); }

    // The `data` of the run a tappable node was made for (nil for any other node).
    static Value dataOf(const eng::Node& sender);

private:
    std::shared_ptr<eng::Text> label(const RichRun& run) const;

    TouchEnv touch_;
};

}  // namespace zq
