/*
 * Builds the list of sample pictures from the config tables, the game's path rules and the
 * description in Look. Each entry pairs a path with a size and a drawing function to be called
 * later, so nothing is drawn here. Every step of the Planner feeds add(), which keeps the first
 * claim on a path, so the order of the steps in run() is also their priority: scenery, then
 * described pictures, then those derived from tables and rules. The drawing functions refer to the
 * palette inside Look, so Look must outlive the returned Plan.
 */
#include "tools/artgen/Plan.h"

#include <map>
#include <optional>
#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/StageCfg.h"
#include "game/core/Define.h"
#include "game/ui/PicRules.h"
#include "game/ui/ResPaths.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/Scenery.h"

namespace artgen {

namespace {

using zq::PicNum;
using zq::PicPath;

// The folder is cut off before the last dot is looked for, so a dot in a folder name does no harm:
// "a.b/12.png" gives "12". A file without a dot comes back whole, and an empty path gives an empty
// stem.
std::string stemOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Good for a single run: run() moves the jobs and warnings out of the members. The steps pass
// results to each other only through looks_ and jobs_.
class Planner {
public:
    Planner(const zq::CfgMgr& cfg, const Look& look) : cfg_(cfg), look_(look), pal_(look.palette) {}

    Plan run() {
        // The scenery has to come first, both to win its paths and because named() looks in jobs_
        // to see which registry rows are already taken care of.
        planScenery(cfg_, pal_, [this](const PicPath& pic, Size2 size, std::function<void(Canvas&)> draw) {
            add(pic, size, std::move(draw));
        });
        named();
        // Fills looks_, which items() reads later. If it ran after items(), hero fragments would
        // quietly get the general item icon instead.
        heroes();
        starFrames();
        factions();
        items();
        equipment();
        skills();
        attributes();
        players();
        campaign();
        Plan plan;
        // jobs_ is sorted by path, so the plan comes out in path order, whichever step claimed the
        // picture.
        for (auto& [name, job] : jobs_) plan.jobs.push_back(std::move(job));
        plan.warnings = std::move(warnings_);
        return plan;
    }

private:
    // The first claim of a name wins; see the file comment.
    void add(const PicPath& pic, Size2 size, std::function<void(Canvas&)> draw) {
        // An empty path, or a file named just "0" such as "x/0.png", is dropped without a warning.
        // Callers rely on this and pass on what a path rule returns without testing it first.
        if (pic.path.empty() || stemOf(pic.path) == "0") return;
        // Only the path is compared. A later claim with another size, load type or drawing is
        // discarded silently, which lets the steps below loop over table rows that share a
        // picture.
        if (jobs_.count(pic.path)) return;
        jobs_[pic.path] = Job{pic.path, pic.loadType, size, std::move(draw)};
    }
    // Takes the result of a path rule that may have no answer; no value means no picture.
    void add(const std::optional<PicPath>& pic, Size2 size, std::function<void(Canvas&)> draw) {
        if (pic) add(*pic, size, std::move(draw));
    }
    Size2 size(std::string_view kind) const { return look_.size(kind); }

    // An id without a language row gives an empty text, so callers need no null check.
    std::string text(int64_t id) const {
        const auto* row = cfg_.get_lang_by(id);
        return row ? row->en.asString() : std::string();
    }

    // ---- The description's pictures -----------------------------------------------------------------

    void named() {
        // Holds the registry keys that have a drawable entry. An entry skipped below is not
        // recorded, so its row can also turn up in the registry warnings at the end.
        std::set<std::string> described;
        for (const NamedPicture& p : look_.pictures) {
            const std::string& name = p.key.empty() ? p.path : p.key;
            // An entry the tool cannot draw is left out, so the picture shows as missing where it is used.
            if (!knownKind(p.kind) || (!p.glyph.empty() && !knownGlyph(p.glyph))) {
                warnings_.push_back("the description's " + name + " has an unknown kind or glyph; not drawn");
                continue;
            }
            // The path and load type given here stand only for an entry without a key; with a key,
            // the registry row replaces both.
            PicPath pic{p.path, p.frame ? zq::kLoadFrame : zq::kLoadFile};
            if (!p.key.empty()) {
                auto row = zq::getResPathInfo(p.key);
                if (!row) {
                    warnings_.push_back("the description names " + p.key +
                                        ", which the registry does not hold");
                    continue;
                }
                pic = *row;
                // Recorded even when add() then drops the picture because its path is taken, since
                // the row does have a description.
                described.insert(p.key);
            }
            // A local reference is captured rather than pal_, because naming the member would
            // capture `this`, and the Planner is gone by the time the pictures are drawn. The same
            // pattern is used in all the steps below.
            const Palette& pal = pal_;
            add(pic, p.size, [&pal, p](Canvas& c) { drawNamed(c, pal, p); });
        }
        // A row the scenery draws is described there.
        for (const zq::ResPathRow& row : zq::ResPathTable())
            if (!described.count(std::string(row.key)) && !jobs_.count(std::string(row.path)))
                warnings_.push_back("the registry row " + std::string(row.key) +
                                    " has no picture in the description");
    }

