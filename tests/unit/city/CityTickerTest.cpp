// The chat ticker's rules: the newest line of a channel (of every private talk), its three texts with a
// hero share, and the fit of the content to the message area.

#include <gtest/gtest.h>

#include "game/chat/ChatMgr.h"
#include "game/city/CityTicker.h"
#include "unit/chat/ChatPlayer.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;
using test::V;

// Runs chat records through tickerNewest, tickerLine and fitTickerContent: JSON goes in by AddMsg,
// the newest record is asked for per channel, and a record becomes tag, sender and content texts.
// Googletest builds the fixture anew for each test, so messages and unread counts do not carry
// over. The hooks make user 500 the player, which decides whose private lines count as unread.
struct Ticker : ::testing::Test {
    RuleWorld w;
    ChatMgr chat;
    struct Me final : test::FakeChatHooks {
        int64_t myUserId() const override { return 500; }
    };
    Ticker() { chat.setHooks(std::make_shared<Me>()); }
    // One unit per byte, like a fixed-width font.
    static double bytes(const TickerLine& l) {
        // A Chinese or Japanese character counts 3 here, its length in UTF-8.
        return static_cast<double>(l.tag.size() + l.sender.size() + l.content.size());
    }
};

TEST_F(Ticker, TheNewestLineOfTheChannelOrOfEveryPrivateTalk) {
    EXPECT_FALSE(tickerNewest(chat, kChatChannelWorld));
    EXPECT_FALSE(tickerNewest(chat, kChatChannelLan)) << "before its first message";
    // Seqno 7 stays the newest though 3 follows it, and the second 7 does not replace the text of
    // the first.
    chat.AddMsg(V(R"([{"seqno":7,"channel":1,"message":"b"},{"seqno":3,"channel":1,"message":"a"},
                      {"seqno":7,"channel":1,"message":"again"}])"));
    ASSERT_TRUE(tickerNewest(chat, kChatChannelWorld));
    EXPECT_EQ(tickerNewest(chat, kChatChannelWorld)->getString("message"), "b") << "a number seen once";
    EXPECT_EQ(chat.lastSeqno(), 7);

    // Two talks share the channel, one with 600 and one with 700. The highest seqno wins across
    // both: 12 beats 10, although 10 comes last in the batch.
    chat.AddMsg(V(R"([{"seqno":9,"channel":4,"sender":{"user_id":600},"message":"from 600"},
                      {"seqno":12,"channel":4,"sender":{"user_id":500},"recver":{"user_id":700},"message":"mine to 700"},
                      {"seqno":10,"channel":4,"sender":{"user_id":600},"message":"later 600"}])"),
                "Ntf");
    ASSERT_TRUE(tickerNewest(chat, kChatChannelPrivate));
    EXPECT_EQ(tickerNewest(chat, kChatChannelPrivate)->getString("message"), "mine to 700");
    EXPECT_EQ(chat.unread(kChatChannelPrivate, 600), 2);
    EXPECT_EQ(chat.unread(kChatChannelPrivate, 700), 0) << "the player's own line is not unread";
}

TEST_F(Ticker, AHeroShareShowsTheHeroNameAndTextsStayPlain) {
    auto hero = [](int64_t id) -> std::optional<std::string> {
        if (id == 10101) return "Ada";
        return std::nullopt;
    };
    // In a share the part before the comma is the hero id: "10101,extra" gives 10101, which the
    // lookup turns into Ada, and the rest is not shown.
    const TickerLine share =
        tickerLine(w.text, kChatChannelWorld,
                   V(R"({"category":302,"message":"10101,extra","sender":{"name":"Bo"}})"), hero);
    EXPECT_EQ(share.tag, "[世界]");
    EXPECT_EQ(share.sender, "Bo: ");
    EXPECT_EQ(share.content, "我分享了 Ada");
    struct Case {
        const char* message;
        const char* content;
    };
    const Case cases[] = {
        {"10101x,more", "我分享了 "},  // not a whole number: no name
        {"99999,more", "我分享了 "},   // no such hero
        {"", "我分享了 "},
    };
    // A failed lookup leaves the share text standing with its trailing blank, unlike the plain
    // text below, which loses its own.
    for (const Case& c : cases) {
        Value record = V(R"({"category":302,"sender":{"name":""}})");
        record.set("message", Value(c.message));
        EXPECT_EQ(tickerLine(w.text, kChatChannelWorld, record, hero).content, c.content) << c.message;
    }
    // Without category 302 the message is no template, so {1} stays unfilled. The empty sender
    // name is replaced by a default one.
    const TickerLine plain = tickerLine(
        w.text, kChatChannelPrivate, V(R"({"message":"{1} <b>hi</b> \t\r\n","sender":{"name":""}})"), hero);
    EXPECT_EQ(plain.content, "{1} <b>hi</b>") << "trailing blanks go; the rest stands as sent";
    EXPECT_EQ(plain.sender, "新玩家: ");
    EXPECT_EQ(plain.tag, "[私聊]");
}

TEST_F(Ticker, TheContentIsCutToTheWidestFitWithAnEllipsis) {
    TickerLine line{.tag = "[W]", .sender = "Al: ", .content = "abcdefghijklmnop"};
    // 3 + 4 + 16 = 23 bytes, under 40.
    EXPECT_EQ(fitTickerContent(line, 40, bytes), "abcdefghijklmnop") << "it fits";
    // 7 bytes of tag and sender: under 17 leaves at most 9 of content, shown as 6 and "...".
    EXPECT_EQ(fitTickerContent(line, 17, bytes), "abcdef...");
    // 7 + 1 already reaches 8, and a fit has to stay below the limit.
    EXPECT_EQ(fitTickerContent(line, 8, bytes), "a") << "not even one fits: the first character, no ellipsis";
    // Two-width characters are never split.
    line.content = "日本語のテキスト";
    // The limit is 17 again: two characters of 3 bytes and the dots make 9, a third character
    // would make 12.
    const std::string fitted = fitTickerContent(line, 7 + 9 + 1, bytes);
    EXPECT_EQ(fitted, "日本...");
}

}  // namespace
}  // namespace zq
