// The shipped world in res/conf hangs together: every id a row names exists in its table, every text id
// and every source text the code looks up has its texts, and the whole world loads through cfgMgr without
// a skipped row. A failure names the table, the field and the id, so the fix (in tools/worldgen or its
// given rows) is plain.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "game/core/Define.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the shipped tables straight from their JSON files and holds them to the references and
// numbering rules that the game's readers rely on. World pairs the schema with the rows once, and
// the tests share that constant copy. The WorldIntegrity tests look at this raw copy alone, while
// the WorldLoad tests also load the same files through CfgMgr and compare the two. Most checks use
// EXPECT, so one run reports many broken rows; ASSERT mostly guards a pointer or iterator that the
// next lines use. In most reference checks an id of 0 names nothing and is passed over.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    // An unreadable file fails the running test and yields a null json, while a file with broken
    // syntax makes json::parse throw.
    return in ? json::parse(in) : json();
}

// The schema and the data files as field-name objects, read once for every test.
struct World {
    std::map<std::string, std::map<std::string, std::string>> kinds;  // table -> field -> kind
    std::map<std::string, std::vector<json>> rows;                    // table -> rows by field name
    std::map<std::string, std::set<int64_t>> keys;                    // table -> keys
    std::map<std::string, std::string> keyField;                      // table -> its key's field

    // The static is built by whichever test calls first, so a file that can't be read is reported
    // under that test's name. Later calls return the same object, and since it is const no test
    // can change what another one sees.
    static const World& get() {
        static const World w = load();
        return w;
    }

    // at() throws for a table name that isn't there, so a misspelled table ends the test with an
    // exception instead of passing as an empty set.
    const std::set<int64_t>& ids(const std::string& table) const { return keys.at(table); }
    bool has(const std::string& table, int64_t id) const { return keys.at(table).count(id) > 0; }
    // The key of a row, to name it in a failure.
    std::string keyOf(const std::string& table, const json& row) const {
        return row[keyField.at(table)].dump();
    }

private:
    // Joins each schema table with its data file of the same name. The directory may be listed in
    // any order without changing the result, because all four maps are keyed by table name. Within
    // a table the rows keep the order of the file, which the campaign and tower checks depend on.
    static World load() {
        World w;
        for (const auto& e : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "tools/tablegen/schema")) {
            const json s = readJson(e.path());
            if (!s.contains("tables")) continue;
            for (const auto& t : s["tables"]) {
                const std::string name = t["name"];
                w.keyField[name] = t["key"];
                for (const auto& f : t["fields"]) w.kinds[name][f["name"]] = f["kind"];
                const json d = readJson(fs::path(ZQ_RES_DIR) / "conf" / (name + ".json"));
                const json& fields = d["fields"];
                for (const auto& r : d["rows"]) {
                    json o = json::object();
                    // A data row is a bare array whose values stand in the order of the file's own
                    // fields list: fields ["Id","Name"] with the row [7,30] become
                    // {"Id":7,"Name":30}. Each row therefore needs as many values as there are
                    // fields.
                    for (size_t i = 0; i < fields.size(); ++i) o[fields[i].get<std::string>()] = r[i];
                    // The key has to be read before the next line moves the object away. The set
                    // keeps a repeated key once, so its size can be smaller than the number of
                    // rows.
                    w.keys[name].insert(o[t["key"].get<std::string>()].get<int64_t>());
                    // The entry for a table appears with its first row. A table without rows is
                    // absent from rows and keys, and at() throws for it; the load test therefore
                    // looks its rows up with find.
                    w.rows[name].push_back(std::move(o));
                }
            }
        }
        return w;
    }
};

// Null, text and lists all read as 0, the same value that rows use for "none". A reference check
// built on num therefore passes over a field that holds no number.
int64_t num(const json& v) {
    return v.is_number() ? v.get<int64_t>() : 0;
}

TEST(WorldIntegrity, EveryTextIdARowNamesHasItsThreeTexts) {
    const World& w = World::get();
    std::map<int64_t, json> lang;
    // A copy by id, so that each lookup below needs no search through the rows. Should two rows
    // share an id, the later one stays.
    for (const auto& r : w.rows.at("lang")) lang[num(r["id"])] = r;
    // The ASSERT inside returns from this lambda only, so a missing text is reported and the walk
    // goes on with the next row.
    auto check = [&](int64_t id, const std::string& where) {
        if (id == 0 || id == 999999) return;  // none, and the player's own name
        auto it = lang.find(id);
        ASSERT_NE(it, lang.end()) << where << " names text id " << id << ", which lang lacks";
        // is_string comes first because get<std::string> throws on a null column; the && keeps it
        // from being called then.
        for (const char* col : {"en", "zh_CN", "zh_TW"})
            EXPECT_TRUE(it->second[col].is_string() && !it->second[col].get<std::string>().empty())
                << "text " << id << " (named by " << where << ") has no " << col;
    };
    // The schema decides what is checked: a field newly marked text_id is covered without a change
    // here. Ids nested inside lists are walked separately below.
    for (const auto& [table, fields] : w.kinds)
        for (const auto& [field, kind] : fields)
            if (kind == "text_id")
                for (const auto& r : w.rows.at(table)) check(num(r[field]), table + "." + field);
    // Dialogue lines name their text and its arguments by id, achievement titles the texts they insert.
    for (const auto& r : w.rows.at("t_kd_cfg_story_line"))
        for (const auto& line : r["Line"])
            for (const auto& id : line) check(num(id), "t_kd_cfg_story_line.Line");
    // A ViewParm entry is a pair of a kind and its values. For kind 4 the first value is the id of
    // a text to insert, so [4, [id, 20]] has id checked and 20 left alone.
    for (const auto& r : w.rows.at("t_kd_cfg_main_task"))
        for (const auto& p : r["ViewParm"])
            if (num(p[0]) == 4) check(num(p[1][0]), "t_kd_cfg_main_task.ViewParm");
}

// A shop, the bag or a reward shows an item or a piece by its name: a row without one reads "0".
TEST(WorldIntegrity, EveryItemAndPieceHasAName) {
    const World& w = World::get();
    // A null Name fails like a zero one, since num turns both into 0.
    for (const char* table : {"t_kd_cfg_props", "t_kd_cfg_equip"})
        for (const auto& r : w.rows.at(table))
            EXPECT_NE(num(r["Name"]), 0) << table << " row " << w.keyOf(table, r) << " has no name";
}

