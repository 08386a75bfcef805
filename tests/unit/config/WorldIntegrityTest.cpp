// The shipped world in res/conf hangs together: every id a row names exists in its table, every text id
// and every source text the code looks up has its texts, and the whole world loads through cfgMgr without
// a skipped row. A failure names the table, the field and the id, so the fix (in tools/worldgen or its
// given rows) is plain.

#include <gtest/gtest.h>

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
#include "game/config/CfgMgr.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    return in ? json::parse(in) : json();
}

// The schema and the data files as field-name objects, read once for every test.
struct World {
    std::map<std::string, std::map<std::string, std::string>> kinds;  // table -> field -> kind
    std::map<std::string, std::vector<json>> rows;                     // table -> rows by field name
    std::map<std::string, std::set<int64_t>> keys;                     // table -> keys

    static const World& get() {
        static const World w = load();
        return w;
    }

    const std::set<int64_t>& ids(const std::string& table) const { return keys.at(table); }
    bool has(const std::string& table, int64_t id) const { return keys.at(table).count(id) > 0; }

private:
    static World load() {
        World w;
        for (const auto& e : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "tools/tablegen/schema")) {
            const json s = readJson(e.path());
            if (!s.contains("tables")) continue;
            for (const auto& t : s["tables"]) {
                const std::string name = t["name"];
                for (const auto& f : t["fields"]) w.kinds[name][f["name"]] = f["kind"];
                const json d = readJson(fs::path(ZQ_RES_DIR) / "conf" / (name + ".json"));
                const json& fields = d["fields"];
                for (const auto& r : d["rows"]) {
                    json o = json::object();
                    for (size_t i = 0; i < fields.size(); ++i) o[fields[i].get<std::string>()] = r[i];
                    w.keys[name].insert(o[t["key"].get<std::string>()].get<int64_t>());
                    w.rows[name].push_back(std::move(o));
                }
            }
        }
        return w;
    }
};

int64_t num(const json& v) { return v.is_number() ? v.get<int64_t>() : 0; }

TEST(WorldIntegrity, EveryTextIdARowNamesHasItsThreeTexts) {
    const World& w = World::get();
    std::map<int64_t, json> lang;
    for (const auto& r : w.rows.at("lang")) lang[num(r["id"])] = r;
    auto check = [&](int64_t id, const std::string& where) {
        if (id == 0 || id == 999999) return;  // none, and the player's own name
        auto it = lang.find(id);
        ASSERT_NE(it, lang.end()) << where << " names text id " << id << ", which lang lacks";
        for (const char* col : {"en", "zh_CN", "zh_TW"})
            EXPECT_TRUE(it->second[col].is_string() && !it->second[col].get<std::string>().empty())
                << "text " << id << " (named by " << where << ") has no " << col;
    };
    for (const auto& [table, fields] : w.kinds)
        for (const auto& [field, kind] : fields)
            if (kind == "text_id")
                for (const auto& r : w.rows.at(table)) check(num(r[field]), table + "." + field);
    // Dialogue lines name their text and its arguments by id.
    for (const auto& r : w.rows.at("t_kd_cfg_story_line"))
        for (const auto& line : r["Line"])
            for (const auto& id : line) check(num(id), "t_kd_cfg_story_line.Line");
}

