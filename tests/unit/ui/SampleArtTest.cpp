// The sample art the build draws (tools/artgen into gen/res): every picture the picture rules name over the
// shipped world is there, and a grid of hero heads, item cells and buttons built from plain engine widgets
// draws distinct, legible pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/assets/ShaderCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/BuildPaths.h"
#include "engine/platform/ImageCache.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/config/StageCfg.h"
#include "game/config/StreetCfg.h"
#include "game/core/Define.h"
#include "game/ui/PicRules.h"
#include "game/ui/ResPaths.h"
#include "unit/config/CfgTestFiles.h"
#include "unit/render/RenderTestSupport.h"

namespace zq {
namespace {

// The client's resource roots and caches, with the shared sheets loaded as the login does.
struct ArtWorld {
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    ShippedCatalogue world{true};

    ArtWorld() {
        files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
        ui->textures = std::make_shared<eng::TextureCache>(files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
        ui->shaders = std::make_shared<eng::ShaderCache>();
        ui->metrics = std::make_shared<eng::FontTextMetrics>(eng::test::sharedFonts());
        for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
            if (files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
    }

    // As the picture setters test: a file that resolves to a full path other than its name, or a frame
    // in the cache whose sheet is there.
    bool exists(const PicPath& p) const {
        if (p.loadType == kLoadFrame) {
            auto f = ui->frames->getSpriteFrameByName(p.path);
            return f && f->texture;
        }
        auto full = files.fullPathFor(p.path);
        return full && !full->empty() && *full != p.path;
    }
};

TEST(SampleArt, EveryPictureTheRulesNameOverTheWorldIsDrawn) {
    ArtWorld art;
    const CfgMgr& cfg = art.world.cfg;
    ASSERT_TRUE(art.files.isFileExist("ui/plist/common.plist")) << "the build did not run artgen";
    std::map<std::string, std::string> missing;  // name -> what asked for it
    size_t checked = 0;
    auto need = [&](const std::optional<PicPath>& p, const std::string& what) {
        ASSERT_TRUE(p) << what << " gives no picture";
        ++checked;
        if (!art.exists(*p)) missing.emplace(p->path, what);
    };
    using StarRule = PicPath (*)(PicNum);
    const StarRule starRules[] = {cardQualityByStar_card2Csd, cardQualityFrameStar_card2Csd,
                                  cardLockBgStar_card2Csd,    cardQualityByStar2_card2Csd,
                                  cardFrameByStar_headCsd,    cardQualityBgByStar_headCsd,
                                  cardFrameByStar_cardCsd,    cardQualityBgByStar_cardCsd,
                                  heroQualityBgByStar,        cardFrameByStar_card3Csd};
    using ForceRule = PicPath (*)(PicNum);
    const ForceRule forceRules[] = {forceTypePic,
                                    forceTypeBigPic,
                                    froceBg_campTitCsd,
                                    forceBgMaxPic,
                                    summonCardBackForceBgPic,
                                    forceTypeBigPicForLabyrinth,
                                    cardForceBgPic,
                                    headForceBgPic};

    // Every hero tier: its pictures, the frames of its star, its job and its faction.
    std::set<int64_t> codes;
    for (const auto& row : cfg.t_kd_cfg_hero()) {
        const std::string what = "hero " + std::to_string(row.Id);
        need(heroIconPic(row.PicId), what + " head");
        need(heroHalfPic(row.PicId), what + " half-body");
        need(heroHandbookPic(row.PicId), what + " handbook");
        need(dialogheroHalfPic(row.PicId), what + " story");
        for (StarRule rule : starRules) need(rule(row.Star), what + " star " + std::to_string(row.Star));
        need(heroTypePic(row.Type), what + " job");
        need(heroTypePicForLabyrinth(row.Type), what + " labyrinth job");
        for (ForceRule rule : forceRules) need(rule(row.Force), what + " faction");
        codes.insert(row.Code);
    }
    // The empty slot's star, the defaults, the hidden factions and "every job".
    for (StarRule rule : starRules) need(rule(0), "star 0");
    need(heroIconPic(0), "default head");
    need(heroHalfPic(0), "default half-body");
    need(heroHandbookPic(0), "default handbook");
    need(dialogheroHalfPic(0), "default story");
    need(forceTypeBigPic(0), "no faction");
    need(summonCardBackForceBgPic(static_cast<int64_t>(ForceType::ForceTypeUnKnow1)), "hidden faction 1");
    need(summonCardBackForceBgPic(static_cast<int64_t>(ForceType::ForceTypeUnKnow2)), "hidden faction 2");
    need(forceTypeBigPicForLabyrinth(0), "all factions");
    need(heroTypePicForLabyrinth(0), "all jobs");

    // Items (a row whose picture is 0 names no picture: its cell shows the fallback), equipment, skills.
    for (const auto& row : cfg.t_kd_cfg_props()) {
        const std::string what = "item " + std::to_string(row.Id);
        need(row.Pic != 0 ? itemIconPic(row.Pic) : itemIconFallbackPic(), what);
        need(itemQualityPic(row.Quality), what + " quality");
    }
    need(itemQualityPic(0), "quality 0");
    for (const auto& row : cfg.t_kd_cfg_equip()) {
        const std::string what = "equipment " + std::to_string(row.Id);
        if (row.Pic != 0) need(equipIconPic(row.Pic), what);
        need(itemQualityPic(row.Quality), what + " quality");
        if (qualityHasPlusMark(row.Quality)) need(QualityTypeIcOnEquip(row.Quality), what + " plus mark");
        need(JobTypeOnEquip(row.HeroTpye), what + " wearer");
        need(equipIconPicById(cfg, 0, row.Type), "empty slot " + std::to_string(row.Type));
    }
    need(equipQualityPicById(cfg, 0), "empty slot frame");
    for (const auto& row : cfg.t_kd_cfg_skill())
        for (int64_t blood : {0, 1}) need(skillIconPic(row.Pic, blood), "skill " + std::to_string(row.Id));
    for (int64_t n : {330026, 330011, 331254})
        for (int64_t blood : {0, 1}) need(skillIconPic(n, blood), "blood variant " + std::to_string(n));
    for (const char* key :
         {"numHp", "numAtk", "numSpd", "numCom", "numDef", "numDex", "numAgl", "numCri", "numCriDmg",
          "numDefBreak", "numResist", "numDmgReduce", "numSkillDmg", "numSoulDmg"})
        need(attriIconByKey(key), key);

    // Avatars of every code, badges, techs, flags, tasks, chests, arena places, mall tabs, the registry.
    for (int64_t code : codes) {
        need(playerIconPic(cfg, code, 1), "avatar " + std::to_string(code));
        need(playerIconPic(cfg, code, 2), "half avatar " + std::to_string(code));
    }
    need(playerIconPic(cfg, -1, 1), "blank avatar");
    for (int64_t badge = 1; badge <= UnionFlagLimit; ++badge)
        need(unionFlagPic(badge), "badge " + std::to_string(badge));
    need(unionFlagFallbackPic(), "first badge");
    for (const auto& row : cfg.t_kd_cfg_tech()) need(setTechIcon(row.Pic), "tech " + std::to_string(row.Id));
    need(techIconFallbackPic(), "tech fallback");
    for (const auto& row : cfg.t_kd_cfg_nation()) need(setCountryIcon(row.pic), "country " + row.code);
    need(countryFallbackPic(), "flag fallback");
    for (const auto& row : cfg.t_kd_cfg_daily_task())
        need(taskIconPic(row.Pic), "task " + std::to_string(row.Id));
    for (const auto& row : cfg.t_kd_cfg_boss_reward())
        need(bossChestPic(row.Pic), "chest " + std::to_string(row.Id));
    for (const auto& row : cfg.t_kd_cfg_boss_reward2())
        need(bossChestPic(row.Pic), "chest " + std::to_string(row.Id));
    need(bossChestPic(0), "default chest");
    for (int64_t place = 1; place <= 3; ++place) need(arenaHeadFramePic(place), "arena place");
    for (const MallCfgRow& row : MallCfgTable) {
        need(mallTopBgPic(row.picId), "mall background");
        need(mallBottomIconPic(row.labelId), "mall tab");
        need(mallItemIconPic(row.item), "mall purchase");
    }
    for (const ResPathRow& row : ResPathTable()) need(getResPathInfo(row.key), std::string(row.key));

    // Places: every district's map, foreground and fight, the fights of every mode, the district cars, the
    // city's strips and kerbside things, the rig buildings' hit areas.
    StageCfg stages(cfg, LogHook{});
    for (const auto& row : cfg.t_kd_cfg_stage()) {
        const std::string what = "district " + std::to_string(row.Id);
        need(PicPath{districtBackground(row), kLoadFile}, what + " foreground");
        if (!row.Pic.empty() && stages.districtMapPoint(row.Pic[0]))
            need(PicPath{districtMapOverlay(row.Pic[0]), kLoadFile}, what + " map");
        need(battleBackdropPic(num(BattleType::BattleTypeBlock), row.Pic2), what + " fight");
    }
    for (int64_t type = num(BattleType::BattleTypeArena); type <= num(BattleType::BattleTypeTest); ++type)
        need(battleBackdropPic(type, std::nullopt), "fight kind " + std::to_string(type));
    for (int64_t n = 1; n <= kDistrictCars; ++n) need(districtCarPic(n), "district car");
    for (const CityStrip& strip : StreetCfg(cfg, LogHook{}).strips())
        need(PicPath{strip.picture, kLoadFile}, "city strip " + std::to_string(strip.id));
    for (const auto& row : cfg.t_kd_cfg_street_set_build())
        need(PicPath{"city/" + std::to_string(row.Pic) + ".png", kLoadFile}, "city decoration");
    for (const auto& row : cfg.t_kd_cfg_street_set())
        if (const SlotArt slot = streetSlotArt(row); slot.animation)
            need(PicPath{slot.path + "_B.png", kLoadFile}, "hit area of slot " + std::to_string(row.Id));
    need(PicPath{getAlpha(), kLoadFile}, "the transparent picture");

    std::string list;
    for (const auto& [name, what] : missing) list += "\n  " + name + " (" + what + ")";
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " of the pictures the rules name are not drawn:" << list;
    EXPECT_GT(checked, 10000u) << "the walk covers the whole world";
}

// A skeleton the screens play is drawn from its rig, never from a picture of its name: a still art.json
// draws as "<skeleton>.png" or "<skeleton>_<part>.png" is read by nobody unless a screen reads that
// picture beside the skeleton, as a city building does with its hit area "<building>_B.png".
TEST(SampleArt, NoStillIsDrawnUnderTheNameOfASkeletonThatPlaysAsARig) {
    namespace fs = std::filesystem;
    const fs::path rigsDir = fs::path(ZQ_SOURCE_DIR) / "tools/artgen/rigs";
    std::set<std::string> skeletons;
    for (const auto& entry : fs::recursive_directory_iterator(rigsDir))
        if (entry.is_regular_file() && entry.path().extension() == ".skel")
            skeletons.insert(fs::relative(entry.path(), rigsDir).replace_extension().generic_string());
    ASSERT_GT(skeletons.size(), 100u) << "the rig descriptions are under " << rigsDir;

    ShippedCatalogue world{true};
    std::set<std::string> readBeside;
    for (const auto& row : world.cfg.t_kd_cfg_street_set())
        if (const SlotArt art = streetSlotArt(row); art.animation) readBeside.insert(art.path + "_B.png");

    std::ifstream in(fs::path(ZQ_SOURCE_DIR) / "tools/artgen/art.json");
    const nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(desc.is_object() && desc.contains("pictures")) << "art.json does not read";
    std::string unread;
    for (const auto& picture : desc["pictures"]) {
        if (!picture.contains("path")) continue;
        const std::string path = picture["path"].get<std::string>();
        // A name given as "ui/..." is found under both roots, so it is a skeleton's still either way.
        std::vector<std::string> names{path};
        if (path.rfind("ui/", 0) == 0) names.push_back(path.substr(3));
        auto underSkeleton = [&](const std::string& name) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
            const std::string stem = name.substr(0, name.size() - 4);
            const size_t cut = stem.rfind('_');
            return skeletons.count(stem) > 0 || (cut != std::string::npos &&
                                                 stem.find('/', cut) == std::string::npos &&
                                                 skeletons.count(stem.substr(0, cut)) > 0);
        };
        if (std::none_of(names.begin(), names.end(), underSkeleton)) continue;
        if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return readBeside.count(n) > 0; }))
            unread += "\n  " + path;
    }
    EXPECT_TRUE(unread.empty()) << "art.json draws stills under skeletons' names that nothing reads:" << unread;
}

