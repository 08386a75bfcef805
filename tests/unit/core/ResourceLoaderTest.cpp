/*
 * Loads JSON tables through vx_res_load and checks the result codes, the logged lines and what
 * lookups answer afterwards. Control runs from register_res_load, which attaches optional
 * callbacks to a table name, through load_all, which parses, assembles and checks, to the get
 * functions, which answer with an error before a load. reload_one then swaps a single table and
 * keeps the earlier records if the new ones fail. Files come from the fixture directory unless a
 * test supplies its own text under the same file name.
 */
#include "engine/core/BuildPaths.h"
#include "game/core/ResourceLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace zq {
namespace {

// An empty optional tells the source that there is no such file, which is different from a file
// with empty text.
std::optional<std::string> readFixture(std::string_view name) {
    std::ifstream in(std::string((std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/core/resload/")) + std::string(name));
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Members are built in order of declaration, so source exists before res receives it. Both lambdas
// hold this, so a Loader has to stay where it was built: a copy would go on reading the first
// one's overrides and writing to its lines.
struct Loader {
    std::vector<std::string> lines;
    std::map<std::string, std::string> overrides;  // file name -> text, read before the fixtures
    JsonResModuleSource source{[this](std::string_view name) -> std::optional<std::string> {
        if (auto it = overrides.find(std::string(name)); it != overrides.end()) return it->second;
        return readFixture(name);
    }};
    vx_res_load res{source, LogHook{[this](LogHook::Level level, std::string_view l) {
                        if (level >= LogHook::Level::Error) lines.emplace_back(l);
                    }}};
    bool logged(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Makes the named field the table's key. The lambda keeps the bare pointer, so the text must live
// as long as the spec is in use; the call below passes a literal.
ResLoadSpec keyedBy(const char* field) {
    ResLoadSpec spec;
    spec.key = [field](const Value& ptt) { return ptt.get(field); };
    return spec;
}

TEST(ResourceLoader, LoadResults) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, ResLoadSpec>> tables;
        ResCode code;
        std::string line;  // a fatal line the load must write
        // Lookups still work after an assemble or check failure but not after a parse failure. In
        // those later phases the records are already in place, and the returned code and the log
        // are what tell the caller of the problem.
        bool usable;       // lookups work afterwards
    };
    // The callbacks return codes of their own, yet load_all answers with the code of the phase:
    // ERR_NOT_FOUND comes out as ERR_RESOURCE_ASSEMBLE from the assembler, ERR_RESOURCE_CHECK from
    // the checker and ERR_RESOURCE_PARSE from the parser.
    ResLoadSpec failingAssembler;
    failingAssembler.assembler = [](const Value& p) { return p.getInt("id") == 20 ? ResCode::ERR_NOT_FOUND : ResCode::OK; };
    ResLoadSpec failingChecker;
    failingChecker.checker = [](const Value& p) { return p.getInt("price") > 6 ? ResCode::ERR_NOT_FOUND : ResCode::OK; };
    ResLoadSpec failingOverall;
    failingOverall.overall_checker = [] { return ResCode::ERR_RESOURCE_CHECK; };
    ResLoadSpec rejectingParser;
    rejectingParser.parser = [](const Value& r) {
        return ResLoadSpec::Parsed{r.getInt("id") == 10 ? ResCode::ERR_NOT_FOUND : ResCode::OK, r};
    };
    const Case cases[] = {
        {"good tables", {{"t_item", {}}, {"t_shop", {}}}, ResCode::OK, "", true},
        {"missing table", {{"t_item", {}}, {"t_none", {}}}, ResCode::ERR_RESOURCE_PARSE,
         "ERROR: require resource conf.t_none error", false},
        {"malformed table", {{"t_broken", {}}}, ResCode::ERR_RESOURCE_PARSE,
         "ERROR: require resource conf.t_broken error", false},
        {"duplicate keys", {{"t_dup", keyedBy("name")}}, ResCode::ERR_RESOURCE_PARSE,
         "duplicated resource key a for resource t_dup", false},
        {"rows repeating a key in the file", {{"t_dup_rows", {}}}, ResCode::ERR_RESOURCE_PARSE,
         "ERROR: require resource conf.t_dup_rows error", false},
        {"records without the default key", {{"t_dup", {}}}, ResCode::ERR_RESOURCE_PARSE,
         "<<---- parse resource error ---->>", false},
        {"parser refuses a record", {{"t_item", rejectingParser}}, ResCode::ERR_RESOURCE_PARSE,
         "<<---- parse resource error ---->>", false},
        {"assembler fails", {{"t_item", failingAssembler}}, ResCode::ERR_RESOURCE_ASSEMBLE,
         "<<---- assemble resource error ---->>", true},
        {"checker fails", {{"t_item", failingChecker}}, ResCode::ERR_RESOURCE_CHECK,
         "<<---- check resource error ---->>", true},
        {"whole-table check fails", {{"t_item", failingOverall}}, ResCode::ERR_RESOURCE_CHECK,
         "<<---- check resource error ---->>", true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh loader, since a table name can be registered once per loader and
        // a repeated load would meet its own keys.
        Loader l;
        for (const auto& [name, spec] : c.tables) ASSERT_EQ(l.res.register_res_load(name, spec), ResCode::OK);
        EXPECT_EQ(l.res.load_all("conf."), c.code) << c.name;
        if (!c.line.empty()) {
            EXPECT_TRUE(l.logged(c.line)) << c.name << ": expected the line " << c.line;
        }
        // In the missing-table case t_item itself loads well in other rows and still cannot be
        // read here: one table that fails to parse closes the lookups for its neighbour too.
        EXPECT_EQ(l.res.get_ptt_count("t_item").ok(), c.usable && l.res.is_init()) << c.name;
        EXPECT_EQ(l.res.get_version(), 1605580783) << c.name;
    }
}

TEST(ResourceLoader, AssemblerVisitsEveryPrototypeInKeyOrder) {
    Loader l;
    std::vector<int64_t> seen;
    ResLoadSpec spec;
    spec.assembler = [&](const Value& p) {
        seen.push_back(p.getInt("id"));
        return p.getInt("id") == 10 ? ResCode::ERR_NOT_FOUND : ResCode::OK;
    };
    ASSERT_EQ(l.res.register_res_load("t_item", spec), ResCode::OK);
    EXPECT_EQ(l.res.load_all("conf."), ResCode::ERR_RESOURCE_ASSEMBLE);
    EXPECT_EQ(seen, (std::vector<int64_t>{10, 20, 30})) << "an error does not stop the table's other prototypes";
}

// Failures and misses are told apart: a lookup before the load or with an unknown table name gives
// an error, while an unknown key or position in a loaded table gives a successful nil.
TEST(ResourceLoader, Lookups) {
    Loader l;
    ASSERT_EQ(l.res.register_res_load("t_item"), ResCode::OK);
    auto early = l.res.get_ptt_by_key("t_item", 10);
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().message, "resource not load in this service!");

    ASSERT_EQ(l.res.load_all("conf."), ResCode::OK);
    EXPECT_EQ(l.res.get_ptt_by_key("t_item", 20).value().getString("name"), "cap");
    EXPECT_TRUE(l.res.get_ptt_by_key("t_item", 99).value().isNil());
    EXPECT_TRUE(l.res.get_ptt_by_key("t_item", "20").value().isNil()) << "keys match exactly";

    struct Idx {
        const char* name;
        Value idx;
        const char* want;  // name of the prototype, or null for nothing
    };
    // Positions count from 1 in key order, so keys 10, 20 and 30 answer to 1, 2 and 3. A double is
    // accepted if it is whole: 2.0 finds cap, 1.5 finds nothing, and text is not converted.
    const Idx idxs[] = {
        {"first is the smallest key", Value(1), "bow"}, {"last", Value(3), "axe"},
        {"zero", Value(0), nullptr},                    {"count plus one", Value(4), nullptr},
        {"a string", Value("1"), nullptr},              {"a fraction", Value(1.5), nullptr},
        {"a whole double", Value(2.0), "cap"},
    };
    for (const Idx& c : idxs) {
        auto got = l.res.get_ptt_by_idx("t_item", c.idx);
        ASSERT_TRUE(got) << c.name;
        if (c.want) {
            EXPECT_EQ(got.value().getString("name"), c.want) << c.name;
        } else {
            EXPECT_TRUE(got.value().isNil()) << c.name;
        }
    }
    EXPECT_EQ(l.res.get_ptt_count("t_item").value(), 3);
    EXPECT_EQ(l.res.get_all_ptt("t_item").value().size(), 3u);
    auto unknown = l.res.get_ptt_count("t_none");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message, "resource name not exist: t_none");

    EXPECT_EQ(l.res.register_res_load("t_item"), ResCode::ERR_ALREADY_EXISTED);
    EXPECT_TRUE(l.logged("res_name<t_item> already registered"));
}

// load_all adds to what is there instead of starting empty, so the three records of the second
// pass collide with keys 10, 20 and 30 of the first. To replace records, use reload_one.
TEST(ResourceLoader, SecondFullLoadMeetsItsOwnKeys) {
    Loader l;
    ASSERT_EQ(l.res.register_res_load("t_item"), ResCode::OK);
    ASSERT_EQ(l.res.load_all("conf."), ResCode::OK);
    l.lines.clear();
    EXPECT_EQ(l.res.load_all("conf."), ResCode::ERR_RESOURCE_PARSE);
    int dups = 0;
    for (const auto& line : l.lines) dups += line.rfind("duplicated resource key", 0) == 0;
    EXPECT_EQ(dups, 3) << "one duplicate line per record";
    EXPECT_EQ(l.res.get_ptt_count("t_item").value(), 3) << "the first load's records stay";
}

TEST(ResourceLoader, ReloadReplacesOrRollsBack) {
    Loader l;
    // Captured by reference below, so the test can turn the checks on between reloads without
    // registering the table again.
    bool strict = false;
    int resets = 0;
    ResLoadSpec spec;
    spec.checker = [&](const Value& p) { return strict && p.getInt("price") > 6 ? ResCode::ERR_NOT_FOUND : ResCode::OK; };
    spec.overall_checker = [&] { return strict ? ResCode::ERR_RESOURCE_CHECK : ResCode::OK; };
    spec.overall_reset = [&] { ++resets; };
    ASSERT_EQ(l.res.register_res_load("t_item", spec), ResCode::OK);
    ASSERT_EQ(l.res.load_all("conf."), ResCode::OK);
    const Value before = l.res.get_ptt_by_key("t_item", 10).value();

    // The key is the file name the source asks for: t_item under the prefix "conf." is read from
    // conf/t_item.json. reload_one is given no prefix, yet it reads the same file as the load
    // before it.
    l.overrides["conf/t_item.json"] = R"({"fields": ["id", "name", "price"], "rows": [[10, "sword", 3]]})";
    ASSERT_EQ(l.res.reload_one("t_item"), ResCode::OK) << "the whole-table check does not run on a reload";
    EXPECT_EQ(l.res.get_ptt_by_key("t_item", 10).value().getString("name"), "sword");
    EXPECT_EQ(l.res.get_ptt_count("t_item").value(), 1);

    struct Case {
        const char* name;
        std::string file;
        bool strictCheck;
        ResCode code;
    };
    const Case cases[] = {
        {"checker fails", R"({"fields": ["id", "name", "price"], "rows": [[10, "gun", 9]]})", true,
         ResCode::ERR_RESOURCE_CHECK},
        {"duplicate key", R"({"fields": ["id", "name", "price"], "rows": [[10, "a", 1], [10, "b", 1]]})", false,
         ResCode::ERR_RESOURCE_PARSE},
        {"malformed file", "{", false, ResCode::ERR_RESOURCE_PARSE},
    };
    // These failures follow a good reload, so the surviving record has to be sword, from the last
    // successful one, and not bow from the first load.
    for (const Case& c : cases) {
        l.overrides["conf/t_item.json"] = c.file;
        strict = c.strictCheck;
        EXPECT_EQ(l.res.reload_one("t_item"), c.code) << c.name;
        EXPECT_EQ(l.res.get_ptt_by_key("t_item", 10).value().getString("name"), "sword")
            << c.name << ": lookups answer with the records from before the reload";
        EXPECT_EQ(l.res.get_ptt_count("t_item").value(), 1) << c.name;
    }
    // A successful reload puts new records in place of the old, so a Value fetched earlier stays
    // with the old record and does not follow the table.
    EXPECT_FALSE(before.sameTable(l.res.get_ptt_by_key("t_item", 10).value()));

    EXPECT_EQ(l.res.reload_one("t_none"), ResCode::ERR_NOT_FOUND);
    EXPECT_TRUE(l.logged("reload resource t_none not exist"));
    EXPECT_EQ(l.res.reset_one("t_item"), ResCode::OK);
    // One call in total: neither the load nor the reloads before it ran overall_reset.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(l.res.reset_one("t_none"), ResCode::ERR_NOT_FOUND);
    EXPECT_TRUE(l.logged("resource t_none not exist"));
}

}  // namespace
}  // namespace zq
