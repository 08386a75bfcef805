// The parts every builder shares: the road through the request entry to the wire and back, the hooks read
// from the layers above (tutorial progress, device record, stored chat seqno).

#include <gtest/gtest.h>

#include "RpcFixture.h"
#include "game/net/api/GameApis.h"
#include "game/net/api/RecordingSink.h"

namespace zq {
namespace {

using testing::FakeApiReads;
using testing::RpcRig;

TEST(ApiCall, ABuiltRequestGoesThroughTheRequestEntryAndItsReplyReachesTheCaller) {
    RpcRig rig;
    rig.connect();
    GameApis apis(requestSinkOf(rig.req()));
    struct Answer {
        // The count starts at zero and goes up on each delivery, so the checks for exactly 1 catch
        // a callback that never ran as well as one that ran twice.
        int calls = 0;
        int64_t retcode = -1;
        Value msg;
    } ok, failed;
    // The returned callback holds a reference to the Answer it was given, so ok and failed must
    // stay alive until the last rig.step() that can deliver a reply.
    auto recorder = [](Answer& into) {
        return [&into](const RpcRet& ret, const Value& msg) {
            ++into.calls;
            into.retcode = ret.retcode;
            into.msg = msg;
        };
    };

    apis.HeroApi.HeroRecruit(recorder(ok), 1, 2, 10, KeyValueList{{.cat = 1, .key = 600001, .val = 3}}, 8);
    // Nothing is checked until the rig has been stepped: one step brings the request to the sent
    // list, and another after answerLast brings the reply to the callback.
    rig.step();
    ASSERT_EQ(rig.sentNames().back(), "ReqHeroRecruit");
    const Value body = rig.sent().back().body;
    EXPECT_EQ(body.getInt("kingdom"), 8);
    // The C++ list becomes a table counted from 1, so its first and only entry is read at index 1,
    // not 0.
    EXPECT_EQ(body.getTable("key_value").getTable(1).getInt("key"), 600001);
    rig.answerLast(Value::record({{"recruit", Value::record({{"recruit_point", Value(12)}})}}));
    rig.step();
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(ok.retcode, WCODE::OK);
    EXPECT_EQ(ok.msg.getTable("recruit").getInt("recruit_point"), 12) << "the callback gets the reply";
    // This has to be an ASSERT, because back() on an empty container is undefined and the test
    // must stop before reaching it.
    ASSERT_FALSE(rig.stored.empty());
    EXPECT_EQ(rig.stored.back(), "ReqHeroRecruit") << "the entry stores the reply under the request's name";

    apis.VipApi.TakeVIPBonus(recorder(failed), 4);
    rig.step();
    ASSERT_EQ(rig.sentNames().back(), "ReqTakeVIPBonus");
    // The reply body is empty and only the code 3001 marks the failure, so the toast text checked
    // below cannot have come from the body.
    rig.answerLast(Value::newTable(), 3001);
    rig.step();
    EXPECT_EQ(failed.calls, 1) << "an error result still reaches the caller";
    EXPECT_EQ(failed.retcode, 3001);
    ASSERT_FALSE(rig.ui.toasts().empty());
    EXPECT_EQ(rig.ui.toasts().back(), "Not yet") << "the entry, not the builder, shows the result's toast";
}

TEST(ApiCall, TheCrashReportCarriesTheDeviceRecordWithTheGoogleMarket) {
    // The platform is deliberately something other than "google", so a market copied from it would
    // fail. The record must outlive reads, which keeps only its address.
    const DeviceRecord huawei{.country = "CN",
                              .app_version = "1.4.2",
                              .carrier = "op",
                              .deviceType = "P40",
                              .device_id = "sn-9",
                              .language = "zh",
                              .os_version = "10",
                              .platform = "huawei",
                              .resolution = "1080x2340"};
    RecordingRequestSink rec;
    FakeApiReads reads;
    reads.device = &huawei;
    GameApis apis(rec.sink(), &reads);
    apis.UserApi.SendCrashLog("stack");
    ASSERT_EQ(rec.sent.size(), 1u);
    const Value& msg = rec.sent[0].msg;
    EXPECT_EQ(rec.sent[0].name, "ReqClientLog");
    EXPECT_EQ(msg.getString("log"), "stack");
    EXPECT_EQ(msg.getString("script_version"), "1.4.2") << "the report names the app version it came from";
    // Some fields change name on the way: device_id "sn-9" arrives as sn, deviceType "P40" as
    // name, and carrier "op" as carriers.
    const Value device = msg.getTable("device");
    EXPECT_EQ(device.getString("market"), "google") << "whatever the device's own platform";
    EXPECT_EQ(device.getString("platform"), "huawei");
    EXPECT_EQ(device.getString("sn"), "sn-9");
    EXPECT_EQ(device.getString("name"), "P40");
    EXPECT_EQ(device.getString("carriers"), "op");
    ASSERT_TRUE(rec.sent[0].callback) << "the report's answer has a callback that does nothing";
    // Called with an error code and an empty reply; there is nothing to expect afterwards, the
    // call only has to return.
    rec.sent[0].callback(RpcRet{.retcode = 3001}, Value::newTable());
}

TEST(ApiCall, HooksFromTheLayersAboveAreReadWhenPresentAndMissedSafely) {
    RecordingRequestSink rec;
    {
        // Built without a reads pointer, so every hook has to cope with having no source. The
        // recorder sits outside this block and keeps its two messages.
        GameApis bare(rec.sink());
        EXPECT_FALSE(bare.call.tutorialKeyValue()) << "no tutorial: no progress";
        bare.ChatApi.GetChat({}, std::nullopt, 1);
        ASSERT_EQ(rec.sent.size(), 1u);
        EXPECT_FALSE(rec.sent[0].msg.has("last_seqno"))
            << "nothing stored to ask from: the field stays unset";
        bare.UserApi.SendCrashLog("x");
        EXPECT_FALSE(rec.sent[1].msg.has("script_version"));
    }

    FakeApiReads reads;
    reads.playing = KeyValueList{{.cat = 0, .key = 1, .val = 2004}};
    GameApis apis(rec.sink(), &reads);
    // A screen hands the current progress on; once the step is over it has none to pass.
    apis.HeroApi.HeroLevelUp({}, 21, 2, apis.call.tutorialKeyValue());
    // apis was given the address of reads, so clearing the progress here shows in the next
    // tutorialKeyValue() call without building apis again.
    reads.playing.reset();
    apis.HeroApi.HeroLevelUp({}, 21, 3, apis.call.tutorialKeyValue());
    // Two messages from bare plus two level-ups make 4, which puts the level-ups at indexes 2 and
    // 3.
    ASSERT_EQ(rec.sent.size(), 4u);
    EXPECT_EQ(rec.sent[2].msg.getTable("key_value").getTable(1).getInt("val"), 2004);
    // Without progress the field is left out altogether, not sent as an empty table.
    EXPECT_FALSE(rec.sent[3].msg.has("key_value"));
}

}  // namespace
}  // namespace zq