    // ---- Heroes ----------------------------------------------------------------------------------------

    void heroes() {
        // One look per picture id, from the first line (lowest id) that uses it.
        for (const auto& row : cfg_.t_kd_cfg_hero()) {
            if (looks_.count(row.PicId)) continue;
            // The seed comes from the picture id and not from the hero row, so the variant stays
            // the same if another hero becomes the first to use the picture.
            looks_[row.PicId] =
                HeroLook{heroShortName(text(row.Name)), row.Force, row.Type, seedOf(row.PicId)};
        }
        // These two assignments come after the loop and overwrite any look that a hero row gave to
        // the default ids.
        looks_[zq::kHeroPicDefault] = HeroLook{"Unknown", 0, 0, seedOf(zq::kHeroPicDefault)};
        looks_[zq::kDialogHeroPicDefault] = HeroLook{"Stranger", 0, 0, seedOf(zq::kDialogHeroPicDefault)};
        for (const auto& [picId, look] : looks_) {
            const Palette& pal = pal_;
            // A small factory: called with a framing, it returns the drawing function for it. The
            // look is copied into that function, since looks_ does not outlive the Planner.
            auto draw = [&pal, look](HeroFraming f) {
                return [&pal, look, f](Canvas& c) { drawHero(c, pal, look, f); };
            };
            // The two defaults split the framings between them: the dialog default gets only the
            // story picture, the general default gets the other three, and every other id gets all
            // four.
            if (picId != zq::kDialogHeroPicDefault) {
                add(zq::heroIconPic(picId), size("heroHead"), draw(HeroFraming::Head));
                add(zq::heroHalfPic(picId), size("heroHalf"), draw(HeroFraming::Half));
                add(zq::heroHandbookPic(picId), size("heroHandbook"), draw(HeroFraming::Handbook));
            }
            if (picId != zq::kHeroPicDefault)
                add(zq::dialogheroHalfPic(picId), size("heroStory"), draw(HeroFraming::Story));
        }
    }

    // ---- Star frames -----------------------------------------------------------------------------------

