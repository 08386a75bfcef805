// What each handler tells the screens and the features, in order, push by push.

#include <gtest/gtest.h>

#include "unit/net/PushFixture.h"

namespace zq::testing {
namespace {

// Checks, row by row, what one push sets off beyond stored data. A row holds a push name, a JSON
// body and the recorded calls expected from it, with both screen hooks and feature calls in a
// single ordered list. The parameterised suite runs each row twice: through a PushRig, comparing
// calls and warnings, and through a bare NoticeApi, where returning without a crash is enough. A
// last test withholds the hook keys and checks that the feature calls still come through.
struct CallCase {
    // Also becomes the test's name once punctuation is replaced, so two labels that differ only in
    // spaces or punctuation would collide.
    const char* label;
    const char* push;
    const char* body;
    // Compared as exact text, including the spacing of the JSON and a trailing "nil". An empty
    // list is a real expectation: the push must record no call.
    std::vector<std::string> calls;
    // Independent of calls: the NtfChannel row with an empty body expects a feature call and a
    // warning together.
    bool warns = false;  // a sub-record the handler needs is missing: skipped with a log line
};

// Must stay above kMallPages and kCallCases. Globals in one source file are initialised from top
// to bottom, and both tables build strings from this one.
const std::string kNotFirst = R"({"isFirst":false})";
// Shared by the purchase row and the offer list row, so a page added, dropped or moved here
// changes what both expect.
const std::vector<std::string> kMallPages = {
    "mallGold_refresh " + kNotFirst, "mallGiftTime_refresh " + kNotFirst, "mallActivity_refresh " + kNotFirst,
    "mallVip_refresh " + kNotFirst};

// Takes the first list by value, so the caller's list, such as the shared kMallPages, is never
// altered. The purchase row nests two joins: 4 calls, then the 4 mall pages, then the granted
// drops, 9 entries in all.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rows come in groups that differ in one detail, usually the reason or an absent sub-record, to
// pin down the condition that decides. A missing record is not treated alike everywhere: an empty
// NtfDrop is silent, while an empty NtfChat logs a warning. For NtfDrop with reason 1, each detail
// becomes a cat, gid, num triple in the popup's list, so cat 1, gid 1001, num 3 turns into
// [1,1001,3], and a gid of 0 is kept.
const CallCase kCallCases[] = {
    {"recycle is stored only", "NtfRecycle", R"({"my_hero": [{"seqno": 1}]})", {}},
    {"invest is stored only", "NtfEvtInvest", R"({"evt_invest_user": {}})", {}},
    {"level is stored only", "NtfUserLevel", R"({"usr_level": 9})", {}},
    {"equipment is stored only", "NtfEquip", R"({"my_equip": [{"seqno": 1}]})", {}},
    {"training is stored only", "NtfHeroTrain", R"({"hero_train": {}})", {}},

    {"arena tips event redraws the sub-menu and the championship",
     "NtfTipsEvent",
     R"({"reason": 1})",
     {"menuLayer1_refresh " + kNotFirst, "match_refresh nil"}},
    {"championship tips event alike",
     "NtfTipsEvent",
     R"({"reason": 2})",
     {"menuLayer1_refresh " + kNotFirst, "match_refresh nil"}},
    {"arena fight log tips event redraws nothing", "NtfTipsEvent", R"({"reason": 3})", {}},

    {"accepted loan application redraws the loan tab",
     "NtfMercenary",
     R"({"reason": 5})",
     {"friendList_refreshUI_mercenary " + kNotFirst}},
    {"other loan changes redraw nothing", "NtfMercenary", R"({"reason": 2, "apply_me": [{"seqno": 3}]})", {}},

    // The task page redraws from the records storing wrote; the handlers only toast.
    {"daily task update toasts",
     "NtfTaskDaily",
     R"({"reason": 1, "task_daily": {"progress": [{"category": 4, "progress": 2}]}})",
     {R"(taskTargetReached 1 [{"category":4,"progress":2}])"}},
    {"daily task at login toasts nothing",
     "NtfTaskDaily",
     R"({"reason": 0, "task_daily": {"progress": [{"category": 4, "progress": 2}]}})",
     {}},
    {"daily task update without progress toasts nothing",
     "NtfTaskDaily",
     R"({"reason": 1, "task_daily": {}})",
     {}},
    {"weekly task update toasts with the weekly type",
     "NtfTaskWeekly",
     R"({"reason": 1, "task_weekly": {"progress": [{"category": 7, "progress": 1}]}})",
     {R"(taskTargetReached 2 [{"category":7,"progress":1}])"}},
    {"guide task redraws the city entry",
     "NtfTaskGuide",
     R"({"reason": 1})",
     {"city_main_refreshGuideTask nil"}},

    {"friend points pending", "NtfFriendPoint", R"({"pend": [11, 12]})", {"friendPointsPending [11,12]"}},
    {"friend removed",
     "NtfFriendRemove",
     R"({"friend_user_id": 11})",
     {R"(friendRemoved {"friend_user_id":11})"}},
    {"online time is told once, for friends and union members alike",
     "NtfFriendOnlineStatus",
     R"({"user_id": 11, "online_time": 99})",
     {R"(friendOnlineChanged {"user_id":11,"online_time":99})"}},
    {"chat group change",
     "NtfSnsGroup",
     R"({"reason": 4, "group_id": 3})",
     {R"(groupChanged {"reason":4,"group_id":3})"}},
    {"friend application change",
     "NtfFriendApply",
     R"({"reason": 1})",
     {R"(friendApplicationChanged {"reason":1})"}},
    {"chat message cached then both chat screens told",
     "NtfChat",
     R"({"message": {"seqno": 5, "channel": 2}})",
     {R"(chatMessagesPushed [{"seqno":5,"channel":2}])", R"(chatAdd {"seqno":5,"channel":2})",
      R"(friendchatAdd {"seqno":5,"channel":2})"}},
    {"chat push without its message", "NtfChat", R"({})", {}, true},
    {"language channel hands the whole list to the chat screen",
     "NtfChannel",
     R"({"message": [{"seqno": 1}, {"seqno": 2}]})",
     {R"(channelMessagesPushed {"message":[{"seqno":1},{"seqno":2}]})",
      R"(chatAdd [{"seqno":1},{"seqno":2}])"}},
    {"language channel without messages caches nothing new",
     "NtfChannel",
     R"({})",
     {"channelMessagesPushed {}"},
     true},
    {"report with folders adds the mail then the folders",
     "NtfRpt",
     R"({"folder": [{"folder": 1}], "report": {"brief": {"seqno": 8}}})",
     {R"(mailArrived [{"brief":{"seqno":8}}])", R"(mailFoldersChanged [{"folder":1}])"}},
    {"report without folders still adds the mail",
     "NtfRpt",
     R"({"report": {"brief": {"seqno": 8}}})",
     {R"(mailArrived [{"brief":{"seqno":8}}])", "mailFoldersChanged nil"}},
    {"folders without a report add no mail",
     "NtfRpt",
     R"({"folder": [{"folder": 2}]})",
     {R"(mailFoldersChanged [{"folder":2}])"}},

    {"played-for drop opens the items popup in detail order",
     "NtfDrop",
     R"({"drops": {"reason": 1, "details": [{"cat": 1, "gid": 1001, "num": 3}, {"cat": 2, "gid": 0, "num": 50}]}})",
     {R"(open commonGet {"mode":5,"showList":[[1,1001,3],[2,0,50]]})"}},
    {"drop of another reason opens nothing",
     "NtfDrop",
     R"({"drops": {"reason": 2, "details": [{"cat": 1, "gid": 1001, "num": 3}]}})",
     {}},
    {"drop without details opens nothing", "NtfDrop", R"({"drops": {"reason": 1}})", {}},
    {"push without a drop opens nothing", "NtfDrop", R"({})", {}},
    {"purchase closes the popups, redraws the mall, shows the goods", "NtfTopup",
     R"({"drops": {"details": [{"cat": 2, "num": 60}]}, "topup_gid": 7})",
     join(join({"topupDelivered", "monthCardPope_close nil", "rechargeGiftPop_close nil",
                "mallUnlockPop_close nil"},
               kMallPages),
          {R"(dropsGranted {"details":[{"cat":2,"num":60}]} 5)"})},
    {"offer list redraws the mall pages", "NtfTopupLists", R"({"reason": 1, "topup": [{"maj_type": 50}]})",
     kMallPages},
    {"rewards arriving on their own",
     "NtfAsyncData",
     R"({"drops": {"details": [{"cat": 1, "gid": 3, "num": 1}]}})",
     {R"(dropsGranted {"details":[{"cat":1,"gid":3,"num":1}]} 5)"}},

    {"applications to my union",
     "NtfAllyAllyRemind",
     R"({"ally_remind": {"cnt_apply": 3}})",
     {"unionApplicationsCounted 3"}},
    {"applications push without its record", "NtfAllyAllyRemind", R"({})", {}, true},
    {"invitations to me redraw nothing",
     "NtfUserAllyRemind",
     R"({"user_remind": {"cnt_invite": 2}})",
     {"unionInvitationsCounted 2"}},
    {"invitations push without its record", "NtfUserAllyRemind", R"({})", {}, true},
    {"joining closes the union lists and names the union",
     "NtfMyAlly",
     R"({"reason": 1, "my_ally": {"ally_id": 12, "flag": "ZQ", "name": "Dragons"}})",
     {"unionJoined", "toast 2 成功加入了[ZQ]Dragons"}},
    {"joining a union without an id shows an empty name",
     "NtfMyAlly",
     R"({"reason": 1, "my_ally": {"ally_id": 0, "flag": "ZQ", "name": "Dragons"}})",
     {"unionJoined", "toast 2 成功加入了"}},
    {"joining push without the union", "NtfMyAlly", R"({"reason": 1})", {}, true},
    {"expelled drops the union data", "NtfMyAlly", R"({"reason": 4, "my_ally": {}})", {"unionExpelled"}},
    {"promotion is stored only", "NtfMyAlly", R"({"reason": 2, "my_ally": {"ally_id": 12}})", {}},

    {"new day empties the friend-point sets", "NtfNewDay", R"({"today_ends": 86400})", {"newDay"}},
    {"bond update replaces by id",
     "NtfKingdomPlus",
     R"({"reason": 3, "kingdom_plus": [{"plus_id": 4, "level": 2}]})",
     {R"(kingdomBondsChanged [{"plus_id":4,"level":2}] update)"}},
    {"bond removal",
     "NtfKingdomPlus",
     R"({"reason": 4, "kingdom_plus": [{"plus_id": 4}]})",
     {R"(kingdomBondsChanged [{"plus_id":4}] del)"}},
    {"bond reason 2 changes nothing",
     "NtfKingdomPlus",
     R"({"reason": 2, "kingdom_plus": [{"plus_id": 4}]})",
     {}},
    {"bond update without bonds", "NtfKingdomPlus", R"({"reason": 3})", {}, true},
};

// Holds no members on purpose: each test body builds its own objects, so no state passes from one
// row to the next.
class PushCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(PushCalls, TellsTheScreensAndFeaturesInOrder) {
    const CallCase& c = GetParam();
    PushRig rig;
    rig.push(c.push, c.body);
    // Comparing whole vectors makes a missing, extra, repeated or swapped call fail. EXPECT rather
    // than ASSERT lets the warning check below still run and print the log.
    EXPECT_EQ(rig.calls, c.calls);
    // Exactly one warning is demanded, so a handler that logs the same missing record twice fails
    // too, as does a warning in a row that expects none.
    EXPECT_EQ(rig.warnings().size(), c.warns ? 1u : 0u) << ::testing::PrintToString(rig.logLines);
}

// Has no expectations: a row passes if the handler returns without throwing or crashing. It runs
// over the same table, so a new row is covered here as well.
TEST_P(PushCalls, RunsWithNothingWiredAbove) {
    // A table nobody has wired yet (no hook keys, no features, no store) takes every push quietly.
    NoticeApi api;
    // The parsed body comes first and the push name second, the reverse of the order rig.push
    // takes.
    api.handleRsp(json(GetParam().body), GetParam().push);
}

// ValuesIn covers the whole array, so adding a row to kCallCases is enough to get both tests for
// it.
INSTANTIATE_TEST_SUITE_P(Pushes, PushCalls, ::testing::ValuesIn(kCallCases),
                         [](const ::testing::TestParamInfo<CallCase>& info) {
                             std::string name;
                             // Googletest accepts only letters, digits and underscores here, so
                             // "played-for drop" starts as "played_for_drop". The cast matters
                             // because isalnum is undefined for negative values, which a plain
                             // char can hold.
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Guards the independence of the steps inside a handler: a screen hook that is not there must not
// stop the feature calls placed before or after it.
TEST(PushCallsHooks, AbsentScreenHookIsSkippedAndTheRestStillRuns) {
    PushRig rig(/*withHookKeys=*/false);
    // With hook keys this push would also reach chatAdd and friendchatAdd; here only the caching
    // call remains.
    rig.push("NtfChat", R"({"message": {"seqno": 5}})");
    // Sent to the same rig, so its calls are appended to those of the chat push. Of the 9 calls in
    // the full purchase row, the three popup closes and four mall refreshes drop out, leaving 2.
    rig.push("NtfTopup", R"({"drops": {"details": [{"cat": 2, "num": 60}]}})");
    // The extra parentheses around the vector keep the macro from splitting its braces at the
    // commas into separate arguments.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{R"(chatMessagesPushed [{"seqno":5}])", "topupDelivered",
                                                   R"(dropsGranted {"details":[{"cat":2,"num":60}]} 5)"}));
}

}  // namespace
}  // namespace zq::testing
