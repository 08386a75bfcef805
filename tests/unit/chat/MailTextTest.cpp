// The mail text rule over every category and type, in both forms, the row preview and the writer's
// counter; names and operator texts as plain text in one pass.

#include <gtest/gtest.h>

#include <map>

#include "game/chat/MailText.h"
#include "game/core/Formats.h"
#include "game/core/Lang.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Source texts as written, except a few with an English row (the player's language is English).
class EnglishFew final : public LangSource {
public:
    // Sources outside the small table give no id, so their expected texts stay in Chinese. The
    // table thus tells looked-up words apart from words passed through as written.
    std::optional<int64_t> textId(std::string_view source) const override {
        const auto it = ids_.find(std::string(source));
        return it == ids_.end() ? std::nullopt : std::optional<int64_t>(it->second);
    }
    // Finds the source whose id matches by walking the whole map, which is fine for three rows.
    // The field name is ignored, so any field asked for gives the same English text.
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        for (const auto& [zh, row] : ids_)
            if (row == id) return Value(en_.at(zh));
        return std::nullopt;
    }

private:
    // Both maps must hold the same sources: langField reads the second with at(), which throws if
    // an id has no English text. Add a new row to both.
    std::map<std::string, int64_t> ids_ = {{"理事", 1}, {"新玩家", 2}, {"请输入文本", 3}};
    std::map<std::string, std::string> en_ = {{"理事", "Officer"}, {"新玩家", "New player"}, {"请输入文本", "Please enter text"}};
};

struct MailTexts : ::testing::Test {
    EnglishFew lang;
    // Built from lang, so it must stay declared after it: members are initialised in declaration
    // order.
    TextLookup text{lang, "en"};
    // One boss type and one top-up product with names.
    struct Names final : MailNames {
        // Only 101 has a name. Type 55 in the table below therefore shows the boss mail with a
        // blank where the name would stand.
        std::string bossName(int64_t type) const override { return type == 101 ? "Iron Jaw" : ""; }
        std::string topupTitle(int64_t gid) const override { return gid == 1001 ? "Monthly card" : ""; }
    };
    // The environment points at the fixture's own text member, so it must not outlive the fixture.
    // Each call builds a fresh one, which keeps the cases independent.
    MailTextEnv env() {
        return MailTextEnv{.text = &text,
                           .names = std::make_shared<Names>(),
                           .welcomeBody = mailWelcomeBody("https://community.test")};
    }
    static Value mail(int64_t category, const char* contentJson) {
        return Value::record({{"brief", Value::record({{"seqno", Value(1)}, {"category", Value(category)}})},
                              {"content", V(contentJson)}});
    }
    MailText details(int64_t category, const char* content) {
        return getTitleContent(env(), mail(category, content), MailTextForm::DETAILS);
    }
};