// ---- The fixture grid ---------------------------------------------------------------------------------

struct GridHero {
    int64_t picId;
    int64_t star;
    int64_t force;
    const char* name;  // the short name its pictures carry
};

// Twelve heroes of four factions, with the star tiers of the whole range.
const GridHero kHeroes[] = {
    {321502, 1, 1, "Reed"},    {322503, 3, 1, "Hale"},      {323504, 5, 2, "Brasco"},
    {324505, 7, 2, "Albano"},  {324509, 9, 4, "Holloway"},  {325502, 11, 4, "Stone"},
    {326503, 12, 4, "Harlan"}, {329059, 14, 8, "Graffiti"}, {322501, 4, 1, "Ledger"},
    {329057, 6, 2, "Rouge"},   {329058, 8, 4, "Jaw"},       {321506, 16, 1, "Sterne"},
};
constexpr float kCell = 110, kGap = 6, kLeft = 14, kTop = 700;

eng::Vec2 headOrigin(size_t i) {
    // Lower-left corner of the head picture of grid place i, in design units (y up).
    const float x = kLeft + 5 + static_cast<float>(i % 6) * (kCell + kGap);
    const float y = kTop - static_cast<float>(i / 6 + 1) * (kCell + kGap) + 5;
    return {x, y};
}

