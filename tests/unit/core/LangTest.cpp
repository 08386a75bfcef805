/*
 * Looks texts up in a fixture source by source text or by id, fills their numbered placeholders,
 * and splits a sentence into rich-text runs. Each test builds a TextLookup on its own FixtureLang,
 * and the language code picks the column that answers. A plain lookup goes on through filling and
 * the newline step, while langRT can hand its runs to a sink, which the last test records.
 */
#include "game/core/Lang.h"

#include <gtest/gtest.h>

#include "unit/core/LangFixture.h"

namespace zq {
namespace {

TEST(Lang, LooksUpTextsAndIdsInTheCurrentColumn) {
    testing::FixtureLang source;
    TextLookup text(source, "zh_CN");
    EXPECT_EQ(text.lan("提示"), "提示(简)");
    text.setLangCode("en");
    EXPECT_EQ(text.lan("提示"), "Notice");
    EXPECT_EQ(text.lan("确定"), text.lan("是")) << "two source texts share one id";
    EXPECT_EQ(text.lan(int64_t{481193}), "Notice");
    EXPECT_EQ(text.lan(int64_t{999}), "999") << "an id without a record shows its digits";
    EXPECT_EQ(text.getLanStr(999), Value(999)) << "getLanStr hands the id back as a number";
    EXPECT_EQ(text.lan("否"), "480929") << "a key of lang whose id has no record shows the id";
    EXPECT_EQ(text.lan(int64_t{300}), "0") << "an untranslated field is handed on";
    EXPECT_EQ(text._getLanStr(Value("not a key")), Value("not a key"));
}

// Pass n replaces {n} throughout the text that earlier passes left behind, so inserted text is
// scanned again: "{1}" becomes "{2}" in pass 1 and "x" in pass 2. Newlines are converted after the
// filling, which is why a backslash-n that arrives inside a parameter is converted as well.
TEST(Lang, FillsPassByPassThenTurnsBackslashNIntoNewlines) {
    testing::FixtureLang source;
    TextLookup text(source, "en");
    struct Case {
        const char* name;
        const char* str;
        LanParams params;
        const char* expected;
    };
    const Case cases[] = {
        {"later pass fills a placeholder from an earlier parameter", "{1}", {Value("{2}"), Value("x")}, "x"},
        {"not a key, number parameter", "得到{1}个", {Value(5)}, "得到5个"},
        {"not a key, no parameters", "得到{1}个", {}, "得到{1}个"},
        {"every occurrence", "{1}+{1}", {Value("a")}, "a+a"},
        {"longer placeholder untouched by pass 1", "{1}{12}", {Value("a")}, "a{12}"},
        {"above the parameter count", "{1} {3}", {Value("a"), Value("b")}, "a {3}"},
        {"absent parameter", "{1}{2}", {Value(), Value("b")}, "{1}b"},
        {"punctuation is inserted as it is", "{1}", {Value("50% & $1")}, "50% & $1"},
        {"numbers in the general form", "{1}/{2}", {Value(12.5), Value(3.0)}, "12.5/3"},
        {"backslash-n in the text", "a\\nb", {}, "a\nb"},
        {"backslash-n in a parameter", "{1}", {Value("x\\ny")}, "x\ny"},
        {"localised text then filled", "{1}天前", {Value(3)}, "3 days ago"},
    };
    for (const Case& c : cases) EXPECT_EQ(text.lan(c.str, c.params), c.expected) << c.name;
    EXPECT_EQ(text.lan(int64_t{100}), "Line\nbreak");
    EXPECT_EQ(gsubStringByParams("{1}\\n", {Value("a")}), "a\\n") << "the plain filling keeps backslash-n";
}

// Keeps what the last addMany call passed. Until then added is nil, which is how a test can tell
// that the sink was not called.
class RecordingRichText final : public RichTextSink {
public:
    void addMany(const Value& runs, bool isFormat) override {
        added = runs;
        format = isFormat;
    }
    Value added;
    bool format = false;
};

TEST(Lang, LangRTSplitsTheSentenceIntoRuns) {
    testing::FixtureLang source;
    TextLookup text(source, "en");
    Value rtStr = Value::record({{"color", Value("white")}});
    Value p1 = Value::record({{"color", Value("red")}});
    Value p2 = Value::record({{"node", Value("icon")}});
    Value rtParam = Value::list({p1, p2});
    RecordingRichText rt;

    // Sentence pieces and parameters alternate, beginning and ending with a sentence piece even
    // when that is empty: "", "A", " word ", the icon and "" make the five runs, counted from 1.
    Value runs = text.langRT(Value("{1} word {2}"), {Value("A"), Value(7)}, rtStr, rtParam, &rt, true);
    ASSERT_EQ(runs.len(), 5);
    const auto run = [&](int i) { return runs.getTable(i); };
    EXPECT_EQ(run(1).getString("str", "?"), "");
    EXPECT_EQ(run(1).getString("color"), "white") << "sentence runs copy the template";
    EXPECT_FALSE(run(1).sameTable(rtStr));
    EXPECT_TRUE(run(2).sameTable(p1)) << "a parameter's run is the caller's record";
    EXPECT_EQ(run(2).getString("str"), "A");
    EXPECT_EQ(run(3).getString("str"), " word ");
    EXPECT_TRUE(run(4).sameTable(p2));
    EXPECT_FALSE(run(4).has("str")) << "a run with a node gets no text";
    EXPECT_EQ(run(5).getString("str", "?"), "");
    EXPECT_TRUE(rt.added.sameTable(runs));
    EXPECT_TRUE(rt.format);

    // A parameter named twice appends its record twice; a missing run record becomes a new one.
    Value twice = text.langRT(Value("{1}{1}{2}"), {Value("x"), Value("y")}, Value(), Value::list({p1}));
    // The parameters land at runs 2, 4 and 6 with empty sentence pieces around them, so runs 2 and
    // 4 are both p1. The list holds no second record, so run 6 is a new one carrying "y".
    EXPECT_TRUE(twice.getTable(2).sameTable(twice.getTable(4)));
    EXPECT_EQ(twice.getTable(6).getString("str"), "y");

    RecordingRichText untouched;
    Value single = text.langRT(Value("提示"), {}, rtStr, rtParam, &untouched);
    EXPECT_TRUE(single.sameTable(rtStr)) << "without parameters the template itself comes back";
    // The text is written into the caller's own record, so a template reused after this call
    // already carries a str.
    EXPECT_EQ(rtStr.getString("str"), "Notice");
    EXPECT_TRUE(untouched.added.isNil());
}

}  // namespace
}  // namespace zq