    void starFrames() {
        // Pairs a path rule with the size name and the way its pictures are drawn, so that one
        // loop can serve them all.
        struct Rule {
            PicPath (*rule)(PicNum);
            std::string_view size;
            bool frame;  // a frame with an open middle, else a background
            bool dim;    // the locked-tip background
        };
        // The order matters if two rules give the same path: the earlier one settles its size and
        // drawing.
        const Rule rules[] = {
            {zq::cardQualityByStar_card2Csd, "card2", false, false},
            {zq::cardQualityFrameStar_card2Csd, "card2", true, false},
            {zq::cardLockBgStar_card2Csd, "card2", false, true},
            {zq::cardQualityByStar2_card2Csd, "card2", false, false},
            {zq::cardFrameByStar_headCsd, "headFrame", true, false},
            {zq::cardQualityBgByStar_headCsd, "headQualityBg", false, false},
            {zq::cardFrameByStar_cardCsd, "cardFrame", true, false},
            {zq::cardQualityBgByStar_cardCsd, "cardQualityBg", false, false},
            {zq::heroQualityBgByStar, "heroQualityBg", false, false},
            {zq::cardFrameByStar_card3Csd, "card3Frame", true, false},
        };
        for (const Rule& r : rules) {
            // Each name is drawn for the highest star of 0 to 16 that gives it, so that a shared picture
            // takes the look of the tier it was named for (pb7 for stars 4 to 8 is the star-8 colour).
            std::map<std::string, int64_t> top;
            // Stars are visited upwards and each assignment overwrites the last, which leaves the
            // highest star. If stars 4 to 8 share a path, the entry ends as 8.
            for (int64_t s = 0; s <= 16; ++s) top[r.rule(s).path] = s;
            for (const auto& [path, s] : top) {
                const Palette& pal = pal_;
                const Rgba color = s == 0 ? pal.star(0) : pal.star(s);
                const bool glow = s >= pal.glowFromStar;
                // Tested on the highest star of the shared path, not on each star: a picture for
                // stars 4 to 8 is judged as star 8 and gets the plus ornaments.
                const bool plus = s == 4 || s == 6 || s == 8 || s == 10;
                // `empty` holds only for a path that star 0 shares with no higher star, and only
                // frames use it. The fields of the rule are copied because the table is gone when
                // the picture is drawn.
                const bool frame = r.frame, dim = r.dim, empty = s == 0;
                // The rule is called again because the map kept only the path, while add() needs
                // the load type too.
                add(r.rule(s), size(r.size), [&pal, color, glow, plus, frame, dim, empty](Canvas& c) {
                    if (frame)
                        drawTierFrame(c, pal, color, glow, plus, empty);
                    else
                        drawTierBackground(c, pal, dim ? color.mix(pal.ink, 0.55f) : color, glow && !dim);
                });
            }
        }
        // Job icons of the hero screens (frames) and of the labyrinth lists (files, with "all").
        std::set<int64_t> jobs = {0};
        // The set starts with 0, the value that draws every job, so that picture is planned even
        // if no hero row has type 0.
        for (const auto& row : cfg_.t_kd_cfg_hero()) jobs.insert(row.Type);
        for (int64_t j : jobs) {
            const Palette& pal = pal_;
            add(zq::heroTypePic(j), size("jobIcon"), [&pal, j](Canvas& c) { drawJobIcon(c, pal, j, true); });
            // The choice follows the path and not the job number. Any job that the rule sends to
            // the "_all" file is drawn as 0, so the picture is the same whichever of those jobs
            // claims it first.
            const int64_t shown =
                zq::heroTypePicForLabyrinth(j).path.find("_all") != std::string::npos ? 0 : j;
            add(zq::heroTypePicForLabyrinth(j), size("pillageIcon"),
                [&pal, shown](Canvas& c) { drawJobIcon(c, pal, shown, true); });
        }
    }

    // ---- Factions --------------------------------------------------------------------------------------

    void factions() {
        // The unaligned force and the two hidden ones are put in by hand, so their pictures exist
        // even when no hero row belongs to them.
        std::set<int64_t> forces = {0, static_cast<int64_t>(zq::ForceType::ForceTypeUnKnow1),
                                    static_cast<int64_t>(zq::ForceType::ForceTypeUnKnow2)};
        for (const auto& row : cfg_.t_kd_cfg_hero()) forces.insert(row.Force);
        const Palette& pal = pal_;
        for (int64_t f : forces) {
            const bool known = pal.factions.count(static_cast<int>(f)) > 0;
            add(zq::forceTypePic(f), size("campIcon"), [&pal, f](Canvas& c) {
                // The radius is half the width less a small margin that keeps the rim inside the
                // canvas: at a width of 40 the centre is at 20 and the radius is 18.5. The disc is
                // sized by the width alone.
                drawFactionEmblem(c, pal, f, c.width() / 2.f, c.height() / 2.f, c.width() / 2.f - 1.5f, true);
            });
            add(zq::forceTypeBigPic(f), size("campIconBig"), [&pal, f](Canvas& c) {
                drawFactionEmblem(c, pal, f, c.width() / 2.f, c.height() / 2.f, c.width() / 2.f - 2, true);
            });
            add(zq::froceBg_campTitCsd(f), size("campTitle"),
                [&pal, f](Canvas& c) { drawFactionTitle(c, pal, f); });
            add(zq::forceBgMaxPic(f), size("factionBackdrop"),
                [&pal, f](Canvas& c) { drawFactionBackdrop(c, pal, f); });
            // A force without a palette entry takes the hidden colour, so pal.faction() is asked
            // only for forces that the palette lists.
            const Rgba back = known ? pal.faction(f).mix(pal.ink, 0.4f) : pal.factionHidden;
            add(zq::summonCardBackForceBgPic(f), size("summonCardBack"),
                [&pal, f, back](Canvas& c) { drawCardBack(c, pal, f, back); });
            // All forces missing from the palette are drawn as force 0 here, so if several share
            // one path it does not matter which claims it.
            const int64_t shown = known ? f : 0;
            add(zq::forceTypeBigPicForLabyrinth(f), size("pillageIcon"), [&pal, shown](Canvas& c) {
                drawFactionEmblem(c, pal, shown, c.width() / 2.f, c.height() / 2.f, c.width() / 2.f - 2,
                                  true);
            });
            add(zq::cardForceBgPic(f), size("factionCardBg"),
                [&pal, f](Canvas& c) { drawFactionBackground(c, pal, f); });
            add(zq::headForceBgPic(f), size("factionHeadBg"),
                [&pal, f](Canvas& c) { drawFactionBackground(c, pal, f); });
        }
    }