std::shared_ptr<eng::ImageView> image(const ArtWorld& art, const PicPath& p, eng::Vec2 at,
                                      eng::Node& parent) {
    auto v = eng::ImageView::create(
        p.path, p.loadType == kLoadFrame ? eng::TextureResType::Plist : eng::TextureResType::Local, art.ui);
    v->setAnchorPoint({0, 0});
    v->setPosition(at);
    parent.addChild(v);
    return v;
}

// How well a name's line image matches the bright pixels somewhere in a canvas box (top-left pixels):
// the best intersection over union of the glyphs and the white ink, over every placement of the line.
double nameMatch(const eng::PixelImage& canvas, int bx, int by, int bw, int bh, const std::string& name,
                 int size) {
    eng::PixelImagePtr line = eng::test::sharedFonts()->lineImage(name, size);
    if (!line) return 0;
    std::vector<uint8_t> ink(static_cast<size_t>(bw) * bh);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const eng::Color4B c = canvas.straightAt(bx + x, by + y);
            ink[static_cast<size_t>(y) * bw + x] = c.r > 190 && c.g > 190 && c.b > 190;
        }
    double best = 0;
    for (int dy = 0; dy + line->height <= bh; ++dy)
        for (int dx = 0; dx + line->width <= bw; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < line->height; ++y)
                for (int x = 0; x < line->width; ++x) {
                    const bool glyph = line->at(x, y)[3] > 140;
                    const bool bright = ink[static_cast<size_t>(dy + y) * bw + dx + x];
                    both += glyph && bright;
                    either += glyph || bright;
                }
            if (either > 0) best = std::max(best, static_cast<double>(both) / either);
        }
    return best;
}