TEST_F(MailTexts, EveryCategoryAndTypeGivesItsTitleAndBody) {
    struct Case {
        int64_t category;
        const char* content;
        std::string title;
        std::string body;
    };
    // Made with the same function the mail text is expected to use, so the case checks where the
    // day stands in the sentence, not how a date is formatted.
    const std::string day = getDetailedTime(1767225600);
    // Missing values are part of the table. Without rank and params the daily mail reads rank 0
    // and leaves the day blank, hence the two spaces in that body. An unknown sub type names
    // itself in the title, while an unknown major type gives two empty texts. Post 2 becomes
    // Officer through the lookup; post 1 keeps its source text, having no English row.
    const Case cases[] = {
        {2, R"({"ranking_bonus":{"maj_type":11,"sub_type":1,"rank":5,"params":[1767225600]}})", "竞技场每日排名奖励",
         "恭喜您在 " + day + " 的骷髅王联赛中取得了第 5 名的成绩，奖励见附件"},
        {2, R"({"ranking_bonus":{"maj_type":11,"sub_type":1}})", "竞技场每日排名奖励",
         "恭喜您在  的骷髅王联赛中取得了第 0 名的成绩，奖励见附件"},
        {2, R"({"ranking_bonus":{"maj_type":11,"sub_type":2,"rank":3}})", "竞技场赛季排名奖励",
         "恭喜您在骷髅王联赛赛季中取得了第 3 名的成绩，奖励见附件"},
        {2, R"({"ranking_bonus":{"maj_type":11,"sub_type":3}})", "未处理类型,category: 2; maj_type: 11; sub_type； 3", ""},
        {2, R"({"ranking_bonus":{"maj_type":12,"rank":1}})", "冠军争霸赛排名奖励",
         "恭喜，您在本次冠军争夺赛的最终名次为：冠军。以下是您的奖励，请您查收"},
        {2, R"({"ranking_bonus":{"maj_type":12,"rank":4}})", "冠军争霸赛排名奖励",
         "恭喜，您在本次冠军争夺赛的最终名次为：8强。以下是您的奖励，请您查收"},
        {2, R"({"ranking_bonus":{"maj_type":12,"rank":5}})", "冠军争霸赛排名奖励",
         "恭喜，您在本次冠军争夺赛的最终名次为：晋级赛第3轮。以下是您的奖励，请您查收"},
        {2, R"({"ranking_bonus":{"maj_type":12,"rank":9}})", "冠军争霸赛排名奖励",
         "恭喜，您在本次冠军争夺赛的最终名次为：。以下是您的奖励，请您查收"},
        {2, R"({"ranking_bonus":{"maj_type":13}})", "", ""},
        {3, R"({"miscellaneous":{"type":1}})", "获得无尽试练称号",
         "恭喜您成为了无尽试练的最强者，“无尽之王”的称号即刻加冕于您，但仍要小心来自其他人的觊觎，唯有不断前行才能保证荣光不灭"},
        {3, R"({"miscellaneous":{"type":2}})", "失去无尽试练称号",
         "很遗憾，有玩家在无尽试练中超过了您的层数，夺走了“无尽之王”的称号，但别灰心，只要加紧超过他，荣光仍将属于您"},
        {3, R"({"miscellaneous":{"type":3,"params":[7]}})", "连续签到奖励",
         "您已经在黑帮世界连续奋战了7天，系统为您准备了一份大礼，奖励见附件"},
        {3, R"({"miscellaneous":{"type":4,"params":[101,1234567],"names":["Rook"]}})", "联盟boss奖励",
         "联盟bossIron Jaw活动结束，成员Rook单场对其造成最高累计伤害1,234,567，额外奖励联盟成员。"},
        {3, R"({"miscellaneous":{"type":4,"params":[55]}})", "联盟boss奖励",
         "联盟boss活动结束，成员单场对其造成最高累计伤害，额外奖励联盟成员。"},
        {3, R"({"miscellaneous":{"type":5,"params":[1001,12]}})", "Monthly card",
         "感谢您对游戏的支持和喜欢，您的Monthly card有效期还剩12天。以下是今日的福利，请查收，祝您游戏愉快！"},
        {3, R"({"miscellaneous":{"type":6,"params":[0,2]}})", "冠军争霸赛比赛邀请",
         "恭喜！由于您在上赛季的骷髅王联赛获得第2名， 您获得了本期冠军争夺赛决赛的参赛资格！请您提前配置好参赛阵容，为Duskmarch的荣誉而战！"},
        {3, R"({"miscellaneous":{"type":6,"params":[0,8]}})", "冠军争霸赛比赛邀请",
         "恭喜！由于您在上赛季的骷髅王联赛获得第8名， 您获得了本期冠军争夺赛晋级赛的参赛资格！请您提前配置好参赛阵容，为Duskmarch的荣誉而战！"},
        {3, R"({"miscellaneous":{"type":7}})", "冠军争夺赛比赛提醒", "本轮冠军争夺赛将在15分钟后开始，请提前做好准备。"},
        {3, R"({"miscellaneous":{"type":8,"params":[1]}})", "功勋奖赏令活动奖励", "您在上期功勋奖赏令活动中，有奖励未及时领取，请查收。"},
        {3, R"({"miscellaneous":{"type":8,"params":[2]}})", "征服者奖赏令活动奖励",
         "您在上期征服者奖赏令活动中，有奖励未及时领取，请查收。"},
        {3, R"({"miscellaneous":{"type":8,"params":[3]}})", "", "您在上期中，有奖励未及时领取，请查收。"},
        {3, R"({"miscellaneous":{"type":10}})", "道具回收", "您在上次的活动中未使用的道具已经自动兑换成美金，请查收。"},
        {3, R"({"miscellaneous":{"type":11}})", "未处理类型,category: 3", ""},
        {4, R"({"ally_mail_sys":{"type":1,"para_val":[2]}})", "联盟职位提升", "很高兴的通知您，您被升职至Officer"},
        {4, R"({"ally_mail_sys":{"type":2,"para_val":[1]}})", "联盟职位下降", "很遗憾的通知您，您被降职至成员"},
        {4, R"({"ally_mail_sys":{"type":2}})", "联盟职位下降", "很遗憾的通知您，您被降职至"},
        {4, R"({"ally_mail_sys":{"type":3,"para_val":[4]}})", "联盟等级提升", "很高兴的通知您，您所在的联盟等级已提升至4级。"},
        {4, R"({"ally_mail_sys":{"type":4,"para_str":["Owls"]}})", "被联盟踢出",
         "很遗憾的通知您，您已被联盟Owls驱逐，请快寻找志同道合的联盟吧。"},
        {4, R"({"ally_mail_sys":{"type":5,"para_str":["Owls"]}})", "联盟解散",
         "很遗憾的通知您，您所在的联盟Owls已被盟主解散。请快寻找志同道合的联盟吧。"},
        {4, R"({"ally_mail_sys":{"type":6,"para_str":["Owls","","Corin"]}})", "盟主禅让",
         "经过New player的深思熟虑，您所在的联盟Owls的盟主职务已被转让给了Corin。 "},
        {4, R"({"ally_mail_sys":{"type":7}})", "", ""},
        {1, R"({})", "", ""},
        {5, R"({"editable_content":{"title":"t","content":"c"}})", "", ""},
        {0, R"({})", "", ""},
    };
    for (const Case& c : cases) {
        // The details form is the reference; the last check of the loop then asks for the list
        // form of the same mail and compares the whole struct.
        const MailText d = details(c.category, c.content);
        EXPECT_EQ(d.title, c.title) << c.content;
        EXPECT_EQ(d.body, c.body) << c.content;
        // Miscellaneous type 9, the one that sets this flag, is left out of the table and has its
        // own test.
        EXPECT_FALSE(d.welcome) << c.content;
        // The list form differs only for operator mails.
        EXPECT_EQ(getTitleContent(env(), mail(c.category, c.content), MailTextForm::LIST), d) << c.content;
    }
}

