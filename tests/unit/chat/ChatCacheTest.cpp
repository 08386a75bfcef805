// The chat cache: where records are filed, the marks pages are asked below, the unread counters, the
// last number seen per user, and the restart clear.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "game/chat/ChatMgr.h"
#include "game/core/AppUserDefault.h"
#include "game/core/GameLog.h"
#include "game/net/api/GameApis.h"
#include "game/net/api/RecordingSink.h"
#include "unit/chat/ChatPlayer.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

using test::kChatMe;

// The fixture ties a ChatMgr to an in-memory store, a request recorder and hooks that write back
// into the fixture. A test calls the manager, reads the requests from sent in the order they were
// made, and plays the server by running a recorded callback by hand. Members are built in
// declaration order and destroyed in reverse. Settings refers to kv and debug, and chat is given a
// pointer to apis, so each has to stay declared below what it uses.
struct ChatCache : ::testing::Test {
    std::unique_ptr<eng::KeyValueStore> kv = eng::KeyValueStore::open(":memory:");
    DebugLog debug{PrintSink{[](std::string_view) {}}, false};
    AppUserDefault settings{*kv, debug};
    RecordingRequestSink sent;
    GameApis apis{sent.sink()};
    ChatMgr chat;
    bool inUnion = true;
    std::vector<std::string> keys;
    std::vector<std::string> logs;

    int redraws = 0;

    // The player, the union flag, the keys called, the log lines and the tickers' redraws of the fixture.
    struct Hooks final : test::FakeChatHooks {
        // A reference, so the const hook overrides can still change the fixture's counter and
        // lists.
        ChatCache& t;
        explicit Hooks(ChatCache& t) : t(t) {}
        int64_t myUserId() const override { return kChatMe; }
        bool inUnion() const override { return t.inUnion; }
        void redrawTickers() const override { ++t.redraws; }
        void callKey(std::string_view key, const Value&) const override { t.keys.emplace_back(key); }
        void log(const std::string& line) const override { t.logs.push_back(line); }
    };

    // The user path is set before Create because Create reads the last number seen from that
    // user's settings. A test that changes the stored number has to call Create again.
    ChatCache() {
        settings.resetPath(kChatMe);
        chat.setApis(&apis);
        chat.setHooks(std::make_shared<Hooks>(*this));
        chat.Create(settings);
    }
    // The number drives the other fields, so msg(9, 1, 7) has time 1009 and text "m9". In a
    // private message the target is the receiver; for channel 3 it is the group.
    static Value msg(int64_t seqno, int channel, int64_t sender, int64_t target = 0) {
        return Value::record({{"seqno", Value(seqno)},
                              {"channel", Value(channel)},
                              {"target", Value(target)},
                              {"time", Value(1000 + seqno)},
                              {"message", Value("m" + std::to_string(seqno))},
                              {"sender", Value::record({{"user_id", Value(sender)}})}});
    }
    // A null list and an empty one both give an empty vector; a test that must tell them apart
    // checks the pointer itself.
    std::vector<int64_t> seqnos(const ChatList* list) const {
        std::vector<int64_t> out;
        if (list)
            for (const Value& v : *list) out.push_back(v.getInt("seqno"));
        return out;
    }
    // at() throws when fewer requests were recorded, so a missing request fails the test instead
    // of reading past the vector.
    int64_t sentLastSeqno(size_t i) const { return sent.sent.at(i).msg.getInt("last_seqno"); }
};

TEST_F(ChatCache, RecordsAreFiledByChannelAndConversationInOrderOnce) {
    // Number 9 comes twice and before 3, so the world list has to be both sorted and freed of
    // repeats. Numbers 5 and 6 are the two directions of one private talk, 500 to 600 and back.
    Value page =
        Value::list({msg(9, 1, 7), msg(3, 1, 7), msg(9, 1, 7), msg(5, 4, kChatMe, 600),
                     msg(6, 4, 600, kChatMe), msg(8, 3, 700, 42), msg(4, 2, 700, 11), msg(2, 5, 700, 11)});
    page.push(Value::record({{"seqno", Value(1)}, {"channel", Value(9)}}));
    chat.AddMsg(page);
    EXPECT_EQ(seqnos(chat.GetMsg(1)), (std::vector<int64_t>{3, 9}));
    EXPECT_EQ(seqnos(chat.GetMsg(2)), (std::vector<int64_t>{4}));
    EXPECT_EQ(seqnos(chat.GetMsg(5)), (std::vector<int64_t>{2}));
    const auto* talks = chat.GetMsgByTarget(4);
    ASSERT_TRUE(talks);
    EXPECT_EQ(seqnos(&talks->at(600)), (std::vector<int64_t>{5, 6})) << "both directions under the partner";
    EXPECT_EQ(seqnos(&chat.GetMsgByTarget(3)->at(42)), (std::vector<int64_t>{8}));
    EXPECT_EQ(chat.lastSeqno(), 9) << "an unknown channel's record moves nothing";
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("unknown channel 9"), std::string::npos);
    // Reading an absent union or group list can itself send a request, so the reads above would
    // show up here.
    EXPECT_TRUE(sent.sent.empty()) << "nothing was empty, nothing asked";
}