TEST(WorldIntegrity, EverySourceTextTheCodeLooksUpHasARow) {
    const json lan = readJson(fs::path(ZQ_RES_DIR) / "conf/lan.json");
    const World& w = World::get();
    const std::regex call(R"re(\blan\("((?:[^"\\]|\\.)*)")re");
    size_t seen = 0;
    for (const char* dir : {"game", "engine"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ZQ_SOURCE_DIR) / dir)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string src = text.str();
            for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
                const std::string s = (*m)[1];
                ++seen;
                if (!lan.contains(s)) {
                    ADD_FAILURE() << e.path() << " looks up \"" << s << "\", which lan.json lacks";
                    continue;
                }
                EXPECT_TRUE(w.has("lang", lan[s].get<int64_t>())) << "lan.json maps \"" << s << "\" to a text id lang lacks";
            }
        }
    EXPECT_GT(seen, 0u) << "the search for lookups found none: the pattern no longer matches the code";
}

// Gift tuples name items, heroes and equipment; every one of them must exist.
TEST(WorldIntegrity, EveryGiftNamesAnExistingItemHeroOrPiece) {
    const World& w = World::get();
    const std::map<int64_t, std::string> tableOf = {{1, "t_kd_cfg_props"}, {5, "t_kd_cfg_hero"}, {8, "t_kd_cfg_equip"}};
    for (const auto& [table, fields] : w.kinds)
        for (const auto& [field, kind] : fields) {
            if (kind != "gift_list") continue;
            for (const auto& r : w.rows.at(table))
                for (const auto& g : r[field]) {
                    if (g.size() < 2) continue;
                    auto t = tableOf.find(num(g[0]));
                    if (t == tableOf.end()) continue;
                    EXPECT_TRUE(w.has(t->second, num(g[1])))
                        << table << " " << num(r.begin().value()) << "." << field << " gives " << g.dump() << ": no such row in " << t->second;
                }
        }
}

// Each case walks one kind of reference: the rows that name it and the table it must be found in.
TEST(WorldIntegrity, EveryNamedIdExistsInItsTable) {
    const World& w = World::get();
    struct Ref {
        const char* name;
        const char* table;
        std::function<std::vector<int64_t>(const json&)> ids;  // the ids a row names (0 = none)
        const char* target;
    };
    auto field = [](const char* f) { return [f](const json& r) { return std::vector<int64_t>{num(r[f])}; }; };
    auto fields = [](std::vector<const char*> fs) {
        return [fs](const json& r) {
            std::vector<int64_t> out;
            for (const char* f : fs) out.push_back(num(r[f]));
            return out;
        };
    };
    auto first = [](const char* f) {
        return [f](const json& r) { return std::vector<int64_t>{r[f].empty() ? 0 : num(r[f][0])}; };
    };
    auto node = [](const char* f) {  // a stage node, or 0 and 9999999 for open and never
        return [f](const json& r) { return std::vector<int64_t>{num(r[f]) == 9999999 ? 0 : num(r[f])}; };
    };
    const std::vector<Ref> refs = {
        {"next star tier", "t_kd_cfg_hero", field("NextHero"), "t_kd_cfg_hero"},
        {"hero skills", "t_kd_cfg_hero", fields({"SkillAttack", "SkillActive", "SkillPas1", "SkillPas2", "SkillPas3"}), "t_kd_cfg_skill"},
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
         [](const json& r) { return std::vector<int64_t>{num(r["Type"]) == 3 && !r["Param4"].empty() ? num(r["Param4"][0]) : 0}; },
         "t_kd_cfg_hero"},
        {"equipment advance", "t_kd_cfg_equip", field("Next"), "t_kd_cfg_equip"},
        {"function unlock node", "t_kd_cfg_button_unlock", node("Unlock"), "t_kd_cfg_stage_point"},
        {"growth fund node", "t_kd_cfg_fund", node("Unlock"), "t_kd_cfg_stage_point"},
        {"tutorial step node", "t_kd_cfg_guide", field("StagePoint"), "t_kd_cfg_stage_point"},
        {"tutorial step function", "t_kd_cfg_guide", field("ButtonId"), "t_kd_cfg_button_unlock"},
        {"tech unlock node", "t_kd_cfg_tech", node("Unlock"), "t_kd_cfg_stage_point"},
        {"tech of a tree row", "t_kd_cfg_tech_tree",
         [](const json& r) {
             std::vector<int64_t> out;
             for (const auto& t : r["Tech"]) out.push_back(num(t));
             return out;
         },
         "t_kd_cfg_tech"},
    };
    for (const auto& ref : refs)
        for (const auto& r : w.rows.at(ref.table))
            for (int64_t id : ref.ids(r))
                if (id != 0) {
                    EXPECT_TRUE(w.has(ref.target, id)) << ref.name << ": " << ref.table << " row " << r.begin().value().dump()
                                                        << " names " << id << ", which " << ref.target << " lacks";
                }
}

TEST(WorldIntegrity, EveryStoryANodeStageOrStepPlaysHasLines) {
    const World& w = World::get();
    std::set<int64_t> told;
    for (const auto& r : w.rows.at("t_kd_cfg_story_line")) told.insert(num(r["StroyId"]));
    const std::vector<std::pair<const char*, const char*>> namers = {
        {"t_kd_cfg_stage", "Story"}, {"t_kd_cfg_stage_point", "StoryS"}, {"t_kd_cfg_stage_point", "StoryE"}, {"t_kd_cfg_guide", "StroyId"}};
    for (const auto& [table, f] : namers)
        for (const auto& r : w.rows.at(table))
            if (num(r[f]) != 0) {
                EXPECT_TRUE(told.count(num(r[f]))) << table << "." << f << " plays story " << num(r[f]) << " without lines";
            }
}

