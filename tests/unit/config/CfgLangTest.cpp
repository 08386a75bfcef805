// The text lookup over the catalogue: the language table's three shown columns, the text-id table, and the
// shipped result-code tables.

#include "engine/core/BuildPaths.h"
#include "game/config/CfgLang.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"

namespace zq {
namespace {

// Builds a catalogue over a folder of table files and checks which text TextLookup shows for an id
// or a source text in each language. FileUtils finds the files, cfgReaderFor turns it into the
// reader that both CfgMgr and loadTextIds use, and CfgLangSource sits on the CfgMgr. Later members
// refer to earlier ones, so their order must stay. Tests call loadTextIds first, then look texts
// up, and find its complaints in logs.
struct LangWorld {
    explicit LangWorld(const std::string& root) { files.setSearchPaths({root}); }
    eng::FileUtils files;
    std::vector<std::string> logs;
    // The hook holds this, so a LangWorld must stay where it was built.
    LogHook log{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};
    CfgMgr cfg{CfgMgrOptions{.read = cfgReaderFor(files), .phone = true, .log = log, .onError = {}}};
    CfgLangSource source{cfg};
};

std::string fixtureRoot() {
    return std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config";
}

TEST(CfgLang, ShowsTheColumnOfTheLanguageCode) {
    LangWorld w(fixtureRoot());
    ASSERT_TRUE(w.source.loadTextIds(cfgReaderFor(w.files), w.log).ok());
    struct Case {
        const char* code;
        const char* notice;
    };
    // A code without a column of its own, here fr, shows the English text.
    for (const Case& c :
         {Case{"en", "Notice"}, Case{"zh_CN", "提示"}, Case{"zh_TW", "提示"}, Case{"fr", "Notice"}}) {
        TextLookup lookup(w.source, c.code);
        EXPECT_EQ(lookup.lan("提示"), c.notice) << c.code << ": a source text through the text-id table";
        EXPECT_EQ(lookup.lan(481193), c.notice) << c.code << ": a text id";
        EXPECT_EQ(lookup.lan("确定"), lookup.lan("是")) << c.code << ": two texts, one id";
    }
    TextLookup en(w.source, "en");
    EXPECT_EQ(en.lan(999), "999") << "an id without a record shows its digits";
    EXPECT_EQ(en.lan("没有的{1}", {Value(5)}), "没有的5") << "a text that is no key comes back filled";
    EXPECT_EQ(en.lan(480094, {Value("Gold")}), "Not enough Gold");
    // The 0 is taken as the cell's content: no other language's column and no digits of the id
    // replace it.
    EXPECT_EQ(TextLookup(w.source, "zh_TW").lan(425101), "0") << "an untranslated column is handed on as 0";
}

TEST(CfgLang, TextIdTableSkipsBadEntriesAndKeepsBuiltinRows) {
    LangWorld w(fixtureRoot());
    ASSERT_TRUE(w.source.loadTextIds(cfgReaderFor(w.files), w.log).ok());
    EXPECT_EQ(w.source.textId("提示"), 481193);
    EXPECT_EQ(w.source.textId("坏"), std::nullopt);
    ASSERT_EQ(w.logs.size(), 1u);
    // The id is quoted in the file, and a text of digits is not accepted as a number. The bad
    // entry costs one line; the load still succeeds.
    EXPECT_EQ(w.logs[0], "config lan: text \"坏\" skipped: id \"480000\" is not a whole number");
    EXPECT_EQ(w.source.textId("兑换次数"), 482250) << "a built-in row the fixture file lacks";

    // With no file to read the load fails, yet the built-in rows still answer.
    LangWorld missing(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/none");
    EXPECT_FALSE(missing.source.loadTextIds(cfgReaderFor(missing.files), missing.log).ok());
    EXPECT_EQ(missing.source.textId("确定"), 480828);
}

TEST(CfgLang, ShippedTablesHoldTheNamedRows) {
    // These are the shipped tables, not the fixtures, so the numbers below must follow a change of
    // that data.
    LangWorld w(ZQ_RES_DIR);
    ASSERT_TRUE(w.cfg.load().ok());
    ASSERT_TRUE(w.source.loadTextIds(cfgReaderFor(w.files), w.log).ok());
    // Googletest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();

    EXPECT_EQ(w.cfg.t_kd_cfg_code_return().size(), 74u);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_code_return_by(1030)->Info, 481423) << "the stand-in's not-found";
    for (int64_t code : {5302, 5316, 6321, 6327})
        EXPECT_NE(w.cfg.get_t_kd_cfg_code_return_by(code), nullptr)
            << "dispatch and union-joining refusal " << code;
    EXPECT_EQ(w.cfg.get_t_kd_cfg_code_return_by(3005)->Info, 481646);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_code_return_by(9)->Info, 480864);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_code_return_by(100000)->Info, 480094);
    EXPECT_EQ(w.cfg.get_t_kd_cfg_code_return_by(100), nullptr) << "codes 100 to 200 have no row";
    EXPECT_EQ(w.cfg.get_recode_by(0)->desc, 520001);
    // recode and the code_return table are separate: 9 has a row in the one above and none here.
    EXPECT_EQ(w.cfg.get_recode_by(9), nullptr);
    EXPECT_EQ(w.cfg.get_recode_by(52)->desc, 520052);
    ASSERT_GE(w.cfg.serverlist().size(), 2u) << "the debug login dials entry 2";
    EXPECT_NE(w.cfg.get_serverlist_by(2)->addr.find(':'), std::string::npos);
    EXPECT_EQ(cfgLoadVersion(cfgReaderFor(w.files)).valueOr(0), 1605580783);

    // Each built-in text must still give its built-in id once the shipped table is loaded.
    for (const LangIdRow& row : builtinLangIds()) EXPECT_EQ(w.source.textId(row.text), row.id) << row.text;
    TextLookup zh(w.source, "zh_CN");
    EXPECT_EQ(zh.lan("提示"), "提示");
    // An id without a record would show as its own digits, so any other result means a text was
    // found.
    EXPECT_NE(TextLookup(w.source, "en").lan(481646), "481646") << "the toast of code 3005 has its text";
}

}  // namespace
}  // namespace zq