TEST_F(ChatCache, MarksOnlyGoDownAndPagesAskBelowThem) {
    // Stored before the second Create, which picks up 77. A conversation without a mark then asks
    // with 77 + 1 = 78.
    settings.setIntegerForKey("ChatLastSeqno", 77);
    chat.Create(settings);
    chat.getChatMsg(1);
    chat.getChatMsg(4, 600);
    EXPECT_EQ(sentLastSeqno(0), 78) << "no mark: one past the last number seen, so that line comes too";
    EXPECT_EQ(sentLastSeqno(1), 78);
    EXPECT_EQ(sent.sent[1].msg.getInt("target"), 600);
    // The page of the private talk comes back: its lowest number is the next request's.
    sent.sent[1].callback(RpcRet{}, V(R"({"message":[{"seqno":40,"channel":4,"sender":{"user_id":600}},
                                                       {"seqno":30,"channel":4,"sender":{"user_id":600}}]})"));
    // The list is compared whole, so an extra key, a repeat per record or another order fails too.
    EXPECT_EQ(keys, (std::vector<std::string>{"street2_showMsg", "chatCheckMsg", "checkFriendMsg"}));
    EXPECT_EQ(chat.unread(4, 600), 0) << "fetched records never count";
    chat.getChatMsg(4, 600);
    // The reply held 40 and 30, so the mark is 30 and is sent as it stands, without the + 1 used
    // when there is no mark.
    EXPECT_EQ(sentLastSeqno(2), 30);
    // Both numbers lie above the mark of 30. Raising the mark to 35 would make the next pull fetch
    // lines already held.
    chat.AddMsg(Value::list({msg(35, 4, 600, kChatMe), msg(50, 4, 600, kChatMe)}));
    EXPECT_EQ(chat.mark(4, 600), 30) << "a page repeating held numbers leaves the mark";
    // An empty page and an error change nothing and call nothing; every pull asks again.
    keys.clear();
    // sent[2] is the request made below 30 and sent[0] the world one, unanswered until now. Each
    // recorded request keeps its own callback, so replies can be run in any order.
    sent.sent[2].callback(RpcRet{}, V(R"({"message":[]})"));
    sent.sent[0].callback(RpcRet{.retcode = 1}, Value());
    EXPECT_TRUE(keys.empty());
    chat.getChatMsg(4, 600);
    // The four are the world, the private talk at 78, the same talk at 30 and this repeat, so an
    // empty reply does not stop later pulls.
    EXPECT_EQ(sent.sent.size(), 4u);
}

TEST_F(ChatCache, EmptyCachesAskAFirstPageAndTheUnionWaitsForMembership) {
    EXPECT_TRUE(chat.GetMsg(1)) << "the world list, empty or not";
    EXPECT_FALSE(chat.GetMsg(21)) << "before the first language message";
    inUnion = false;
    EXPECT_FALSE(chat.GetMsg(2));
    chat.getChatMsg(2);
    EXPECT_TRUE(sent.sent.empty()) << "outside a union nothing is asked";
    inUnion = true;
    // The read does the asking: this call sends sent[0], and the next one sends sent[1] for group
    // 42.
    EXPECT_FALSE(chat.GetMsg(2));
    EXPECT_FALSE(chat.GetMsgByTarget(3, 42));
    ASSERT_EQ(sent.sent.size(), 2u);
    EXPECT_EQ(sent.sent[1].msg.getInt("channel"), 3);
    EXPECT_EQ(sent.sent[1].msg.getInt("target"), 42);
    chat.AddMsg(Value::list({msg(8, 3, 700, 43)}));
    // The result is the map of the whole channel, so non-null does not mean that group 42 has an
    // entry; a caller still has to look it up.
    EXPECT_TRUE(chat.GetMsgByTarget(3, 42)) << "another group's messages: the map, nothing asked";
    EXPECT_EQ(sent.sent.size(), 2u);
}