// A task's icon is drawn from what the task counts: a picture number two kinds of task share shows one of
// them the other's icon.
TEST(WorldIntegrity, EveryTaskPictureNamesOneKindOfTask) {
    const World& w = World::get();
    // One map serves both tables, so a daily and a weekly task that share a picture must also have
    // the same Type.
    std::map<int64_t, int64_t> kindOfPic;
    for (const char* table : {"t_kd_cfg_daily_task", "t_kd_cfg_weekly_task"})
        for (const auto& r : w.rows.at(table)) {
            // emplace leaves an existing entry as it is, so the first row with a picture sets its
            // kind. If picture 5 comes with Type 3 and later with Type 4, the map still holds 3
            // and the later row fails.
            const auto [it, fresh] = kindOfPic.emplace(num(r["Pic"]), num(r["Type"]));
            EXPECT_EQ(it->second, num(r["Type"]))
                << table << " row " << w.keyOf(table, r) << " shares picture " << it->first
                << " with a task of another kind";
        }
}

// The highest {n} of a text; 0 when it has none.
int64_t placeholders(const std::string& text) {
    // Static, so the pattern is compiled once and not for each of the many texts.
    static const std::regex slot(R"(\{(\d+)\})");
    int64_t top = 0;
    // The highest number counts, not how many slots there are: "{2} of {1}, {2}" gives 2, because
    // two values fill it.
    for (std::sregex_iterator m(text.begin(), text.end(), slot), end; m != end; ++m)
        top = std::max<int64_t>(top, std::stoll((*m)[1]));
    return top;
}

// A text shows its {n} as they stand when a row gives fewer values than it asks, so every row must give at
// least as many as its text asks, in every language.
TEST(WorldIntegrity, EveryRowGivesTheValuesItsTextAsksFor) {
    const World& w = World::get();
    std::map<int64_t, json> lang;
    for (const auto& r : w.rows.at("lang")) lang[num(r["id"])] = r;
    // Takes the most that any of the three languages asks for, so a translation with an extra slot
    // is caught. An unknown id asks for 0 here; the test of the three texts reports it where a
    // text_id field names it.
    auto asks = [&](int64_t id) {
        int64_t top = 0;
        if (auto it = lang.find(id); it != lang.end())
            for (const char* col : {"en", "zh_CN", "zh_TW"})
                if (it->second[col].is_string()) top = std::max(top, placeholders(it->second[col]));
        return top;
    };
    // Adding a table to this check takes one more entry: its name, the field with the text id and
    // a function that counts the values a row supplies.
    struct Case {
        const char* table;
        const char* text;
        std::function<int64_t(const json&)> gives;  // how many values the row gives the text
    };
    // For tables whose text is given a single value, whatever the row holds.
    const auto one = [](const json&) { return int64_t{1}; };
    const std::vector<Case> cases = {
        {"t_kd_cfg_daily_task", "Info", one},
        {"t_kd_cfg_weekly_task", "Info", one},
        {"t_kd_cfg_novice_task", "Name", one},
        {"t_kd_cfg_main_task", "Info",
         [](const json& r) { return static_cast<int64_t>(r["ViewParm"].size()); }},
        {"t_kd_cfg_maze_treasure", "Explain1",
         [](const json& r) {
             // This table keeps its values in one string joined by '-', not in a list. "12-30"
             // gives 2; empty pieces are not counted, so "12--30" also gives 2 and an empty string
             // gives 0.
             int64_t n = 0;
             std::stringstream pieces(r["ViewParm"].get<std::string>());
             for (std::string piece; std::getline(pieces, piece, '-');) n += piece.empty() ? 0 : 1;
             return n;
         }},
    };
    for (const auto& c : cases)
        for (const auto& r : w.rows.at(c.table)) {
            // Surplus values are allowed: a row that gives 2 passes with a text that asks for {1},
            // and fails with one that asks for {3}.
            EXPECT_LE(asks(num(r[c.text])), c.gives(r))
                << c.table << " " << w.keyOf(c.table, r) << ": text " << num(r[c.text])
                << " asks for more values than the row gives";
        }
    // An inserted text takes the values listed after its id.
    for (const auto& r : w.rows.at("t_kd_cfg_main_task"))
        for (const auto& p : r["ViewParm"])
            if (num(p[0]) == 4) {
                // The count must match exactly here, unlike above. The list starts with the text's
                // id, so [id, 5, 20] has size 3 and gives 2 values; the text must reach {2} and no
                // further.
                EXPECT_EQ(asks(num(p[1][0])), static_cast<int64_t>(p[1].size()) - 1)
                    << "achievement " << num(r["Id"]) << " inserts text " << num(p[1][0]);
            }
}

