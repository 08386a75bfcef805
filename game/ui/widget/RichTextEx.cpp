/*
 * Turns runs into text elements of the engine's rich text. Runs that arrive as a Value list are
 * converted to RichRun first and then take the span overload, so both forms are numbered and
 * formatted alike.
 */
#include "game/ui/widget/RichTextEx.h"

#include <algorithm>

namespace zq {

std::shared_ptr<RichTextEx> RichTextEx::create(eng::Size size, eng::UiContextPtr ui) {
    auto rt = std::make_shared<RichTextEx>(std::move(ui));
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize(size);
    return rt;
}

void RichTextEx::addMany(std::span<const RichRun> runs, bool isFormat) {
    // Tags continue from the elements already there: with 4 present the next run gets tag 5, so a
    // second call does not reuse tags.
    int tag = static_cast<int>(getElements().size());
    for (const RichRun& run : runs)
        pushBackElement(eng::RichElement::makeText(++tag, run.color, 255, run.str, run.font, run.size));
    if (isFormat) formatText();
}

void RichTextEx::addMany(const Value& runs, bool isFormat) {
    std::vector<RichRun> out;
    for (int64_t i = 1; i <= runs.len(); ++i) {
        const Value r = runs.get(i);
        RichRun run;
        const Value str = r.get("str");
        run.str = str.isNumber() ? tostring(str) : str.asString();
        if (const Value c = r.get("color"); c.isTable()) {
            auto channel = [&](int64_t k) {
                // Clamped before the narrowing cast: 300 becomes 255, where the bare cast would
                // wrap it to 44.
                return static_cast<uint8_t>(std::clamp<int64_t>(c.get(k).asInt(255), 0, 255));
            };
            run.color = {channel(1), channel(2), channel(3)};
        }
        if (const Value s = r.get("size"); s.isNumber()) run.size = static_cast<float>(s.asNumber());
        if (const Value f = r.get("font"); f.isString()) run.font = f.asString();
        out.push_back(std::move(run));
    }
    addMany(out, isFormat);
}

}  // namespace zq