TEST_F(ChatCache, PushesCountOtherPlayersGroupAndPrivateMessagesOnce) {
    struct Case {
        const char* what;
        Value record;
        const char* mode;
        int channel;
        int64_t target;
        int64_t count;
    };
    // The rows run in order on one cache, so count is the running total after a row, not what the
    // row adds. Number 10 comes twice and counts once, and the fetched 12 leaves the talk with 600
    // at 1.
    const Case cases[] = {
        {"a pushed private message", msg(10, 4, 600, kChatMe), "Ntf", 4, 600, 1},
        {"the same push again", msg(10, 4, 600, kChatMe), "Ntf", 4, 600, 1},
        {"my own private message", msg(11, 4, kChatMe, 600), "Ntf", 4, 600, 1},
        {"a fetched one", msg(12, 4, 600, kChatMe), "", 4, 600, 1},
        {"a group push", msg(13, 3, 700, 42), "Ntf", 3, 42, 1},
        {"my own group message", msg(14, 3, kChatMe, 42), "Ntf", 3, 42, 1},
        {"a world push", msg(15, 1, 700), "Ntf", 1, 0, 0},
    };
    for (const Case& c : cases) {
        chat.AddMsg(Value::list({c.record}), c.mode);
        EXPECT_EQ(chat.unread(c.channel, c.target), c.count) << c.what;
    }
    // Six rows are passed as "Ntf" and just two of them, numbers 10 and 13, raise a counter, so
    // the key is not tied to a counter going up.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "chatRedUpdate"), 6);
}

TEST_F(ChatCache, MergingDoesNotWaitForTheCityAndTheLastNumberIsPerUser) {
    // Drops whatever the fixture's setup drew, so the count below belongs to AddMsg alone.
    redraws = 0;
    chat.AddMsg(Value::list({msg(20, 1, 700), msg(21, 1, 700)}));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(settings.getIntegerForKey("ChatLastSeqno", 0), 21);
    EXPECT_EQ(kv->getIntegerForKey("ChatLastSeqno", 0), 0) << "never the device-wide key";
    // The settings put the user number before the key, so two accounts on one device do not share
    // a last number.
    EXPECT_EQ(kv->getIntegerForKey("500_ChatLastSeqno", 0), 21);
    settings.resetPath(501);
    // Create runs here without apis or hooks. It reads under the path of user 501, where nothing
    // is stored, and ends at 0.
    ChatMgr other;
    other.Create(settings);
    EXPECT_EQ(other.lastSeqno(), 0) << "another account starts from its own number";
}

TEST_F(ChatCache, StatisticsAndTheRestartClear) {
    chat.getChatStat(V(R"([{"channel":5,"target":11,"count":3},{"channel":4,"target":600,"count":2},
                           {"channel":4,"target":601,"count":1},{"channel":2,"target":11,"count":0}])"));
    EXPECT_EQ(chat.unread(5), 3);
    EXPECT_TRUE(chat.hasUnreadRecord(2)) << "the union dot reads the record, whatever its count";
    EXPECT_EQ(chat.unreadByTarget(4), (std::map<int64_t, int64_t>{{600, 2}, {601, 1}}));
    // Number 30 becomes the last number seen, which the clear has to leave alone.
    chat.AddMsg(Value::list({msg(20, 1, 700), msg(30, 2, 700, 11)}));
    chat.FriendList(V(R"({"friend":[{"user":{"user_id":600}}],"apply_me":[{"friend":{"user":{"user_id":9}}}],
                          "friend_point":{"point":5,"sent":[600]}})"));
    chat.markFriendApplySeen();

    chat.ClearAllForChat();
    EXPECT_TRUE(chat.GetMsg(1)->empty());
    // Before the first language message this list is null; after a clear it is present and empty.
    EXPECT_TRUE(chat.GetMsg(21) && chat.GetMsg(21)->empty()) << "the language list exists, empty";
    EXPECT_EQ(chat.unread(5), 0);
    EXPECT_TRUE(chat.unreadByTarget(4).empty());
    EXPECT_EQ(chat.getFriendPointValue(), 0);
    EXPECT_TRUE(chat.friendPoint().sent.empty());
    EXPECT_TRUE(chat.getFrientList().empty());
    EXPECT_EQ(chat.lastSeqno(), 30) << "the last number stays";
    chat.FriendActionNtf(V(R"({"reason":1,"apply":{"friend":{"user":{"user_id":9}}}})"));
    EXPECT_TRUE(chat.hasUnseenFriendApply()) << "the seen mark went with the clear";
    chat.getChatMsg(1);
    EXPECT_EQ(sentLastSeqno(0), 31) << "no old mark survives: one past the last number seen";
}