// A word or number in a picture stays in one language and one value whatever the screen shows beside it:
// the screens draw them as labels. Only a mark of the artwork itself may carry letters.
TEST(SampleArt, NoStillBakesInTextAPlayerReads) {
    const std::set<std::string> marks = {"ui/image/login/logo1.png", "ui/image/login/logo2.png"};
    std::ifstream in(std::filesystem::path(ZQ_SOURCE_DIR) / "tools/artgen/art.json");
    const nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(desc.is_object() && desc.contains("pictures")) << "art.json does not read";
    std::string baked;
    for (const auto& picture : desc["pictures"]) {
        if (!picture.contains("label")) continue;
        const std::string name = picture.value("path", picture.value("key", std::string("?")));
        // A campaign node's label names its state, which picks a look; no text is drawn.
        if (picture.value("kind", "") == "node") continue;
        if (!marks.count(name)) baked += " " + name;
    }
    EXPECT_TRUE(baked.empty()) << "pictures that bake a text in, which their screens should draw:" << baked;
}

// The shop's tab icons, the top-up packs' gold pictures, the corner-menu buttons and the red dot are drawn,
// each a picture of its own: not a flat block, and no two of a kind alike (one shared stand-in would read as
// the same tab, pack or menu item).
TEST(SampleArt, TheShopTabsTopUpGoldCornerMenusAndTheRedDotHavePicturesOfTheirOwn) {
    ArtWorld art;
    auto decoded = [&](const PicPath& p) -> std::shared_ptr<const eng::Image> {
        const auto full = art.files.fullPathFor(p.path);
        const auto bytes = full ? eng::FileUtils::readFile(*full) : std::nullopt;
        return bytes ? eng::decodePng(*bytes) : nullptr;
    };
    auto colours = [](const eng::Image& img) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
            if (img.rgba[i + 3] > 0)
                seen.insert(uint32_t{img.rgba[i]} << 16 | uint32_t{img.rgba[i + 1]} << 8 | img.rgba[i + 2]);
        return seen.size();
    };
    // The share of pixels two pictures of one size differ in.
    auto differ = [](const eng::Image& a, const eng::Image& b) {
        if (a.width != b.width || a.height != b.height) return 1.0;
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]}) > 24) {
                    ++n;
                    break;
                }
        return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
    };
    struct Kind {
        std::string what;
        std::vector<std::optional<PicPath>> pictures;
    };
    Kind shops{"shop tab", {}}, gold{"top-up gold", {}}, corner{"corner-menu item", {}};
    for (const ShopCfgRow& row : ShopCfgTable) shops.pictures.push_back(shopBottomIconPic(row.picId));
    // The gold packs' icon ids the catalogue hands out (the month cards' and the packs').
    for (int64_t icon = 1; icon <= 6; ++icon) gold.pictures.push_back(mallGold_goldChargeIcon(icon));
    for (const TopFuncTypeCfg& row : TopFuncTypeCfgTable)
        corner.pictures.push_back(topFuncTypeIconPic(static_cast<int>(row.item)));
    for (const Kind& kind : {shops, gold, corner}) {
        std::vector<std::pair<std::string, std::shared_ptr<const eng::Image>>> drawn;
        for (const auto& p : kind.pictures) {
            ASSERT_TRUE(p) << kind.what << " gives no picture";
            auto img = decoded(*p);
            ASSERT_TRUE(img) << p->path << " (" << kind.what << ") is not drawn";
            EXPECT_GT(colours(*img), 8u) << p->path << " is a flat block";
            for (const auto& [other, seen] : drawn)
                EXPECT_GT(differ(*img, *seen), 0.05) << p->path << " and " << other << " look alike";
            drawn.emplace_back(p->path, img);
        }
    }
    const auto dot = decoded(PicPath{"ui/image/red_point.png", kLoadFile});
    ASSERT_TRUE(dot) << "the red dot is not drawn";
    const size_t centre = (static_cast<size_t>(dot->height / 2) * static_cast<size_t>(dot->width) +
                           static_cast<size_t>(dot->width / 2)) *
                          4;
    EXPECT_GT(dot->rgba[centre], 180) << "the dot is red at its centre";
    EXPECT_LT(dot->rgba[centre + 1], 100);
    EXPECT_EQ(dot->rgba[3], 0) << "and round: its corner is clear";
}