// Scans the .cpp and .h files under game and engine for string literals passed to lan or toast,
// then follows each one through lan.json to a row of lang. A key held in a variable has no literal
// at the call, so the scan doesn't see it.
TEST(WorldIntegrity, EverySourceTextTheCodeLooksUpHasARow) {
    const json lan = readJson(fs::path(ZQ_RES_DIR) / "conf/lan.json");
    const World& w = World::get();
    // Toasts take their source text too, directly or after the screen's context.
    const std::regex call(R"re(\b(?:lan|toast)\((?:ctx\(\),\s*)?"((?:[^"\\]|\\.)*)")re");
    // Counts matches whether or not they have a row, so the last check tells a search that found
    // nothing from one that found no faults.
    size_t seen = 0;
    for (const char* dir : {"game", "engine"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ZQ_SOURCE_DIR) / dir)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterator keeps iterators into this string, so it has to be a named object
            // that outlives the loop; a temporary would leave them dangling.
            const std::string src = text.str();
            for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
                const std::string s = (*m)[1];
                ++seen;
                if (!lan.contains(s)) {
                    ADD_FAILURE() << e.path() << " looks up \"" << s << "\", which lan.json lacks";
                    // Without the continue, the lookup below would use [] on a const json with a
                    // key it lacks, which is undefined.
                    continue;
                }
                EXPECT_TRUE(w.has("lang", lan[s].get<int64_t>()))
                    << "lan.json maps \"" << s << "\" to a text id lang lacks";
            }
        }
    EXPECT_GT(seen, 0u) << "the search for lookups found none: the pattern no longer matches the code";
}

// A help page shows each run through lan: a run in the source language without a row stays untranslated.
TEST(WorldIntegrity, EveryHelpPageTextHasARowWithItsTranslations) {
    const json lan = readJson(fs::path(ZQ_RES_DIR) / "conf/lan.json");
    const json help = readJson(fs::path(ZQ_RES_DIR) / "otherCfgData/helpCfgData.json");
    // Here too the rows are copied by id, since lan.json yields just a number and the texts
    // themselves stand in lang.
    std::map<int64_t, json> lang;
    for (const auto& r : World::get().rows.at("lang")) lang[num(r["id"])] = r;
    // Whether the text holds a CJK ideograph (U+4E00 to U+9FFF: lead bytes E4 to E9 in UTF-8).
    const auto han = [](const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) {
            // char may be signed, which would make 0xE4 a negative number and the range never
            // match, hence the cast. Continuation bytes run from 0x80 to 0xBF and so can't be
            // mistaken for a lead byte: U+4E00 is E4 B8 80, and its first byte decides.
            const auto b = static_cast<unsigned char>(c);
            return b >= 0xE4 && b <= 0xE9;
        });
    };
    size_t runs = 0;
    for (const auto& [page, lines] : help.items()) {
        if (!lines.is_array() || lines.empty() || !lines[0].is_array()) continue;  // the defaults
        for (const auto& line : lines)
            for (const auto& run : line) {
                // A run without "str" reads as an empty string, which holds no ideograph and is
                // skipped. Runs of digits, punctuation or Latin letters need no row either.
                const std::string s = run.value("str", "");
                if (!han(s)) continue;
                ++runs;
                if (!lan.contains(s)) {
                    ADD_FAILURE() << "help page " << page << " shows \"" << s << "\", which lan.json lacks";
                    continue;
                }
                const auto it = lang.find(lan[s].get<int64_t>());
                // This ASSERT stands in the test body, so unlike the lambda's in the text id test
                // it ends the whole test; the lines after it need a valid iterator.
                ASSERT_NE(it, lang.end()) << "lan.json maps \"" << s << "\" to a text id lang lacks";
                for (const char* col : {"en", "zh_TW"}) {
                    const json& t = it->second[col];
                    EXPECT_TRUE(t.is_string() && !t.get<std::string>().empty())
                        << "help page " << page << ": \"" << s << "\" has no " << col << " text";
                }
                // A source text copied into the en column would pass the check for an empty text,
                // so the column is also searched for ideographs.
                EXPECT_FALSE(han(it->second["en"].get<std::string>()))
                    << "help page " << page << ": the English of \"" << s << "\" is not English";
            }
    }
    // A floor well above zero also fails when a change of layout leaves just a few pages readable.
    EXPECT_GT(runs, 100u) << "the help pages were not read";
}

// Gift tuples name items, heroes and equipment; every one of them must exist.
TEST(WorldIntegrity, EveryGiftNamesAnExistingItemHeroOrPiece) {
    const World& w = World::get();
    // The first number of a gift tuple is its category and picks the table for the second: a tuple
    // that begins 5, 1011004 needs hero 1011004.
    const std::map<int64_t, std::string> tableOf = {
        {1, "t_kd_cfg_props"}, {5, "t_kd_cfg_hero"}, {8, "t_kd_cfg_equip"}};
    for (const auto& [table, fields] : w.kinds)
        for (const auto& [field, kind] : fields) {
            if (kind != "gift_list") continue;
            for (const auto& r : w.rows.at(table))
                for (const auto& g : r[field]) {
                    if (g.size() < 2) continue;
                    auto t = tableOf.find(num(g[0]));
                    // Categories outside these three have no table to look in here, so their ids
                    // are not checked.
                    if (t == tableOf.end()) continue;
                    EXPECT_TRUE(w.has(t->second, num(g[1])))
                        << table << " " << w.keyOf(table, r) << "." << field << " gives " << g.dump()
                        << ": no such row in " << t->second;
                }
        }
}

