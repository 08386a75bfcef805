#pragma once
// A UI context that measures text with the font the renderer draws it in, as every window and screenshot
// run does: a layout check over a Game started on it sees the widths the picture shows. The headless
// measure gives Latin letters half an em, narrower than the font's, so a word that fits there may overhang
// on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/render/FontText.h"
#include "engine/ui/UiContext.h"

namespace zq::test {

inline std::shared_ptr<eng::UiContext> fontMeasuredUi(const eng::FileUtils& files) {
    // Opening the CJK face costs a few milliseconds; every Game of the program shares it.
    static const std::shared_ptr<eng::FontLibrary> fonts = [] {
        std::string error;
        auto f = eng::FontLibrary::open(eng::FontSettings{}, &error);
        if (!f) ADD_FAILURE() << "the default font did not open: " << error;
        return f;
    }();
    auto ui = std::make_shared<eng::UiContext>();
    if (fonts) ui->metrics = std::make_shared<eng::FontTextMetrics>(fonts);
    ui->textures = std::make_shared<eng::TextureCache>(files);
    ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
    ui->shaders = std::make_shared<eng::ShaderCache>();
    return ui;
}

}  // namespace zq::test