// A picture two things share reads as the wrong one (a summon card shown as a diamond), and picture 0 is
// "no such picture": every item and piece of equipment has one of its own.
TEST(SampleArt, NoItemOrEquipmentGoesWithoutAPictureOrWearsANamedIcon) {
    ShippedCatalogue world{true};
    const CfgMgr& cfg = world.cfg;
    std::map<std::string, std::string> named;  // the registry's pictures -> their keys
    for (const ResPathRow& row : ResPathTable()) named.emplace(row.path, row.key);
    std::map<std::string, int64_t> itemOfPicture;
    for (const auto& row : cfg.t_kd_cfg_props()) {
        EXPECT_NE(row.Pic, 0) << "item " << row.Id;
        if (row.Pic == 0) continue;
        const std::string path = itemIconPic(row.Pic).path;
        if (auto it = named.find(path); it != named.end())
            ADD_FAILURE() << "item " << row.Id << " wears " << it->second << " (" << path << ")";
        const auto [first, fresh] = itemOfPicture.emplace(path, row.Id);
        EXPECT_TRUE(fresh) << "items " << first->second << " and " << row.Id << " share " << path;
    }
    for (const auto& row : cfg.t_kd_cfg_equip()) EXPECT_NE(row.Pic, 0) << "equipment " << row.Id;
}

