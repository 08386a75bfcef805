// Which toast a result code shows, and the debug servers' addresses.

#include "game/config/CodeText.h"

#include <gtest/gtest.h>

#include "CfgTestFiles.h"
#include "game/config/CfgLang.h"
#include "game/config/ServerList.h"

namespace zq {
namespace {

// Runs tables of result codes through codeReturnText and recodeText over the fixture tables, and
// parses debug server entries with devServerAddr. names() supplies building, item and tech lookups
// that answer with the kind followed by the id, so an expected text shows both which lookup ran
// and what id it received; id 404 has no name in any of them. check() resolves a toast to English
// and compares its row and text. The server test puts its own conf/serverlist.json in place before
// the catalogue reads that table.
CodeTextNames names() {
    auto named = [](const char* kind) {
        // The captured pointer refers to a string literal, so the lookups stay valid after names()
        // has returned.
        return [kind](int64_t id) -> std::optional<std::string> {
            if (id == 404) return std::nullopt;
            return std::string(kind) + std::to_string(id);
        };
    };
    return CodeTextNames{.building = named("building"), .item = named("item"), .tech = named("tech")};
}

struct Case {
    const char* name;
    int64_t code;
    int64_t row;       // 0 with an empty text: no toast
    const char* text;  // as shown in English
};

// Silent picks recodeText, otherwise codeReturnText runs. One catalogue serves the whole table,
// and the closing check requires that no case raised an error report.
void check(const std::vector<Case>& cases, bool silent) {
    CfgHarness h;
    CfgMgr cfg(h.options(true));
    CfgLangSource source(cfg);
    TextLookup en(source, "en");
    for (const Case& c : cases) {
        auto toast = silent ? recodeText(cfg, c.code, names()) : codeReturnText(cfg, c.code, names());
        if (std::string(c.text).empty()) {
            EXPECT_FALSE(toast.has_value()) << c.name;
            continue;
        }
        // A missing toast ends check() here, so later cases of the table do not run; going on
        // would read an empty optional.
        ASSERT_TRUE(toast.has_value()) << c.name;
        EXPECT_EQ(toast->row, c.row) << c.name;
        EXPECT_EQ(en.lan(toast->textId, toast->params), c.text) << c.name;
    }
    EXPECT_TRUE(h.errors.empty());
}

TEST(CodeText, OrdinaryRequestsPickTheirRow) {
    // The item id is the code less 100000: 101002 gives 1002, shown as item1002, while 100404
    // gives 404, which has no name, so the bare id fills the text.
    check({
              {"own row", 3005, 3005, "Not yet"},
              {"codes 100 to 200 take the absent row 100", 150, 0, ""},
              {"100 itself", 100, 0, ""},
              {"an item code names the item", 101002, 100000, "Not enough item1002"},
              {"an item without a record shows its id", 100404, 100000, "Not enough 404"},
              {"100000 itself is item 0", 100000, 100000, "Not enough item0"},
              {"no row", 7, 0, ""},
              {"a client code below 0", -1, 0, ""},
          },
          false);
}

TEST(CodeText, SilentRequestsPickTheirRow) {
    // Here the range bounds are excluded: 1005 less 1000 is building 5, but 1000 shows its own row
    // with {1} left unfilled. 100000 likewise keeps {1}, where an ordinary request reads it as
    // item 0.
    check({
              {"key 0", 0, 0, "Success"},
              {"a building code", 1005, 1000, "Build building5 first"},
              {"1001 is a building code, not its own row", 1001, 1000, "Build building1 first"},
              {"the lower bound is its own row", 1000, 1000, "Build {1} first"},
              {"the upper bound is its own row", 1299, 0, ""},
              {"an item code", 100002, 100000, "Not enough item2"},
              {"100000 itself", 100000, 100000, "Not enough {1}"},
              {"a tech code", 1000003, 1000000, "Research tech3 first"},
              {"a code without a row shows nothing", 5, 0, ""},
              {"a row whose text is 0 shows nothing", 2, 0, ""},
          },
          true);
}

TEST(ServerList, EntryWithinTheTableWithAValidAddress) {
    CfgHarness h;
    h.files.overrides["conf/serverlist.json"] = std::string(R"({"fields": ["id", "name", "state", "addr"], "rows": [
        [1, "office", 1, "10.0.0.5:7701"], [2, "home", 1, "127.0.0.1:7702"], [3, "no port", 1, "host"],
        [4, "bad port", 1, "host:70000"], [5, "text port", 1, "host:77a"], [7, "beyond", 1, "h:1"]]})");
    CfgMgr cfg(h.options(true));
    auto two = devServerAddr(cfg, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->host, "127.0.0.1");
    EXPECT_EQ(two->port, 7702);
    // The table has six rows, so 7 lies beyond the count although its address is well formed; 6 is
    // within the count but no row has that id.
    for (int64_t bad : {0, 3, 4, 5, 6, 7}) EXPECT_FALSE(devServerAddr(cfg, bad).has_value()) << bad;

    CfgHarness one;
    one.files.overrides["conf/serverlist.json"] =
        std::string(R"({"fields": ["id", "name", "state", "addr"], "rows": [[1, "office", 1, "h:1"]]})");
    CfgMgr single(one.options(true));
    EXPECT_FALSE(devServerAddr(single, 2).has_value()) << "entry 2 needs two entries";
}

}  // namespace
}  // namespace zq