// The campaign rules the readers build on: node orders run 1 to the stage's Point in id order, Total
// counts every node once, every fighting node has its record and every hero line tops out at MaxStarNow.
TEST(WorldIntegrity, CampaignNodesAndHeroLinesFollowTheirRules) {
    const World& w = World::get();
    std::map<int64_t, int64_t> points;
    for (const auto& s : w.rows.at("t_kd_cfg_stage")) points[num(s["Id"])] = num(s["Point"]);
    int64_t total = 0, stage = 0, order = 0;
    for (const auto& n : w.rows.at("t_kd_cfg_stage_point")) {  // rows are in ascending id order
        const int64_t st = num(n["Stage"]);
        if (st != stage) {
            EXPECT_EQ(order, points[stage]) << "stage " << stage << " ends early";
            stage = st, order = 0;
        }
        EXPECT_EQ(num(n["Order"]), ++order) << "node " << num(n["Id"]);
        EXPECT_EQ(num(n["Total"]), ++total) << "node " << num(n["Id"]);
        EXPECT_EQ(num(n["Id"]) / 10000, st) << "node " << num(n["Id"]) << " sits in the wrong stage";
        const int64_t type = num(n["Type"]);
        if (type >= 11 && type <= 14) {
            EXPECT_TRUE(w.has("t_kd_cfg_point_build", num(n["Id"]))) << "building node " << num(n["Id"]);
        }
        if (type >= 21 && type <= 29) {
            EXPECT_TRUE(w.has("t_kd_cfg_point_npc", num(n["Id"]))) << "enemy node " << num(n["Id"]);
        }
    }
    EXPECT_EQ(order, points[stage]);
    EXPECT_EQ(stage, 130);
    EXPECT_TRUE(w.has("t_kd_cfg_stage_point", 1303084)) << "the campaign's last node";

    std::map<int64_t, int64_t> tops;
    for (const auto& h : w.rows.at("t_kd_cfg_hero"))
        if (num(h["NextHero"]) == 0) {
            EXPECT_EQ(num(h["Star"]), num(h["MaxStarNow"])) << "hero " << num(h["Id"]) << " ends its line below its top star";
            EXPECT_EQ(++tops[num(h["Code"])], 1) << "line " << num(h["Code"]) << " has two tops";
        }
    for (const int64_t f : {1, 2, 4, 8, 16, 32}) {
        std::set<int64_t> codes;
        for (const auto& h : w.rows.at("t_kd_cfg_hero"))
            if (num(h["Force"]) == f) codes.insert(num(h["Code"]));
        EXPECT_GE(codes.size(), 2u) << "faction " << f << " needs several heroes";
    }
}

TEST(WorldLoad, TheWholeWorldLoadsThroughCfgMgrWithoutASkippedRow) {
    eng::FileUtils files;
    files.setSearchPaths({std::string(ZQ_RES_DIR)});
    std::vector<std::string> logs, errors;
    CfgMgr cfg({.read = cfgReaderFor(files),
                .log = LogHook{[&](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
                .onError = [&](const std::string& e) { errors.push_back(e); }});
    ASSERT_TRUE(cfg.load().ok()) << (errors.empty() ? "" : errors.front());
    for (const auto& l : logs) EXPECT_EQ(l.find("skipped"), std::string::npos) << l;
    EXPECT_TRUE(errors.empty());
    // Catalogued or not, every table reads whole: as many rows as its file holds.
    const World& w = World::get();
    for (const auto& info : conf::kCfgTables) {
        auto loaded = cfgLoadModule(cfgReaderFor(files), kCfgDefaultPrefix,
                                    static_cast<conf::CfgTableId>(&info - conf::kCfgTables.data()), LogHook{});
        ASSERT_TRUE(loaded) << info.name;
        const auto file = w.rows.find(std::string(info.name));
        EXPECT_EQ(loaded.value()->size(), file == w.rows.end() ? 0u : file->second.size()) << info.name;
    }
}

}  // namespace
}  // namespace zq