TEST_F(ChatCache, UnionListsClearAndLastMessages) {
    chat.AddMsg(
        Value::list({msg(4, 2, 700, 11), msg(2, 5, 700, 11), msg(3, 5, 701, 11), msg(8, 3, 700, 42)}));
    // Channel 2 holds the higher number 4, so a lookup over both union channels would return 4 and
    // fail.
    EXPECT_EQ(chat.getLastAllyMialMsg()->getInt("seqno"), 3);
    EXPECT_EQ(chat.getLastGroupMsg(42)->getInt("seqno"), 8);
    EXPECT_FALSE(chat.getLastGroupMsg(43));
    // The text is changed on a copy, so the new text in the list can come from SetMsg alone and
    // not through a shared record.
    Value translated = clone(chat.GetMsg(2)->front());
    translated.set("message", Value("[en] m4"));
    chat.SetMsg(2, translated);
    EXPECT_EQ(chat.GetMsg(2)->front().getString("message"), "[en] m4");
    chat.removeAllyClearAllyData();
    EXPECT_TRUE(chat.getAllyMailList().empty());
    // With the list gone, a mark kept at 4 would make the next pull ask below 4 and miss the
    // newest lines.
    EXPECT_FALSE(chat.mark(2));
    EXPECT_FALSE(chat.getLastAllyMialMsg());
}

TEST_F(ChatCache, LanguageMessagesAreChatLinesAndMoveNoNumber) {
    chat.AddLanMsg(V(R"({"message":[{"seqno":5,"category":302,"message":"x"},{"seqno":4},{"seqno":5}]})"));
    ASSERT_TRUE(chat.GetMsg(21));
    EXPECT_EQ(seqnos(chat.GetMsg(21)), (std::vector<int64_t>{4, 5}));
    // The first record numbered 5 has category 302, the hero share's, but the held line reads 0,
    // so a language message does not pass for a share.
    EXPECT_EQ(chat.GetMsg(21)->back().getInt("category"), 0);
    // A first page request is built from the last number, so a language message's 5 must not enter
    // it.
    EXPECT_EQ(chat.lastSeqno(), 0);
    chat.AddLanMsg(V(R"({"stat":[]})"));
    EXPECT_EQ(chat.GetMsg(21)->size(), 2u) << "a push without its list changes nothing";
}

TEST_F(ChatCache, TheStartFetchAsksInOrderAndAppliesEveryReply) {
    chat.startFetch(1);
    std::vector<std::string> names;
    for (const auto& r : sent.sent) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ReqGetChat", "ReqGetSnsGroups", "ReqGetFriends",
                                               "ReqBlackListAction", "ReqChannelSubscribe"}));
    // The request names no channel, so one reply can bring lines and unread counts of several
    // channels.
    EXPECT_FALSE(sent.sent[0].msg.find("channel"));
    sent.sent[0].callback(
        RpcRet{}, V(R"({"message":[{"seqno":3,"channel":1}],"stat":[{"channel":4,"target":6,"count":2}]})"));
    EXPECT_EQ(chat.GetMsg(1)->size(), 1u);
    EXPECT_EQ(chat.unread(4, 6), 2);
    // Empties the recorder so the next count starts from zero. The recorded callbacks go with it,
    // so the reply has to be run before this.
    sent.sent.clear();
    chat.startFetch(21);
    EXPECT_EQ(sent.sent.size(), 4u) << "chat language 21 has no channel";
}

TEST_F(ChatCache, AHeroShareShowsItsHerosNameOnly) {
    auto hero = [](int64_t id) -> std::optional<std::string> {
        return id == 10101 ? std::optional<std::string>("Ada") : std::nullopt;
    };
    // The text holds the id, the level, a bar and the equipment pairs; the name found for 10101 is
    // all that comes back.
    EXPECT_EQ(ChatMgr::GetDealMessage(302, "10101,5|0,0;0,0;0,0;0,0", hero), "Ada");
    EXPECT_EQ(ChatMgr::GetDealMessage(302, "99,5|", hero), "");
    EXPECT_EQ(ChatMgr::GetDealMessage(302, "x,5|", hero), "");
    // With category 0 the text is no share and passes through unchanged, braces and tags included.
    EXPECT_EQ(ChatMgr::GetDealMessage(0, "{1} <b>", hero), "{1} <b>");
}

}  // namespace
}  // namespace zq
