// Texture, sprite-frame and shader caches, pictures on widgets, and a layout that uses every widget kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "UiTestSupport.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/ChildBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactories.h"

namespace eng {
namespace {

using test::Assets;
using test::Stage;

// Looks up pictures through the search paths. A repeated load returns the same object, and the
// pixel size comes from the header. A missing file gives null, whereas a file that is no picture
// gives a texture of size zero.
TEST(TextureCache, ExistsAndSizesFromTheFileHeader) {
    Assets a;
    auto& tc = *a.ctx->textures;
    EXPECT_TRUE(tc.exists("images/button.png"));
    EXPECT_FALSE(tc.exists("images/none.png"));
    EXPECT_FALSE(tc.exists("../ui/images/button.png")) << "names that climb out are refused";
    auto t = tc.addImage("images/button.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelSize, Size(120, 48));
    EXPECT_EQ(tc.addImage("images/button.png"), t) << "cached";
    EXPECT_EQ(tc.addImage("images/none.png"), nullptr);
    auto junk = tc.addImage("images/notapng.png");
    ASSERT_NE(junk, nullptr) << "a file that is there is a texture, even when its size is unknown";
    EXPECT_EQ(junk->pixelSize, Size());
    // The cache counts a texture as unused when nobody else holds it, so both references must go
    // first. The two removed are the button and the junk file; the missing picture left no entry.
    t.reset();
    junk.reset();
    EXPECT_EQ(tc.removeUnusedTextures(), 2u);
    EXPECT_EQ(tc.size(), 0u);
}

// A failed lookup is remembered only until the files may have changed: a picture written later, by a
// download or under a new search path, is found at the next load.
TEST(TextureCache, AMissingPictureIsFoundOnceItIsWritten) {
    Assets a;
    auto& tc = *a.ctx->textures;
    // The process id keeps test runs side by side out of each other's folder, and the removal
    // clears what an earlier run with the same id may have left.
    const std::string dir = ::testing::TempDir() + "zq_texture_missing_" + std::to_string(::getpid());
    FileUtils::removeDirectory(dir);
    // The path is added while the folder does not exist yet, so the later find depends on the
    // write and not on a new search path.
    a.files.addSearchPath(dir);
    EXPECT_EQ(tc.addImage("late.png"), nullptr);
    EXPECT_EQ(tc.addImage("late.png"), nullptr) << "still missing";
    const auto png =
        FileUtils::readFile(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine/ui/images/button.png");
    ASSERT_TRUE(png.has_value());
    // writeFile also makes the missing folder, and going through FileUtils tells the cache to
    // forget its failed lookups.
    ASSERT_TRUE(FileUtils::writeFile(dir + "/late.png", *png));
    auto t = tc.addImage("late.png");
    ASSERT_NE(t, nullptr) << "written through the file layer";
    EXPECT_EQ(t->pixelSize, Size(120, 48));

    EXPECT_EQ(tc.addImage("images/elsewhere.png"), nullptr);
    const std::string other = dir + "/other";
    // The write drops the remembered failure, but the file lies in dir/other/images while the
    // search looks in dir/images, so the next load misses again. That miss is remembered too, and
    // adding the search path must clear it.
    ASSERT_TRUE(FileUtils::writeFile(other + "/images/elsewhere.png", *png));
    EXPECT_EQ(tc.addImage("images/elsewhere.png"), nullptr) << "not along the search paths";
    a.files.addSearchPath(other);
    EXPECT_NE(tc.addImage("images/elsewhere.png"), nullptr) << "a new search path is looked along";
    FileUtils::removeDirectory(dir);
}

// Cells ask whether a picture is there at every refill: an absent one is looked for once and then
// remembered as absent, until the files may have changed.
TEST(TextureCache, AnAbsentPictureIsRememberedUntilTheFilesChange) {
    Assets a;
    const std::string dir = ::testing::TempDir() + "zq_texture_absent_" + std::to_string(::getpid());
    FileUtils::removeDirectory(dir);
    a.files.addSearchPath(dir);
    // This first question puts the name in the memory of absent pictures.
    EXPECT_FALSE(a.ctx->pictureExists("absent.png", TextureResType::Local));
    const auto png =
        FileUtils::readFile(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine/ui/images/button.png");
    ASSERT_TRUE(png.has_value());
    // An ofstream does not create folders, so the folder has to be there before the two direct
    // writes.
    ASSERT_TRUE(FileUtils::createDirectory(dir));
    {
        // Written with a plain stream so that FileUtils does not notice. The block closes the
        // stream, which puts the bytes in the file before the next lookup.
        std::ofstream behind(dir + "/absent.png", std::ios::binary);
        behind << *png;
    }
    FileUtils::noteFilesChanged();
    // Asked after the notice above, so this absence belongs to the present state of the files and
    // outlasts the direct write that follows.
    EXPECT_FALSE(a.ctx->pictureExists("late.png", TextureResType::Local));
    {
        std::ofstream behind(dir + "/late.png", std::ios::binary);
        behind << *png;
    }
    EXPECT_FALSE(a.ctx->pictureExists("late.png", TextureResType::Local))
        << "written behind the file layer's back: still remembered as absent";
    EXPECT_FALSE(a.ctx->textures->exists("late.png")) << "the cache itself answers from the same memory";
    // This name was last asked before the notice, so its old absence no longer counts and the file
    // is looked for again.
    EXPECT_TRUE(a.ctx->pictureExists("absent.png", TextureResType::Local)) << "asked after the files changed";
    FileUtils::noteFilesChanged();
    EXPECT_TRUE(a.ctx->pictureExists("late.png", TextureResType::Local)) << "found once the files changed";
    FileUtils::removeDirectory(dir);
}

// A panel closed and opened again shows the pictures it showed: one dropped by a purge is taken back at
// its size without reading the file again, until the files may have changed.
TEST(TextureCache, APurgedPictureComesBackWithoutTheFileUntilTheFilesChange) {
    Assets a;
    auto& tc = *a.ctx->textures;
    const std::string dir = ::testing::TempDir() + "zq_texture_purged_" + std::to_string(::getpid());
    FileUtils::removeDirectory(dir);
    a.files.addSearchPath(dir);
    const auto png =
        FileUtils::readFile(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine/ui/images/button.png");
    ASSERT_TRUE(png.has_value());
    ASSERT_TRUE(FileUtils::writeFile(dir + "/shown.png", *png));
    // The returned pointer is not kept, so the texture is at once unused and the purge below
    // removes it.
    ASSERT_NE(tc.addImage("shown.png"), nullptr);
    EXPECT_EQ(tc.removeUnusedTextures(), 1u);
    // Deleting it through FileUtils could make the cache forget the picture. With std::remove the
    // file is gone but the remembered size stays, which proves that the next load does not read
    // the file.
    std::remove((dir + "/shown.png").c_str());  // behind the file layer's back
    auto again = tc.addImage("shown.png");
    ASSERT_NE(again, nullptr) << "taken back from what the first read found";
    EXPECT_EQ(again->pixelSize, Size(120, 48));
    EXPECT_TRUE(tc.exists("shown.png"));
    // Released so that the second purge can drop it. The exists() check after it then rests on the
    // memory and not on a live texture.
    again.reset();
    tc.removeUnusedTextures();
    EXPECT_TRUE(tc.exists("shown.png")) << "still known while the files are unchanged";
    FileUtils::noteFilesChanged();
    EXPECT_FALSE(tc.exists("shown.png")) << "looked for again once the files changed";
    EXPECT_EQ(tc.addImage("shown.png"), nullptr);
    FileUtils::removeDirectory(dir);
}

TEST(TextureCache, JpegSizeFromTheFrameHeader) {
    // SOI, an APP0 segment, a quantisation table, then the baseline frame header of 300 x 40.
    std::string jpeg = "\xFF\xD8";
    // The length is given because the bytes contain zeros, which would end a C string early. A
    // segment's length field counts itself but not the marker: 0x0010 is 16, plus 2 for the marker
    // makes 18.
    jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    jpeg += std::string("\xFF\xDB\x00\x04\x00\x00", 6);
    // After the marker, the length and the sample precision come the height, 0x0028 = 40, and then
    // the width, 0x012C = 300. Height is stored first, so mixing them up would give 40 x 300. The
    // rest of the segment is absent, as the size does not need it.
    const std::string frame("\xFF\xC0\x00\x11\x08\x00\x28\x01\x2C\x03", 10);
    EXPECT_EQ(jpegSize(jpeg + frame), Size(300, 40));
    EXPECT_EQ(jpegSize(jpeg + "\xFF\xFF" + frame), Size(300, 40)) << "fill bytes before a marker";
    // Seven bytes end just after the height, so the width is missing and no size may be returned.
    EXPECT_EQ(jpegSize(jpeg + frame.substr(0, 7)), std::nullopt) << "cut inside the frame header";
    EXPECT_EQ(jpegSize(jpeg), std::nullopt) << "no frame header in reach";
    // The two letters stand where a marker's 0xFF is due. The parser must give up there and not
    // search ahead to the valid frame header behind them.
    EXPECT_EQ(jpegSize("\xFF\xD8xx" + frame), std::nullopt) << "no marker where a segment must start";
    EXPECT_EQ(jpegSize("\x89PNG\r\n\x1a\n"), std::nullopt);
}

TEST(TextureCache, AsynchronousLoadsCompleteOnPoll) {
    Assets a;
    auto& tc = *a.ctx->textures;
    std::vector<std::string> done;
    // The callbacks write into `done` by reference, so both must have run before the test ends;
    // the two polls below see to that.
    tc.addImageAsync("images/button.png", [&](TexturePtr t) { done.push_back(t ? t->name : "null"); });
    tc.addImageAsync("images/none.png", [&](TexturePtr t) { done.push_back(t ? t->name : "null"); });
    EXPECT_TRUE(done.empty()) << "nothing completes inside the request";
    // The argument limits how many loads are completed. Requests finish in the order they were
    // made, so the first poll leaves the missing picture for the second, whose callback gets null.
    tc.poll(1);
    EXPECT_EQ(done, std::vector<std::string>{"images/button.png"});
    tc.poll();
    EXPECT_EQ(done, (std::vector<std::string>{"images/button.png", "null"}));
}

TEST(SpriteFrameCache, LoadsOurAtlasAndSkipsBadEntries) {
    Assets a;
    auto& fc = *a.ctx->frames;
    // One bad entry does not spoil the atlas: the load is ok with two frames, and the third entry
    // ends up as a warning that names it.
    AtlasLoad r = fc.addSpriteFramesWithFile("images/sheet.json");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.frames, 2u);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("broken.png"), std::string::npos);
    auto b = fc.getSpriteFrameByName("icon_b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->textureName, "images/sheet.png") << "the sheet is found beside its atlas";
    ASSERT_NE(b->texture, nullptr);
    // The rectangle is the part used on the sheet, 24 x 30, while the original size of 32 x 32 is
    // the one a widget takes. A rotated frame needs its flag to be drawn upright.
    EXPECT_EQ(b->rect, Rect(32, 0, 24, 30));
    EXPECT_TRUE(b->rotated);
    EXPECT_EQ(b->originalSize, Size(32, 32));
    EXPECT_FALSE(fc.hasFrame("broken.png"));
    // The resource type decides where the name is looked up: Local asks for files, Plist asks the
    // frame cache.
    EXPECT_FALSE(a.ctx->pictureExists("icon_a.png", TextureResType::Local)) << "a frame name is not a file";
    EXPECT_TRUE(a.ctx->pictureExists("icon_a.png", TextureResType::Plist));

    struct Bad {
        const char* name;
        const char* json;
    };
    // Each of these fails as a whole with an error text, in contrast to a single bad entry, which
    // is skipped with a warning.
    const Bad bad[] = {
        {"not JSON", "{"}, {"no frames", R"({"texture": "x.png"})"}, {"no texture", R"({"frames": {}})"}};
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        AtlasLoad l = fc.addSpriteFramesFromString(c.json, "bad.json");
        EXPECT_FALSE(l.ok);
        EXPECT_FALSE(l.error.empty());
    }
    EXPECT_FALSE(fc.addSpriteFramesWithFile("images/none.json").ok);
    b.reset();
    // Frames are removed by the atlas file that brought them in, so the name must be the one used
    // for loading.
    fc.removeSpriteFramesFromFile("images/sheet.json");
    EXPECT_EQ(fc.size(), 0u);
}

TEST(ShaderCache, OneStatePerProgramAndPerNodeAssignment) {
    // Programs are registered by name, and giving one to a node returns the state holding its
    // uniforms. That state belongs to the program, so changing a uniform through one node changes
    // it for the others using the same program.
    ShaderCache sc;
    sc.addProgram("water1", "vertex", "fragment");
    auto a = Sprite::create(), b = Sprite::create();
    auto sa = sc.setNodeProgram(*a, "water1");
    auto sb = sc.setNodeProgram(*b, "water1");
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa, sb) << "two nodes with the same program share its uniforms";
    // Set through one pointer and read through the other, to show that the value itself is shared.
    sa->setUniformFloat("act_time", 0.5f);
    ASSERT_NE(sb->uniformAs<float>("act_time"), nullptr);
    EXPECT_EQ(*sb->uniformAs<float>("act_time"), 0.5f);
    // Adding a known name again returns the existing program, so states already handed out stay
    // valid for it.
    EXPECT_EQ(sc.addProgram("water1", "other", "other")->vertexSource, "vertex") << "the first program stays";
    EXPECT_EQ(sc.setNodeProgram(*a, "nope"), nullptr);
    EXPECT_EQ(sc.programStateOf(*a), sa) << "an unknown name leaves the node as it was";
    sc.clearNodeProgram(*a);
    EXPECT_EQ(sc.programStateOf(*a), nullptr);
    // Here `b` is the sole owner of its node, so this destroys it. The count reaching 0 shows that
    // the cache neither keeps nodes alive nor keeps entries for dead ones, even though `sb` still
    // holds the state.
    b.reset();
    EXPECT_EQ(sc.assignedNodeCount(), 0u) << "a node that is gone is not drawn with anything";
}

TEST(Pictures, WidgetsTakeTheirPicturesSizeWhenKnown) {
    Assets a;
    // The frames must be loaded first, because the Plist picture below is found by its frame name.
    a.ctx->frames->addSpriteFramesWithFile("images/sheet.json");
    auto img = ImageView::create("icon_b.png", TextureResType::Plist, a.ctx);
    // This is the frame's original size, not the 24 x 30 cut from the sheet.
    EXPECT_EQ(img->getContentSize(), Size(32, 32));
    img->loadTexture("images/none.png");
    EXPECT_EQ(img->getTextureName(), "images/none.png") << "a missing picture is remembered for the renderer";
    EXPECT_FALSE(img->getPicture().found());
    EXPECT_EQ(img->getContentSize(), Size(32, 32)) << "and changes no size";
    // An explicit size is accepted by the image view at once. The button below behaves
    // differently: it goes back to its picture's size until scale-9 is turned on.
    img->setContentSize({50, 60});
    EXPECT_EQ(img->getContentSize(), Size(50, 60));
    auto btn = Button::create("images/button.png", {}, {}, TextureResType::Local, a.ctx);
    EXPECT_EQ(btn->getContentSize(), Size(120, 48));
    btn->setContentSize({10, 10});
    EXPECT_EQ(btn->getContentSize(), Size(120, 48)) << "adapting to content, the picture decides";
    // With scale-9 the picture can be stretched, so the size is no longer tied to it and the next
    // setContentSize holds.
    btn->setScale9Enabled(true);
    btn->setContentSize({300, 60});
    EXPECT_EQ(btn->getContentSize(), Size(300, 60));
    auto empty = Sprite::createWithFile("images/none.png", a.ctx);
    EXPECT_FALSE(empty->getPicture().found());
    EXPECT_EQ(Sprite::create()->isEmpty(), true);
}

TEST(RenderTexture, RecordsWhatItDrew) {
    Assets a;
    auto rt = RenderTexture::create(180, 320, a.ctx);
    auto card = Sprite::create();
    card->setName("card");
    // An unusual scale, so that the capture below can be seen to hold the node's own values and
    // not defaults.
    card->setScale(0.25f);
    // One begin and end pair makes one pass, and visits between them become its captures. Starting
    // with a clear sets the pass's cleared flag.
    rt->beginWithClear({0, 0, 0, 0});
    rt->visit(*card);
    rt->end();
    ASSERT_EQ(rt->getPasses().size(), 1u);
    EXPECT_TRUE(rt->getPasses()[0].cleared);
    ASSERT_EQ(rt->getPasses()[0].captures.size(), 1u);
    EXPECT_EQ(rt->getPasses()[0].captures[0].name, "card");
    EXPECT_EQ(rt->getPasses()[0].captures[0].scaleX, 0.25f);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(180, 320));
    // The sprite showing the result is flipped in Y, since render targets have their rows the
    // other way up from loaded pictures.
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    // The target's texture is also registered in the texture cache under its name, where a lookup
    // by key finds it.
    EXPECT_NE(a.ctx->textures->getTextureForKey(rt->getTexture()->name), nullptr);
}

TEST(ParticleSystem, PlaysForItsDuration) {
    Stage s;
    // This reference keeps the system alive after it has removed itself from the stage, so its
    // state can still be asked for.
    auto p = ParticleSystem::create("fx.json");
    p->setDuration(0.5f);
    p->setAutoRemoveOnFinish(true);
    s.add(p);
    EXPECT_TRUE(p->isActive());
    // The two checks lie on either side of the end: still playing after 29 frames, finished after
    // 31. Leaving out frame 30 keeps rounding in the summed frame times from deciding the result.
    s.frames(29);
    EXPECT_TRUE(p->isActive());
    s.frames(2);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), nullptr) << "removed itself when done";
}

