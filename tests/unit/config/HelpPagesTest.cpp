// Help pages: the shipped file's pages and sizes, the fallback to page 1001, defaults of a bare run, texts
// through the current language, and a broken file or page.

#include "engine/core/BuildPaths.h"
#include "game/config/HelpPages.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/assets/FileUtils.h"

namespace zq {
namespace {

// Checks help pages read from the shipped file and from small inline ones: line counts, the
// fallback page, run defaults, language and broken parts. This language source knows a single
// text, id 480001, and answers in English for code "en" and in Chinese for any other code.
// HelpPages takes a reader and a log hook; page() and pageFor() give the stored page, while show()
// turns it into runs with their text looked up through the TextLookup passed in.
class Texts final : public LangSource {
public:
    std::optional<int64_t> textId(std::string_view source) const override {
        if (source == "无尽试炼") return 480001;
        return std::nullopt;
    }
    std::optional<Value> langField(int64_t id, std::string_view code) const override {
        if (id != 480001) return std::nullopt;
        return Value(code == "en" ? "Endless Trial" : "无尽试炼");
    }
};

// The order of the members matters, because help is initialised from files and its hook writes to
// logs. The search path is set in the constructor body, after help exists, so this depends on the
// help file not being read before the first call.
struct ShippedHelp {
    ShippedHelp() { files.setSearchPaths({ZQ_RES_DIR}); }
    eng::FileUtils files;
    std::vector<std::string> logs;
    HelpPages help{cfgReaderFor(files),
                   LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }}};
};

TEST(HelpPages, ShippedPagesHaveTheirSizes) {
    ShippedHelp s;
    const std::map<int64_t, size_t> sizes = {
        {1001, 5}, {1002, 7}, {1003, 4},  {1011, 7}, {1012, 4}, {1013, 3}, {1014, 3}, {1015, 6},
        {1016, 7}, {1017, 6}, {1018, 8},  {1019, 6}, {1020, 7}, {1021, 7}, {1022, 6}, {1023, 6},
        {1024, 3}, {1025, 5}, {1026, 13}, {2005, 5}, {2007, 9}, {2008, 8}, {2009, 4}, {3001, 5},
    };
    for (const auto& [id, lines] : sizes) {
        const HelpPage* page = s.help.page(id);
        ASSERT_NE(page, nullptr) << id;
        EXPECT_EQ(page->size(), lines) << id;
    }
    // page() has no fallback, so a retired id gives null here, while pageFor() in the next test
    // turns the same kind of id into the default page.
    for (int64_t retired : {1004, 1005, 1010, 2006}) EXPECT_EQ(s.help.page(retired), nullptr) << retired;
    const HelpPage& summon = *s.help.page(1026);
    // The first index is the line and the second the run within it, both from 0: this is the
    // second run of the third line.
    EXPECT_EQ(summon[2][1].color, (Rgb{31, 178, 6})) << "common quality in its colour";
    EXPECT_EQ(summon[4][1].color, (Rgb{209, 93, 242})) << "elite quality in its colour";
    EXPECT_EQ(summon[5].size(), 2u) << "the next pool group's numbered line";
    EXPECT_TRUE(s.logs.empty());
}

TEST(HelpPages, TheDefaultPageAndTheCurrentLanguage) {
    ShippedHelp s;
    Texts texts;
    TextLookup text(texts, "en");
    for (std::optional<int64_t> mode :
         {std::optional<int64_t>(2006), std::optional<int64_t>(1005), std::optional<int64_t>()}) {
        // Compares pointers: the fallback hands out the very page stored under the default id, for
        // a retired id as well as for no id.
        EXPECT_EQ(s.help.pageFor(mode), s.help.page(kHelpDefaultPage));
        const auto shown = s.help.show(mode, text);
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[0][0].text, "Endless Trial");
    }
    // The same lookup object is switched, so show() has to resolve the text again on every call
    // and must not keep an earlier result.
    text.setLangCode("zh_CN");
    EXPECT_EQ(s.help.show(1001, text)[0][0].text, "无尽试炼") << "a page opened again follows the language";
}

TEST(HelpPages, BareRunsTakeTheDefaultsAndBrokenPartsAreLeftOut) {
    std::vector<std::string> logs;
    // Two parts are broken: the second line of page 1001 has a number as its text, and the key
    // "abc" is no page id. The line is dropped whole, so the third line of the file becomes
    // shown[1].
    const std::string file = R"({
        "default_color": [162, 162, 172], "default_size": 24, "default_font": "ui/fonts/WRYH.ttf",
        "1001": [[{"str": "a"}], [{"str": 5}], [{"str": "b", "color": [1, 2, 3], "size": 30, "font": "x.ttf"}]],
        "abc": []
    })";
    // Both lambdas refer to locals declared above, which therefore outlive help.
    HelpPages help([&](std::string_view) { return std::optional<std::string>(file); },
                   LogHook{[&](LogHook::Level, std::string_view l) { logs.emplace_back(l); }});
    Texts texts;
    TextLookup text(texts, "en");
    const auto shown = help.show(1001, text);
    ASSERT_EQ(shown.size(), 2u) << "the line with a bad run is left out";
    EXPECT_EQ(shown[0][0], (HelpShownRun{"a", {162, 162, 172}, 24, "ui/fonts/WRYH.ttf"}));
    EXPECT_EQ(shown[1][0], (HelpShownRun{"b", {1, 2, 3}, 30, "x.ttf"}));
    EXPECT_EQ(logs.size(), 2u) << "one line per broken part";

    HelpPages none([](std::string_view) { return std::optional<std::string>(); }, LogHook{});
    EXPECT_TRUE(none.show(1001, text).empty());
    // No file was read here, so the size 24 comes from the built-in defaults.
    EXPECT_EQ(none.defaults().size, 24);
}

}  // namespace
}  // namespace zq