    // ---- Items -----------------------------------------------------------------------------------------

    void items() {
        const Palette& pal = pal_;
        std::set<int64_t> qualities = {0};
        for (const auto& row : cfg_.t_kd_cfg_props()) {
            // Collected before the fragment branch leaves the loop early, so the qualities of
            // fragments get their frames as well.
            qualities.insert(row.Quality);
            const Rgba q = pal.quality(row.Quality);
            // Param4 may be empty, so it is tested before front(), which is undefined on an empty
            // container. Its first value is taken as a hero id.
            const auto* hero = row.Param4.empty() ? nullptr : cfg_.get_t_kd_cfg_hero_by(row.Param4.front());
            // All three conditions are needed. A row of type 3 whose hero or look cannot be found
            // falls through to the general item icon and still gets a picture.
            if (row.Type == 3 && hero && looks_.count(hero->PicId)) {
                const HeroLook look = looks_.at(hero->PicId);
                // The head goes first because it fills the canvas; the corner is then painted over
                // it.
                add(zq::itemIconPic(row.Pic), size("itemIcon"), [&pal, look, q](Canvas& c) {
                    drawHero(c, pal, look, HeroFraming::Head);
                    drawFragmentCorner(c, pal, q);
                });
                continue;
            }
            const std::string name = text(row.Name);
            const int64_t type = row.Type;
            // Seeded by picture number, so the variant does not depend on which item row claims
            // the picture. Type, quality colour and name do come from the first row.
            const uint32_t seed = seedOf(row.Pic);
            add(zq::itemIconPic(row.Pic), size("itemIcon"),
                [&pal, type, q, name, seed](Canvas& c) { drawItemIcon(c, pal, type, q, name, seed); });
        }
        for (const auto& row : cfg_.t_kd_cfg_equip()) qualities.insert(row.Quality);
        // Items and equipment share these frames, so the qualities of both tables are gathered
        // before any frame is planned. Quality 0 is always among them.
        for (int64_t q : qualities) {
            const Rgba col = pal.quality(q);
            const bool glow = q >= pal.glowFromQuality;
            add(zq::itemQualityPic(q), size("qualityFrame"),
                [&pal, col, glow](Canvas& c) { drawQualityFrame(c, pal, col, glow); });
        }
    }

    void equipment() {
        const Palette& pal = pal_;
        // Gathered while the icons are planned, so marks and job icons are made only for qualities
        // and wearers that occur in the equipment table.
        std::set<int64_t> qualities, wearers;
        for (const auto& row : cfg_.t_kd_cfg_equip()) {
            qualities.insert(row.Quality);
            wearers.insert(row.HeroTpye);
            const int64_t part = row.Type;
            const Rgba q = pal.quality(row.Quality);
            const bool plus = zq::qualityHasPlusMark(row.Quality);
            add(zq::equipIconPic(row.Pic), size("itemIcon"),
                [&pal, part, q, plus](Canvas& c) { drawEquipIcon(c, pal, part, q, plus); });
        }
        for (int64_t q : qualities) {
            // The mark's name is that of the plus quality; its colour is the colour's step.
            const Rgba col = pal.quality(q);
            add(zq::QualityTypeIcOnEquip(q), size("plusMark"),
                [&pal, col](Canvas& c) { drawPlusMark(c, pal, col); });
        }
        for (int64_t w : wearers) {
            // Wearers are equipment slots here, compared with the slot constants; the icon shows the
            // job of the same bit.
            add(zq::JobTypeOnEquip(w), size("equipJob"),
                [&pal, w](Canvas& c) { drawJobIcon(c, pal, w, true); });
        }
    }