// Loads one layout holding the widget kinds and fetches them by path and class. A kind registered
// under the wrong class would fail in the binding step, before its properties are checked.
TEST(UiLayouts, EveryWidgetKindLoadsIntoItsClass) {
    Assets a;
    // Comes before the load, since widgets take their size from an atlas frame while they are
    // being built.
    a.ctx->frames->addSpriteFramesWithFile("images/sheet.json");
    LayoutReader reader(a.files);
    // The reader knows the UI kinds only through its factories, so they must be registered before
    // load().
    registerUiWidgets(reader.factories(), a.ctx);
    LayoutLoad l = reader.load("uiWidgets");
    ASSERT_TRUE(l) << l.error;
    // front() runs only when the check fails, and so when there is a warning to show; on an empty
    // list it would not be allowed.
    EXPECT_TRUE(l.warnings.empty()) << l.warnings.front();

    // The binder collects its errors, so one run can report a missing or wrongly typed child by
    // name.
    ChildBinder b(*l.root);
    EXPECT_NE(dynamic_cast<Layout*>(l.root.get()), nullptr);
    auto* shield = b.get<Widget>("shield");
    auto* top = b.get<Layout>("nodeTop");
    auto* title = b.get<Text>("nodeTop/lblTitle");
    auto* num = b.get<TextBMFont>("lblNum");
    auto* close = b.get<Button>("nodeTop/btnClose");
    auto* icon = b.get<ImageView>("imgIcon");
    auto* tab = b.get<CheckBox>("chkTab");
    auto* slider = b.get<Slider>("sldVolume");
    auto* bar = b.get<LoadingBar>("barExp");
    auto* edit = b.get<EditBox>("editName");
    auto* rich = b.get<RichText>("richInfo");
    auto* sv = b.get<ScrollView>("svInfo");
    auto* lv = b.get<ListView>("lvMail");
    auto* spr = b.get<Sprite>("sprBg");
    auto* pt = b.get<ProgressTimer>("ptCd");
    auto* clip = b.get<ClippingNode>("clip");
    auto* fx = b.get<ParticleSystem>("fx");
    auto* map = b.get<ScrollView2D>("map");
    auto* tbl = b.get<TableView>("tblRank");
    // Must stay ahead of the checks below, which follow these pointers without testing them.
    ASSERT_TRUE(b.ok()) << b.errors().front();

    EXPECT_TRUE(shield->isTouchEnabled());
    EXPECT_EQ(top->getContentSize(), Size(720, 100)) << "percentage width from the parent";
    EXPECT_EQ(title->getString(), "Title");
    EXPECT_EQ(title->getContentSize(), Size(75, 37.5f));
    EXPECT_EQ(num->getFntFile(), "fonts/num.fnt");
    EXPECT_EQ(close->getContentSize(), Size(120, 48));
    EXPECT_EQ(b.get<Button>("nodeTop/btnSized")->getContentSize(), Size(200, 64))
        << "a button given a size keeps it over its picture's";
    // The layout gives no pressed picture, yet the pressed action is still on, so the two settings
    // are independent.
    EXPECT_FALSE(close->getPressedPicture().found());
    EXPECT_TRUE(close->isPressedActionEnabled());
    EXPECT_EQ(icon->getContentSize(), Size(32, 32));
    EXPECT_TRUE(tab->isSelected());
    EXPECT_EQ(slider->getPercent(), 40);
    EXPECT_EQ(bar->getPercent(), 75);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::Right);
    EXPECT_EQ(edit->getMaxLength(), 12);
    EXPECT_EQ(edit->getContentSize(), Size(400, 60));
    EXPECT_EQ(rich->getLineCount(), 2u);
    EXPECT_NE(rich->findChildByName("richIcon"), nullptr) << "children become custom-node elements";
    EXPECT_EQ(sv->getInnerContainerSize(), Size(300, 600));
    EXPECT_TRUE(sv->isBounceEnabled());
    // Asking the scroll view for a child gives the same node as asking its inner container. Two
    // nulls would also be equal, so the assert after this line is needed to prove that the child
    // is there.
    EXPECT_EQ(sv->getInnerContainer()->getChildByName("sv_lab"), sv->getChildByName("sv_lab"));
    ASSERT_NE(sv->getChildByName("sv_lab"), nullptr) << "children go into the inner container";
    EXPECT_EQ(lv->getItems().size(), 2u);
    EXPECT_EQ(lv->getItem(1)->getPositionY(), 200 - 50 - 5 - 50);
    EXPECT_TRUE(spr->isFlippedX());
    EXPECT_EQ(spr->getContentSize(), Size(64, 32));
    EXPECT_EQ(pt->getType(), ProgressTimerType::Bar);
    EXPECT_EQ(pt->getPercentage(), 30);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencil()->getName(), "stencil");
    // The stencil is taken out of the ordinary children and kept apart, so a search by name must
    // not find it. It is reached through getStencil().
    EXPECT_EQ(clip->getChildByName("stencil"), nullptr);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(fx->getDuration(), 1.5f);
    EXPECT_EQ(map->getViewSize(), Size(720, 1000));
    EXPECT_EQ(map->getMaxScale(), 10);
    // As with the scroll view, the map's children go into the container that moves and scales, not
    // directly under the map.
    EXPECT_NE(map->getContainer()->getChildByName("mapPiece"), nullptr);
    EXPECT_EQ(tbl->getVerticalFillOrder(), TableFillOrder::BottomUp);
}

}  // namespace
}  // namespace eng
