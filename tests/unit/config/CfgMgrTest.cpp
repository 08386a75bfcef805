// The catalogue: eager loading on desktop, lazy loading per table on phones, exact keys, and the one
// "config load failed:" report of a broken start. Reads the small world in tests/fixtures/config.

#include "game/config/CfgMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CfgTestFiles.h"

namespace zq {
namespace {

// Counts file reads and error reports to pin down when CfgMgr loads its tables. CfgHarness gives
// the options, counts reads per file, lets a test replace or remove one file, and collects logs
// and errors. Init reads the whole catalogue on desktop and nothing on a phone, where an accessor
// loads its own table on first use. The count of catalogued entries is the expected number of
// reads for a full load, so it follows the table list by itself.
size_t cataloguedDescribed() {
    size_t n = 0;
    for (const auto& info : conf::kCfgTables) n += info.catalogued ? 1 : 0;
    return n;
}

TEST(CfgMgr, CatalogueHoldsEightyTablesAndFiveModules) {
    EXPECT_EQ(conf::kCatalogueNames.size(), 80u);
    size_t designTables = 0;
    for (auto n : conf::kCatalogueNames) designTables += n.starts_with("t_kd_cfg_") ? 1 : 0;
    EXPECT_EQ(designTables, 77u);
    EXPECT_EQ(conf::kModuleNames.size(), 5u);
    // The check runs from the described tables to the names: a name without a description does not
    // fail here.
    for (const auto& info : conf::kCfgTables) {
        bool listed = false;
        // The two name arrays differ in length and so in type; the spans give both branches of the
        // choice one type.
        for (auto n : info.catalogued ? std::span<const std::string_view>(conf::kCatalogueNames)
                                      : std::span<const std::string_view>(conf::kModuleNames))
            listed = listed || n == info.name;
        EXPECT_TRUE(listed) << info.name;
    }
}

TEST(CfgMgr, DesktopInitLoadsEveryTableOnceAndASecondInitLoadsNothing) {
    CfgHarness h;
    CfgMgr cfg(h.options(false));
    EXPECT_FALSE(cfg.loaderInitFlag());
    auto first = cfg.Init();
    ASSERT_TRUE(first.ok()) << first.error().message;
    // The value tells whether the tables are loaded: true here, false on a phone.
    EXPECT_TRUE(first.value());
    EXPECT_TRUE(cfg.loaderInitFlag());
    EXPECT_EQ(cfg.pkgpre(), "conf.");
    EXPECT_EQ(static_cast<size_t>(h.files.total()), cataloguedDescribed());
    EXPECT_EQ(h.files.reads["conf/t_kd_cfg_code_return.json"], 1);

    auto second = cfg.Init("other.");
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second.value());
    EXPECT_EQ(cfg.pkgpre(), "conf.") << "a second Init returns at once";
    // Each of these would raise the total below if an accessor went back to its file.
    cfg.t_kd_cfg_code_return();
    cfg.get_recode_by(0);
    cfg.lang();
    EXPECT_EQ(static_cast<size_t>(h.files.total()), cataloguedDescribed()) << "nothing is read twice";
    EXPECT_TRUE(h.errors.empty());
}

TEST(CfgMgr, PhoneLoadsEachTableOnItsFirstRead) {
    CfgHarness h;
    CfgMgr cfg(h.options(true));
    auto init = cfg.Init();
    ASSERT_TRUE(init.ok());
    EXPECT_FALSE(init.value()) << "a phone loads nothing at Init";
    EXPECT_FALSE(cfg.loaderInitFlag());
    EXPECT_EQ(h.files.total(), 0);

    ASSERT_NE(cfg.get_t_kd_cfg_code_return_by(3005), nullptr);
    EXPECT_EQ(cfg.t_kd_cfg_code_return().size(), 4u);
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(0)->Info, 480066);
    EXPECT_EQ(h.files.reads["conf/t_kd_cfg_code_return.json"], 1) << "both accessors share one load";
    EXPECT_EQ(h.files.total(), 1) << "the other tables stay unread";

    // Here the whole table is asked for first and a key second, the reverse of the reads above:
    // either accessor can start the load.
    cfg.recode();
    EXPECT_EQ(h.files.reads["conf/recode.json"], 1);
    cfg.get_recode_by(1);
    EXPECT_EQ(h.files.reads["conf/recode.json"], 1);
    EXPECT_EQ(h.files.total(), 2);
}