    void skills() {
        const Palette& pal = pal_;
        // The default and the three pictures with blood are planned even if no skill row uses
        // them. The same three numbers are repeated in the test for `blood` below, and the two
        // lists must agree.
        std::set<int64_t> pics = {zq::kSkillPicDefault, 330026, 330011, 331254};
        for (const auto& row : cfg_.t_kd_cfg_skill()) pics.insert(row.Pic);
        for (int64_t pic : pics)
            for (int64_t showBood : {0, 1}) {
                const PicPath path = zq::skillIconPic(pic, showBood);
                // The rule's answer tells which version this is, not the flag passed in. The
                // search covers the whole path, so it counts on no folder name after a slash
                // starting with "b".
                const bool bloodless = path.path.find("/b") != std::string::npos;
                const bool blood = !bloodless && (pic == 330026 || pic == 330011 || pic == 331254);
                // Picture 0 borrows the default's seed and so looks like it. Both versions of a
                // skill share a seed, which leaves the splashes as their only difference.
                const uint32_t seed = seedOf(pic == 0 ? zq::kSkillPicDefault : pic);
                add(path, size("skillIcon"),
                    [&pal, seed, blood](Canvas& c) { drawSkillIcon(c, pal, seed, blood); });
            }
    }

    void attributes() {
        const Palette& pal = pal_;
        for (std::string_view key :
             {"numHp", "numAtk", "numSpd", "numCom", "numDef", "numDex", "numAgl", "numCri", "numCriDmg",
              "numDefBreak", "numResist", "numDmgReduce", "numSkillDmg", "numSoulDmg"}) {
            const PicPath p = zq::attriIconByKey(key);
            // The icon number is read back from the file name, so "x/12.png" gives 12. Every key
            // in the list must lead to a name that starts with a number, because std::stoll throws
            // otherwise and ends the planning.
            const int64_t n = std::stoll(stemOf(p.path));
            add(p, size("attrIcon"), [&pal, n](Canvas& c) { drawAttrIcon(c, pal, n); });
        }
    }

    // ---- Players and features --------------------------------------------------------------------------

    void players() {
        const Palette& pal = pal_;
        for (int64_t badge = 1; badge <= zq::UnionFlagLimit; ++badge)
            add(zq::unionFlagPic(badge), size("unionBadge"),
                [&pal, badge](Canvas& c) { drawUnionBadge(c, pal, badge); });
        std::set<int64_t> techs = {zq::kTechIconFallback};
        for (const auto& row : cfg_.t_kd_cfg_tech()) techs.insert(row.Pic);
        for (int64_t pic : techs) {
            // The picture number carries the position: 377203 gives faction 2 and row 3. Numbers
            // below 377000 or with another layout would give meaningless positions.
            const int64_t faction = (pic - 377000) / 100, row = pic % 100;
            add(zq::setTechIcon(pic), size("techIcon"),
                [&pal, faction, row](Canvas& c) { drawTechIcon(c, pal, faction, row); });
        }
        std::map<int64_t, std::string> flags = {{zq::kCountryFallback, "--"}};
        // Assignment makes the last row of a picture number win here, unlike in the other steps,
        // and a nation that uses the fallback number replaces its "--".
        for (const auto& row : cfg_.t_kd_cfg_nation()) flags[row.pic] = row.code;
        for (const auto& [pic, code] : flags) {
            const std::string shown = code;
            add(zq::setCountryIcon(pic), size("countryFlag"),
                [&pal, shown](Canvas& c) { drawCountryFlag(c, pal, shown); });
        }
        // A task's icon shows what it counts; the first row of a picture number names it.
        auto task = [&](int64_t pic, int64_t kind) {
            add(zq::taskIconPic(pic), size("taskIcon"), [&pal, kind](Canvas& c) { drawTaskIcon(c, pal, kind); });
        };
        // Daily tasks go first, so a picture number used by both tables shows what the daily task
        // counts.
        for (const auto& row : cfg_.t_kd_cfg_daily_task()) task(row.Pic, row.Type);
        for (const auto& row : cfg_.t_kd_cfg_weekly_task()) task(row.Pic, row.Type);
        std::set<int64_t> chests = {zq::kBossChestDefault};
        for (const auto& row : cfg_.t_kd_cfg_boss_reward()) chests.insert(row.Pic);
        for (const auto& row : cfg_.t_kd_cfg_boss_reward2()) chests.insert(row.Pic);
        for (int64_t pic : chests) {
            // The grade is the distance from a fixed base, so picture 310223 is grade 3. The set
            // merges both reward tables and the default.
            const int64_t grade = pic - 310220;
            add(zq::bossChestPic(pic), size("bossChest"),
                [&pal, grade](Canvas& c) { drawBossChest(c, pal, grade); });
        }
        for (int64_t place = 1; place <= 3; ++place)
            add(zq::arenaHeadFramePic(place), size("arenaFrame"),
                [&pal, place](Canvas& c) { drawArenaFrame(c, pal, place); });
        // Rows may repeat a background, label or item number; add() keeps the first and drops the
        // repeats.
        for (const zq::MallCfgRow& row : zq::MallCfgTable) {
            const int64_t bg = row.picId, label = row.labelId, item = row.item;
            add(zq::mallTopBgPic(bg), size("mallTopBg"),
                [&pal, bg](Canvas& c) { drawMallPicture(c, pal, "bg", bg); });
            add(zq::mallBottomIconPic(label), size("mallLabel"),
                [&pal, label](Canvas& c) { drawMallPicture(c, pal, "label", label); });
            add(zq::mallItemIconPic(item), size("mallItem"),
                [&pal, item](Canvas& c) { drawMallPicture(c, pal, "item", item); });
        }
        // The gold packs' pictures by icon_id (the sample catalogue uses 1 to 6).
        for (int64_t n = 1; n <= 6; ++n)
            add(zq::mallGold_goldChargeIcon(n), size("mallItem"),
                [&pal, n](Canvas& c) { drawMallPicture(c, pal, "gold", n); });
        // These use the size of the mall labels. Should a shop path equal a mall path, the mall's
        // picture stays, since it was claimed first.
        for (const zq::ShopCfgRow& row : zq::ShopCfgTable) {
            const int64_t pic = row.picId;
            add(zq::shopBottomIconPic(pic), size("mallLabel"),
                [&pal, pic](Canvas& c) { drawMallPicture(c, pal, "shop", pic); });
        }
    }