TEST_F(MailTexts, OperatorTextsBreakInTheDetailsAndRunOnInTheList) {
    const char* content = R"({"editable_content":{"title":"Hi\\n there","content":"a\\nb\\rc\nd\re"}})";
    const MailText d = details(1, content);
    EXPECT_EQ(d.title, "Hi\\n there") << "the title as sent";
    // Written-out \n and \r both turn into line feeds, the real line feed stays, and so does the
    // real carriage return before e.
    EXPECT_EQ(d.body, "a\nb\nc\nd\re");
    const MailText l = getTitleContent(env(), mail(1, content), MailTextForm::LIST);
    // The list form does the reverse: real breaks become spaces and the written-out ones are left
    // for the row preview to handle.
    EXPECT_EQ(l.body, "a\\nb\\rc d e");
    const MailText row = mailRowTexts(l);
    // The written-out break becomes one space next to the space already there, hence two.
    EXPECT_EQ(row.title, "Hi  there");
    EXPECT_EQ(row.body, "a b c d e...");
}

TEST_F(MailTexts, NamesArePlainTextFilledInOnePass) {
    // A name holding a placeholder or a text id stays as written; bad UTF-8 shows U+FFFD.
    const MailText m = details(4, R"({"ally_mail_sys":{"type":6,"para_str":["{3}","理事","\u00ff"]}})");
    // A second pass would replace the {3} in the alliance name with the third name, and a lookup
    // of names would turn 理事 into Officer.
    EXPECT_EQ(m.body, "经过理事的深思熟虑，您所在的联盟{3}的盟主职务已被转让给了ÿ。 ");
    Value bad = mail(4, R"({"ally_mail_sys":{"type":4}})");
    // A handle on the table inside the mail, not a copy: the name set through it must show up when
    // the text is built from the outer value.
    Value sys = bad.get("content").get("ally_mail_sys");
    // Set directly because a JSON literal should carry valid UTF-8. The string ends in a lead byte
    // with no continuation byte, and that byte is what U+FFFD replaces.
    sys.set("para_str", Value::list({Value(std::string("Ow\xC3", 3))}));
    EXPECT_EQ(getTitleContent(env(), bad, MailTextForm::DETAILS).body,
              "很遗憾的通知您，您已被联盟Ow\xEF\xBF\xBD驱逐，请快寻找志同道合的联盟吧。");
    const MailText op = details(1, R"({"editable_content":{"title":"理事","content":"{1}"}})");
    EXPECT_EQ(op.title, "理事") << "an operator title is never looked up";
    EXPECT_EQ(op.body, "{1}");
}