// Each case walks one kind of reference: the rows that name it and the table it must be found in.
TEST(WorldIntegrity, EveryNamedIdExistsInItsTable) {
    const World& w = World::get();
    // One reference per entry: a name for the failure message, the table that is walked, how to
    // get the ids out of a row, and the table they must exist in.
    struct Ref {
        const char* name;
        const char* table;
        std::function<std::vector<int64_t>(const json&)> ids;  // the ids a row names (0 = none)
        const char* target;
    };
    // These helpers return the function that reads a row. The field name is captured by value,
    // because the returned lambda lives on in refs after the helper's call has ended.
    auto field = [](const char* f) { return [f](const json& r) { return std::vector<int64_t>{num(r[f])}; }; };
    // Takes its own copy of the list for the same reason. Inside this helper fs means the
    // parameter and hides the filesystem alias.
    auto fields = [](std::vector<const char*> fs) {
        return [fs](const json& r) {
            std::vector<int64_t> out;
            for (const char* f : fs) out.push_back(num(r[f]));
            return out;
        };
    };
    auto first = [](const char* f) {
        // The test for an empty list must come before [0], as a const json array has no element to
        // return there. An empty list gives 0 and so names nothing.
        return [f](const json& r) { return std::vector<int64_t>{r[f].empty() ? 0 : num(r[f][0])}; };
    };
    // The meaning of a task's parameter depends on its Type, so the same field is listed once per
    // kind. With Type 53, Param2 is looked up among the stage nodes; with Type 61 among the
    // stages; each entry gets 0 from rows of other kinds.
    auto target = [](const char* f, int64_t kind) {  // the target of a task of that kind
        return
            [f, kind](const json& r) { return std::vector<int64_t>{num(r["Type"]) == kind ? num(r[f]) : 0}; };
    };
    auto functions = [](const json& r) {  // the function types of a jump path, not its special codes
        std::vector<int64_t> out;
        // The comparison is strict, so FuncType_MinId itself is taken for a special code and not
        // for a function type.
        for (const auto& f : r["JParam2"])
            if (num(f) > FuncType_MinId) out.push_back(num(f));
        return out;
    };
    auto node = [](const char* f) {  // a stage node, or 0 and 9999999 for open and never
        // 9999999 becomes 0 so that the loop below skips it; left as it is, it would be looked up
        // as a node.
        return [f](const json& r) { return std::vector<int64_t>{num(r[f]) == 9999999 ? 0 : num(r[f])}; };
    };
    // A new reference needs one more entry here and nothing else. Where a table refers to itself,
    // as with NextHero, the last tier holds 0 and ends the chain.
    const std::vector<Ref> refs = {
        {"next star tier", "t_kd_cfg_hero", field("NextHero"), "t_kd_cfg_hero"},
        {"hero skills", "t_kd_cfg_hero",
         fields({"SkillAttack", "SkillActive", "SkillPas1", "SkillPas2", "SkillPas3"}), "t_kd_cfg_skill"},
        {"skill line of a hero", "t_kd_cfg_hero", field("Code"), "t_kd_cfg_hero_skill"},
        {"active-skill animation", "t_kd_cfg_skill", field("Comic"), "t_kd_cfg_skill_comic"},
        {"enemy group of an enemy node", "t_kd_cfg_point_npc", first("Npc"), "t_kd_cfg_npc_group"},
        {"enemy group of a building node", "t_kd_cfg_point_build", first("Npc"), "t_kd_cfg_npc_group"},
        {"enemy group of a tower floor", "t_kd_cfg_tower", field("Npc"), "t_kd_cfg_npc_group"},
        {"enemy group of a faction boss", "t_kd_cfg_boss_force", field("Npc"), "t_kd_cfg_npc_group"},
        {"enemy group of a union boss", "t_kd_cfg_boss_guild", field("Npc"), "t_kd_cfg_npc_group"},
        {"faction boss hero", "t_kd_cfg_boss_force", field("Hero"), "t_kd_cfg_hero"},
        {"union boss hero", "t_kd_cfg_boss_guild", field("Hero"), "t_kd_cfg_hero"},
        {"enemy group lead", "t_kd_cfg_npc_group", field("Main"), "t_kd_cfg_hero"},
        {"enemy group fighters", "t_kd_cfg_npc_group",
         [](const json& r) {
             // Each fighter is a list with the hero's id in front. An empty list gives 0, so a
             // group may leave a place unfilled.
             std::vector<int64_t> out;
             for (const auto& e : r["Npc"]) out.push_back(e.empty() ? 0 : num(e[0]));
             return out;
         },
         "t_kd_cfg_hero"},
        {"star-up recipe", "t_kd_cfg_hero_fuse", fields({"Id", "TargetId", "Material1"}), "t_kd_cfg_hero"},
        {"awakening step", "t_kd_cfg_hero_awaken", fields({"Id", "NextStarHero"}), "t_kd_cfg_hero"},
        {"gallery tiers", "t_kd_cfg_gallery", fields({"HeroId", "List"}), "t_kd_cfg_hero"},
        {"faction leader", "t_kd_cfg_gallery_leader", field("HeroId"), "t_kd_cfg_hero"},
        {"wheel hero", "t_kd_cfg_roulette_hero", field("Id"), "t_kd_cfg_hero"},
        {"bond lines", "t_kd_cfg_relation", fields({"Hero1", "Hero2", "Hero3"}), "t_kd_cfg_hero_skill"},
        {"fragment's hero", "t_kd_cfg_props",
         [](const json& r) {
             // Only rows of Type 3 carry a hero in Param4, so for other items its first value is
             // not read as one. The emptiness check guards the [0].
             return std::vector<int64_t>{num(r["Type"]) == 3 && !r["Param4"].empty() ? num(r["Param4"][0])
                                                                                     : 0};
         },
         "t_kd_cfg_hero"},
        {"equipment advance", "t_kd_cfg_equip", field("Next"), "t_kd_cfg_equip"},
        {"function unlock node", "t_kd_cfg_button_unlock", node("Unlock"), "t_kd_cfg_stage_point"},
        {"growth fund node", "t_kd_cfg_fund", node("Unlock"), "t_kd_cfg_stage_point"},
        {"tutorial step node", "t_kd_cfg_guide", field("StagePoint"), "t_kd_cfg_stage_point"},
        {"tutorial step function", "t_kd_cfg_guide", field("ButtonId"), "t_kd_cfg_button_unlock"},
        {"tech unlock node", "t_kd_cfg_tech", node("Unlock"), "t_kd_cfg_stage_point"},
        {"tech of a tree row", "t_kd_cfg_tech_tree",
         [](const json& r) {
             // Tech is a flat list of ids, so each element is taken whole, unlike the fighters
             // above, whose ids sit one level deeper.
             std::vector<int64_t> out;
             for (const auto& t : r["Tech"]) out.push_back(num(t));
             return out;
         },
         "t_kd_cfg_tech"},
        {"tech of a tech level", "t_kd_cfg_tech_lvup", field("TechId"), "t_kd_cfg_tech"},
        {"tech level effect", "t_kd_cfg_tech_lvup", field("Effect"), "t_kd_cfg_effect"},
        {"tech level unlock node", "t_kd_cfg_tech_lvup", field("Unlock"), "t_kd_cfg_stage_point"},
        {"achievement node target", "t_kd_cfg_main_task", target("Param2", 53), "t_kd_cfg_stage_point"},
        {"achievement district target", "t_kd_cfg_main_task", target("Param2", 61), "t_kd_cfg_stage"},
        {"achievement line gate", "t_kd_cfg_main_task", field("StagePoint"), "t_kd_cfg_stage_point"},
        {"novice node target", "t_kd_cfg_novice_task", target("Param1", 53), "t_kd_cfg_stage_point"},
        {"novice district target", "t_kd_cfg_novice_task", target("Param1", 61), "t_kd_cfg_stage"},
        {"daily task jump", "t_kd_cfg_daily_task", functions, "t_kd_cfg_button_unlock"},
        {"weekly task jump", "t_kd_cfg_weekly_task", functions, "t_kd_cfg_button_unlock"},
        {"novice task jump", "t_kd_cfg_novice_task", functions, "t_kd_cfg_button_unlock"},
        {"union boss of a damage step", "t_kd_cfg_boss_reward", field("Npc"), "t_kd_cfg_npc_group"},
        {"faction boss of a damage step", "t_kd_cfg_boss_reward2", field("Npc"), "t_kd_cfg_boss_force"},
        {"faction boss step's drop", "t_kd_cfg_boss_reward2", field("Props"), "t_kd_cfg_props"},
    };
    // Ids are compared with the keys gathered from the raw files, so a broken reference shows up
    // whatever the game's loader makes of it.
    for (const auto& ref : refs)
        for (const auto& r : w.rows.at(ref.table))
            for (int64_t id : ref.ids(r))
                if (id != 0) {
                    EXPECT_TRUE(w.has(ref.target, id))
                        << ref.name << ": " << ref.table << " row " << w.keyOf(ref.table, r) << " names "
                        << id << ", which " << ref.target << " lacks";
                }
}

TEST(WorldIntegrity, EveryStoryANodeStageOrStepPlaysHasLines) {
    const World& w = World::get();
    // Many lines share one story, so the stories are gathered from the lines themselves; has()
    // looks at a table's own keys. The field is spelled StroyId in the data, and lookups have to
    // spell it the same.
    std::set<int64_t> told;
    for (const auto& r : w.rows.at("t_kd_cfg_story_line")) told.insert(num(r["StroyId"]));
    const std::vector<std::pair<const char*, const char*>> namers = {{"t_kd_cfg_stage", "Story"},
                                                                     {"t_kd_cfg_stage_point", "StoryS"},
                                                                     {"t_kd_cfg_stage_point", "StoryE"},
                                                                     {"t_kd_cfg_guide", "StroyId"}};
    // Each pair is a table and one field that names a story. A 0 there plays nothing and is
    // skipped.
    for (const auto& [table, f] : namers)
        for (const auto& r : w.rows.at(table))
            if (num(r[f]) != 0) {
                EXPECT_TRUE(told.count(num(r[f])))
                    << table << "." << f << " plays story " << num(r[f]) << " without lines";
            }
}

