#pragma once
// RichTextEx: the rich-text widget the screens fill with runs {str, color, size, font}, in order. It is the
// engine's rich text with the run list as its input; with `format` the runs are laid out at once, else at
// the next frame as any rich text.

#include <memory>
#include <span>
#include <string>

#include "engine/ui/RichText.h"
#include "game/core/Lang.h"

namespace zq {

// One run of a rich text.
struct RichRun {
    std::string str;
    eng::Color3B color = eng::Color3B::white();
    float size = 23;
    std::string font = "Arial";
    bool operator==(const RichRun&) const = default;
};

class RichTextEx final : public eng::RichText, public RichTextSink {
public:
    // `width` wide; a height of 0 follows the content.
    static std::shared_ptr<RichTextEx> create(eng::Size size, eng::UiContextPtr ui = nullptr);
    explicit RichTextEx(eng::UiContextPtr ui = nullptr) : eng::RichText(std::move(ui)) {}

    void addMany(std::span<const RichRun> runs, bool isFormat);
    // Runs as records (langRT's form): `str` a text or number, `color` a list {r, g, b}, `size`, `font`;
    // a missing field takes the run's default.
    void addMany(const Value& runs, bool isFormat) override;
};

}  // namespace zq
