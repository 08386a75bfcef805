// The typed reads of a player's world records: each field read as stored (numbers or decimal strings), and
// every record the world may hold malformed (absent, of another kind, a list with strays) reading its
// fallback instead of throwing.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/standin/WorldViews.h"

namespace {

using nlohmann::json;
using namespace standin;

TEST(StandinWorldViews, UserReadsItsFieldsAndFallsBackWhenMalformed) {
    const json full = json::parse(R"({"user": {"user_id": 501, "name": "Ann", "avatar": "3", "usr_lvl": 17,
                                               "vip_lvl": 4, "born_srvr": 2}})");
    const UserView ann = userOf(full);
    EXPECT_EQ(ann.userId(), 501);
    EXPECT_EQ(ann.name(), "Ann");
    EXPECT_EQ(ann.avatar(1), 3);
    EXPECT_EQ(ann.level(1), 17);
    EXPECT_EQ(ann.vipLevel(), 4);
    EXPECT_EQ(ann.bornServer(), 2);

    for (const char* text :
         {R"({})", R"({"user": 7})", R"({"user": {"name": 12, "usr_lvl": "x"}})", R"([1, 2])", R"(null)"}) {
        SCOPED_TRACE(text);
        const json player = json::parse(text);
        const UserView user = userOf(player);
        EXPECT_EQ(user.userId(), 0);
        EXPECT_EQ(user.name(), "");
        EXPECT_EQ(user.level(), 0);
        EXPECT_EQ(user.level(1), 1);
        EXPECT_EQ(user.avatar(1), 1);
        EXPECT_EQ(user.vipLevel(), 0);
        EXPECT_EQ(user.bornServer(), 1);
        EXPECT_TRUE(user.record().is_object());
    }
}

TEST(StandinWorldViews, MembershipAndUnionRecords) {
    const json member = json::parse(
        R"({"my_ally": {"ally_id": "7", "ally_rank": 3, "op_time": 1767600000, "activity": 40, "ally_point": 9}})");
    const MembershipView m = membershipOf(member);
    EXPECT_EQ(m.allyId, 7);
    EXPECT_EQ(m.rank, 3);
    EXPECT_EQ(m.opTime, 1767600000);
    EXPECT_EQ(m.activity, 40);
    EXPECT_EQ(m.allyPoint, 9);
    for (const char* text :
         {R"({})", R"({"my_ally": []})", R"({"my_ally": {"ally_id": 0, "ally_rank": 0}})"}) {
        SCOPED_TRACE(text);
        const MembershipView none = membershipOf(json::parse(text));
        EXPECT_EQ(none.allyId, 0);
        EXPECT_EQ(none.rank, 0);
        EXPECT_EQ(none.opTime, 0);
    }

    const json u = json::parse(R"({"ally": {"ally_id": 7, "level": 4, "name": "North"}, "activity": 3})");
    EXPECT_EQ(unionIdOf(u), 7);
    EXPECT_EQ(unionLevelOf(u), 4);
    EXPECT_EQ(unionNameOf(u), "North");
    // A union record without its base reads as no union of level 1.
    for (const char* text : {R"({})", R"({"ally": "North"})", R"({"ally": {"name": 5}})"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_EQ(unionIdOf(bare), 0);
        EXPECT_EQ(unionLevelOf(bare), 1);
        EXPECT_EQ(unionNameOf(bare), "");
    }
}

TEST(StandinWorldViews, MailsInOrderSkippingStrays) {
    const json player = json::parse(R"({"mails": [
        {"folder": 2, "brief": {"seqno": 11, "flag": 5, "expired": 1767600100}},
        "stray", 4,
        {"brief": {"seqno": "12"}},
        {"folder": 3}]})");
    const std::vector<MailView> mails = mailsOf(player);
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].folder(), 2);
    EXPECT_EQ(mails[0].seqno(), 11);
    EXPECT_EQ(mails[0].flag(), 5);
    EXPECT_EQ(mails[0].expired(), 1767600100);
    EXPECT_EQ(mails[1].folder(), 1);  // the folder a mail without one is counted in
    EXPECT_EQ(mails[1].seqno(), 12);
    EXPECT_EQ(mails[1].expired(), 0);
    EXPECT_EQ(mails[2].seqno(), 0);
    EXPECT_EQ(mails[2].flag(), 0);
    EXPECT_TRUE(mailsOf(json::parse(R"({"mails": {}})")).empty());
    EXPECT_TRUE(mailsOf(json::object()).empty());
}

}  // namespace