// The campaign rules the readers build on: node orders run 1 to the stage's Point in id order, Total
// counts every node once, every fighting node has its record and every hero line tops out at MaxStarNow.
TEST(WorldIntegrity, CampaignNodesAndHeroLinesFollowTheirRules) {
    const World& w = World::get();
    std::map<int64_t, int64_t> points;
    // Point is how many nodes the stage should have; the walk below compares it with the orders it
    // has counted.
    for (const auto& s : w.rows.at("t_kd_cfg_stage")) points[num(s["Id"])] = num(s["Point"]);
    // total runs on through the whole campaign, while order starts again with each stage.
    int64_t total = 0, stage = 0, order = 0;
    for (const auto& n : w.rows.at("t_kd_cfg_stage_point")) {  // rows are in ascending id order
        const int64_t st = num(n["Stage"]);
        // A change of Stage means that the previous stage is complete, so its last order must
        // equal its Point. At the first node stage and order are both 0, and points[0] creates a
        // 0, so the comparison passes without a special case.
        if (st != stage) {
            EXPECT_EQ(order, points[stage]) << "stage " << stage << " ends early";
            stage = st, order = 0;
        }
        // The counters go up by one per row and don't adjust to a wrong value. If orders read 1,
        // 2, 4, 5, the row with 4 fails against 3 and the next against 4, so the first failure is
        // the one to look at.
        EXPECT_EQ(num(n["Order"]), ++order) << "node " << num(n["Id"]);
        EXPECT_EQ(num(n["Total"]), ++total) << "node " << num(n["Id"]);
        // The stage is the id without its last four digits: 1303084 / 10000 is 130.
        EXPECT_EQ(num(n["Id"]) / 10000, st) << "node " << num(n["Id"]) << " sits in the wrong stage";
        const int64_t type = num(n["Type"]);
        // Both ranges include their ends. Nodes of types outside 11 to 14 and 21 to 29 need no
        // fight record.
        if (type >= 11 && type <= 14) {
            EXPECT_TRUE(w.has("t_kd_cfg_point_build", num(n["Id"]))) << "building node " << num(n["Id"]);
        }
        if (type >= 21 && type <= 29) {
            EXPECT_TRUE(w.has("t_kd_cfg_point_npc", num(n["Id"]))) << "enemy node " << num(n["Id"]);
        }
    }
    // The last stage has no next stage to trigger the check in the loop, so its length is compared
    // here.
    EXPECT_EQ(order, points[stage]);
    EXPECT_EQ(stage, 130);
    EXPECT_TRUE(w.has("t_kd_cfg_stage_point", 1303084)) << "the campaign's last node";

    // Rows with the same Code are the star tiers of one hero, and the tier without a NextHero is
    // the top. The counter goes to 1 at the first top; a second one in the same line makes it 2
    // and fails.
    std::map<int64_t, int64_t> tops;
    for (const auto& h : w.rows.at("t_kd_cfg_hero"))
        if (num(h["NextHero"]) == 0) {
            EXPECT_EQ(num(h["Star"]), num(h["MaxStarNow"]))
                << "hero " << num(h["Id"]) << " ends its line below its top star";
            EXPECT_EQ(++tops[num(h["Code"])], 1) << "line " << num(h["Code"]) << " has two tops";
        }
    // Each faction is a single bit, so the six values are powers of two. Codes are counted and not
    // rows, as the tiers of one hero would otherwise pass for several heroes.
    for (const int64_t f : {1, 2, 4, 8, 16, 32}) {
        std::set<int64_t> codes;
        for (const auto& h : w.rows.at("t_kd_cfg_hero"))
            if (num(h["Force"]) == f) codes.insert(num(h["Code"]));
        EXPECT_GE(codes.size(), 2u) << "faction " << f << " needs several heroes";
    }
}