TEST(SampleArt, GridOfHeadsItemsAndButtonsReadsAsAGame) {
    ArtWorld art;
    const CfgMgr& cfg = art.world.cfg;
    auto root = eng::Layout::create(art.ui);
    root->setContentSize({720, 720});
    root->setBackGroundColorType(eng::BackGroundColorType::Gradient);
    root->setBackGroundColor({36, 44, 60}, {16, 20, 28});

    std::vector<std::shared_ptr<eng::ImageView>> pictures;
    for (size_t i = 0; i < std::size(kHeroes); ++i) {
        const GridHero& h = kHeroes[i];
        const eng::Vec2 o = headOrigin(i);
        pictures.push_back(image(art, cardQualityBgByStar_headCsd(h.star), o, *root));
        pictures.push_back(image(art, heroIconPic(h.picId), o, *root));
        pictures.push_back(image(art, cardFrameByStar_headCsd(h.star), {o.x - 5, o.y - 5}, *root));
        auto camp = image(art, forceTypeBigPic(h.force), {o.x - 8, o.y + 66}, *root);
        camp->setScale(0.7f);
        pictures.push_back(camp);
    }
    // Item cells: icon under its quality frame, with a count.
    const int64_t items[] = {1002, 1005, 1006, 1007, 1101, 1023, 9502, 1016};
    for (size_t i = 0; i < std::size(items); ++i) {
        const eng::Vec2 o{kLeft + 4 + static_cast<float>(i) * 86, 320};
        const auto* row = cfg.get_t_kd_cfg_props_by(items[i]);
        ASSERT_NE(row, nullptr) << items[i];
        auto icon = image(art, itemIconPic(row->Pic), {o.x + 4, o.y + 4}, *root);
        icon->setScale(72.f / 90);
        pictures.push_back(icon);
        auto frame = image(art, itemQualityPic(row->Quality), o, *root);
        frame->setScale(80.f / 100);
        pictures.push_back(frame);
        auto count = eng::Text::create("x" + std::to_string(5 * (i + 1)), "", 18, art.ui);
        count->enableOutline({0, 0, 0, 255}, 2);
        count->setAnchorPoint({1, 0});
        count->setPosition({o.x + 74, o.y + 4});
        root->addChild(count);
    }
    // Equipment of two parts and the empty slot.
    const int64_t equips[] = {2171101, 2081201};
    for (size_t i = 0; i < std::size(equips); ++i) {
        const eng::Vec2 o{kLeft + 4 + static_cast<float>(i) * 86, 226};
        auto icon = image(art, equipIconPicById(cfg, equips[i]), {o.x + 4, o.y + 4}, *root);
        icon->setScale(72.f / 90);
        pictures.push_back(icon);
        auto frame = image(art, equipQualityPicById(cfg, equips[i]), o, *root);
        frame->setScale(80.f / 100);
        pictures.push_back(frame);
        const auto* row = cfg.get_t_kd_cfg_equip_by(equips[i]);
        if (row && qualityHasPlusMark(row->Quality))
            pictures.push_back(image(art, QualityTypeIcOnEquip(row->Quality), {o.x + 54, o.y + 54}, *root));
    }
    pictures.push_back(image(art, equipIconPicById(cfg, 0, 8), {kLeft + 176, 230}, *root));
    pictures.push_back(image(art, skillIconPic(330026, 1), {kLeft + 280, 230}, *root));
    pictures.push_back(image(art, skillIconPic(330026, 0), {kLeft + 370, 230}, *root));
    pictures.push_back(image(art, *getResPathInfo("DiamondIcon"), {kLeft + 460, 226}, *root));
    pictures.push_back(image(art, unionFlagPic(7), {kLeft + 560, 226}, *root));

    // Buttons with titles.
    const char* buttons[][2] = {{"Btn01Blue", "OK"}, {"Btn01Green", "Claim"}, {"Btn01Red", "Cancel"}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const PicPath p = *getResPathInfo(buttons[i][0]);
        auto b = eng::Button::create(p.path, "", "", eng::TextureResType::Local, art.ui);
        b->setAnchorPoint({0, 0});
        b->setPosition({kLeft + static_cast<float>(i) * 216, 120});
        b->setTitleText(buttons[i][1]);
        b->setTitleFontSize(30);
        root->addChild(b);
    }
    pictures.push_back(image(art, *getResPathInfo("Close"), {kLeft + 636, 124}, *root));
    auto title = eng::Text::create("Sample art", "", 30, art.ui);
    title->setAnchorPoint({0, 1});
    title->setPosition({kLeft, 60});
    root->addChild(title);

    for (const auto& p : pictures)
        EXPECT_TRUE(p->getPicture().found()) << p->getPicture().name << " is missing";

    eng::SceneRenderer renderer(
        eng::RenderServices{.files = &art.files, .ui = art.ui, .fonts = eng::test::sharedFonts()});
    eng::PixelImage canvas(720, 720);
    renderer.render(*root, canvas, {0, 0, 0, 255});
    const char* tmp = std::getenv("ZQ_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/sample-art";
    ASSERT_TRUE(eng::FileUtils::createDirectory(dir));
    std::string error;
    EXPECT_TRUE(eng::savePng(canvas, dir + "/grid.png", &error)) << error;

    // No two heads alike: every pair differs in a good share of the head picture's pixels.
    auto headPixels = [&](size_t i) {
        const eng::Vec2 o = headOrigin(i);
        std::vector<eng::Color4B> px;
        for (int y = 10; y < 90; ++y)
            for (int x = 10; x < 90; ++x) px.push_back(eng::test::pixelAt(canvas, o.x + x, o.y + y));
        return px;
    };
    std::vector<std::vector<eng::Color4B>> heads;
    for (size_t i = 0; i < std::size(kHeroes); ++i) heads.push_back(headPixels(i));
    for (size_t a = 0; a < heads.size(); ++a)
        for (size_t b = a + 1; b < heads.size(); ++b) {
            size_t differ = 0;
            for (size_t k = 0; k < heads[a].size(); ++k) {
                const eng::Color4B p = heads[a][k], q = heads[b][k];
                differ += std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
            }
            EXPECT_GT(differ, heads[a].size() / 10)
                << kHeroes[a].name << " and " << kHeroes[b].name << " look alike";
        }

    // No head carries its name: the screens print the name or the level over the bottom band, and a drawn
    // name would run into theirs. The line of the hero's name matches the band's bright pixels no better
    // than chance (an intersection over union near 0; a drawn name matched 0.5 to 0.7).
    const int nameSize = 17;
    for (size_t i = 0; i < std::size(kHeroes); ++i) {
        const eng::Vec2 o = headOrigin(i);
        const int bx = static_cast<int>(o.x), by = 720 - static_cast<int>(o.y) - 30;  // the bottom 30 pixels
        EXPECT_LT(nameMatch(canvas, bx, by, 100, 30, kHeroes[i].name, nameSize), 0.2)
            << kHeroes[i].name << " draws its name into its picture";
    }
}

}  // namespace
}  // namespace zq
