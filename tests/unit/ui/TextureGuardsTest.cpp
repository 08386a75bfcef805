// Texture guards: a picture is set only when its file or frame is there, and only on a widget that shows
// one of that kind.

#include <gtest/gtest.h>

#include "engine/core/BuildPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/TextureGuards.h"

namespace zq {
namespace {

// Tries the texture guards against a small set of real fixtures: one picture that exists as a file
// and one name that exists as a sprite frame. The fixture wires a file lookup, a texture cache and
// a frame cache into one UiContext, which the widgets under test are created with. The first test
// asks the existence check directly, and the second goes through the loading helpers and reads
// back the picture name the widget holds.
struct GuardWorld {
    GuardWorld() {
        files.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens"});
        ui->textures = std::make_shared<eng::TextureCache>(files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
        eng::SpriteFrame frame;
        frame.name = "image/frame.png";
        frame.rect = {0, 0, 4, 4};
        // The frame is registered by hand, so its name is known to the frame cache while no file
        // of that name is in the search path.
        ui->frames->addSpriteFrame(frame);
    }
    // Declared before ui, so it is built before the caches that are constructed from it and
    // destroyed after ui lets go of them.
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
};

TEST(TextureGuards, APictureExistsAsAFileOrAFrameOfItsLoadType) {
    GuardWorld w;
    struct Case {
        const char* name;
        int loadType;
        bool exists;
    };
    // The same name flips its result with the load type: 0 looks for a file, 1 for a frame. Type 2
    // is neither, so even an existing file is reported as absent.
    const Case cases[] = {{"images/alpha-39-40.png", 0, true},
                          {"images/missing.png", 0, false},
                          {"image/frame.png", 1, true},
                          {"image/frame.png", 0, false},
                          {"images/alpha-39-40.png", 1, false},
                          {"images/alpha-39-40.png", 2, false},
                          {"", 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isExistTexture(*w.ui, c.name, c.loadType), c.exists) << c.name << " as " << c.loadType;
}

// The widgets keep their state from step to step, so a refused load shows as the name left by the
// last accepted one.
TEST(TextureGuards, AMissingPictureLeavesTheWidgetAsItWas) {
    GuardWorld w;
    auto image = eng::ImageView::create("images/alpha-39-40.png", eng::TextureResType::Local, w.ui);
    loadTexture(image.get(), "images/missing.png");
    EXPECT_EQ(image->getTextureName(), "images/alpha-39-40.png");
    loadTexture(image.get(), "image/frame.png");  // a frame name looked up as a file
    EXPECT_EQ(image->getTextureName(), "images/alpha-39-40.png");
    loadTexture(image.get(), "image/frame.png", 1);
    EXPECT_EQ(image->getTextureName(), "image/frame.png");
    loadTexture(image.get(), getResPathInfo("NoSuchKey"));
    EXPECT_EQ(image->getTextureName(), "image/frame.png") << "no registry row: unchanged";
    loadTexture(image.get(), PicPath{"images/alpha-39-40.png", 0});
    EXPECT_EQ(image->getTextureName(), "images/alpha-39-40.png");

    auto button = eng::Button::create("images/alpha-39-40.png", {}, {}, eng::TextureResType::Local, w.ui);
    loadTextureNormal(button.get(), "images/missing.png");
    EXPECT_EQ(button->getNormalPicture().name, "images/alpha-39-40.png");
    loadTextureNormal(button.get(), "image/frame.png", 1);
    EXPECT_EQ(button->getNormalPicture().name, "image/frame.png");

    // A widget of the other kind, and no widget at all, are left alone.
    loadTexture(button.get(), "images/alpha-39-40.png");
    // The requested file does exist, so the kind of widget is the sole reason for the refusal.
    EXPECT_EQ(button->getNormalPicture().name, "image/frame.png");
    loadTextureNormal(image.get(), "image/frame.png", 1);
    EXPECT_EQ(image->getTextureName(), "images/alpha-39-40.png");
    // The last three calls have no expectation after them; they pass by returning without a crash.
    auto text = eng::Text::create(w.ui);
    loadTexture(text.get(), "images/alpha-39-40.png");
    loadTexture(nullptr, "images/alpha-39-40.png");
    loadTextureNormal(nullptr, "images/alpha-39-40.png");
}

}  // namespace
}  // namespace zq