    // ---- Campaign map --------------------------------------------------------------------------------

    // Every node that is no big node shows the plain marker the marker rule names for its state (a cleared
    // one shows none); the big nodes' markers are the map skeletons' rigs.
    void campaign() {
        const Palette& pal = pal_;
        const Rgba lit = pal.gold.mix(Rgba{200, 90, 40, 255}, 0.3f);
        for (const auto& row : cfg_.t_kd_cfg_stage_point()) {
            // Big nodes must be skipped before the marker rule is asked, as it is used here for
            // plain nodes only.
            if (zq::isBigNode(row.Type)) continue;
            for (const auto state :
                 {zq::NodeMarkState::NotReached, zq::NodeMarkState::Current, zq::NodeMarkState::Cleared}) {
                const NodeLook look = state == zq::NodeMarkState::NotReached ? NodeLook::Locked
                                      : state == zq::NodeMarkState::Current  ? NodeLook::Current
                                                                             : NodeLook::Cleared;
                // The path depends on the state alone, so the first plain node claims the markers
                // and later rows add nothing. A state without a marker gives an empty path, which
                // add() drops.
                add(PicPath{std::string(zq::nodePlainIcon(state)), zq::kLoadFile}, size("nodeMarker"),
                    [&pal, lit, look](Canvas& c) { drawNodeMarker(c, pal, lit, "", look); });
            }
        }
    }

    const zq::CfgMgr& cfg_;
    const Look& look_;
    // Refers into the caller's Look and not to a copy, which is why drawing functions may hold on
    // to it after the Planner is gone.
    const Palette& pal_;
    // Keyed by picture id, not hero id, so heroes that share a picture share a look.
    std::map<int64_t, HeroLook> looks_;
    // Keyed by path; serves both as the record of claims and as the result.
    std::map<std::string, Job> jobs_;
    std::vector<std::string> warnings_;
};

}  // namespace

// Trailing spaces go first, or the last word would come out empty: "Red Fox " gives "Fox". A
// single word is returned whole, and an empty or blank name gives an empty string.
std::string heroShortName(std::string_view fullName) {
    while (!fullName.empty() && fullName.back() == ' ') fullName.remove_suffix(1);
    size_t space = fullName.rfind(' ');
    return std::string(space == std::string_view::npos ? fullName : fullName.substr(space + 1));
}

// The Planner is a temporary that ends with this call, so a drawing function added to it must not
// capture `this` or refer to its members.
Plan planArt(const zq::CfgMgr& cfg, const Look& look) {
    return Planner(cfg, look).run();
}

}  // namespace artgen
