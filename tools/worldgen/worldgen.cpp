// worldgen: writes every design table of res/conf from a compact description of the sample world.
//
//   worldgen --out <dir> [--world world.json] [--texts texts.json] [--given <dir>] [--schema <dir>]
//            [--spine <dir>]
//
// Sections
//   Inputs      the table schema, the given rows, the texts
//   Building    one function per table group, each filling rows by field name
//   Output      merge with the given rows, write one file per table, lang.json's companions, checks
//   Skeletons   with --spine: one timing description per fight animation the tables and the playback
//               name, with the animations the playback plays and their "hit" and "sound" events
//
// Given rows win: every row of tools/worldgen/given/<table>.json is written as it stands and a generated
// row with the same key is dropped, so the rows the tables were designed around stay exactly as given.
// One exception: in the tables world.json lists under givenTextsLeftOpen, the design left the texts open
// and the given rows carry 0 there; such a 0 text id takes the id the generated row of that key names.
// Everywhere else a 0 text id means "none" (a dialogue step without a tip) and stays.
// The given folder, not the output folder, is the source, so a run never feeds on its own output and
// changing a formula here changes every row it made. Columns follow the given file (lang keeps its twelve
// languages) or, for a table without one, the schema; a column a generated row leaves out gets its kind's
// empty value. The run fails, writing nothing, when a text id that a row names has no text.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Inputs
// ---------------------------------------------------------------------------------------------------------

struct Field {
    // Name and kind stay plain text here; the kind is used for choosing an empty value and for
    // finding the text id columns.
    std::string name;
    std::string kind;
};
// key is the name of the column that identifies a row. main looks up its position in the given
// file, since columns there may stand in another order than in the schema.
struct TableSchema {
    std::string name;
    std::string key;
    std::vector<Field> fields;
};

// Prints one line and ends the process with exit code 1. Being noreturn, it lets readJson and the
// lookups of World end without a return value.
[[noreturn]] void fail(const std::string& why) {
    std::cerr << "worldgen: " << why << "\n";
    std::exit(1);
}

// Parse errors are caught here so the message names the file; the library's own text gives just
// the position in it.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) fail("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        fail(file.string() + ": " + e.what());
    }
}

// Reads name, key and fields with no checks of its own beyond what the JSON conversions demand;
// tablegen is the tool that reports schema faults in detail. The result is a map, so the tables
// are later worked through by name whatever order the directory lists the files in.
std::map<std::string, TableSchema> readSchema(const fs::path& dir) {
    std::map<std::string, TableSchema> tables;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    for (const auto& f : files) {
        json s = readJson(f);
        // A schema file may hold just the catalogue lists, which this tool has no use for.
        if (!s.contains("tables")) continue;
        for (const auto& t : s["tables"]) {
            TableSchema ts{t["name"], t["key"], {}};
            for (const auto& fl : t["fields"]) ts.fields.push_back({fl["name"], fl["kind"]});
            tables[ts.name] = std::move(ts);
        }
    }
    return tables;
}

using Tri = std::array<std::string, 3>;  // en, zh_CN, zh_TW

