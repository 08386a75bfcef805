// The chat screen's rules: time rows, row kinds, previews, option bits, hero shares and hostile texts.

#include <gtest/gtest.h>

#include "engine/platform/Calendar.h"
#include "game/chat/ChatRules.h"
#include "game/rules/UnionRules.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Builds what the row rules need here: number, time, category and sender. The record has no target
// and no text.
Value line(int64_t seqno, int64_t time, int64_t sender, int64_t category = 0) {
    return Value::record({{"seqno", Value(seqno)},
                          {"time", Value(time)},
                          {"category", Value(category)},
                          {"sender", Value::record({{"user_id", Value(sender)}})}});
}

// Turns kinds into numbers so a list can be compared whole: 1 own, 2 other, 3 time, 101 and 102
// for the shares of each side.
std::vector<int> kinds(const std::vector<ChatRow>& rows) {
    std::vector<int> out;
    for (const ChatRow& r : rows) out.push_back(static_cast<int>(r.kind));
    return out;
}

TEST(ChatRows, TimeRowsFollowGapsToThePreviousMessage) {
    const int64_t t = 1'700'000'000;
    struct Case {
        const char* what;
        std::vector<int64_t> times;
        std::vector<int> kinds;
    };
    // The gap is measured from the previous message, not from the last time row. The third run
    // spans 800 s, but no single step reaches 300, so it keeps one time row.
    const Case cases[] = {
        {"299 s share one time row", {t, t + 299}, {3, 2, 2}},
        {"300 s get a second", {t, t + 300}, {3, 2, 3, 2}},
        {"a run of 200 s steps never does", {t, t + 200, t + 400, t + 600, t + 800}, {3, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        ChatList list;
        for (size_t i = 0; i < c.times.size(); ++i)
            list.push_back(line(static_cast<int64_t>(i + 1), c.times[i], 7));
        EXPECT_EQ(kinds(buildMessageRows(list, 500, t)), c.kinds) << c.what;
    }
    const ChatList mixed = {line(1, t, 500), line(2, t, 7, 302), line(3, t, 500, 302)};
    const std::vector<ChatRow> rows = buildMessageRows(mixed, 500, t);
    EXPECT_EQ(kinds(rows), (std::vector<int>{3, 1, 102, 101}));
    // A time row stands for no message and carries -1. It also shifts the rest, so rows[2] is the
    // second message.
    EXPECT_EQ(rows[0].seqno, -1);
    EXPECT_EQ(rows[2].seqno, 2);
}

TEST(ChatRows, TodayShowsTheClockOtherDaysTheDate) {
    const int64_t now = 1'700'000'000;
    // The expected clock comes from the same local calendar, so the test holds in any time zone.
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(now));
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", tm.hour, tm.min);
    EXPECT_EQ(chatTimeText(now, now), clock);
    // Three whole days back is another date in every time zone.
    const std::string earlier = chatTimeText(now - 3 * 86400, now);
    // Ten characters of date, a separator and five of clock make 16; the dash at index 4 follows a
    // four-digit year.
    EXPECT_EQ(earlier.size(), 16u) << earlier;
    EXPECT_EQ(earlier[4], '-');
    // The date text keeps its full length for today as well, unlike chatTimeText, which shortens
    // to the clock.
    EXPECT_EQ(chatDateText(now).size(), 16u);
}

TEST(ChatRows, PreviewsFillNamesInOnePassAsPlainText) {
    const GroupPreviewTexts texts{.created = "系统：{1}创建了群聊<{2}>",
                                  .renamed = "系统：{1}把群聊名字改为<{2}>",
                                  .added = "系统：{1}把{2}加进了群聊",
                                  .removed = "系统：{1}把{2}踢出了群聊",
                                  .left = "系统：{1}退出了群聊",
                                  .shared = "我分享了",
                                  .newPlayer = "新玩家"};
    auto hero = [](int64_t id) -> std::optional<std::string> {
        return id == 10101 ? std::optional<std::string>("Ada") : std::nullopt;
    };
    auto msg = [](int64_t category, std::string name, std::string text) {
        Value m = Value::record({{"category", Value(category)}, {"message", Value(text)}});
        m.set("sender", Value::record({{"name", Value(name)}}));
        return m;
    };
    struct Case {
        Value m;
        std::string want;
    };
    // In the first row {1} becomes the name "{2}", which stays as typed, while the template's own
    // {2} takes the text, tags included. An empty name gives the new player's. Notices carry no
    // "name : " prefix, but shares and plain lines do, and trailing blanks and line ends are cut.
    const Case cases[] = {
        {msg(-11, "{2}", "<color=red>"), "系统：{2}创建了群聊<<color=red>>"},
        {msg(-15, "", ""), "系统：新玩家退出了群聊"},
        {msg(-13, "Bo", "Cy,{1}"), "系统：Bo把Cy,{1}加进了群聊"},
        {msg(302, "Bo", "10101,3|"), "Bo : 我分享了 Ada"},
        {msg(0, "Bo", "hi  \n"), "Bo : hi"},
        {msg(0, "B\xff", "x\xc3"), "B\xEF\xBF\xBD : x\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(groupPreview(c.m, texts, hero), c.want);
    EXPECT_EQ(groupPreview(Value(), texts, hero), "");
    // A private preview leaves out the sender's name, and the share text is read without a bar
    // too.
    EXPECT_EQ(privatePreview(msg(302, "", "10101,1"), "我分享了", hero), "我分享了 Ada");
    EXPECT_EQ(privatePreview(msg(0, "", "text \t"), "我分享了", hero), "text");
}

TEST(ChatRows, HostileTextsStayPlainAndLogsEscapeThem) {
    EXPECT_EQ(plainUtf8("ok 中文"), "ok 中文");
    // The three bytes would encode U+D800. Each one is replaced by its own U+FFFD, so the count of
    // marks equals the count of bad bytes.
    EXPECT_EQ(plainUtf8("\xed\xa0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
        << "a surrogate is no character";
    EXPECT_EQ(plainUtf8("\xc0\xaf"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "an overlong form";
    // The newline is written as \x0A, so a text cannot start a log line of its own. Valid UTF-8
    // such as 中 stays readable.
    EXPECT_EQ(logEscape("a\nb\xff中"), "a\\x0Ab\\xFF中");
    // Two values for three placeholders: {3} has none and stays, and the inserted "{2}" is not
    // filled again.
    EXPECT_EQ(fillLiteral("{1}{2}{3}", {"{2}", "x"}), "{2}x{3}");
}

TEST(ChatRows, HeroSharesParseStrictly) {
    auto known = [](int64_t gid) { return gid == 10101; };
    // Five pairs for four slots: 205,9 is dropped, and 0,0 keeps its place so that 203 and 204
    // stay in slots 2 and 3.
    const auto full = parseHeroShare("10101,12|201,3;0,0;203,5;204,1;205,9", known);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->level, 12);
    EXPECT_EQ(full->equip[0], (std::pair<int64_t, int64_t>{201, 3}));
    EXPECT_EQ(full->equip[1], (std::pair<int64_t, int64_t>{0, 0})) << "an empty slot";
    EXPECT_EQ(full->equip[3], (std::pair<int64_t, int64_t>{204, 1})) << "pairs past the fourth are ignored";
    EXPECT_TRUE(parseHeroShare("10101,1", known)) << "no bar: no equipment";
    // Each text breaks one rule of the id or the level: level 0, an unknown id, a sign, trailing
    // letters, no level, an exponent, a leading space, or 4294967296, one more than 32 unsigned
    // bits hold.
    for (const char* bad : {"10101,0|", "99,5|", "-1,5|", "10101,+5|", "10101,5x|", "10101|", "", "1e3,5|",
                            " 10101,5|", "10101,4294967296|"})
        EXPECT_FALSE(parseHeroShare(bad, known)) << bad;
    // A piece of equipment that does not read is an empty slot; the hero still opens.
    for (const char* badSlot : {"10101,5|1,2,3", "10101,5|a,1", "10101,5|-7,1;202,2"}) {
        const auto share = parseHeroShare(badSlot, known);
        ASSERT_TRUE(share) << badSlot;
        // Too many fields, a letter and a negative id all end as the same 0,0 that marks an empty
        // slot, so callers have one case to handle.
        EXPECT_EQ(share->equip[0], (std::pair<int64_t, int64_t>{0, 0})) << badSlot;
    }
}

TEST(ChatRows, ATranslationKeepsTheOriginalAndSwapsWithoutARequest) {
    Value msg = Value::record({{"message", Value("hola")}});
    EXPECT_FALSE(swapTranslation(msg)) << "nothing to swap before the first translation";

    // The text comes with its own size, 50 by 20, and the last two numbers are the original's,
    // kept beside yuan for the swap back.
    storeTranslation(msg, "hello", 50, 20, 40, 18);
    EXPECT_EQ(msg.getString("message"), "hello");
    EXPECT_EQ(msg.getString("yuan"), "hola");
    EXPECT_EQ(msg.get("yuan_width").asNumber(0), 40);
    EXPECT_TRUE(msg.get("tarns").truthy());

    ASSERT_TRUE(swapTranslation(msg));
    EXPECT_EQ(msg.getString("message"), "hola");
    // tarns tells which text is in message: true for the translation, false for the original.
    EXPECT_FALSE(msg.get("tarns").truthy());
    ASSERT_TRUE(swapTranslation(msg));
    EXPECT_EQ(msg.getString("message"), "hello");

    // A second translation replaces the text shown but never the kept original.
    storeTranslation(msg, "hi", 30, 20, 99, 99);
    EXPECT_EQ(msg.getString("yuan"), "hola");
    // The width stays 40 although 99 was passed, so the kept size still fits the kept text.
    EXPECT_EQ(msg.get("yuan_width").asNumber(0), 40);
}

TEST(ChatRows, OptionsCopyInvitesAndTabs) {
    // 144 has neither option bit set, so setting them adds 1 and then 2. The last argument is true
    // when the option is on and is to be cleared: 147 - 1 = 146.
    int64_t flag = 144;
    flag = toggleOption(flag, kChatOptNoStrangers, false);
    EXPECT_EQ(flag, 145);
    flag = toggleOption(flag, kChatOptNoNewGroups, false);
    EXPECT_EQ(flag, 147);
    EXPECT_EQ(toggleOption(flag, kChatOptNoStrangers, true), 146);
    // 1.39 is the first value here that allows copying; text that is not a number counts as too
    // low.
    EXPECT_FALSE(copyToClipboard("1.38"));
    EXPECT_TRUE(copyToClipboard("1.39"));
    EXPECT_FALSE(copyToClipboard("0"));
    EXPECT_FALSE(copyToClipboard("abc"));
    EXPECT_EQ(inviteName("ABC", "Crew"), "[ABC]Crew");
    // The tag is shown when it is three bytes long, counted in bytes and not characters, so "AB"
    // is left out.
    EXPECT_EQ(inviteName("AB", "Crew"), "Crew");
    EXPECT_EQ(inviteName("中", "Crew"), "[中]Crew") << "three bytes";
    // An invite that expires at the current second is already gone: of 99, 100 and 101 just the
    // last is kept.
    EXPECT_EQ(liveInvites(V(R"([{"expired":99},{"expired":100},{"expired":101}])"), 100).size(), 1u);
    EXPECT_EQ((std::vector<int>{chatTabChannel(1), chatTabChannel(2), chatTabChannel(3), chatTabChannel(4)}),
              (std::vector<int>{1, 2, 4, 21}));
    // Channel 5 has no tab of its own and falls back to tab 1, so the two mappings are not exact
    // inverses.
    EXPECT_EQ((std::vector<int>{chatTabForChannel(1), chatTabForChannel(2), chatTabForChannel(4),
                                chatTabForChannel(5), chatTabForChannel(21)}),
              (std::vector<int>{1, 2, 3, 1, 4}));
}

}  // namespace
}  // namespace zq