TEST_F(MailTexts, TheWelcomeBodyIsTheSettingNeverTheMails) {
    // The mail carries its own content beside type 9, to show that the body comes from the
    // environment and this content is dropped.
    const MailText m = details(3, R"({"miscellaneous":{"type":9},"editable_content":{"content":"phish http://x"}})");
    EXPECT_TRUE(m.welcome);
    EXPECT_EQ(m.title, "Welcome");
    EXPECT_EQ(m.body, mailWelcomeBody("https://community.test"));
    EXPECT_NE(m.body.find("(https://community.test)"), std::string::npos);
    EXPECT_EQ(m.body.find("phish"), std::string::npos);
}

TEST(MailRows, PreviewsCutAtWidth32) {
    struct Case {
        std::string body;
        std::string preview;
    };
    // Forty one-column letters are cut to 32. Twenty Chinese characters take two columns each, 40
    // in total, and are cut to sixteen. The dots come on top of the 32 columns.
    const std::string forty(40, 'a');
    std::string chinese;
    for (int i = 0; i < 20; ++i) chinese += "字";
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "字";
    const Case cases[] = {
        {forty, std::string(32, 'a') + "..."},
        {"hello", "hello..."},
        {"", "..."},
        {chinese, sixteen + "..."},
    };
    // The dots are added even when nothing was cut, so an empty body previews as three dots.
    for (const Case& c : cases) EXPECT_EQ(mailRowTexts({"t", c.body}).body, c.preview) << c.body;
}

TEST(MailWriter, CountsEveryCharacterOneUpTo512) {
    std::string chinese;
    // These 512 characters take 1536 bytes in UTF-8, so a counter working on bytes would fail the
    // two cases built on them.
    for (int i = 0; i < 512; ++i) chinese += "字";
    struct Case {
        std::string text;
        int64_t left;
        size_t cutChars;
    };
    const Case cases[] = {
        {"", 512, 0},
        {"abc", 509, 3},
        {std::string(512, 'a'), 0, 512},
        {std::string(600, 'a'), 0, 512},
        {chinese, 0, 512},
        {chinese + "x", 0, 512},
    };
    for (const Case& c : cases) {
        // The remainder stops at 0: a text of 600 letters gives 0, not -88.
        EXPECT_EQ(mailWriteLeft(c.text), c.left) << c.text.size();
        // Measured in characters with a width of one each, so the cut of the Chinese text must
        // also keep 512.
        EXPECT_EQ(getStringLen(mailWriteCut(c.text), 1), static_cast<int64_t>(c.cutChars)) << c.text.size();
    }
    // Checks which characters survive as well as how many; the other check sees only the length.
    EXPECT_EQ(mailWriteCut(std::string(600, 'a')), std::string(512, 'a'));
}

}  // namespace
}  // namespace zq