// Demands exactly three entries, so a missing translation in world.json or texts.json stops the
// run instead of shifting the languages.
Tri tri(const json& j) {
    if (!j.is_array() || j.size() != 3) fail("a text must be [en, zh_CN, zh_TW]: " + j.dump());
    return {j[0].get<std::string>(), j[1].get<std::string>(), j[2].get<std::string>()};
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. Replacing X by XX in "aXb" gives "aXXb" and
    // continues at position 3; searching again from the hit would find the new X forever.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A text template with {name}-style slots filled per language.
Tri fill(const Tri& t, const std::map<std::string, Tri>& slots) {
    // A slot without an entry in the map stays as written, so a "{1}" meant for the running game
    // survives this step.
    Tri out = t;
    for (size_t l = 0; l < 3; ++l)
        for (const auto& [k, v] : slots) out[l] = replaceAll(out[l], "{" + k + "}", v[l]);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------------------

using Row = json;  // an object by field name

// One line per entry of "heroes" in world.json, standing for all star forms of that hero. heroes()
// fills it, and skills, fragments, enemy teams and the tower read it afterwards.
struct HeroLine {
    // index is the position in world.json, counted from 0. Text ids, figure and animations derive
    // from it, so inserting a hero in the middle of the list renumbers those of every hero after
    // it; appending does not.
    int64_t code = 0, job = 0, force = 0, maxStar = 16, index = 0;
    bool gallery = true;
    Tri name;
    int64_t nameId = 0;
    int64_t comic = 0, attackComic = 0;
    int64_t picId = 0;
};

// The last two digits hold star minus one: code 101 at star 1 is 1010100, at star 5 it is 1010104.
// The next star of a line is therefore id + 1, which the fuse and awaken rows rely on.
int64_t heroId(int64_t code, int64_t star) {
    return 1000000 + code * 100 + (star - 1);
}
// Job codes are single bits: 1, 2, 4 and 8 become 0, 1, 2 and 3. Any other code also ends up as 3.
int64_t jobIndex(int64_t job) {
    return job == 1 ? 0 : job == 2 ? 1 : job == 4 ? 2 : 3;
}
// Code 101, slot 1, level 2 gives 7010112. Level and slot have one digit each, so a tenth level
// would run into the next slot's numbers.
int64_t skillId(int64_t code, int64_t slot, int64_t level) {
    return 7000000 + code * 100 + slot * 10 + level;
}

// Makes every generated row in memory, keyed by table and row id, and collects the texts those
// rows need. It writes no file: main merges the rows with the given ones afterwards. The given
// tables are read here as patterns and starting points.
class World {
public:
    // The fixed texts are registered before any builder runs, so a builder that reuses one of
    // their ids with other words is stopped. Faction and job names are set up here because heroes,
    // equipment, treasures and techs put them into their own texts.
    World(json world, json texts, std::map<std::string, json> given)
        : w_(std::move(world)), t_(std::move(texts)), given_(std::move(given)) {
        // JSON object names are texts, so ids used as names have to be turned into numbers.
        for (const auto& [id, v] : t_["texts"].items()) text(std::stoll(id), tri(v));
        for (const auto& [k, v] : w_["factions"].items())
            factionName_[v["code"].get<int64_t>()] = tri(v["name"]);
        for (const auto& [k, v] : w_["jobs"].items()) jobName_[v["code"].get<int64_t>()] = tri(v["name"]);
    }

    // The order matters. heroes() fills lines_, which skills, fragments and enemy teams read.
    // campaign() makes the nodes and district names that modes() builds on, and collects stories
    // that tutorial() turns into lines. Call it once per World.
    void build() {
        heroes();
        heroSkills();
        levels();
        effects();
        equipment();
        items();
        campaign();
        tutorial();
        wheels();
        modes();
    }

    const std::map<std::string, std::map<int64_t, Row>>& rows() const { return rows_; }
    const std::map<int64_t, Tri>& texts() const { return texts_; }
    const json& lanTexts() const { return t_["lan"]; }

    // Registers a text; the same id twice must carry the same text.
    int64_t text(int64_t id, const Tri& t) {
        // emplace leaves an existing entry alone, so the comparison below is against the first
        // text given for the id. Returning the id lets callers register a text in the middle of a
        // row.
        auto [it, fresh] = texts_.emplace(id, t);
        if (!fresh && it->second != t)
            fail("text id " + std::to_string(id) + " is given two different texts");
        return id;
    }

private:
    // The first row made under a key stays; a later one with the same key is dropped without a
    // message, so the id formulas have to keep rows apart.
    void add(const std::string& table, int64_t key, Row row) { rows_[table].emplace(key, std::move(row)); }

    // The given rows of a table as objects by field name.
    std::vector<Row> givenRows(const std::string& table) const {
        // A table without a given file yields an empty list, so a builder that loops over its
        // given rows then makes nothing.
        std::vector<Row> out;
        auto it = given_.find(table);
        if (it == given_.end()) return out;
        const json& fields = it->second["fields"];
        for (const auto& r : it->second["rows"]) {
            Row o = json::object();
            // Pairs column names with cells up to the shorter of the two. A row with fewer cells
            // gives an object without the trailing fields.
            for (size_t i = 0; i < fields.size() && i < r.size(); ++i) o[fields[i].get<std::string>()] = r[i];
            out.push_back(std::move(o));
        }
        return out;
    }

    // --- heroes -------------------------------------------------------------------------------------------

    void heroes() {
        // Cast animations that exist in the animation table; a line's figure is its active skill's cast.
        static const std::vector<int64_t> casts = {
            441502, 441501, 441503, 441504, 441505, 441506, 441507, 441508, 442501, 442502, 442503, 442504,
            442505, 442506, 442507, 442508, 443501, 443502, 443504, 443505, 443506, 443507, 443508, 444501,
            444502, 444503, 444504, 444505, 444506, 444508, 444509, 445502, 445503, 446502, 446503};
        // 20 attack animations against 35 casts: the two lists wrap at different points, so lines
        // that share a cast do not automatically share an attack.
        static const std::vector<int64_t> attacks = {440116, 440100, 440101, 440102, 440103, 440104, 440105,
                                                     440110, 440111, 440112, 440113, 440114, 440115, 440117,
                                                     440118, 440130, 440140, 440141, 440150, 440160};
        const json& stats = w_["heroStats"];
        const double growth = stats["starGrowth"];
        const Tri info = tri(w_["heroTexts"]["info"]), tips = tri(w_["heroTexts"]["tips"]);
        // Goes up once per line at the end of the loop and feeds every per-line number below.
        int64_t index = 0;
        for (const auto& h : w_["heroes"]) {
            HeroLine line;
            line.code = h["code"];
            line.job = h["job"];
            // Without an entry of its own the faction is the hundreds of the code: 401 gives 4.
            line.force = h.value("force", line.code / 100);
            line.maxStar = h.value("maxStar", 16);
            line.gallery = h.value("gallery", true);
            line.name = tri(h["name"]);
            line.index = index;
            // Names start at 425101, infos at 426101 and tips at 427101, which leaves room for
            // 1000 lines before one range reaches the next.
            line.nameId = text(425101 + index, line.name);
            line.comic = casts[static_cast<size_t>(index) % casts.size()];
            // The first lines take the picture of their cast; the lines after them, which reuse a cast, get a
            // picture of their own, so no two lines share a face.
            line.picId =
                static_cast<size_t>(index) < casts.size() ? line.comic - 440000 + 320000 : 329000 + index;
            line.attackComic = attacks[static_cast<size_t>(index) % attacks.size()];
            // at() throws when a hero names a faction or job code that world.json does not define,
            // so a typo does not end up as an empty name.
            const std::map<std::string, Tri> slots = {{"name", line.name},
                                                      {"faction", factionName_.at(line.force)},
                                                      {"job", jobName_.at(line.job)}};
            const int64_t infoId = text(426101 + index, fill(info, slots));
            const int64_t tipsId = text(427101 + index, fill(tips, slots));
            const json& base = stats["byJob"][std::to_string(line.job)];
            // Lines that reach 16 stars end at level 240, shorter ones at 100.
            const int64_t topLevel = line.maxStar >= 16 ? 240 : 100;
            for (int64_t star = 1; star <= line.maxStar; ++star) {
                // The exponent is star - 1, so star 1 has the plain base values. With a base of
                // 1000 and a growth of 1.5, star 3 would have 1000 * 1.5 * 1.5 = 2250. HP and ATK
                // grow this way; DEF and SPD below are the same at every star.
                const double k = std::pow(growth, static_cast<double>(star - 1));
                const int64_t hp = std::lround(base["HP"].get<double>() * k);
                const int64_t atk = std::lround(base["ATK"].get<double>() * k);
                const int64_t def = base["DEF"], spd = base["SPD"];
                int64_t passives = 0;
                std::array<int64_t, 3> pas{0, 0, 0};
                // Passive p opens at star 1 + 2p, that is at 3, 5 and 7. Passive 1 sits in skill
                // slot 2, because slots 0 and 1 are the attack and the active skill. The comma
                // keeps the count under the same condition: star 5 has two passives.
                for (int64_t p = 1; p <= 3; ++p)
                    if (star >= 1 + 2 * p)
                        pas[static_cast<size_t>(p - 1)] = skillId(line.code, p + 1, 1), ++passives;
                // Up to star 3 the cap is 100, then 11 more per star: 111 at star 4, 232 at star
                // 15. The last star of a line takes the line's top level instead.
                const int64_t maxLev = star == line.maxStar
                                           ? topLevel
                                           : std::min<int64_t>(240, star <= 3 ? 100 : 100 + (star - 3) * 11);
                // NextHero is 0 at the last star, which ends the chain. The ShowSkill numbers
                // follow the open passives: with two of them they are 160 * 3 = 480 and 100 * 3 =
                // 300. Fields are matched to columns by name in main, so the names must be spelled
                // as in the table, odd ones included.
                Row r = {{"Id", heroId(line.code, star)},
                         {"Name", line.nameId},
                         {"Info", infoId},
                         {"PicId", line.picId},
                         {"Code", line.code},
                         {"Star", star},
                         {"NextHero", star < line.maxStar ? heroId(line.code, star + 1) : 0},
                         {"UpStar", json::array()},
                         {"Level", 1},
                         {"MaxLev", maxLev},
                         {"Force", line.force},
                         {"Type", line.job},
                         {"HP", hp},
                         {"ATK", atk},
                         {"DEF", def},
                         {"SPD", spd},
                         {"HPUp", hp},
                         {"ATKUp", atk},
                         {"DEFUp", def},
                         {"SPDUp", 20},
                         {"SkillAttack", skillId(line.code, 0, 1)},
                         {"SkillActive", skillId(line.code, 1, 1)},
                         {"SkillPas1", pas[0]},
                         {"SkillPas2", pas[1]},
                         {"SkillPas3", pas[2]},
                         {"Skin", 1 + index % 2},
                         {"MaxStarNow", line.maxStar},
                         {"ShowSkill", json::array({json::array({9303, 160 * (passives + 1)}),
                                                    json::array({9301, 100 * (passives + 1)})})},
                         {"Spine", 512006 + index},
                         {"Order", 60000 + line.code},
                         {"Face", 1},
                         {"Face2", 0},
                         {"COM", 15 + 10 * (star - 1)},
                         {"COMUp", 15 + 10 * (star - 1)},
                         {"Recycle", json::array()},
                         {"MaxStarLev", topLevel},
                         {"Tips", tipsId}};
                add("t_kd_cfg_hero", heroId(line.code, star), r);
            }
            // Star-ups by consuming heroes up to the 8-star tier, then the awakening steps.
            if (line.maxStar >= 8) {
                // tier is the star minus one, so the id below is the row of star tier + 1 and id +
                // 1 the star after it. The loop makes five rows, from star 3 to 4 up to star 7 to
                // 8, which is why the line must reach 8 stars.
                for (int64_t tier = 2; tier <= 6; ++tier) {
                    const int64_t id = heroId(line.code, tier + 1);
                    Row f = {{"Id", id},       {"TargetId", id + 1}, {"Force", line.force},
                             {"Material1", 0}, {"No1", 0},           {"Material2", 0},
                             {"No2", 0}};
                    // The comma sets material and number together under one condition. Material1
                    // takes the id of a particular hero row: tiers 2 and 4 ask for copies of the
                    // row itself, tier 6 for the star below, id - 1. Material2 takes a small
                    // number and not a row id.
                    if (tier == 2) f["Material1"] = id, f["No1"] = 2;
                    if (tier == 3) f["Material2"] = 4, f["No2"] = 2;
                    if (tier == 4) f["Material1"] = id, f["No1"] = 1;
                    if (tier == 5) f["Material2"] = 6, f["No2"] = 2;
                    if (tier == 6) f["Material1"] = id - 1, f["No1"] = 1;
                    add("t_kd_cfg_hero_fuse", id, f);
                }
                // Stops one short of the last star, since the last has nothing to become. A line
                // of 16 stars gets the rows of stars 7 to 15, a line of 8 stars the row of star 7
                // alone.
                for (int64_t tier = 6; tier + 1 < line.maxStar; ++tier) {
                    const int64_t id = heroId(line.code, tier + 1);
                    // Tier 6 has its own material mix, and the later tiers share another. SoulNo
                    // rises by 1000 a tier: 2000 at tier 6, 10000 at tier 14.
                    Row a = {{"Id", id},
                             {"NextStarHero", id + 1},
                             {"Force", line.force},
                             {"Material1", 0},
                             {"No1", 0},
                             {"Material2", tier == 6 ? 5 : 6},
                             {"No2", tier == 6 ? 4 : 1},
                             {"Material3", tier == 6 ? 0 : 5},
                             {"No3", tier == 6 ? 0 : 2},
                             {"Material4", 0},
                             {"No4", 0},
                             {"SoulNo", 1000 * (tier - 4)}};
                    add("t_kd_cfg_hero_awaken", id, a);
                }
            }
            lines_.push_back(line);
            ++index;
        }
    }

    // Makes one row per line that says which skill id applies in which level band, then the skill
    // rows themselves. Needs lines_ from heroes(), and uses the same skillId formula as the hero
    // rows so that their references match.
    void heroSkills() {
        // Each band start becomes part of a column name, such as "SkillActive_81". A name that is
        // not a column of the table is left out when the row is laid out, so a new band needs the
        // column too.
        static const std::vector<int64_t> bands = {1, 11, 21, 41, 61, 81, 101, 121, 141, 161, 181, 201, 221};
        // The position in this list is the slot number of skillId, so the order cannot change
        // without changing the ids.
        static const std::vector<std::string> slotNames = {"SkillAttack", "SkillActive", "SkillPas1",
                                                           "SkillPas2", "SkillPas3"};
        // Hero level from which each skill level of a slot applies.
        static const std::vector<std::vector<int64_t>> unlocks = {
            {1}, {1, 81, 161}, {21, 101, 181}, {41, 121, 201}, {61, 141, 221}};
        // Must have the shape of the unlock list above: one entry per slot and, in it, one per
        // level, because both are read with the same s and l. activeAtk likewise needs one value
        // per level of slot 1.
        static const std::vector<std::vector<std::string>> views = {
            {""},
            {"80%-10%-2-10%-3", "100%-20%-2-15%-3", "150%-30%-2-30%-3"},
            {"16%-10%", "28%-20%", "40%-30%"},
            {"60%", "80%", "100%"},
            {"50%-30%-3", "70%-40%-3", "90%-50%-3"}};
        static const std::vector<int64_t> activeAtk = {800, 1000, 1500};
        // The 0 of slot 0 stands for no picture and is not shifted by job further down.
        static const std::vector<int64_t> pics = {0, 330003, 331202, 330029, 330017};
        for (const auto& line : lines_) {
            const int64_t j = jobIndex(line.job);
            const json& jt = w_["skillTexts"][std::to_string(line.job)];
            Row hs = {{"Id", line.code}};
            for (int64_t b : bands)
                for (size_t s = 0; s < 5; ++s) {
                    int64_t id = 0;
                    // The thresholds rise, so the last one that fits wins. For slot 1 (1, 81, 161)
                    // band 101 gives level 2. For slot 2, which starts at 21, band 11 fits none
                    // and the id stays 0.
                    for (size_t l = 0; l < unlocks[s].size(); ++l)
                        if (unlocks[s][l] <= b)
                            id = skillId(line.code, static_cast<int64_t>(s), static_cast<int64_t>(l + 1));
                    hs[slotNames[s] + "_" + std::to_string(b)] = id;
                }
            for (size_t s = 0; s < 5; ++s) {
                json show = json::array();
                // The plain attack gets an empty list; the other slots list each skill id with the
                // hero level that opens it.
                if (s > 0)
                    for (size_t l = 0; l < unlocks[s].size(); ++l)
                        show.push_back(
                            {skillId(line.code, static_cast<int64_t>(s), static_cast<int64_t>(l + 1)),
                             unlocks[s][l]});
                hs[slotNames[s] + "_show"] = show;
            }
            add("t_kd_cfg_hero_skill", line.code, hs);

            for (size_t s = 0; s < 5; ++s) {
                int64_t nameId = 0, explainId = 0;
                if (s > 0) {
                    // The texts belong to the job, not to the hero: lines of one job register the
                    // same ids with the same words, which text() accepts. With job index 1 and
                    // slot 3 the name id is 430001 + 10 + 2 = 430013. skillTexts has no entry for
                    // slot 0, hence s - 1.
                    const json& st = jt[s - 1];
                    nameId = text(430001 + j * 10 + static_cast<int64_t>(s) - 1, tri(st[0]));
                    explainId = text(435611 + j * 10 + static_cast<int64_t>(s) - 1, tri(st[1]));
                }
                for (size_t l = 0; l < unlocks[s].size(); ++l) {
                    const int64_t level = static_cast<int64_t>(l + 1);
                    // Each inner list is one effect with its id first. Slot 1 at level 2 gets 9012
                    // with 100 * 2 = 200 and 9314 with 100 + 50 = 150. Slot 0 keeps the empty
                    // list.
                    json effect = json::array();
                    if (s == 1)
                        effect = {{9012, 3, 0, 2, 100 * level},
                                  {9314, 3, 100 + 50 * (level - 1), 3, 0, 104, 99}};
                    if (s == 2) effect = {{9303, 0, 160 + 120 * (level - 1)}, {9301, 0, 100 * level}};
                    if (s == 3)
                        effect = json::array({json::array({9015, 4, 400 + 200 * level, 0, 0, 118, 11})});
                    if (s == 4)
                        effect =
                            json::array({json::array({9303, 4, 300 + 100 * (level - 1), 3, 0, 115, 500, 1})});
                    // The picture moves by 100 per job index: slot 1 of job index 2 uses 330003 +
                    // 200 = 330203. Attack and active skill carry the line's animations, passives
                    // 0.
                    Row r = {{"Id", skillId(line.code, static_cast<int64_t>(s), level)},
                             {"Name", nameId},
                             {"Explain", explainId},
                             {"Pic", pics[s] == 0 ? 0 : pics[s] + j * 100},
                             {"Comic", s == 0   ? line.attackComic
                                       : s == 1 ? line.comic
                                                : 0},
                             {"Level", level},
                             {"Type", s == 0   ? 1
                                      : s == 1 ? 2
                                               : 3},
                             {"ATK_Skill", s == 0   ? 1000
                                           : s == 1 ? activeAtk[l]
                                                    : 0},
                             {"Trigger", s == 0   ? 101
                                         : s == 1 ? 201
                                                  : 301},
                             {"Target", s == 0   ? 11
                                        : s == 1 ? 16
                                                 : 99},
                             {"Effect", effect},
                             {"ViewParm", views[s][l]}};
                    add("t_kd_cfg_skill", skillId(line.code, static_cast<int64_t>(s), level), r);
                }
            }
        }
    }

    // --- levels
    // ---------------------------------------------------------------------------------------------

    void levels() {
        // Makes the hero level and player level tables from 1 to their caps in world.json.
        const json& lv = w_["levels"];
        const int64_t heroCap = lv["heroLevelCap"], playerCap = lv["playerLevelCap"],
                      gate = lv["trainerGateFrom"];
        // Running totals of what the levels before the current one cost. They are added to after
        // the row is made, so a row holds the cost of reaching its level and not of leaving it.
        int64_t sumExp = 0, sumGold = 0;
        for (int64_t l = 1; l <= heroCap; ++l) {
            // Whole-number arithmetic without loss: of l - 1 and l + 4 one is even, so the
            // division by 2 is exact. Levels 1, 2 and 3 cost 100, 115 and 135 experience, and
            // levels 1 and 2 cost 50 and 120 gold.
            const int64_t exp = 100 + 5 * (l - 1) * (l + 4) / 2, gold = 10 * l * l + 40 * l;
            json recycle = json::array();
            // Level 2 gives back 100 of item 1002 and 50 of item 1001, exactly the cost of level
            // 1. Level 1 has cost nothing and gives back nothing.
            if (l > 1) recycle = {{1, 1002, sumExp}, {1, 1001, sumGold}};
            // Dust starts with 10 at level 100. The division in HPUp and ATKUp comes before the
            // multiplication, which makes steps of ten: level 10 gives 0, level 11 gives 10, level
            // 25 gives 20.
            Row r = {{"level", l},
                     {"exp", exp},
                     {"gold", gold},
                     {"Recycle", recycle},
                     {"Dust", l >= 100 ? 10 * (l - 99) : 0},
                     {"LimitLv", l < gate ? 1 : l},
                     {"HPUp", (l - 1) / 10 * 10},
                     {"ATKUp", (l - 1) / 10 * 10}};
            add("t_kd_cfg_hero_level", l, r);
            sumExp += exp;
            sumGold += gold;
        }
        for (int64_t l = 1; l <= playerCap; ++l) {
            // From level 6 on it rises by one every five levels: 3 at level 10, 4 at level 11, 5
            // at level 16.
            const int64_t collection = l == 1 ? 1 : l <= 5 ? 2 : l <= 10 ? 3 : 3 + (l - 6) / 5;
            // The reward steps up every ten levels from level 2: levels 2 to 11 pay 10, level 12
            // pays 20. Level 1, where a player starts, pays nothing.
            Row r = {{"Level", l},
                     {"Exp", 25 * l * (l + 7)},
                     {"Reward",
                      l == 1 ? json::array() : json::array({json::array({2, 0, 10 * (1 + (l - 2) / 10)})})},
                     {"Collection1", collection},
                     {"Collection2", collection},
                     {"Collection3", collection},
                     {"Reward11", 2400},
                     {"Reward12", 16500},
                     {"Reward21", 2880},
                     {"Reward22", 18150},
                     {"Reward3", 100}};
            add("t_kd_cfg_player_level", l, r);
        }
    }

    // --- effects
    // --------------------------------------------------------------------------------------------

    void effects() {
        // Attribute names by index; 1, 2 and 5 are the ids the given texts already use.
        static const std::vector<Tri> attrs = {{"", "", ""},
                                               {"HP", "生命", "生命"},
                                               {"Attack", "攻击", "攻擊"},
                                               {"Defence", "防御", "防禦"},
                                               {"Speed", "速度", "速度"},
                                               {"Crit damage", "暴击伤害", "暴擊傷害"},
                                               {"Crit chance", "暴击率", "暴擊率"},
                                               {"Armour break", "破甲", "破甲"},
                                               {"Hit", "命中", "命中"},
                                               {"Dodge", "闪避", "閃避"},
                                               {"Skill damage", "技能伤害", "技能傷害"},
                                               {"Soul damage", "灵魂伤害", "靈魂傷害"},
                                               {"Control resistance", "控制抵抗", "控制抵抗"},
                                               {"Damage reduction", "伤害减免", "傷害減免"},
                                               {"Faction gear bonus", "阵营装备加成", "陣營裝備加成"}};
        // The text id is 410900 plus the attribute's position in the list, so several effects on
        // one attribute share a name. Reordering the list would put other words under the ids that
        // are already fixed by the given texts.
        auto name = [&](int64_t attr) { return text(410900 + attr, attrs[static_cast<size_t>(attr)]); };
        // {id, attribute, Param, Impact}: rates are per mille shown as percent, multipliers combine by
        // product.
        struct E {
            // One row of the list below. attr is the index into attrs; the struct exists just to
            // build these rows.
            int64_t id, attr, param, impact;
        };
        const std::vector<E> list = {
            {9301, 1, 10, 0},  {9302, 2, 10, 0},  {9303, 3, 10, 0},  {9304, 4, 0, 1},   {9305, 6, 10, 1},
            {9306, 5, 10, 1},  {9307, 7, 10, 1},  {9308, 8, 10, 1},  {9309, 9, 10, 1},  {9310, 10, 10, 1},
            {9311, 11, 10, 1}, {9313, 12, 10, 1}, {9314, 13, 10, 1}, {9501, 1, 0, 1},   {9502, 2, 0, 1},
            {9504, 4, 0, 1},   {9505, 6, 10, 1},  {9506, 5, 10, 1},  {9507, 7, 10, 1},  {9508, 8, 10, 1},
            {9509, 9, 10, 1},  {9510, 10, 10, 1}, {9511, 11, 10, 1}, {9514, 13, 10, 1}, {9551, 1, 10, 0},
            {9552, 2, 10, 0},  {9555, 14, 10, 0}, {9601, 1, 0, 1},   {9602, 1, 10, 0},  {9603, 2, 0, 1},
            {9604, 2, 10, 0},  {9605, 3, 0, 1},   {9606, 3, 10, 0},  {9607, 8, 10, 1},  {9608, 9, 10, 1},
            {9609, 6, 10, 1}};
        for (const auto& e : list)
            add("t_kd_cfg_effect", e.id,
                {{"Id", e.id}, {"Name", name(e.attr)}, {"Param", e.param}, {"Impact", e.impact}});
        // Tech effects: hundreds by faction, the last two digits by attribute and job.
        static const std::vector<int64_t> forces = {1, 2, 4, 8};
        // Two loops make the ids 8101 to 8418. techs() computes the same ids from faction and tree
        // position, so the numbering here and there has to stay the same.
        for (int64_t f = 1; f <= 4; ++f)
            for (int64_t n = 1; n <= 18; ++n) {
                // The first four numbers are attribute 2 for one job each, the next four attribute
                // 1: n = 3 gives the job bit 1 << 2 = 4, and n = 7 the same job again. From 9 on
                // job stays 0, and two numbers share each attribute.
                int64_t attr = 0, job = 0;
                if (n <= 4)
                    attr = 2, job = 1LL << (n - 1);
                else if (n <= 8)
                    attr = 1, job = 1LL << (n - 5);
                else if (n <= 10)
                    attr = 8;
                else if (n <= 12)
                    attr = 7;
                else if (n <= 14)
                    attr = 4;
                else if (n >= 17)
                    attr = 10;
                // Numbers 15 and 16 match no branch and get no row, so techs must not point at
                // them.
                if (attr == 0) continue;
                // Faction position 2 and n = 3 give 8203. The id uses the position 1 to 4, while
                // the Force column holds the faction's bit from the list above.
                const int64_t id = 8000 + f * 100 + n;
                add("t_kd_cfg_effect", id,
                    {{"Id", id},
                     {"Name", name(attr)},
                     {"Param", 10},
                     {"Impact", 1},
                     {"Force", forces[static_cast<size_t>(f - 1)]},
                     {"Type2", job}});
            }
        // The user-plus effects the VIP levels grant.
        struct V {
            // One user-plus effect. vip goes unchanged into the VIP column.
            int64_t id;
            Tri name;
            int64_t vip;
        };
        const std::vector<V> vips = {{9751, {"Hero slots", "英雄栏位", "英雄欄位"}, 0},
                                     {9753, {"Battle speed x2", "战斗2倍速", "戰鬥2倍速"}, 2},
                                     {9754, {"Battle speed x4", "战斗4倍速", "戰鬥4倍速"}, 2},
                                     {9755, {"Skip battles", "跳过战斗", "跳過戰鬥"}, 2},
                                     {9759, {"Idle hero experience", "挂机英雄经验", "掛機英雄經驗"}, 0},
                                     {9760, {"Idle gold", "挂机金币", "掛機金幣"}, 0},
                                     {9762, {"Union boss fights", "公会首领挑战次数", "公會首領挑戰次數"}, 0},
                                     {9763, {"Free arena fights", "竞技场免费次数", "競技場免費次數"}, 0},
                                     {9764, {"Tower sweeps", "爬塔扫荡次数", "爬塔掃蕩次數"}, 0},
                                     {9765, {"Labyrinth revives", "迷宫复活次数", "迷宮復活次數"}, 0},
                                     {9767, {"Quick idle collections", "快速挂机次数", "快速掛機次數"}, 0},
                                     {9768, {"Auto dispatch", "自动派遣", "自動派遣"}, 2},
                                     {9769, {"Lucky wheel", "幸运转盘", "幸運轉盤"}, 2},
                                     {9770, {"Advanced lucky wheel", "高级幸运转盘", "高級幸運轉盤"}, 2},
                                     {9771, {"Idle time cap", "挂机时长上限", "掛機時長上限"}, 0}};
        // Name ids run from 410951 for effect 9751 to 410971 for 9771, clear of the attribute
        // names, which end at 410914.
        for (const auto& v : vips)
            add("t_kd_cfg_effect", v.id,
                {{"Id", v.id},
                 {"Name", text(410950 + v.id - 9750, v.name)},
                 {"Param", 0},
                 {"Impact", 1},
                 {"VIP", v.vip}});
    }

    // --- equipment and items ------------------------------------------------------------------------------

    void equipment() {
        // Makes one piece for each part, quality and job, and beside it one for each faction in
        // the qualities that have faction pieces.
        const json& eq = w_["equipment"];
        // Strengthening rows per quality come from the given strengthening table: MaxLev is its top star.
        std::map<int64_t, int64_t> topStar;
        // operator[] starts an unknown quality at 0, so the maximum works from the first row on. A
        // quality without strengthening rows stays out of the map and gets MaxLev 0 below.
        for (const auto& r : givenRows("t_kd_cfg_equip_level"))
            topStar[r["Quality"].get<int64_t>()] =
                std::max(topStar[r["Quality"].get<int64_t>()], r["Star"].get<int64_t>());
        // One factor per quality by its position in world.json, not by its code. The list has ten
        // entries, so an eleventh quality needs a factor here first.
        static const std::vector<int64_t> mult = {1, 2, 3, 4, 6, 8, 11, 14, 18, 22};
        static const std::vector<int64_t> jobs = {1, 2, 4, 8}, forces = {1, 2, 4, 8};
        const Tri info = tri(eq["info"]);
        // Qualities that come with faction pieces. Looked up by code, both for making such a piece
        // and for deciding whether it can advance.
        const std::set<int64_t> campQ = eq["campQualities"].get<std::set<int64_t>>();
        const auto& quals = eq["qualities"];
        for (size_t p = 0; p < eq["parts"].size(); ++p) {
            const json& part = eq["parts"][p];
            const int64_t type = part["type"];
            const Tri partName = tri(part["name"]);
            const int64_t typeNameId = text(418001 + static_cast<int64_t>(p), partName);
            for (size_t qi = 0; qi < quals.size(); ++qi) {
                // q is the code as the data uses it, with gaps between codes; rank is the gapless
                // position from 1, used for text ids and costs.
                const int64_t q = quals[qi]["code"], rank = static_cast<int64_t>(qi + 1);
                const Tri qName = tri(quals[qi]["name"]);
                // Ten ids per quality with the part in the last digit: rank 1 and part 2 give
                // 418022. More than ten parts would run into the next quality's names. English
                // puts a space between the two words, Chinese does not.
                const int64_t nameId = text(418010 + rank * 10 + static_cast<int64_t>(p),
                                            fill({"{quality} {part}", "{quality}{part}", "{quality}{part}"},
                                                 {{"quality", qName}, {"part", partName}}));
                const int64_t nextQ = qi + 1 < quals.size() ? quals[qi + 1]["code"].get<int64_t>() : 0;
                json props = json::array();
                int64_t score = 0;
                for (const auto& pr : part["props"]) {
                    const int64_t eff = pr[0], v = pr[1].get<int64_t>() * mult[qi];
                    props.push_back({eff, v});
                    // Brings values of different size to one scale: effect 9501 counts a tenth,
                    // effect 9504 double, the rest as they are. A 9501 value of 1000 adds 100 to
                    // the score.
                    score += eff == 9501 ? v / 10 : eff == 9504 ? v * 2 : v;
                }
                for (int64_t job : jobs) {
                    // The id is made of job and part alone, so every quality registers the same
                    // one. The template must not use {quality}: the qualities would then give one
                    // id different words, and text() would stop the run.
                    const int64_t infoId =
                        text(418201 + jobIndex(job) * 10 + static_cast<int64_t>(p),
                             fill(info, {{"quality", qName}, {"part", partName}, {"job", jobName_.at(job)}}));
                    // Quality 4, job 2, type 1, serial 1 gives 2042101. campaign() builds the id
                    // of a boss's drop with the same digits, so a change here has to be made there
                    // too.
                    auto id = [&](int64_t quality, int64_t serial) {
                        return 2000000 + quality * 10000 + job * 1000 + type * 100 + serial;
                    };
                    auto piece = [&](int64_t serial, int64_t force) {
                        // A piece without faction advances as long as there is a next quality. A
                        // faction piece advances only into a quality that has faction pieces as
                        // well; otherwise Next would name a row that is never made.
                        const bool nextHas = nextQ != 0 && (force == 0 || campQ.count(nextQ));
                        // The next piece keeps job, type and serial, so gear stays with its
                        // faction while it advances. The cost is 5 of the advance item per rank: 5
                        // at the first quality, 10 at the second.
                        Row r = {
                            {"Id", id(q, serial)},
                            {"Name", nameId},
                            {"Pic", 200000 + q * 100 + type},
                            {"Type", type},
                            {"Quality", q},
                            {"MaxLev", topStar.count(q) ? topStar[q] : 0},
                            {"Prop1", props},
                            {"Prop1up", 100},
                            {"Prop2", json::array()},
                            {"Prop2up", json::array()},
                            {"PropAdd", force ? json::array({json::array({force, 9555, eq["campBonus"]})})
                                              : json::array()},
                            {"Info", infoId},
                            {"HeroTpye", job},
                            {"TypeName", typeNameId},
                            {"Score", score},
                            {"Next", nextHas ? id(nextQ, serial) : 0},
                            {"NextCost", nextHas
                                             ? json::array({json::array({1, eq["advanceItem"], 5 * rank})})
                                             : json::array()},
                            {"Force", force},
                            {"ScoreAdd", force ? eq["campScoreAdd"].get<int64_t>() : 0}};
                        add("t_kd_cfg_equip", id(q, serial), r);
                    };
                    // Serial 1 is the piece without faction; 2 to 5 follow the order of the forces
                    // list.
                    piece(1, 0);
                    if (campQ.count(q))
                        for (size_t f = 0; f < forces.size(); ++f)
                            piece(2 + static_cast<int64_t>(f), forces[f]);
                }
            }
        }
    }

    void items() {
        // Counts the items and fragments that take their text ids from the running number.
        int64_t k = 0;
        for (const auto& it : w_["items"]) {
            const int64_t id = it["id"];
            // An item added after the first run names its own text ids, so the ids of the others stay put.
            const bool fixed = it.contains("nameId");
            const int64_t nameId = fixed ? it["nameId"].get<int64_t>() : 417001 + k;
            const int64_t explainId = fixed ? it["explainId"].get<int64_t>() : 417501 + k;
            // The picture is normally 340000 plus the last four digits of the id: item 1002 shows
            // 341002.
            Row r = {{"Id", id},
                     {"Name", text(nameId, tri(it["name"]))},
                     {"Explain", text(explainId, tri(it["explain"]))},
                     // An item whose usual number is a named icon's picture (the diamond's, a point's) has
                     // its own.
                     {"Pic", it.value("pic", 340000 + id % 10000)},
                     {"Quality", it["q"]},
                     {"BagType", it["bag"]},
                     {"Type", it["type"]},
                     {"Param1", it.value("param1", 0)},
                     {"Param2", it.value("param2", 0)},
                     {"Param4", json::array()},
                     {"Order", it["order"]},
                     {"Use", it.value("use", 0)}};
            add("t_kd_cfg_props", id, r);
            // An item with its own text ids must not move the counter, or every item after it
            // would get other ids.
            if (!fixed) ++k;
        }
        const json& fr = w_["fragments"];
        // Fragments get ids one after the other from "first", in the order of "codes". Their texts
        // go on with the counter the items left, so a new item without text ids of its own shifts
        // the text ids of the fragments.
        int64_t id = fr["first"];
        for (const auto& c : fr["codes"]) {
            const HeroLine& line = lineOf(c);
            const std::map<std::string, Tri> slots = {{"name", line.name}};
            // Param4 names the hero the fragments make: the 5-star form, or the highest form of a
            // line that ends below 5.
            Row r = {{"Id", id},
                     {"Name", text(417001 + k, fill(tri(fr["name"]), slots))},
                     {"Explain", text(417501 + k, fill(tri(fr["explain"]), slots))},
                     {"Pic", 340000 + id},
                     {"Quality", 11},
                     {"BagType", 21},
                     {"Type", 3},
                     {"Param3", fr["perHero"]},
                     {"Param4", json::array({heroId(line.code, std::min<int64_t>(5, line.maxStar))})},
                     {"Order", 1000 + id},
                     {"Use", fr["use"]},
                     {"SellNo", 0}};
            add("t_kd_cfg_props", id, r);
            ++id, ++k;
        }
    }

    // Looks the line up by code and stops the run when there is none. The reference points into
    // lines_, which no longer grows once heroes() is done.
    const HeroLine& lineOf(int64_t code) const {
        for (const auto& l : lines_)
            if (l.code == code) return l;
        fail("no hero line " + std::to_string(code));
    }

    // --- campaign
    // -------------------------------------------------------------------------------------------

    void campaign() {
        // Goes through the given districts and makes their nodes, the enemy groups, the fight,
        // building and shop rows, and the names of the districts. It also notes each story a
        // district or node names, for stories() to write.
        const json& c = w_["campaign"];
        std::map<std::pair<int64_t, int64_t>, int64_t> overrides;
        for (const auto& [id, sfx] : c["suffixOverrides"].items()) {
            // The names are whole node ids, of which only district and order are used as the key:
            // 1010321 splits into district 101 and node 3.
            const int64_t n = std::stoll(id);
            overrides[{n / 10000, n / 100 % 100}] = sfx;
        }
        const std::set<int64_t> shopStages = c["shopStages"].get<std::set<int64_t>>();
        const int64_t shopOrder = c["shopOrder"];
        std::map<int64_t, std::pair<int64_t, int64_t>> nodeStories;
        for (const auto& [id, st] : c["nodeStories"].items()) nodeStories[std::stoll(id)] = {st[0], st[1]};
        // Fighters of the enemy groups: every player line of the four main factions, in turn.
        std::vector<const HeroLine*> fighters;
        // Keeps pointers into lines_, which stay valid because no line is added after heroes(). At
        // least one line must qualify, since the list's size is the divisor when fighters are
        // picked.
        for (const auto& l : lines_)
            if (l.gallery && l.maxStar >= 16 && l.force <= 8) fighters.push_back(&l);

        // total numbers the nodes through all districts and sets the difficulty; prev is the node
        // before, also across a district border, so the whole campaign unlocks as one chain. The
        // first node has 0.
        int64_t total = 0, prev = 0, shopIndex = 2;  // shops 1 and 2 are the given node shops
        const auto& names = w_["stageNames"];
        // Districts are taken in the order of the given file, and that order decides total and the
        // unlock chain.
        for (const auto& stage : givenRows("t_kd_cfg_stage")) {
            const int64_t st = stage["Id"], chapter = stage["Order"], points = stage["Point"];
            // The district names get the ids 416000 + chapter. Stories, achievements and novice
            // tasks use these ids later, so campaign() has to run before them.
            text(416000 + chapter, tri(names[static_cast<size_t>(chapter - 1)]));
            if (stage["Story"].get<int64_t>() != 0) storyIds_.insert(stage["Story"].get<int64_t>());
            const double width = stage["Pic"][1], height = stage["Pic"][2];
            for (int64_t o = 1; o <= points; ++o) {
                ++total;
                auto ov = overrides.find({st, o});
                // An override by district and order wins; otherwise the suffix comes from the
                // list, which needs an entry for every node number that occurs.
                const int64_t suffix = ov != overrides.end()
                                           ? ov->second
                                           : c["suffixByOrder"][static_cast<size_t>(o - 1)].get<int64_t>();
                // District 101, node 3, suffix 21 gives 1010321. Within a district the ids rise
                // with the order whatever the suffix, and districts() counts on that.
                const int64_t id = st * 10000 + o * 100 + suffix;
                // The first matching branch wins. The last node is the boss (21) whatever its
                // number, district 101 has a pattern of its own, and a shop goes before the
                // pattern of nine. Types 31 and 14 need 18 nodes or more: node 8 is 31 in a
                // district of 20 and stays 22 in one of 12.
                int64_t type = 22;
                if (o == points)
                    type = 21;
                else if (st == 101)
                    type = o % 3 == 0 ? 23 : 22;
                else if (shopStages.count(st) && o == shopOrder)
                    type = 41;
                else if (o % 9 == 3)
                    type = 12;
                else if (o % 9 == 6)
                    type = 11;
                else if (o % 9 == 0)
                    type = 23;
                else if (points >= 18 && o % 9 == 8)
                    type = 31;
                else if (points >= 18 && o % 9 == 5)
                    type = 14;
                const int64_t comic = type == 21                 ? 21
                                      : type == 23               ? 14
                                      : type >= 22 && type <= 29 ? 22
                                      : type >= 11 && type <= 14 ? type
                                                                 : 0;
                // Nodes wind up the district map in rows of four, from 120 above its foot to 330 below its
                // top: the district view shows the map's top under the top bar, the World button and the
                // Friends and Mail buttons, so a node there would sit beneath them.
                const int64_t col = (o - 1) % 4, row = (o - 1) / 4;
                // Even rows run left to right, odd rows right to left, so neighbours on the path
                // are neighbours on the map: node 4 ends the first row at the right and node 5
                // starts the second one there. The four columns span 80 to width - 80.
                const double x = 80 + (row % 2 == 0 ? col : 3 - col) * (width - 160) / 3;
                // Spreads the rows over the free height. On a map 1250 high with 20 nodes there
                // are 5 rows, 200 apart, from 120 to 920. The max avoids a division by zero in a
                // district of four nodes or fewer.
                const double y = 120 + row * (height - 450) / std::max<int64_t>(1, (points - 1) / 4);
                // Asking count first keeps operator[] from adding an empty entry for every node
                // without a story.
                auto story = nodeStories.count(id) ? nodeStories[id] : std::pair<int64_t, int64_t>{0, 0};
                if (story.first) storyIds_.insert(story.first);
                if (story.second) storyIds_.insert(story.second);
                // Unlock is the node before. UnlockLv rises by one every eight nodes, so node 9
                // needs level 2, and stops at 100. The rewards grow in a straight line with total.
                Row r = {{"Id", id},
                         {"Name", chapter},
                         {"Stage", st},
                         {"Type", type},
                         {"Unlock", prev},
                         {"X", std::round(x)},
                         {"Y", std::round(y)},
                         {"Shadow", 0},
                         {"Shadow_X", 0.0},
                         {"Shadow_Y", 0.0},
                         {"StoryS", story.first},
                         {"StoryE", story.second},
                         {"Order", o},
                         {"UnlockLv", std::min<int64_t>(100, 1 + (total - 1) / 8)},
                         {"AFKReward", 210100 + total},
                         {"Reward1", 4 + 2 * total},
                         {"Reward2", 14 + 2 * total},
                         {"Reward3", 36 + 4 * total},
                         {"Total", total},
                         {"HeroNo", 1},
                         {"Comic", comic},
                         {"Reward4", 10 + total / 10},
                         {"Reward5", 0}};
                add("t_kd_cfg_stage_point", id, r);
                // Set after the row is made, so a node names its forerunner and not itself.
                prev = id;

                const int64_t group = 2000000 + st * 1000 + 100 + o;
                // Of the types given above, 31 and 41 have no fight and so no enemy group.
                const bool fights = (type >= 11 && type <= 14) || (type >= 21 && type <= 29);
                if (fights) {
                    // Bosses bring five. Other nodes start with two and gain one every 60 nodes,
                    // reaching five at node 180.
                    const int64_t count = type == 21 ? 5 : std::min<int64_t>(5, 2 + total / 60);
                    const int64_t level = std::min<int64_t>(240, 1 + total / 3);
                    const int64_t star = std::min<int64_t>(16, 1 + total / 50);
                    json team = json::array();
                    int64_t main = 0, power = 0;
                    // Positions 1, 2 and 4 fill first: front row, then the back.
                    static const std::vector<int64_t> place = {0, 1, 3, 2, 4};
                    // Five places, of which the unused ones stay empty lists, so a place in the
                    // list is also the position in the team.
                    std::vector<json> slots(5, json::array());
                    for (int64_t k = 0; k < count; ++k) {
                        // The pick depends only on the node's number and the fighter's turn, so a
                        // new run gives the same teams as long as the hero list stays the same.
                        const HeroLine& h =
                            *fighters[static_cast<size_t>(total * 7 + k * 3) % fighters.size()];
                        // A line that ends below the wanted star is used at its highest, since a
                        // higher id would name no hero row.
                        const int64_t hid = heroId(h.code, std::min(star, h.maxStar));
                        if (!main) main = hid;
                        // The third value is 1 for the first fighter of a boss team and 0 for
                        // everybody else.
                        slots[static_cast<size_t>(place[static_cast<size_t>(k)])] = {
                            hid, level, type == 21 && k == 0 ? 1 : 0};
                        // Per fighter 120 a level and 60 a star: level 2 at star 1 adds 300.
                        // team() reckons with the same formula, so powers can be compared between
                        // the modes.
                        power += 120 * level + 60 * star;
                    }
                    for (auto& s : slots) team.push_back(s);
                    add("t_kd_cfg_npc_group", group,
                        {{"Id", group},
                         {"Main", main},
                         {"Npc", team},
                         {"Npc_soldier", json::array()},
                         {"Power", power}});
                    // Of the fighting types, 21 and up are battles and go into the node table; 11
                    // to 14 are buildings, with produce and time, and go into the building table.
                    if (type >= 21) {
                        json reward = {{3, 0, 100 + 10 * total},
                                       {1, 1002, 300 + 20 * total},
                                       {1, 1001, 2000 + 100 * total}};
                        // Bosses add one of item 1004 and a piece of gear. The gear id is the
                        // equipment formula for job 1, type 1 and serial 1, the piece without
                        // faction.
                        if (type == 21) {
                            reward.push_back({1, 1004, 1});
                            reward.push_back(
                                {8, 2000000 + equipQualityFor(chapter) * 10000 + 1000 + 100 + 1, 0});
                        }
                        add("t_kd_cfg_point_npc", id,
                            {{"Id", id},
                             {"Name", chapter},
                             {"Npc", json::array({group})},
                             {"Hero", json::array()},
                             {"Reward", reward},
                             {"Power", power},
                             {"Soldier", json::array()},
                             {"Battle", 1}});
                    } else {
                        add("t_kd_cfg_point_build", id,
                            {{"Id", id},
                             {"Name", chapter},
                             {"Type", type},
                             {"Produce", 100 + 10 * chapter},
                             {"Npc", json::array({group})},
                             {"Hero", json::array()},
                             {"Reward", json::array({json::array({1, 1001, 500 + 50 * total})})},
                             {"Power", power},
                             {"Time", 10 + chapter},
                             {"Soldier", json::array()},
                             {"Battle", 1},
                             {"Resource", 50 * chapter}});
                    }
                }
                if (type == 41) {
                    // Raised before use, so the first shop made here is number 3 and its first
                    // good 1900301. Two digits are left for the goods of one shop.
                    ++shopIndex;
                    int64_t order = 0;
                    // A good is a list of item, cost type, cost and limit, in this order.
                    for (const auto& g : c["shopGoods"]) {
                        ++order;
                        const int64_t sid = 1900000 + shopIndex * 100 + order;
                        add("t_kd_cfg_point_shop", sid,
                            {{"Id", sid},
                             {"PointId", id},
                             {"Item", json::array({g[0]})},
                             {"CostType", g[1]},
                             {"Cost", g[2]},
                             {"Limit", g[3]},
                             {"Order", order}});
                    }
                }
            }
        }
    }

    // The quality of the equipment a district's boss drops: better gear further on.
    static int64_t equipQualityFor(int64_t chapter) {
        // One step every three chapters: chapters 1 to 3 give 1, 4 to 6 give 2, and from 28 on it
        // stays at 17. The numbers are quality codes and must exist in the equipment description,
        // or the boss's reward names a piece that was not made.
        static const std::vector<int64_t> q = {1, 2, 4, 5, 7, 8, 11, 12, 16, 17};
        return q[static_cast<size_t>(std::min<int64_t>(9, (chapter - 1) / 3))];
    }

    // --- stories and tutorial -----------------------------------------------------------------------------

    void stories() {
        // Writes the lines of every story that rows refer to. tutorial() calls it last, when
        // storyIds_ holds the stories of the campaign and of the dialogue steps.
        const json& s = w_["stories"];
        for (const auto& sp : s["speakers"]) text(sp["id"], tri(sp["text"]));
        std::vector<int64_t> lineIds;
        for (size_t i = 0; i < s["lines"].size(); ++i)
            lineIds.push_back(text(472101 + static_cast<int64_t>(i), tri(s["lines"][i])));
        // Stories that already have lines, first from the given rows and then from the scripted
        // ones. They are skipped below, so they are not mixed with made-up lines.
        std::set<int64_t> told;
        for (const auto& r : givenRows("t_kd_cfg_story_line")) told.insert(r["StroyId"].get<int64_t>());
        // Stories written out row by row (the first fight's opening): places, speakers and removals as given.
        for (const auto& story : s.value("scripted", json::array())) {
            // The row id is the story times 100 plus the line's number, so one story can have 99
            // lines.
            const int64_t id = story["story"];
            int64_t order = 0;
            for (const auto& r : story["rows"]) {
                ++order;
                add("t_kd_cfg_story_line", id * 100 + order,
                    {{"Id", id * 100 + order},
                     {"StroyId", id},
                     {"Order", order},
                     {"Name", r["name"]},
                     {"Pic", r.value("pic", 0)},
                     {"Animation", 1003},
                     {"Pos", r["pos"]},
                     {"LinePos", r["pos"]},
                     {"LineColor", r["color"]},
                     {"Line", json::array({json::array({r["text"]})})},
                     {"Remove", r.value("remove", json::array())},
                     {"Sleep", r.value("sleep", 0.0)}});
            }
            told.insert(id);
        }
        // The given tutorial steps name stories as well, and those need lines like the others.
        for (const auto& r : givenRows("t_kd_cfg_guide"))
            if (r["StroyId"].get<int64_t>() != 0) storyIds_.insert(r["StroyId"].get<int64_t>());
        int64_t n = 0;
        for (int64_t story : storyIds_) {
            if (told.count(story)) continue;
            // Two lines: the boss sets the scene (naming the current district where the line has a slot),
            // the player answers.
            const int64_t first = lineIds[static_cast<size_t>(n) % lineIds.size()];
            const int64_t second = lineIds[static_cast<size_t>(n + 1) % lineIds.size()];
            // Goes through the district names registered by campaign() in steps of two, because n
            // is even here.
            const int64_t district = 416001 + n % 30;
            // A line with the slot {1} gets the district's text id as a second entry. The English
            // text decides, so the slot has to be in every language of the line.
            const bool slot = texts_.at(first)[0].find("{1}") != std::string::npos;
            add("t_kd_cfg_story_line", story * 100 + 1,
                {{"Id", story * 100 + 1},
                 {"StroyId", story},
                 {"Order", 1},
                 {"Name", 471001},
                 {"Pic", 442456},  // a figure the sample skeletons draw
                 {"Animation", 1003},
                 {"Pos", 11},
                 {"LinePos", 11},
                 {"LineColor", 1},
                 {"Line", json::array({slot ? json::array({first, district}) : json::array({first})})},
                 {"Remove", json::array()},
                 {"Sleep", 0}});
            // 999999 is no entry of the language table. The check for missing texts in main lets
            // exactly this number pass.
            add("t_kd_cfg_story_line", story * 100 + 2,
                {{"Id", story * 100 + 2},
                 {"StroyId", story},
                 {"Order", 2},
                 {"Name", 999999},
                 {"Pic", 0},
                 {"Animation", 1003},
                 {"Pos", 22},
                 {"LinePos", 22},
                 {"LineColor", 2},
                 {"Line", json::array({json::array({second})})},
                 {"Remove", json::array()},
                 {"Sleep", 0}});
            n += 2;
        }
    }

    // Every line's steps from its kinds (world.json "tutorial"): the given rows stand as they are, a dialogue
    // step gets a story of its own (its lines are made by stories()) unless its extra names one, a street
    // step points at the line's street, hand steps are masked, and every hand and street step shows the
    // hint the line names for it.
    void tutorial() {
        const json& tu = w_["tutorial"];
        std::map<std::string, int64_t> hints;
        // Hints without an id are numbered in the order of the list, and those with one do not use
        // up a number. Adding such a hint in the middle therefore renumbers the ones after it.
        int64_t nextHint = 480301;
        for (const auto& h : tu["hints"]) {
            const std::string name = h["name"];
            const int64_t id = h.contains("id") ? h["id"].get<int64_t>() : text(nextHint++, tri(h["text"]));
            if (!hints.emplace(name, id).second) fail("tutorial hint " + name + " is named twice");
        }
        // Steps that exist as given rows, by line and order.
        std::set<std::pair<int64_t, int64_t>> given;
        for (const auto& r : givenRows("t_kd_cfg_guide"))
            given.insert({r["Line"].get<int64_t>(), r["Order"].get<int64_t>()});
        // New dialogue steps take story numbers from here in the order they occur.
        int64_t nextStory = 1053;
        std::set<int64_t> newStories;
        for (const auto& l : tu["lines"]) {
            const int64_t line = l["line"], button = l.value("button", 0), street = l.value("street", 0);
            // One letter per step, so a letter's position is the step's order: in "DHS" step 1 is
            // a dialogue, step 2 a hand step and step 3 a street step.
            const std::string kinds = l["kinds"];
            const json tips = l.value("tips", json::array());
            size_t tipsTaken = 0;
            // The line number decides the sort: up to 500000 main, up to 1000000 soft, above that
            // a trigger line.
            const bool main = line <= 500000;
            const bool soft = line > 500000 && line <= 1000000;
            for (size_t i = 0; i < kinds.size(); ++i) {
                const int64_t o = static_cast<int64_t>(i) + 1;
                // The step is added to the line's number to form the id, and three digits are what
                // it has room for.
                if (o >= 1000) fail("guide line " + std::to_string(line) + " has a step past 999");
                // A given step is passed over before it can take a story number or a tip, so the
                // tips of a line must not include the given steps.
                if (given.count({line, o})) continue;
                const char k = kinds[i];
                const bool hand = k == 'H' || k == 'W';
                // D is 1, H is 3, W is 100, and S or any other letter is 2.
                const int64_t type = k == 'D' ? 1 : k == 'H' ? 3 : k == 'W' ? 100 : 2;
                const std::string order = std::to_string(o);
                // Overrides for a single step, filed under its number as a text. The pointer goes
                // into world.json's data, which does not change meanwhile.
                const json* extra =
                    l.contains("extra") && l["extra"].contains(order) ? &l["extra"][order] : nullptr;
                int64_t story = 0;
                // A story named in the extra entry does not use up a number of the running count.
                if (k == 'D')
                    story = extra && extra->contains("StroyId") ? (*extra)["StroyId"].get<int64_t>()
                                                                : nextStory++;
                if (story) newStories.insert(story);
                int64_t tip = 0;
                // Tips are handed out in order, one for each hand or street step. Too few stops
                // the run here, too many after the line; both usually mean that letters and tips
                // have drifted apart.
                if (hand || k == 'S') {
                    if (tipsTaken >= tips.size())
                        fail("guide line " + std::to_string(line) + " step " + order + " names no tip");
                    const std::string name = tips[tipsTaken++];
                    const auto found = hints.find(name);
                    if (found == hints.end())
                        fail("guide line " + std::to_string(line) + " names the unknown tip " + name);
                    tip = found->second;
                }
                const int64_t id = 1000000 + line + o;
                // Force is 0 only for the first step of a trigger line, and only when it is a hand
                // step. The button belongs to the first step, because that is the one the line's
                // button concerns.
                Row r = {{"Id", id},
                         {"Line", line},
                         {"Order", o},
                         // A trigger line's first lead (the city tab) may be waved away.
                         {"Force", !main && !soft && o == 1 && hand ? 0 : 1},
                         {"Type", type},
                         {"StroyId", story},
                         {"StreetId", k == 'S' ? street : 0},
                         {"Mask", hand ? 1 : 0},
                         {"Tips", tip},
                         {"TipsOffsetX", hand || k == 'S' ? 60 : 0},
                         {"ButtonId", o == 1 ? button : 0}};
                // Applied last, so an extra entry can replace any field worked out above.
                if (extra)
                    for (const auto& [field, value] : extra->items()) r[field] = value;
                add("t_kd_cfg_guide", id, r);
            }
            if (tipsTaken != tips.size())
                fail("guide line " + std::to_string(line) +
                     " names more tips than it has hand and street steps");
        }
        for (int64_t s : newStories) storyIds_.insert(s);
        stories();  // the dialogue steps' stories get their lines too
    }

    // --- wheels
    // ---------------------------------------------------------------------------------------------

    void wheels() {
        // {slot, gift, chance in hundredths of a per cent, quality}; each wheel's chances add up to 10000.
        struct G {
            // One prize of a wheel. level is the wheel, slot its place there, and gift is a list
            // whose third entry, if there is one, is the amount.
            int64_t level, slot;
            json gift;
            int64_t chance, quality;
        };
        // Wheel 1 gets slots 4, 5, 6 and 8 here, 7399 of its 10000; the given rows have to bring
        // the remaining 2601. Wheel 2 is complete. Changing one chance means changing another of
        // the same wheel.
        const std::vector<G> goods = {{1, 4, {1, 1002, 2000}, 1800, 4},   {1, 5, {1, 1001, 20000}, 2000, 4},
                                      {1, 6, {1, 1003, 200}, 1800, 7},    {1, 8, {1, 1008, 5}, 1799, 7},
                                      {2, 1, json::array({-1}), 300, 16}, {2, 2, {2, 0, 500}, 700, 11},
                                      {2, 3, {1, 1005, 1}, 1000, 11},     {2, 4, {1, 1003, 1000}, 1500, 11},
                                      {2, 5, {1, 1009, 5}, 1500, 11},     {2, 6, {1, 1015, 1}, 200, 16},
                                      {2, 7, {1, 1010, 3}, 2400, 7},      {2, 8, {1, 1001, 100000}, 2400, 7}};
        for (const auto& g : goods) {
            // Wheel 2, slot 3 gives 542003.
            const int64_t id = 540000 + g.level * 1000 + g.slot;
            // A gift without an amount, such as the lone -1, counts as 1.
            add("t_kd_cfg_roulette_new", id,
                {{"Id", id},
                 {"Item", json::array({g.gift})},
                 {"ItemShow", json::array({g.gift})},
                 {"Level", g.level},
                 {"Chance", g.chance},
                 {"Show", g.slot},
                 {"Pic", 341000 + g.slot},
                 {"Quality", g.quality},
                 {"ShowOrder", g.slot},
                 {"Number", g.gift.size() > 2 ? g.gift[2].get<int64_t>() : 1}});
        }
    }

    // --- modes
    // ---------------------------------------------------------------------------------------------- The
    // task, sign-in, tower, boss, labyrinth, dispatch and tech rows. The given rows set each table's pattern;
    // the rows after them continue it. Given rows whose text ids are 0 take the ids made here (see the merge
    // in main), which is how the given tasks, treasures and missions get their texts.

    // A computer team of five: the lead first, the others from the fighter lines in turn. A power of 0 is
    // reckoned from level and star; a tower floor passes its own so the floor and its team agree.
    void team(int64_t group, int64_t lead, int64_t seed, int64_t level, int64_t star, int64_t power = 0) {
        // Picks from the same lines as the campaign but always fills five places. Since the size
        // is the divisor, at least one line must qualify.
        std::vector<const HeroLine*> fighters;
        for (const auto& l : lines_)
            if (l.gallery && l.maxStar >= 16 && l.force <= 8) fighters.push_back(&l);
        json npc = json::array();
        int64_t main = lead;
        for (int64_t k = 0; k < 5; ++k) {
            const HeroLine& h = *fighters[static_cast<size_t>(seed * 5 + k * 7) % fighters.size()];
            // With a lead, place 0 is that hero id as given and the star does not apply to it.
            // With lead 0 the first picked fighter leads and becomes Main.
            const int64_t hid = k == 0 && lead ? lead : heroId(h.code, std::min(star, h.maxStar));
            if (!main) main = hid;
            npc.push_back({hid, level, k == 0 ? 1 : 0});
        }
        // At level 120 and star 10 the reckoned power is 5 * (14400 + 600) = 75000.
        add("t_kd_cfg_npc_group", group,
            {{"Id", group},
             {"Main", main},
             {"Npc", npc},
             {"Npc_soldier", json::array()},
             {"Power", power ? power : 5 * (120 * level + 60 * star)}});
    }

    // gift x n, for the n-th step of a line.
    static json scaled(const json& gift, int64_t n) {
        // Multiplies the amount and leaves the first two entries alone: {1, 1001, 500} for step 3
        // becomes [[1, 1001, 1500]], already wrapped as a list of rewards.
        return json::array({json::array({gift[0], gift[1], gift[2].get<int64_t>() * n})});
    }

    // The generated districts in id order, and each district's nodes in order.
    std::vector<std::pair<int64_t, std::vector<const Row*>>> districts() const {
        // The rows come in id order and the ids rise with the node order, so each list is sorted
        // without further work and its last entry is the boss. The pointers go into rows_ and hold
        // as long as those rows stay. at() throws when campaign() has made no nodes.
        std::map<int64_t, std::vector<const Row*>> by;
        for (const auto& [id, r] : rows_.at("t_kd_cfg_stage_point"))
            by[r["Stage"].get<int64_t>()].push_back(&r);
        return {by.begin(), by.end()};
    }
    // The chapter is the district's Order in the given table, which is also the number its name is
    // registered under.
    int64_t chapterOf(int64_t stage) const {
        for (const auto& s : givenRows("t_kd_cfg_stage"))
            if (s["Id"] == stage) return s["Order"];
        fail("no district " + std::to_string(stage));
    }
    // Builds the whole grouping again on each call, which is fine for the few targets that need
    // it.
    int64_t bossNodeOf(int64_t stage) const {
        for (const auto& [st, nodes] : districts())
            if (st == stage) return nodes.back()->at("Id");
        fail("no district " + std::to_string(stage));
    }

    void tasks() {
        // Names start at 450100 and infos at 450150, so a category number has to stay below 50.
        for (const auto& [type, t] : w_["tasks"]["categories"].items()) {
            text(450100 + std::stoll(type), tri(t[0]));
            text(450150 + std::stoll(type), tri(t[1]));
        }
        for (const char* table : {"t_kd_cfg_daily_task", "t_kd_cfg_weekly_task"})
            for (const auto& r : givenRows(table)) {
                const int64_t type = r["Type"];
                // Asked before the row is made, so the message can name the table and the category
                // instead of a bare text id.
                if (!texts_.count(450100 + type))
                    fail(std::string(table) + ": no texts for task category " + std::to_string(type));
                // This row has nothing but its id and text ids. A given row with the same key
                // exists, since the key was read from it, so main uses this one just to fill open
                // text ids. Several builders below do the same.
                add(table, r["Id"], {{"Id", r["Id"]}, {"Name", 450100 + type}, {"Info", 450150 + type}});
            }
    }

    void achievements() {
        const json& a = w_["achievements"];
        // The label takes the last number before 450400, so achievement lines have to stay below
        // 99.
        const int64_t label = text(450399, tri(a["nodeLabel"]));
        for (const auto& l : a["lines"]) {
            const int64_t line = l["line"], type = l["type"];
            const int64_t title = text(450300 + line, tri(l["title"]));
            if (!l.contains("targets")) {  // a given line: its rows only take the title
                for (const auto& r : givenRows("t_kd_cfg_main_task"))
                    if (r["Line"] == line)
                        add("t_kd_cfg_main_task", r["Id"], {{"Id", r["Id"]}, {"Info", title}});
                continue;
            }
            // Each step: its target and the title's parameter.
            std::vector<std::pair<int64_t, json>> steps;
            // "targets" is either a keyword or a list. The keywords take their targets from the
            // nodes campaign() made, so the achievements follow the map when it changes.
            if (l["targets"] == "middleNodes") {
                for (const auto& [st, nodes] : districts()) {
                    // The middle of the list, the lower one when the count is even: of 20 nodes it
                    // is the tenth, of 21 the eleventh.
                    const Row& n = *nodes[(nodes.size() - 1) / 2];
                    // The target is the node id, which means nothing to a player, so the title
                    // gets the label, chapter and order to show instead. The leading 4 goes with
                    // texts, the 1 further down with a plain number.
                    steps.push_back({n["Id"], {4, {label, n["Name"], n["Order"]}}});
                }
            } else if (l["targets"] == "districts") {
                for (const auto& [st, nodes] : districts())
                    steps.push_back({st, {4, {416000 + chapterOf(st)}}});
            } else {
                for (const auto& t : l["targets"]) steps.push_back({t, {1, {t}}});
            }
            for (size_t i = 0; i < steps.size(); ++i) {
                const int64_t step = static_cast<int64_t>(i + 1), id = 700000 + line * 1000 + step;
                // The reward is the line's reward times the step, and StagePoint is set on the
                // first step alone.
                add("t_kd_cfg_main_task", id,
                    {{"Id", id},
                     {"Info", title},
                     {"Order", line * 1000 + step},
                     {"Line", line},
                     {"LineOrder", step},
                     {"Type", type},
                     {"Param1", 1},
                     {"Param2", steps[i].first},
                     {"Score", 10},
                     {"Reward", scaled(l["reward"], step)},
                     {"ViewParm", json::array({steps[i].second})},
                     {"Level", 1},
                     {"StagePoint", step == 1 ? l.value("stagePoint", 0) : 0}});
            }
        }
    }

    void novice() {
        const json& nv = w_["novice"];
        // Kind 101 is registered as 450401. The ids spelled out below begin at 450431, so general
        // kinds have to stay below 131.
        for (const auto& [kind, t] : nv["kinds"].items()) text(450400 + std::stoll(kind) - 100, tri(t));
        for (const auto& r : givenRows("t_kd_cfg_novice_task")) {
            const int64_t kind = r["Type"];
            // Checks every given kind at once, so a kind without words stops the run with its
            // number.
            if (!texts_.count(450400 + kind - 100))
                fail("no text for novice task kind " + std::to_string(kind));
            add("t_kd_cfg_novice_task", r["Id"], {{"Id", r["Id"]}, {"Name", 450400 + kind - 100}});
        }
        // A node or district target is an id, which a {1} would show raw: those steps spell their target out.
        int64_t own = 450431;
        for (const auto& l : nv["lines"]) {
            const int64_t day = l["day"], line = l["line"], kind = l["type"];
            int64_t step = 0;
            for (const auto& t : l["targets"]) {
                ++step;
                // The name shared by all tasks of the kind; kinds 53 and 61 replace it with a text
                // of their own.
                int64_t target = t, name = 450400 + kind - 100;
                if (kind == 53) {
                    // world.json names the district, the task needs the node: the target becomes
                    // the id of the district's last node. Its text is built from chapter and
                    // order, as in "3-12", and is the same in all languages.
                    target = bossNodeOf(t);
                    const Row& n = rows_.at("t_kd_cfg_stage_point").at(target);
                    const std::string where = std::to_string(n["Name"].get<int64_t>()) + "-" +
                                              std::to_string(n["Order"].get<int64_t>());
                    name = text(own++, fill(tri(nv["node"]), {{"label", {where, where, where}}}));
                } else if (kind == 61) {
                    // The target stays the district id; the text carries the district's name as
                    // campaign() registered it.
                    name = text(own++,
                                fill(tri(nv["district"]), {{"district", texts_.at(416000 + chapterOf(t))}}));
                } else if (!texts_.count(name)) {
                    fail("no text for novice task kind " + std::to_string(kind));
                }
                const int64_t id = 61000 + line * 10 + step;
                add("t_kd_cfg_novice_task", id,
                    {{"Id", id},
                     {"Name", name},
                     {"Day", day},
                     {"Order", day * 1000 + line * 10 + step},
                     {"Line", line},
                     {"LineOrder", step},
                     {"Type", kind},
                     {"Param1", target},
                     {"Reward", scaled(l["reward"], step)},
                     {"Jump", l["jump"][0]},
                     {"JParam1", 0},
                     {"JParam2", l["jump"][1]}});
            }
        }
    }

    void signIn() {
        const json& si = w_["signIn"];
        // Starts with cycle 2; the rows of cycle 1 are not made here.
        for (int64_t c = 2; c <= si["cycles"].get<int64_t>(); ++c)
            for (int64_t d = 1; d <= si["days"].get<int64_t>(); ++d) {
                // Item 9501 in an amount equal to the day, so day 5 pays five. Days 7, 14, 21 and
                // so on add the weekly reward as a second entry. Cycle 2, day 7 has the id 60207.
                json reward = json::array({json::array({1, 9501, d})});
                if (d % 7 == 0) reward.push_back(si["weekly"]);
                const int64_t id = 60000 + c * 100 + d;
                add("t_kd_cfg_sign_daily", id, {{"Id", id}, {"Cycle", c}, {"Day", d}, {"Reward", reward}});
            }
    }

    void tower() {
        const json& tw = w_["tower"];
        std::map<int64_t, Row> given;
        // Given floors by number, for looking up their group and power.
        for (const auto& r : givenRows("t_kd_cfg_tower")) given[r["Level"].get<int64_t>()] = r;
        for (int64_t floor = 1; floor <= tw["floors"].get<int64_t>(); ++floor) {
            // Six floors make a stage, the sixth being the boss: floor 8 is stage 2, point 2, and
            // floor 12 the boss of stage 2.
            const int64_t stage = (floor - 1) / 6 + 1, point = (floor - 1) % 6 + 1;
            const bool boss = point == 6;
            int64_t npc = 2300000 + stage * 100 + point, power = 0;
            if (auto g = given.find(floor); g != given.end()) {
                // A given floor keeps its row; just its team is made, with the group id and power
                // that row names.
                npc = g->second["Npc"], power = g->second["Power"];
            } else {
                // The exponent is the floor itself, so floor 1 already has one step of growth on
                // the base value. Bosses are multiplied on top.
                double p = tw["power"].get<double>() *
                           std::pow(tw["powerGrowth"].get<double>(), static_cast<double>(floor));
                if (boss) p *= tw["bossPower"].get<double>();
                power = std::lround(p);
                const int64_t k = boss ? 2 : 1, s = stage - 1;
                // k doubles the first three amounts for a boss, and s raises two of them by stage.
                // The boss of stage 3 pays 40, then 1400 * 2 = 2800 of item 1001 and 14 * 2 = 28
                // of item 1003; in the last entry the item changes and not the amount.
                json reward = {{2, 0, 20 * k},
                               {1, 1001, (1000 + 200 * s) * k},
                               {1, 1003, (10 + 2 * s) * k},
                               {1, boss ? 9502 : 9501, 5}};
                // Golden stages: the odd ones, their first clear paying more further up.
                json first = json::array();
                // Stage 1 pays 60 of item 9501, stage 3 pays 120 and one of item 1005, stage 5
                // pays 180 and the same one.
                if (boss && stage % 2 == 1) {
                    first.push_back({1, 9501, 60 * ((stage + 1) / 2)});
                    if (stage >= 3) first.push_back({1, 1005, 1});
                }
                const int64_t id = 89000 + floor;
                add("t_kd_cfg_tower", id,
                    {{"Id", id},
                     {"Level", floor},
                     {"Stage", stage},
                     {"Point", point},
                     {"Npc", npc},
                     {"IsBoss", boss ? 1 : 0},
                     {"Power", power},
                     {"Reward", reward},
                     {"RewardFirst", first}});
            }
            // Runs for given and new floors alike. The level reaches its limit of 240 at floor 46
            // and the star its limit of 16 at floor 45; above that just the power goes on growing.
            team(npc, 0, floor, std::min<int64_t>(240, 10 + 5 * floor), std::min<int64_t>(16, 1 + floor / 3),
                 power);
        }
    }

    void bosses() {
        const json& b = w_["bosses"];
        // Every given boss row gets a team led by its own hero. Level 120 and star 10 are fixed,
        // which makes the power 75000.
        for (const char* t : {"t_kd_cfg_boss_force", "t_kd_cfg_boss_guild"})
            for (const auto& r : givenRows(t)) team(r["Npc"], r["Hero"], r["Id"], 120, 10);
        // The union boss steps given for the first slot set the thresholds and pictures of every boss.
        std::vector<std::pair<int64_t, int64_t>> steps;  // Target, Pic by Rank from 0
        std::set<int64_t> givenTypes, givenForces;
        // Collects which bosses have reward rows already. The steps come from type 101, the first
        // union slot, and set how many steps the other bosses get.
        for (const auto& r : givenRows("t_kd_cfg_boss_reward")) {
            givenTypes.insert(r["Type"].get<int64_t>());
            if (r["Type"] == 101) steps.push_back({r["Target"], r["Pic"]});
        }
        for (const auto& r : givenRows("t_kd_cfg_boss_reward2"))
            givenForces.insert(r["Force"].get<int64_t>());
        if (steps.empty()) fail("the given union boss steps of slot 1 are missing");
        for (const auto& r : givenRows("t_kd_cfg_boss_guild")) {
            // Types 101, 102 and so on are slots 1, 2 and so on. The slot minus one indexes the
            // scale and reward lists, so world.json needs an entry for each slot without given
            // rows.
            const int64_t type = r["Type"], slot = type - 100;
            if (givenTypes.count(type)) continue;
            const int64_t scale = b["unionScale"][static_cast<size_t>(slot - 1)];
            const json& reward = b["unionReward"][static_cast<size_t>(slot - 1)];
            for (size_t rank = 0; rank < steps.size(); ++rank) {
                // Type 102 starts with id 102001. Rank counts from 0 here, while the faction
                // bosses below count from 1.
                const int64_t k = static_cast<int64_t>(rank), id = type * 1000 + k + 1;
                add("t_kd_cfg_boss_reward", id,
                    {{"Id", id},
                     {"Npc", r["Npc"]},
                     {"Type", type},
                     {"Target", steps[rank].first * scale},
                     {"Pic", steps[rank].second},
                     {"Rank", k},
                     {"Reward1", reward[0].get<int64_t>() * (k + 1)},
                     {"Reward2", reward[1].get<int64_t>() * (k + 1)}});
            }
        }
        for (const auto& r : givenRows("t_kd_cfg_boss_force")) {
            const int64_t force = r["Type"], npc = r["Npc"];
            if (givenForces.count(force)) continue;
            for (size_t i = 0; i < steps.size(); ++i) {
                // The id starts with the boss's group, so two bosses sharing a group would also
                // share ids.
                const int64_t rank = static_cast<int64_t>(i + 1), id = npc * 100 + rank;
                // Thresholds and pictures are those of slot 1 without scaling; the reward rises by
                // one base amount a rank.
                add("t_kd_cfg_boss_reward2", id,
                    {{"Id", id},
                     {"Npc", npc},
                     {"Force", force},
                     {"Target", steps[i].first},
                     {"Pic", steps[i].second},
                     {"Rank", rank},
                     {"Props", r["Show"][0][1]},
                     {"Reward", b["factionReward"].get<int64_t>() * rank}});
            }
        }
    }

    void treasures() {
        const json& tr = w_["treasures"];
        // The last two digits of a treasure id are its number, the same in all grades.
        std::map<int64_t, Row> grade4;  // treasure number -> its given grade-4 row
        std::vector<int64_t> givenIds;
        for (const auto& r : givenRows("t_kd_cfg_maze_treasure")) {
            givenIds.push_back(r["Id"]);
            if (r["Quality"] == 4) grade4[r["Id"].get<int64_t>() % 100] = r;
        }
        // Builds one treasure row in any grade. Grade 11 and number 3 give the id 51103 and the
        // order 303, because grades 4, 7 and 11 sort as 1, 2 and 3.
        auto row = [&](int64_t q, int64_t n, int64_t name, int64_t explain, const json& effect,
                       const std::string& view, int64_t target, int64_t force, int64_t type) {
            const int64_t id = 50000 + q * 100 + n;
            const int64_t rank = q == 4 ? 1 : q == 7 ? 2 : 3;
            add("t_kd_cfg_maze_treasure", id,
                {{"Id", id},
                 {"Name", name},
                 {"Explain1", explain},
                 {"Explain2", 0},
                 {"Pic", 530000 + n},
                 {"Comic", 0},
                 {"Quality", q},
                 {"Pos", 1},
                 {"Target", target},
                 {"Effect", effect},
                 {"ViewParm", view},
                 {"Force", force},
                 {"Order", rank * 100 + n},
                 {"Type", type}});
        };
        for (const auto& t : tr["items"]) {
            const int64_t n = t["n"];
            // Names start at 450500 and explanations at 450520, so numbers stay below 20. The
            // faction treasures below use the same ranges and need numbers of their own.
            const int64_t name = text(450500 + n, tri(t["name"])),
                          explain = text(450520 + n, tri(t["explain"]));
            auto g = grade4.find(n);
            if (g == grade4.end()) fail("no given grade-4 row of treasure " + std::to_string(n));
            // The lower grades exist as given rows and just take the texts. The grade-11 row is
            // made new, with target and type copied from grade 4 so that the grades act alike.
            for (int64_t id : givenIds)  // the given grades of the treasure take their text ids
                if (id % 100 == n)
                    add("t_kd_cfg_maze_treasure", id, {{"Id", id}, {"Name", name}, {"Explain1", explain}});
            row(11, n, name, explain, t["orange"][0], t["orange"][1], g->second["Target"], 0,
                g->second["Type"]);
        }
        const Tri explain = tri(tr["factionExplain"]);
        for (const auto& t : tr["factions"]) {
            const int64_t n = t["n"], force = t["force"];
            const int64_t name = text(450500 + n, tri(t["name"]));
            const int64_t ex = text(450520 + n, fill(explain, {{"faction", factionName_.at(force)}}));
            for (const auto& [q, v] : tr["factionValues"].items()) {
                // The value is per mille and shown as a whole per cent: 150 becomes "15%-". A
                // value that is not a multiple of ten loses its last digit in the display.
                const int64_t value = v;
                row(std::stoll(q), n, name, ex,
                    json::array({json::array({tr["factionEffect"], 0, value, 0, 0, 104, force})}),
                    std::to_string(value / 10) + "%-", 57, force, 0);
            }
        }
    }

    void dispatch() {
        const json& d = w_["dispatch"];
        const auto& missions = d["missions"];
        for (size_t i = 0; i < missions.size(); ++i) {
            // Names run from 450701 and explanations from 450721, which leaves room for 20
            // missions.
            text(450701 + static_cast<int64_t>(i), tri(missions[i][0]));
            text(450721 + static_cast<int64_t>(i), tri(missions[i][1]));
        }
        // The pattern rows set which missions exist and their type, heroes and number; the other
        // qualities repeat them.
        std::vector<Row> pattern;  // the given quality-2 rows, by number
        for (const auto& r : givenRows("t_kd_cfg_send_task"))
            if (r["Quality"] == 2) pattern.push_back(r);
        for (const auto& p : pattern) {
            // The last two digits are the mission's number from 1. It has to lie within the list,
            // since its text ids are reckoned from it.
            const int64_t n = p["Id"].get<int64_t>() % 100;
            if (n < 1 || n > static_cast<int64_t>(missions.size()))
                fail("no texts for dispatch mission " + std::to_string(n));
            add("t_kd_cfg_send_task", p["Id"],
                {{"Id", p["Id"]}, {"Name", 450700 + n}, {"Explain", 450720 + n}});
            for (const auto& q : d["qualities"]) {
                // Quality 4 and mission 3 give 630403. Star and time come from the quality, the
                // rest from the pattern row.
                const int64_t quality = q["q"], id = 630000 + quality * 100 + n;
                add("t_kd_cfg_send_task", id,
                    {{"Id", id},
                     {"Name", 450700 + n},
                     {"Explain", 450720 + n},
                     {"Quality", quality},
                     {"Type", p["Type"]},
                     {"Hero", p["Hero"]},
                     {"Star", q["star"]},
                     {"Number", p["Number"]},
                     {"Time", q["time"]},
                     {"Order", n}});
            }
        }
    }

    void techs() {
        // Tech names: the faction, the topic of the tree row and the slot in the row.
        const json& tc = w_["techs"];
        static const std::vector<std::string> roman = {"I", "II", "III", "IV"};
        // Tech level to the node that has to be cleared for it.
        std::map<int64_t, int64_t> unlockAt;
        for (const auto& [lv, node] : tc["levelUnlocks"].items()) unlockAt[std::stoll(lv)] = node;
        const int64_t costScale = tc["costScale"];
        for (const auto& r : givenRows("t_kd_cfg_tech")) {
            // The digits of the id tell the place: one that ends in 020304 is faction 2, tree row
            // 3, slot 4.
            const int64_t id = r["Id"], force = id / 10000 % 100, row = id / 100 % 100, slot = id % 100;
            const Tri topic = tri(tc["topics"][static_cast<size_t>(row - 1)]);
            const Tri& faction = factionName_.at(force);
            const std::string n = roman[static_cast<size_t>(std::clamp<int64_t>(slot, 1, 4) - 1)];
            // The text is registered under the id the given row already names, so the tech rows
            // themselves need no change. English has spaces between the parts, Chinese has none.
            text(r["Name"], {faction[0] + " " + topic[0] + " " + n, faction[1] + topic[1] + n,
                             faction[2] + topic[2] + n});
            text(r["Explain"], fill(tri(tc["explain"]), {{"topic", topic}, {"faction", faction}}));
            // Levels 0 to MaxLev: the cost of the next level (none at the top), the effect in force.
            const int64_t fi = force == 1 ? 1 : force == 2 ? 2 : force == 4 ? 3 : 4;
            const int64_t effect =
                8000 + fi * 100 +
                tc["effectByRow"][static_cast<size_t>(row - 1)][static_cast<size_t>(slot - 1)].get<int64_t>();
            // Each faction pays with its own material, 1034 to 1037. The first two tree rows cost
            // the plain amount and gain 10 a level; later rows cost costScale times as much and
            // gain 5.
            const int64_t material = 1033 + fi, scale = row <= 2 ? 1 : costScale, step = row <= 2 ? 10 : 5;
            static const std::vector<int64_t> gold = {10000, 20000, 30000, 40000, 50000},
                                              mats = {20, 40, 80, 100, 120};
            const int64_t top = r["MaxLev"];
            // Includes level 0, the state before any study, so a tech with MaxLev 10 has 11 rows.
            // The row id has two digits for the level.
            for (int64_t lv = 0; lv <= top; ++lv) {
                // The first five costs come from the lists, then gold rises by 30000 and material
                // by 40 a level: level 5 costs 80000 and 160, level 6 costs 110000 and 200, before
                // scaling.
                const int64_t g = lv < 5 ? gold[static_cast<size_t>(lv)] : 80000 + 30000 * (lv - 5);
                const int64_t m = lv < 5 ? mats[static_cast<size_t>(lv)] : 160 + 40 * (lv - 5);
                json cost = lv < top ? json::array({json::array({1, 1001, g * scale}),
                                                    json::array({1, material, m * scale})})
                                     : json::array();
                const int64_t lid = id * 100 + lv;
                // The effect parameter is step times level, so level 0 has none. Unlock stays 0 at
                // the top level, where nothing is left to unlock.
                add("t_kd_cfg_tech_lvup", lid,
                    {{"Id", lid},
                     {"TechId", id},
                     {"Pic", r["Name"]},
                     {"Name", r["Name"]},
                     {"Explain", r["Explain"]},
                     {"Level", lv},
                     {"Cost", cost},
                     {"Effect", effect},
                     {"EffectParam", step * lv},
                     {"Unlock", unlockAt.count(lv) && lv < top ? unlockAt[lv] : 0}});
            }
        }
        text(481248, tri(tc["topics"][5]));
    }

    // Milestones of the leaderboards after the given faction boards 1 and 2: boards 3 and 4 step like them,
    // board 5 by tower floors, board 6 by the Total of real stage nodes; every step pays 50 diamonds.
    void monuments() {
        const json reward = json::array({json::array({2, 0, 50})});
        // Numbers the targets of one board from 1: the first step of board 3 is 603001. The order
        // of the targets is the order of the steps, so they have to be passed in rising order.
        auto steps = [&](int64_t board, int64_t info, const std::vector<int64_t>& targets) {
            int64_t order = 0;
            for (int64_t target : targets) {
                const int64_t id = 600000 + board * 1000 + ++order;
                add("t_kd_cfg_monument", id,
                    {{"Id", id},
                     {"Type", board},
                     {"Param", target},
                     {"Order", order},
                     {"Reward", reward},
                     {"Info", info},
                     {"ViewParm", json::array({target})}});
            }
        };
        std::vector<int64_t> points;
        // Ten steps from 5950 to 41950, 4000 apart.
        for (int64_t k = 0; k < 10; ++k) points.push_back(5950 + 4000 * k);
        steps(3, 480019, points);
        steps(4, 480020, points);
        steps(5, 480021, {3, 6, 12, 18, 24, 36, 48, 60, 90, 120});
        std::set<int64_t> totals;
        for (const auto& [id, r] : rows_.at("t_kd_cfg_stage_point")) totals.insert(r["Total"].get<int64_t>());
        std::vector<int64_t> stages;
        // Targets beyond the last node are left out, as they could not be reached. Filtering
        // before numbering keeps the order without gaps on a smaller map.
        for (int64_t t : {10, 20, 30, 45, 60, 80, 100, 150, 200, 300})
            if (totals.count(t)) stages.push_back(t);
        steps(6, 480022, stages);
    }

    // These builders read the nodes, district names and hero lines made earlier, so they run last.
    void modes() {
        tasks();
        achievements();
        novice();
        signIn();
        tower();
        bosses();
        treasures();
        dispatch();
        techs();
        monuments();
    }

    json w_, t_;
    // The given files by name without extension, as read; builders get at them through
    // givenRows().
    std::map<std::string, json> given_;
    std::map<int64_t, Tri> factionName_, jobName_;
    std::vector<HeroLine> lines_;
    // Never holds 0, since each place that adds to it checks first. Being sorted, it gives the
    // stories their lines in the order of their numbers.
    std::set<int64_t> storyIds_;
    // Table name, then row key. References to rows stay valid while others are added, which
    // districts() makes use of.
    std::map<std::string, std::map<int64_t, Row>> rows_;
    std::map<int64_t, Tri> texts_;
};

// ---------------------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------------------

// One cell as the data files write it: lists with ", " between items, texts as UTF-8.
void writeCell(std::ostream& o, const json& v) {
    // Lists are written by hand because dump() without indentation puts no space after a comma.
    // Calling itself covers lists in lists.
    if (v.is_array()) {
        o << '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) o << ", ";
            writeCell(o, v[i]);
        }
        o << ']';
    } else {
        o << v.dump(-1, ' ', false, json::error_handler_t::strict);
    }
}

// Every kind not named here, the list kinds among them, gets an empty list.
json emptyOf(const std::string& kind) {
    if (kind == "int" || kind == "text_id") return 0;
    if (kind == "real") return 0.0;
    if (kind == "string") return "";
    return json::array();
}

// Puts the text together in memory first and then writes it in one go, one row per line, so a
// changed value shows up as one changed line when two runs are compared.
void writeTable(const fs::path& file, const std::vector<std::string>& fields, const std::vector<json>& rows) {
    std::ostringstream o;
    o << "{\n  \"fields\": [";
    for (size_t i = 0; i < fields.size(); ++i) o << (i ? ", " : "") << json(fields[i]).dump();
    o << "],\n  \"rows\": [";
    for (size_t r = 0; r < rows.size(); ++r) {
        o << (r ? ",\n    " : "\n    ");
        writeCell(o, rows[r]);
    }
    // A table without rows closes its bracket on the same line, as "rows": [].
    o << (rows.empty() ? "]\n}\n" : "\n  ]\n}\n");
    std::ofstream out(file, std::ios::binary);
    out << o.str();
    if (!out) fail("cannot write " + file.string());
}

// out has no default and must be given. An empty spine means that no skeletons are wanted.
struct Options {
    fs::path out, world, texts, given, schema, spine;
};

// ---------------------------------------------------------------------------------------------------------
// Skeletons
// ---------------------------------------------------------------------------------------------------------

// The fight animations the playback itself names, beside those of the staging and effect rows: the
// shared ones, the intro's, the boss chest and the labyrinth skills' own.
constexpr int64_t kPlaybackSpines[] = {440002, 440004, 440006, 440010, 440309, 431090,
                                       431094, 431095, 431096, 431099, 401127, 401128,
                                       401129, 401130, 401131, 459002, 440130, 441509};
// Skill animations that bring companions with them.
const std::map<int64_t, std::vector<int64_t>> kCompanions = {{445502, {455502, 465502}},
                                                             {446503, {456503, 466503, 476503}},
                                                             {446502, {456502, 459002}},
                                                             {441501, {451501, 461501}},
                                                             {443457, {453457, 440200, 473457}}};

// Each skeleton holds every animation name the playback asks for (star frames "1" to "6", the intro's
// "1002", the strikes' "1000" to "1003" and their bloodless "b1000", the chest's 101 to 205). Strikes hit
// halfway and sound at their start; the others are 0.5 s long with one hit at 0.25 s. They have no pose
// bounds, so the renderer draws no stand-in box for art the sample world does not have.
std::string skeletonText(int64_t id) {
    std::ostringstream o;
    o << "{\n  \"size\": [0, 0],\n  \"skins\": [\"default\"],\n  \"animations\": {\n";
    std::vector<std::string> names = {"1",    "2",    "3",    "4",    "5",     "6",
                                      "1000", "1001", "1002", "1003", "b1000", "b1001"};
    // These names have three characters and so count as ordinary animations below, not as strikes.
    if (id == 431099)
        for (int p = 101; p <= 205; ++p) names.push_back(std::to_string(p));
    // The one figure the player's own view stands bloodless has a bloodless stance as well.
    if (id == 442452) names.push_back("b1002");
    for (size_t i = 0; i < names.size(); ++i) {
        // Four characters or a leading b mark a strike: "1000" and "b1000" last 0.8 with the hit
        // at 0.4, "1" lasts 0.5 with the hit at 0.25.
        const bool strike = names[i].size() == 4 || names[i][0] == 'b';
        const double d = strike ? 0.8 : 0.5;
        o << "    " << json(names[i]).dump() << ": {\"duration\": " << d << ", \"events\": [{\"time\": 0, "
          << "\"name\": \"sound\", \"int\": 0}, {\"time\": " << d / 2 << ", \"name\": \"hit\"}]}"
          << (i + 1 < names.size() ? ",\n" : "\n");
    }
    o << "  }\n}\n";
    return o.str();
}

// The ids of the staging rows' parts, the effect rows' animations, the skills' animations and the
// playback's own, with the companions.
std::set<int64_t> fightSpineIds(
    const std::map<std::string, std::pair<std::vector<std::string>, std::vector<json>>>& out) {
    // Starts from the playback's own ids. The rest is read from the merged tables, so given rows
    // count as well as generated ones.
    std::set<int64_t> ids(std::begin(kPlaybackSpines), std::end(kPlaybackSpines));
    // Calls each() with every cell of one named column. The position is looked up because columns
    // follow the given file; a missing table or column is passed over, since not every world has
    // it.
    auto column = [&](const std::string& table, const std::string& field, auto each) {
        auto it = out.find(table);
        if (it == out.end()) return;
        const auto& fields = it->second.first;
        const auto f = std::find(fields.begin(), fields.end(), field);
        if (f == fields.end()) return;
        const size_t col = static_cast<size_t>(f - fields.begin());
        for (const json& r : it->second.second)
            if (r.is_array() && col < r.size()) each(r[col]);
    };
    column("t_kd_cfg_skill_comic", "Id", [&](const json& v) {
        if (v.is_number_integer()) ids.insert(v.get<int64_t>());
    });
    // Staging cells are lists of groups of parts, and the animation is the first entry of a part.
    // Anything of another shape is skipped.
    column("t_kd_cfg_skill_comic", "Spine", [&](const json& v) {
        if (!v.is_array()) return;
        for (const json& group : v)
            for (const json& part : group)
                if (part.is_array() && !part.empty() && part[0].is_number_integer())
                    ids.insert(part[0].get<int64_t>());
    });
    column("t_kd_cfg_effect", "Spine", [&](const json& v) {
        if (v.is_number_integer()) ids.insert(v.get<int64_t>());
    });
    column("t_kd_cfg_skill", "Comic", [&](const json& v) {
        if (v.is_number_integer()) ids.insert(v.get<int64_t>());
    });
    // The dialogue figures are fight figures too.
    column("t_kd_cfg_story_line", "Pic", [&](const json& v) {
        if (v.is_number_integer()) ids.insert(v.get<int64_t>());
    });
    // Runs after all columns are read, so a skill's companions come in whichever table named the
    // skill.
    for (const auto& [id, more] : kCompanions)
        if (ids.count(id)) ids.insert(more.begin(), more.end());
    // 0 stands for no animation in several of the columns above and would otherwise become a file
    // "0.skel".
    ids.erase(0);
    return ids;
}

// Writes "<id>.skel" per id, the timing description artgen builds the rig on, removing the descriptions of
// an earlier run that are no longer named; answers the bytes written.
size_t writeFightSpines(const fs::path& dir, const std::set<int64_t>& ids) {
    // An existing folder is no error here.
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        // Only entries whose name before the extension is all digits can be removed, so other
        // files in the folder stay. The emptiness test is needed because all_of is true for an
        // empty text.
        const bool numeric = !stem.empty() && std::all_of(stem.begin(), stem.end(), ::isdigit);
        if (numeric && !ids.count(std::stoll(stem))) fs::remove(entry.path());
    }
    size_t bytes = 0;
    for (int64_t id : ids) {
        const std::string skel = skeletonText(id);
        std::ofstream(dir / (std::to_string(id) + ".skel"), std::ios::binary) << skel;
        // Counts the text handed to each file, for the summary line.
        bytes += skel.size();
    }
    return bytes;
}