// The rules the task, tower, boss, labyrinth, dispatch and tech readers walk the rows by.
TEST(WorldIntegrity, ModeTablesFollowTheirRules) {
    const World& w = World::get();
    // Task lines: steps from 1 without a gap, ids and orders by the line's rule.
    struct Line {
        const char* table;
        const char* step;
        std::function<int64_t(int64_t line, int64_t step)> id;
    };
    const std::vector<Line> lines = {
        {"t_kd_cfg_main_task", "LineOrder", [](int64_t l, int64_t n) { return 700000 + l * 1000 + n; }},
        {"t_kd_cfg_novice_task", "LineOrder", [](int64_t l, int64_t n) { return 61000 + l * 10 + n; }},
    };
    for (const auto& l : lines) {
        std::map<int64_t, std::set<int64_t>> steps;
        for (const auto& r : w.rows.at(l.table)) {
            const int64_t line = num(r["Line"]), step = num(r[l.step]);
            EXPECT_EQ(num(r["Id"]), l.id(line, step)) << l.table;
            steps[line].insert(step);
        }
        // With distinct steps from 1 up, the highest equals the count exactly when none is
        // missing: {1, 2, 3} gives 3 and 3, {1, 2, 4} gives 4 and 3. A line enters the map
        // together with a step, so rbegin has an element.
        for (const auto& [line, s] : steps)
            EXPECT_EQ(*s.rbegin(), static_cast<int64_t>(s.size()))
                << l.table << " line " << line << " skips a step";
    }
    EXPECT_TRUE(w.has("t_kd_cfg_main_task", 763001)) << "the readers start line 63 at a count of 3";
    // Days are collected over all lines, so one task on a day is enough to fill it.
    std::set<int64_t> days;
    for (const auto& r : w.rows.at("t_kd_cfg_novice_task")) days.insert(num(r["Day"]));
    for (int64_t d = 1; d <= TaskNoviceShowMaxDay; ++d)
        EXPECT_TRUE(days.count(d)) << "novice day " << d << " has no tasks";

    // Tower: floors 1 to the top without a gap, stage and checkpoint by the floor, the team's power shown.
    std::map<int64_t, int64_t> teamPower;
    for (const auto& g : w.rows.at("t_kd_cfg_npc_group")) teamPower[num(g["Id"])] = num(g["Power"]);
    int64_t floor = 0;
    for (const auto& r : w.rows.at("t_kd_cfg_tower")) {
        // Rows must stand in ascending floor order, because the expected floor is a plain counter.
        EXPECT_EQ(num(r["Level"]), ++floor);
        EXPECT_EQ(num(r["Id"]), 89000 + floor);
        // Six floors make a stage, and subtracting 1 first keeps the sixth in it: floor 6 gives
        // stage 1, point 6, and floor 7 gives 6 / 6 + 1 = 2 and 6 % 6 + 1 = 1.
        EXPECT_EQ(num(r["Stage"]), (floor - 1) / 6 + 1) << "floor " << floor;
        EXPECT_EQ(num(r["Point"]), (floor - 1) % 6 + 1) << "floor " << floor;
        // A group that doesn't exist reads as power 0 from the map; the reference test names that
        // group directly.
        EXPECT_EQ(num(r["Power"]), teamPower[num(r["Npc"])])
            << "floor " << floor << " shows another power than its team's";
    }

    // Bosses: every union and faction boss has damage steps.
    std::set<int64_t> unionSteps, factionSteps;
    // The two step tables name their boss by different fields, Type for the union and Force for
    // the factions, yet both are matched with the Type of the boss row and not with its Id.
    for (const auto& r : w.rows.at("t_kd_cfg_boss_reward")) unionSteps.insert(num(r["Type"]));
    for (const auto& r : w.rows.at("t_kd_cfg_boss_reward2")) factionSteps.insert(num(r["Force"]));
    for (const auto& r : w.rows.at("t_kd_cfg_boss_guild"))
        EXPECT_TRUE(unionSteps.count(num(r["Type"]))) << "union boss " << num(r["Id"]);
    for (const auto& r : w.rows.at("t_kd_cfg_boss_force"))
        EXPECT_TRUE(factionSteps.count(num(r["Type"]))) << "faction boss " << num(r["Id"]);

    // Labyrinth: every treasure in all three grades, for any hero or one of the four factions.
    std::map<int64_t, std::set<int64_t>> grades;
    for (const auto& r : w.rows.at("t_kd_cfg_maze_treasure")) {
        // The last two digits of the id number the treasure, so rows whose ids end in 07 are all
        // collected as treasure 7, whatever comes before.
        grades[num(r["Id"]) % 100].insert(num(r["Quality"]));
        EXPECT_TRUE(std::set<int64_t>({0, 1, 2, 4, 8}).count(num(r["Force"]))) << "treasure " << num(r["Id"]);
    }
    // The sets must be equal, so an additional grade fails just like a missing one.
    for (const auto& [n, g] : grades) EXPECT_EQ(g, (std::set<int64_t>{4, 7, 11})) << "treasure " << n;

    // Dispatch: every quality a level offers has personal and team missions.
    std::set<std::pair<int64_t, int64_t>> missions;  // quality, type
    for (const auto& r : w.rows.at("t_kd_cfg_send_task"))
        missions.insert({num(r["Quality"]), num(r["Type"])});
    // The column name is built from the quality, Q2 to Q22, and 0 there means the level doesn't
    // offer it. Type 1 is a personal mission and type 2 a team one; both must exist for the same
    // quality.
    for (const auto& r : w.rows.at("t_kd_cfg_send_level"))
        for (const int64_t q : {2, 4, 7, 11, 16, 22})
            if (num(r["Q" + std::to_string(q)]) != 0) {
                EXPECT_TRUE(missions.count({q, 1}) && missions.count({q, 2}))
                    << "level " << num(r["Level"]) << " offers quality " << q;
            }

    // Techs: a level row for every level, a cost up to the top only, paid in the faction boss's drop.
    std::map<int64_t, int64_t> drop;
    // The second number of the first gift in Show is the id of the boss's drop. It is kept by the
    // boss's Type, which is the faction number that the tech ids carry.
    for (const auto& r : w.rows.at("t_kd_cfg_boss_force")) drop[num(r["Type"])] = num(r["Show"][0][1]);
    std::map<int64_t, std::set<int64_t>> levels;
    std::map<int64_t, int64_t> top;
    for (const auto& t : w.rows.at("t_kd_cfg_tech")) top[num(t["Id"])] = num(t["MaxLev"]);
    for (const auto& r : w.rows.at("t_kd_cfg_tech_lvup")) {
        const int64_t tech = num(r["TechId"]), lv = num(r["Level"]);
        EXPECT_EQ(num(r["Id"]), tech * 100 + lv);
        levels[tech].insert(lv);
        // Both sides are booleans, so this fails in two cases: a level below the top without a
        // cost, and a top level that still has one.
        EXPECT_EQ(r["Cost"].empty(), lv == top[tech]) << "tech " << tech << " level " << lv;
        bool material = false;
        // The faction is read out of the tech id: 7040012 / 10000 is 704, and 704 % 100 is 4. One
        // matching material is enough; the other costs may be anything.
        for (const auto& c : r["Cost"]) material = material || num(c[1]) == drop[tech / 10000 % 100];
        EXPECT_TRUE(r["Cost"].empty() || material)
            << "tech " << tech << " level " << lv << " costs no faction material";
    }
    // Levels start at 0, so a tech with MaxLev 5 needs 6 rows. The set counts a repeated level
    // once, so a duplicate can't make up for a gap.
    for (const auto& [tech, maxLev] : top)
        EXPECT_EQ(levels[tech].size(), static_cast<size_t>(maxLev + 1)) << "tech " << tech;
}