TEST(CfgMgr, KeysMatchExactlyByKind) {
    CfgHarness h;
    CfgMgr cfg(h.options(false));
    ASSERT_TRUE(cfg.Init().ok());

    EXPECT_EQ(cfg.get_recode_by(0)->desc, 520001) << "keys may be 0";
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(0)->Info, 480066);
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(3005)->Info, 481646);
    // 150 lies between the existing keys 3 and 3005, so a near key is not taken instead.
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(150), nullptr);

    // A Value key must hold a whole number: 3 and 3.0 both find row 3, while 3.5 is not cut down
    // to 3.
    EXPECT_NE(cfg.get_t_kd_cfg_code_return_by(Value(3)), nullptr);
    EXPECT_NE(cfg.get_t_kd_cfg_code_return_by(Value(3.0)), nullptr) << "a real holding the number is the number";
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(Value("3")), nullptr) << "a text is no numeric key";
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(Value(3.5)), nullptr);
    EXPECT_EQ(cfg.get_t_kd_cfg_code_return_by(Value()), nullptr);

    std::vector<int64_t> codes;
    for (const auto& row : cfg.t_kd_cfg_code_return()) codes.push_back(row.Code);
    EXPECT_EQ(codes, (std::vector<int64_t>{0, 3, 3005, 100000})) << "every row, in key order";
}

TEST(CfgMgr, EmptyTableGivesNothing) {
    CfgHarness h;
    CfgMgr cfg(h.options(false));
    ASSERT_TRUE(cfg.Init().ok());
    // A table without rows counts as loaded; it is no failure.
    EXPECT_TRUE(cfg.serverlist().empty());
    EXPECT_EQ(cfg.get_serverlist_by(1), nullptr);
}

TEST(CfgMgr, BrokenFileStopsTheDesktopStartWithOneReport) {
    struct Case {
        const char* name;
        // No value means that the reader does not find the file.
        std::optional<std::string> file;
        const char* reason;
    };
    const Case cases[] = {
        {"malformed", std::string(R"({"fields": ["id", "desc"], "rows": [[0, 1]})"), "recode: not valid JSON"},
        {"missing", std::nullopt, "recode: conf/recode.json not found"},
    };
    for (const Case& c : cases) {
        CfgHarness h;
        h.files.overrides["conf/recode.json"] = c.file;
        CfgMgr cfg(h.options(false));
        auto init = cfg.Init();
        ASSERT_FALSE(init.ok()) << c.name;
        const std::string& message = init.error().message;
        // rfind from position 0 tests for a prefix, so the message may go on after the reason.
        EXPECT_EQ(message.rfind(std::string("config load failed:\n") + c.reason, 0), 0u) << c.name << ": " << message;
        // Counted before the second manager below runs on the same harness and its list of errors.
        ASSERT_EQ(h.errors.size(), 1u) << c.name << ": one crash report";
        EXPECT_EQ(h.errors[0], message);
        EXPECT_FALSE(cfg.loaderInitFlag());
        // This shows a stop because recode comes before t_kd_cfg_code_return in the loading order;
        // loaded the other way round, the count would be 1.
        EXPECT_EQ(h.files.reads["conf/t_kd_cfg_code_return.json"], 0) << c.name << ": loading stops at the first failure";

        // The override is still in place for this fresh manager. Its first failed load must not
        // leave it marked as loaded, or the second call would succeed.
        CfgMgr again(h.options(false));
        EXPECT_FALSE(again.load().ok()) << c.name << ": load hands the failure on so the start stops";
        EXPECT_FALSE(again.load().ok()) << c.name << ": and asking again does not make it a success";
    }
}