// Starts from the defaults in the source tree and lets options replace them; a repeated option
// takes its last value.
Options parse(int argc, char** argv) {
    const fs::path src = ZQ_SOURCE_DIR;
    Options opt{{},
                src / "tools/worldgen/world.json",
                src / "tools/worldgen/texts.json",
                src / "tools/worldgen/given",
                src / "tools/tablegen/schema",
                {}};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so an option in last place is an error whatever it is
        // called.
        if (i + 1 >= argc) fail("option " + a + " needs a value");
        const fs::path v = argv[++i];
        if (a == "--out")
            opt.out = v;
        else if (a == "--world")
            opt.world = v;
        else if (a == "--texts")
            opt.texts = v;
        else if (a == "--given")
            opt.given = v;
        else if (a == "--schema")
            opt.schema = v;
        else if (a == "--spine")
            opt.spine = v;
        else
            fail("unknown option " + a);
    }
    if (opt.out.empty())
        fail("usage: worldgen --out <dir> [--world f] [--texts f] [--given dir] [--schema dir]");
    return opt;
}

}  // namespace

int main(int argc, char** argv) {
    // The order of the steps is fixed: read, build, merge, check, and write last. A fault in the
    // first four leaves the output folder as it was.
    const Options opt = parse(argc, argv);
    const auto schema = readSchema(opt.schema);
    std::map<std::string, json> given;
    // Takes every JSON file of the folder, so besides the tables this also holds "lang" and "lan",
    // which are treated apart below.
    for (const auto& e : fs::directory_iterator(opt.given))
        if (e.path().extension() == ".json") given[e.path().stem().string()] = readJson(e.path());

    const json worldDesc = readJson(opt.world);
    const std::set<std::string> openTexts =
        worldDesc["givenTextsLeftOpen"]["tables"].get<std::set<std::string>>();
    // The World gets its own copy of the given files, because the merge below still needs them.
    World world(worldDesc, readJson(opt.texts), given);
    world.build();

    // Texts the code looks up by source text: given mappings stay, new ones bring their texts.
    json lan = given.count("lan") ? given["lan"] : json::object();
    for (const auto& [src, v] : world.lanTexts().items()) {
        // An entry that is not a list holds no mapping and is skipped. A list holds the id, then
        // the English, zh_CN and zh_TW texts.
        if (!v.is_array()) continue;
        // The given id wins over the one in the list, and the text is then registered under
        // whichever id applies. This has to happen before the language table is laid out, as that
        // is built from the registered texts.
        if (!lan.contains(src)) lan[src] = v[0];
        world.text(lan[src].get<int64_t>(),
                   {v[1].get<std::string>(), v[2].get<std::string>(), v[3].get<std::string>()});
    }

    // Merge and lay out every table of the schema.
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<json>>> out;
    std::set<int64_t> langIds;
    for (const auto& [name, ts] : schema) {
        // Laid out separately below, because its rows come from the registered texts and not from
        // a builder.
        if (name == "lang") continue;
        std::vector<std::string> fields;
        std::map<int64_t, json> rows;
        auto g = given.find(name);
        if (g != given.end()) {
            for (const auto& f : g->second["fields"]) fields.push_back(f);
            // find gives the end when the key column is missing, which makes the position equal to
            // the number of columns; the check below catches that.
            const size_t key =
                static_cast<size_t>(std::find(fields.begin(), fields.end(), ts.key) - fields.begin());
            if (key >= fields.size()) fail("given " + name + " lacks its key column " + ts.key);
            // The map puts the rows in key order whatever order the given file had, so output
            // files are sorted by key.
            for (const auto& r : g->second["rows"]) rows.emplace(r[key].get<int64_t>(), r);
        } else {
            for (const auto& f : ts.fields) fields.push_back(f.name);
        }
        // Column name to kind, for empty values and for telling text ids from other numbers.
        std::map<std::string, std::string> kinds;
        for (const auto& f : ts.fields) kinds[f.name] = f.kind;
        auto gen = world.rows().find(name);
        if (gen != world.rows().end())
            for (const auto& [key, obj] : gen->second) {
                // Both sides must agree before a cell changes: the given one is 0 and the
                // generated row brings an id other than 0. This is where the rows that hold
                // nothing but text ids take effect.
                if (auto g = rows.find(key); g != rows.end()) {
                    // A given row keeps every value; only a text id it leaves open takes the generated one.
                    if (openTexts.count(name))
                        for (size_t i = 0; i < fields.size(); ++i)
                            if (kinds[fields[i]] == "text_id" && g->second[i] == 0 &&
                                obj.contains(fields[i]) && obj[fields[i]] != 0)
                                g->second[i] = obj[fields[i]];
                    // The rest of the generated row is dropped.
                    continue;
                }
                json r = json::array();
                // Walks the columns and not the object, so a field that is no column of the table
                // does not reach the file. A given column the schema does not know gets 0.
                for (const auto& f : fields)
                    r.push_back(obj.contains(f) ? obj[f] : emptyOf(kinds.count(f) ? kinds[f] : "int"));
                rows.emplace(key, r);
            }
        // Made for every table of the schema, so a table without any rows still gets its file.
        auto& o = out[name];
        o.first = fields;
        for (auto& [k, r] : rows) o.second.push_back(r);
    }

    // The language table: given rows as they are, then every registered text in the three shown columns.
    {
        // A given language table is required, as it sets the language columns; at() throws without
        // one.
        const json& gl = given.at("lang");
        std::vector<std::string> fields;
        for (const auto& f : gl["fields"]) fields.push_back(f);
        std::map<int64_t, json> rows;
        // Here the id is expected in the first column.
        for (const auto& r : gl["rows"]) rows.emplace(r[0].get<int64_t>(), r);
        for (const auto& [id, t] : world.texts()) {
            // A given text wins over a registered one with the same id.
            if (rows.count(id)) continue;
            // Languages beyond the three get 0.
            json r = json::array();
            for (const auto& f : fields)
                r.push_back(f == "id"      ? json(id)
                            : f == "en"    ? json(t[0])
                            : f == "zh_CN" ? json(t[1])
                            : f == "zh_TW" ? json(t[2])
                                           : json(0));
            rows.emplace(id, r);
        }
        // langIds takes the ids of given and registered texts together; the check below asks this
        // set.
        for (auto& [id, r] : rows) langIds.insert(id), out["lang"].second.push_back(r);
        out["lang"].first = fields;
    }

    // Every text id a row names must have its text, or the world is not written.
    std::set<std::string> missing;
    for (const auto& [name, ts] : schema) {
        const auto& [fields, rows] = out[name];
        for (const auto& f : ts.fields) {
            // The Line column is not of kind text_id but holds lists of text ids, the line first
            // and then what fills its slots, so it is added to the check by name.
            const bool lines = name == "t_kd_cfg_story_line" && f.name == "Line";
            if (f.kind != "text_id" && !lines) continue;
            const size_t col =
                static_cast<size_t>(std::find(fields.begin(), fields.end(), f.name) - fields.begin());
            // A given file may lack a column of the schema.
            if (col >= fields.size()) continue;
            for (const auto& r : rows) {
                std::vector<int64_t> ids;
                if (lines) {
                    for (const auto& l : r[col])
                        for (const auto& v : l) ids.push_back(v.get<int64_t>());
                } else {
                    ids.push_back(r[col].get<int64_t>());
                }
                // 0 means no text, and 999999 is the speaker number that has none in the table.
                for (int64_t id : ids)
                    if (id != 0 && id != 999999 && !langIds.count(id))
                        missing.insert(name + "." + f.name + " " + std::to_string(id));
            }
        }
    }
    // The mappings from source text to id have to lead to a text as well.
    for (const auto& [src, id] : lan.items())
        if (!langIds.count(id.get<int64_t>()))
            missing.insert("lan.json \"" + src + "\" " + std::to_string(id.get<int64_t>()));
    // Lists every gap before it stops, so all of them can be mended in one go. Nothing has been
    // created at this point.
    if (!missing.empty()) {
        for (const auto& m : missing) std::cerr << "worldgen: no text for " << m << "\n";
        fail(std::to_string(missing.size()) + " text ids have no text; nothing written");
    }

    fs::create_directories(opt.out);
    for (const auto& [name, table] : out) writeTable(opt.out / (name + ".json"), table.first, table.second);
    {
        // Written by hand to get one mapping per line. The library keeps object names sorted, so
        // the order is the same from run to run.
        std::ostringstream o;
        o << "{\n";
        size_t i = 0;
        for (const auto& [src, id] : lan.items())
            o << "  " << json(src).dump() << ": " << id.get<int64_t>() << (++i < lan.size() ? ",\n" : "\n");
        o << "}\n";
        std::ofstream(opt.out / "lan.json", std::ios::binary) << o.str();
    }
    // Copied byte for byte when present, replacing an older copy; its absence is no error.
    for (const char* copy : {"version.json"})
        if (fs::exists(opt.given / copy))
            fs::copy_file(opt.given / copy, opt.out / copy, fs::copy_options::overwrite_existing);
    // Comes after the tables and uses their merged content, so the skeletons fit the data just
    // written.
    if (!opt.spine.empty()) {
        const std::set<int64_t> ids = fightSpineIds(out);
        const size_t bytes = writeFightSpines(opt.spine, ids);
        std::cout << "worldgen: " << ids.size() << " fight skeletons, " << bytes << " bytes written to "
                  << opt.spine.string() << "\n";
    }
    size_t rowCount = 0;
    for (const auto& [name, table] : out) rowCount += table.second.size();
    std::cout << "worldgen: " << out.size() << " tables, " << rowCount << " rows written to "
              << opt.out.string() << "\n";
    return 0;
}
