// The shared sprite sheets of the sample art go into the frame cache, and their frames are then pictures of
// load kind 1 only.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"
#include "game/login/SharedSheets.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"

namespace zq {
namespace {

TEST(SharedSheets, TheSheetsThatResolveFillTheFrameCache) {
    eng::FileUtils files;
    files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    auto ui = std::make_shared<eng::UiContext>();
    ui->textures = std::make_shared<eng::TextureCache>(files);
    ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
    ASSERT_EQ(loadSharedSheets(*ui->frames, files), kSharedSheets.size());
    ASSERT_GT(ui->frames->size(), 0u);
    EXPECT_TRUE(ui->frames->isSpriteFramesWithFileLoaded("ui/plist/common.plist"));

    // A frame of the sheet is a picture of kind 1; asked for as a file it is missing.
    const auto atlas = files.readResource("ui/plist/common.plist");
    ASSERT_TRUE(atlas);
    const nlohmann::json doc = nlohmann::json::parse(*atlas);
    ASSERT_FALSE(doc["frames"].empty());
    const std::string frame = doc["frames"].begin().key();
    ASSERT_TRUE(ui->frames->hasFrame(frame)) << frame;
    EXPECT_TRUE(isExistTexture(*ui, frame, kLoadFrame));
    EXPECT_FALSE(isExistTexture(*ui, frame, kLoadFile));

    // Without the sample art there is nothing to load, and nothing fails.
    eng::FileUtils bare;
    bare.setSearchPaths({ZQ_RES_DIR});
    eng::TextureCache textures(bare);
    eng::SpriteFrameCache frames(bare, textures);
    EXPECT_EQ(loadSharedSheets(frames, bare), 0u);
    EXPECT_EQ(frames.size(), 0u);
}

}  // namespace
}  // namespace zq