TEST(CfgMgr, PhoneRetriesAFailedTableOnTheNextRead) {
    CfgHarness h;
    h.files.overrides["conf/recode.json"] = std::string("{");
    CfgMgr cfg(h.options(true));
    // The broken file does no harm yet, since a phone opens nothing at Init.
    ASSERT_TRUE(cfg.Init().ok());

    // A failed table gives null by key and an empty table as a whole. Both calls try the file,
    // which makes the two reads and two reports below.
    EXPECT_EQ(cfg.get_recode_by(0), nullptr);
    EXPECT_TRUE(cfg.recode().empty());
    EXPECT_EQ(h.files.reads["conf/recode.json"], 2) << "a failed load leaves the entry empty";
    ASSERT_EQ(h.errors.size(), 2u) << "each failed read reports in its caller's path";
    // The report starts with the table's name, without the "config load failed:" heading of a
    // desktop start.
    EXPECT_EQ(h.errors[0].rfind("recode: not valid JSON", 0), 0u) << h.errors[0];

    // With the override gone the fixture file is read again. The third read succeeds, and recode()
    // after it is served from memory.
    h.files.overrides.erase("conf/recode.json");
    ASSERT_NE(cfg.get_recode_by(0), nullptr);
    cfg.recode();
    EXPECT_EQ(h.files.reads["conf/recode.json"], 3) << "loaded at last, and then kept";
}

TEST(CfgMgr, LoadRunsOnceAndBringsTheLanguageTableOnEveryPlatform) {
    // On a phone load reads the language table and the tables the derived-index builders read.
    constexpr int kPhoneReads = 1 + 24;
    for (bool phone : {false, true}) {
        CfgHarness h;
        CfgMgr cfg(h.options(phone));
        ASSERT_TRUE(cfg.load().ok());
        EXPECT_TRUE(cfg.loaded());
        // One read on desktop too, where the language table is already part of the full load.
        EXPECT_EQ(h.files.reads["conf/lang.json"], 1) << "phone " << phone;
        // On a phone 1 + 24 = 25 files, so load, unlike Init, does open files there. A new table
        // read by an index builder changes this number.
        EXPECT_EQ(h.files.total(), phone ? kPhoneReads : static_cast<int>(cataloguedDescribed()));

        // Cleared so that the single line counted below comes from the second load alone.
        h.logs.clear();
        ASSERT_TRUE(cfg.load().ok());
        ASSERT_EQ(h.logs.size(), 1u) << "a second load only logs";
        EXPECT_EQ(h.files.total(), phone ? kPhoneReads : static_cast<int>(cataloguedDescribed()));
    }
}

TEST(CfgMgr, PrefixNamesTheFolder) {
    EXPECT_EQ(cfgFileName("conf.", "lang"), "conf/lang.json");
    // Each dot of the prefix becomes a folder separator, so "patch.conf." leads to patch/conf/.
    EXPECT_EQ(cfgFileName("patch.conf.", "recode"), "patch/conf/recode.json");

    CfgHarness h;
    // Row 7 sits under alt/, the folder that the prefix "alt." names.
    h.files.overrides["alt/recode.json"] = std::string(R"({"fields": ["id", "desc"], "rows": [[7, 1]]})");
    CfgMgr cfg(h.options(true));
    ASSERT_TRUE(cfg.Init("alt.").ok());
    EXPECT_EQ(cfg.pkgpre(), "alt.");
    EXPECT_NE(cfg.get_recode_by(7), nullptr);

    CfgMgr fallback(h.options(true));
    ASSERT_TRUE(fallback.Init("").ok());
    EXPECT_EQ(fallback.pkgpre(), "conf.") << "no prefix means the default";
}

TEST(CfgMgr, ConstIsAnEmptyMap) {
    CfgHarness h;
    CfgMgr cfg(h.options(true));
    EXPECT_TRUE(cfg.const_().isTable());
    EXPECT_EQ(cfg.const_().size(), 0u);
}

TEST(CfgModules, ReadWithoutTheCatalogueAndTheVersionStamp) {
    CfgFiles files;
    // Reads a table straight through a reader, with no CfgMgr and an empty log hook.
    auto module = cfgLoadModule<conf::t_kd_cfg_code_return_row>(files.reader(), LogHook{});
    ASSERT_TRUE(module.ok()) << module.error().message;
    EXPECT_EQ(module.value().size(), 4u);

    auto version = cfgLoadVersion(files.reader());
    ASSERT_TRUE(version.ok()) << version.error().message;
    EXPECT_EQ(version.value(), 1605580783);

    // The same digits in quotes are a text, and the version has to be a number.
    files.overrides["conf/version.json"] = std::string("\"1605580783\"");
    EXPECT_FALSE(cfgLoadVersion(files.reader()).ok());
}

}  // namespace
}  // namespace zq