TEST(WorldLoad, TheWholeWorldLoadsThroughCfgMgrWithoutASkippedRow) {
    eng::FileUtils files;
    files.setSearchPaths({std::string(ZQ_RES_DIR)});
    // Declared before cfg because its hooks hold references to both lists; locals are destroyed in
    // reverse order, so the lists outlive it.
    std::vector<std::string> logs, errors;
    CfgMgr cfg({.read = cfgReaderFor(files),
                .log = LogHook{[&](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
                .onError = [&](const std::string& e) { errors.push_back(e); }});
    // The first error is added to the message only if there is one, as front() on an empty vector
    // is undefined.
    ASSERT_TRUE(cfg.load().ok()) << (errors.empty() ? "" : errors.front());
    // load() returning ok is not enough, so the log is searched for the words about skipped rows
    // and index builders. The check hangs on that wording: a change to those messages in the
    // loader has to be made here as well.
    for (const auto& l : logs) EXPECT_EQ(l.find("skipped"), std::string::npos) << l;
    for (const auto& l : logs)
        EXPECT_EQ(l.find("config index"), std::string::npos) << "an index builder left rows out: " << l;
    EXPECT_TRUE(errors.empty());
    // Catalogued or not, every table reads whole: as many rows as its file holds.
    const World& w = World::get();
    for (const auto& info : conf::kCfgTables) {
        // The table's id is worked out from its position in kCfgTables, so the array must stand in
        // the order of CfgTableId. info has to be a reference for this; the address of a copy
        // would give a meaningless distance.
        auto loaded =
            cfgLoadModule(cfgReaderFor(files), kCfgDefaultPrefix,
                          static_cast<conf::CfgTableId>(&info - conf::kCfgTables.data()), LogHook{});
        ASSERT_TRUE(loaded) << info.name;
        const auto file = w.rows.find(std::string(info.name));
        // A table without rows is missing from World's map, so it counts as 0 rows here.
        EXPECT_EQ(loaded.value()->size(), file == w.rows.end() ? 0u : file->second.size()) << info.name;
    }
}

// The stand-in server's seed players play this world: everything they hold exists, and each hero wears
// pieces of its class in the slots of their parts.
TEST(WorldIntegrity, TheStandInSeedPlayersHoldOnlyWhatTheWorldHas) {
    const World& w = World::get();
    const json seed = readJson(fs::path(ZQ_SOURCE_DIR) / "tools/standin/world/default.json");
    // The template for a new player goes through the same checks as the finished players.
    std::vector<std::pair<std::string, json>> players = {{"new_player", seed["new_player"]}};
    for (const auto& [id, p] : seed["players"].items()) players.push_back({"player " + id, p});
    std::map<int64_t, json> heroes, pieces;
    // Whole rows are kept and not just ids, since the level, class and part are compared below.
    for (const auto& h : w.rows.at("t_kd_cfg_hero")) heroes[num(h["Id"])] = h;
    for (const auto& e : w.rows.at("t_kd_cfg_equip")) pieces[num(e["Id"])] = e;
    for (const auto& [who, p] : players) {
        for (const auto& it : p["items"])
            EXPECT_TRUE(w.has("t_kd_cfg_props", num(it["gid"]))) << who << " holds item " << it["gid"];
        std::map<int64_t, int64_t> pieceOf;  // equipment seqno -> its row id
        for (const auto& e : p["my_equip"]) {
            EXPECT_TRUE(pieces.count(num(e["gid"]))) << who << " holds equipment " << e["gid"];
            // A hero's equip fields hold the seqno of a piece the player owns, not the id of a
            // table row, so this map is needed to get from one to the other.
            pieceOf[num(e["seqno"])] = num(e["gid"]);
        }
        for (const auto& h : p["my_hero"]) {
            // heroes[] on the next line would insert a null row for an unknown id, so the test
            // ends here instead.
            ASSERT_TRUE(heroes.count(num(h["gid"]))) << who << " holds hero " << h["gid"];
            const json& hero = heroes[num(h["gid"])];
            EXPECT_LE(num(h["level"]), num(hero["MaxLev"])) << who << " hero " << h["gid"];
            for (int64_t slot = 1; slot <= 4; ++slot) {
                const int64_t seqno =
                    h.contains("equip_" + std::to_string(slot)) ? num(h["equip_" + std::to_string(slot)]) : 0;
                // An empty slot has seqno 0. Pieces of an unknown row were already reported above,
                // and skipping them keeps pieces[] from inserting an empty row to compare with.
                if (seqno == 0 || !pieces.count(pieceOf[seqno])) continue;
                const json& piece = pieces[pieceOf[seqno]];
                // The part is one bit and the slot its position: slot 1 takes Type 1, slot 3 takes
                // 1 << 2 = 4 and slot 4 takes 8.
                EXPECT_EQ(num(piece["Type"]), int64_t{1} << (slot - 1))
                    << who << " hero " << h["gid"] << " slot " << slot;
                // The field is spelled HeroTpye in the equipment table and Type in the hero table;
                // both hold the class.
                EXPECT_EQ(num(piece["HeroTpye"]), num(hero["Type"]))
                    << who << " hero " << h["gid"] << " slot " << slot;
            }
        }
        for (const char* node : {"clr_node", "cur_node"}) {
            // A player may have no such node yet, which is stored as 0.
            const int64_t id = num(p["block"][node]);
            EXPECT_TRUE(id == 0 || w.has("t_kd_cfg_stage_point", id)) << who << " " << node << " " << id;
        }
    }
}

// load builds every derived index; over the whole world each must find what its readers look up.
TEST(WorldLoad, EveryIndexCoversTheWholeWorld) {
    eng::FileUtils files;
    files.setSearchPaths({std::string(ZQ_RES_DIR)});
    CfgMgr cfg({.read = cfgReaderFor(files), .log = LogHook{}, .onError = {}});
    ASSERT_TRUE(cfg.load().ok());
    // A reference into cfg, so cfg has to stay alive as long as idx and the pointers taken from it
    // are in use.
    const CfgIndexes& idx = cfg.indexes();
    const World& w = World::get();
    // Counts the raw rows that satisfy a condition. This gives an expected size that doesn't come
    // from the index under test, and it follows the data when rows are added.
    auto count = [&](const char* table, const std::function<bool(const json&)>& pick) {
        return static_cast<size_t>(std::count_if(w.rows.at(table).begin(), w.rows.at(table).end(), pick));
    };
    // Both ends of a band belong to it, so a row with MinLev 1 and MaxLev 30 counts at 30. The
    // level is captured by value because the returned lambda outlives the parameter.
    auto inBand = [](int64_t level) {
        return [level](const json& r) { return num(r["MinLev"]) <= level && level <= num(r["MaxLev"]); };
    };

    // Tasks: every row of a band at each of its levels; every line and novice day.
    for (const int64_t level : {0, 1}) {
        ASSERT_NE(idx.getTaskDailyListByManorLevel(level), nullptr);
        EXPECT_EQ(idx.getTaskDailyListByManorLevel(level)->size(),
                  count("t_kd_cfg_daily_task", inBand(level)));
        ASSERT_NE(idx.getTaskWeeklyListByManorLevel(level), nullptr);
        EXPECT_EQ(idx.getTaskWeeklyListByManorLevel(level)->size(),
                  count("t_kd_cfg_weekly_task", inBand(level)));
    }
    ASSERT_NE(idx.getTaskDailyRewardListByManorLevel(1), nullptr);
    ASSERT_NE(idx.getTaskWeeklyRewardListByManorLevel(30), nullptr);
    EXPECT_EQ(idx.getTaskWeeklyRewardListByManorLevel(30)->size(),
              count("t_kd_cfg_weekly_reward", inBand(30)));
    std::set<int64_t> lines;
    for (const auto& r : w.rows.at("t_kd_cfg_main_task")) lines.insert(num(r["Line"]));
    // Compared as sets, so the order in which the index lists the lines doesn't matter.
    EXPECT_EQ(std::set<int64_t>(idx.getAllMainTaskIdList().begin(), idx.getAllMainTaskIdList().end()), lines);
    for (int64_t d = 1; d <= TaskNoviceShowMaxDay; ++d)
        EXPECT_TRUE(idx.getAllNoviceTaskIdList().count(d)) << "novice day " << d;

    // Rankings, tower and bosses.
    for (const auto& [event, type] : std::vector<std::pair<int64_t, int64_t>>{{11, 1}, {11, 2}, {12, 0}}) {
        // The key of a ranking's first row is built from its parts: event 11, type 2 gives 11000 +
        // 200 + 1 = 11201, and event 12, type 0 gives 12001. That row's Total tells how many rows
        // the index must return.
        const auto* first = cfg.get_t_kd_cfg_ranking_by(event * 1000 + type * 100 + 1);
        ASSERT_NE(first, nullptr) << event << "/" << type;
        EXPECT_EQ(idx.getRankRewardData(event, type).size(), static_cast<size_t>(first->Total))
            << event << "/" << type;
    }
    // Holds because the floors run from 1 without a gap, so the number of rows is also the highest
    // floor.
    EXPECT_EQ(idx.getTowerMaxFloor(), static_cast<int64_t>(w.rows.at("t_kd_cfg_tower").size()));
    EXPECT_EQ(idx.getTowerHaveRewardFloorList().size(),
              count("t_kd_cfg_tower", [](const json& r) { return !r["RewardFirst"].empty(); }));
    for (const auto& b : w.rows.at("t_kd_cfg_boss_guild")) {
        const int64_t type = num(b["Type"]);
        // The index is asked with 100 taken off the boss's Type, so 101 is looked up as 1, while
        // the raw rows are still matched with the full 101.
        const auto* steps = idx.getUnionBossRewardTable(type - 100);
        ASSERT_NE(steps, nullptr) << "union boss " << type;
        // Rows whose Target is 0 are not expected among the steps.
        EXPECT_EQ(steps->size(), count("t_kd_cfg_boss_reward", [&](const json& r) {
                      return num(r["Type"]) == type && num(r["Target"]) != 0;
                  }));
    }
    for (const auto& b : w.rows.at("t_kd_cfg_boss_force")) {
        const int64_t force = num(b["Type"]);
        // Faction bosses are looked up by their Type as it stands, without the offset used for the
        // union bosses.
        const auto* steps = idx.getForceBossRewardTable(force);
        ASSERT_NE(steps, nullptr) << "faction boss " << force;
        EXPECT_EQ(steps->size(), count("t_kd_cfg_boss_reward2", [&](const json& r) {
                      return num(r["Force"]) == force && num(r["Target"]) != 0;
                  }));
    }

    // Techs: six rows a faction, each tech and each of its levels found; the panel's effects for every
    // faction and class (two of the class, three of any class).
    for (const int64_t force : {1, 2, 4, 8}) {
        const auto* tree = idx.getCurTechTreeByForceType(force);
        ASSERT_NE(tree, nullptr) << "faction " << force;
        EXPECT_EQ(tree->size(), 6u) << "faction " << force;
        for (const auto& [order, row] : *tree)
            for (const int64_t tech : row.techs) {
                const auto* t = idx.getCurTechInfoByTechId(tech);
                ASSERT_NE(t, nullptr) << "tech " << tech;
                // Starts at 0 and includes MaxLev, because a tech has a row for level 0 as well.
                for (int64_t lv = 0; lv <= t->MaxLev; ++lv)
                    EXPECT_NE(idx.getCurTechLvInfoByTechId(tech, lv), nullptr)
                        << "tech " << tech << " level " << lv;
            }
        for (const int64_t cls : {1, 2, 4, 8})
            EXPECT_EQ(idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(force, cls).size(), 8u)
                << force << "/" << cls;
    }

    // Wheels, training slots and the borrowed heroes' equipment.
    for (const int64_t level : {1, 2}) {
        const auto* slots = idx.getTurntableSoltByTurntableType(level);
        ASSERT_NE(slots, nullptr);
        // Asks for all eight slots by number, so a gap fails under its own slot instead of as a
        // wrong total.
        for (int64_t slot = 1; slot <= 8; ++slot)
            EXPECT_TRUE(slots->count(slot)) << "wheel " << level << " slot " << slot;
    }
    const auto& costs = idx.getHeroTrainUnlockSlotCostList();
    ASSERT_FALSE(costs.empty());
    // The list must be sorted by slot and free of gaps, with slot 1 at position 0.
    for (size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(costs[i].slot, static_cast<int64_t>(i + 1));
    for (const int64_t cls : {1, 2, 4, 8})
        for (int64_t rank = 1; rank <= 10; ++rank)
            for (const int64_t part : {1, 2, 4, 8}) {
                const auto& m = idx.mercenaryEquipCfgTable();
                // The order of the && matters: at() throws for a missing key, so each level is
                // tested with count before it is entered.
                EXPECT_TRUE(m.count(cls) && m.at(cls).count(rank) && m.at(cls).at(rank).count(part))
                    << "class " << cls << " rank " << rank << " part " << part;
            }

    // Campaign, tutorial and stories: every node numbered, every line walkable, every story told.
    const int64_t nodes = static_cast<int64_t>(w.rows.at("t_kd_cfg_stage_point").size());
    EXPECT_EQ(idx.getStagePointInfoByTotal(1), "1-1");
    EXPECT_NE(idx.getStagePointInfoByTotal(nodes), "0-0");
    for (const auto& r : w.rows.at("t_kd_cfg_guide")) {
        const auto* steps = idx.getGuideIdTableByGuideLineId(num(r["Line"]));
        ASSERT_NE(steps, nullptr) << "guide line " << num(r["Line"]);
        // A step the index lacks reads as 0, which differs from the row's id and fails with a
        // message instead of at() throwing.
        EXPECT_EQ(steps->count(num(r["Order"])) ? steps->at(num(r["Order"])) : 0, num(r["Id"]));
    }
    for (const auto& r : w.rows.at("t_kd_cfg_story_line"))
        EXPECT_NE(idx.getDialogIdTableByStoryId(num(r["StroyId"])), nullptr) << "story " << num(r["StroyId"]);
}

}  // namespace
}  // namespace zq
