// Every request builder over a recording sink: the message, the two log labels and exactly the fields that
// reach the wire (the built message goes through the schema codec and back), absent arguments left unsent.

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "game/core/JsonFront.h"
#include "game/net/api/GameApis.h"
#include "game/net/api/RecordingSink.h"

namespace zq {
namespace {

using testing::BuiltSchema;
using testing::FakeApiReads;

// Tables compare by content: lists in order, records whatever their key order.
bool sameValue(const Value& a, const Value& b) {
    // Calls the request builders one by one and compares what would reach the server with JSON
    // written out in the test. A case holds the call, the expected message name, two log labels
    // and the wire fields. runCases records the request, checks its keys against the schema, packs
    // and unpacks it, compares the result through sameValue and finally answers the callback. The
    // tests below are tables of such cases, grouped by area. A field that is missing, extra or of
    // another kind fails its case.
    if (!a.isTable() || !b.isTable()) return a == b && a.kind() == b.kind();
    // The loop below looks only for a's keys in b. Without the size check, {"action":1} would
    // match {"action":1,"tech_id":3}.
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : *a.table()) {
        // A pointer tells an absent key from one that is present with an empty value.
        const Value* other = b.find(key);
        if (!other || !sameValue(value, *other)) return false;
    }
    return true;
}

// Used for failure messages only, so a value that can't be written as JSON gives a marker and does
// not hide the failure itself.
std::string show(const Value& v) {
    Result<std::string> text = jsonEncode(v);
    return text.ok() ? text.value() : "<not json>";
}

// The strings are plain pointers to literals, which live for the whole program, so the tables can
// be built in place and passed on. `name` is printed with each failure in place of an index.
struct Case {
    const char* name;
    // The builder gets the callback to pass on, which lets the runner check that a reply would
    // find its way back to the caller.
    std::function<void(GameApis&, RpcCallback)> call;
    const char* message;
    const char* mod;
    const char* method;
    // Absent arguments must be left out here, while a zero that was passed in must be written:
    // {"action":0} is not the same as {}.
    const char* wire;  // the fields the server receives, as JSON
};

// A number no case passes as an argument, so when it turns up in a request it can only have come
// from the fake reads.
constexpr int64_t kStoredChatSeqno = 4321;

// Runs each case on fresh tables and checks what it handed to the request entry.
void runCases(const std::vector<Case>& cases) {
    // Built once and shared, as the cases only read it; the sink, the reads and the builders are
    // made anew for each case.
    BuiltSchema schema;
    for (const Case& c : cases) {
        RecordingRequestSink rec;
        FakeApiReads reads;
        reads.lastSeqno = kStoredChatSeqno;
        // The builders work with the sink and the reads declared above, so those two have to stay
        // alive as long as `apis` does.
        GameApis apis(rec.sink(), &reads);
        int answered = 0;
        // Counts the answers. The lambda holds a reference to `answered`, which is fine as the
        // callback runs further down in the same pass of the loop.
        c.call(apis, [&answered](const RpcRet&, const Value&) { ++answered; });
        // An assertion and not an expectation, because front() on an empty list is undefined. It
        // returns from runCases, so the remaining cases of the table are not run after such a
        // failure.
        ASSERT_EQ(rec.sent.size(), 1u) << c.name << ": one call makes one request";
        const RecordedRequest& r = rec.sent.front();
        EXPECT_EQ(r.name, c.message) << c.name;
        EXPECT_EQ(r.mod, c.mod) << c.name;
        EXPECT_EQ(r.method, c.method) << c.name;

        // The message id decides which package the name belongs to. sendPackage returns a prefix
        // that already ends as needed, since the name is appended to it directly.
        const std::optional<uint32_t> id = schema.ids.id(r.name);
        ASSERT_TRUE(id) << c.name << ": " << r.name << " has no message id";
        const std::string fullName = std::string(sendPackage(*id)) + r.name;
        const google::protobuf::Descriptor* d = schema.pb.find(fullName);
        ASSERT_NE(d, nullptr) << c.name << ": the schema lacks " << fullName;
        // Looks at the top-level keys only; nested records are checked by the comparison after the
        // round trip.
        for (const auto& [key, value] : *r.msg.table()) {
            const std::string k = key.toString();
            // Keys ending in two underscores are not message fields, so the schema need not know
            // them. They must not show up in the unpacked message either, since it has to match
            // the expected JSON exactly.
            if (k.ends_with("__")) continue;
            // Names the key that the schema lacks, which a failed comparison of two whole messages
            // would leave the reader to find.
            EXPECT_NE(d->FindFieldByName(k), nullptr)
                << c.name << ": the schema of " << fullName << " lacks " << k;
        }

        // Packing and unpacking gives the view from the server's side. A difference between the
        // table and the wire, such as an empty list that disappears, shows up in the result and
        // not in r.msg.
        const std::optional<std::string> body = schema.pb.pack(r.msg, fullName);
        ASSERT_TRUE(body) << c.name << ": the request does not encode: " << show(r.msg);
        const std::optional<Value> wire = schema.pb.unpack(*body, fullName);
        ASSERT_TRUE(wire) << c.name;
        // Decoded and not compared as text, so spaces and the order of keys in the expected JSON
        // don't matter.
        Result<Value> expected = jsonDecode(c.wire);
        ASSERT_TRUE(expected.ok()) << c.name << ": bad expectation " << c.wire;
        EXPECT_TRUE(sameValue(*wire, expected.value()))
            << c.name << "\n  sent:     " << show(*wire) << "\n  expected: " << c.wire;

        // The recording sink doesn't answer, so the reply is given by hand. The callback is tested
        // first because a request may come without one.
        if (r.callback) r.callback(RpcRet{}, Value::newTable());
        // The crash report takes no callback, and its case leaves `cb` unused, so there is nothing
        // to count.
        if (r.name != "ReqClientLog") {
            EXPECT_EQ(answered, 1) << c.name << ": the reply reaches the caller's callback";
        }
    }
}

// One entry, written in the expected JSON as {"cat":0,"key":1,"val":1003}. Changing it here means
// changing all those strings. Its cat of 0 also shows that a zero inside a nested record is sent.
KeyValueList progress() {
    return {{.cat = 0, .key = 1, .val = 1003}};
}
// Positions 1 and 3 leave a gap at 2, which must stay a gap: two heroes are sent with their own
// positions, not four slots. No owner is given, so none appears on the wire.
TeamHeros team() {
    return {{.position = 1, .seqno = 101}, {.position = 3, .seqno = 103}};
}

// The second label is not simply the message name: UserKeyValue logs under "_user", so both labels
// are spelled out in each case. A rename shows how absent arguments work: with avatar 7 alone just
// that field is sent, and a std::nullopt in its place lets the name and the progress follow
// without it. Requests without arguments encode to an empty object.
TEST(ApiBuilders, PlayerAndAccountRequests) {
    runCases({
        {"a profile by id and name",
         [](GameApis& a, RpcCallback cb) { a.PlayerApi.GetUserProfile(cb, 1, 88, "Ann"); },
         "ReqGetUserProfile", "Player", "ReqGetUserProfile",
         R"({"reason":1,"user_id":88,"user_name":"Ann"})"},
        {"a rename with only an avatar sends neither name nor progress",
         [](GameApis& a, RpcCallback cb) { a.PlayerApi.UserRename(cb, 7); }, "ReqUserRename", "Player",
         "ReqUserRename", R"({"avatar":7})"},
        {"a rename with the new name and the progress",
         [](GameApis& a, RpcCallback cb) { a.PlayerApi.UserRename(cb, std::nullopt, "Neo", progress()); },
         "ReqUserRename", "Player", "ReqUserRename",
         R"({"user_name":"Neo","key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"a gift code", [](GameApis& a, RpcCallback cb) { a.PlayerApi.GiftCode(cb, "WELCOME"); },
         "ReqGiftCode", "Player", "ReqGiftCode", R"({"gift_code":"WELCOME"})"},
        {"the tutorial's key-values",
         [](GameApis& a, RpcCallback cb) { a.UserApi.UserKeyValue(cb, progress()); }, "ReqUserKeyValue",
         "user", "_user", R"({"key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"a leaderboard reward names its target",
         [](GameApis& a, RpcCallback cb) { a.UserApi.LeaderBoardAction(cb, 5, 6, 30); },
         "ReqLeaderBoardAction", "user", "ReqLeaderBoardAction", R"({"action":5,"category":6,"target":30})"},
        {"the summary of all boards sends the action alone",
         [](GameApis& a, RpcCallback cb) { a.UserApi.LeaderBoardAction(cb, 1); }, "ReqLeaderBoardAction",
         "user", "ReqLeaderBoardAction", R"({"action":1})"},
        {"a faction boss query", [](GameApis& a, RpcCallback cb) { a.UserApi.KingdomBossAction(cb, 0, 2); },
         "ReqKingdomBossAction", "user", "ReqKingdomBossAction", R"({"action":0,"kingdom":2})"},
        {"a faction boss challenge with its heroes",
         [](GameApis& a, RpcCallback cb) { a.UserApi.KingdomBossAction(cb, 1, 4, team()); },
         "ReqKingdomBossAction", "user", "ReqKingdomBossAction",
         R"({"action":1,"kingdom":4,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}]})"},
        {"a faction tech upgrade", [](GameApis& a, RpcCallback cb) { a.UserApi.KingdomTechAction(cb, 1, 3); },
         "ReqKingdomTechAction", "user", "ReqKingdomTechAction", R"({"action":1,"tech_id":3})"},
        {"a hero put into a faction bond",
         [](GameApis& a, RpcCallback cb) {
             // The two numbers fill user_id and hero_id in that order. 5000000001 is above
             // 4294967295, so a field or conversion of 32 bits would damage it and fail the
             // comparison. The large ids in the other tables test the same thing.
             a.UserApi.KingdomPlusAction(cb, 1, 12, 3, KingdomPlusHero{900, 5000000001});
         },
         "ReqKingdomPlusAction", "user", "ReqKingdomPlusAction",
         R"({"action":1,"plus_id":12,"slot":3,"hero":{"user_id":900,"hero_id":5000000001}})"},
        {"the account's characters", [](GameApis& a, RpcCallback cb) { a.UserApi.GetAccountRoles(cb); },
         "ReqGetAccountRoles", "user", "ReqGetAccountRoles", "{}"},
        {"a crash report without device information: an empty device and no version",
         [](GameApis& a, RpcCallback) { a.UserApi.SendCrashLog("boom at line 3"); }, "ReqClientLog", "user",
         "ReqClientLog", R"({"log":"boom at line 3","device":{}})"},
    });
}

// The name `uuid` covers two shapes. Reset and dismissal send a list, even for the one hero 23,
// while rollback, training and level-up send a single number. `seqno` does the same for equipment:
// one number when strengthening, a list when decomposing.
TEST(ApiBuilders, HeroItemAndEquipmentRequests) {
    // These requests share one pair of labels, unlike the player requests, so only the message
    // name tells them apart in a log.
    const auto H = "hero";
    const auto _H = "_hero";
    runCases({
        {"training a hero in a slot", [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroTrain(cb, 1, 2, 21); },
         "ReqHeroTrain", H, _H, R"({"action":1,"slot":2,"uuid":21})"},
        {"another player's hero",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.GetHeroDetail(cb, 0, 9000000001, 5); },
         "ReqGetHeroDetail", H, _H, R"({"action":0,"target_uid":9000000001,"uuid":5})"},
        {"a reset of several heroes",
         [](GameApis& a, RpcCallback cb) {
             // The list keeps its order on the wire, and the comparison goes by position, so
             // [22,21] would fail.
             a.HeroApi.HeroReset(cb, {{21, 22}});
         },
         "ReqHeroReset", H, _H, R"({"uuid":[21,22]})"},
        {"a dismissal", [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroDecompose(cb, {{23}}); },
         "ReqHeroDecompose", H, _H, R"({"uuid":[23]})"},
        {"a rollback of one hero", [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroRollback(cb, 24); },
         "ReqHeroRollback", H, _H, R"({"uuid":24})"},
        {"a summon with the progress and a faction sends both, each in its field",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroRecruit(cb, 1, 2, 10, progress(), 4); },
         "ReqHeroRecruit", H, _H,
         R"({"action":1,"method":2,"counts":10,"kingdom":4,"key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"a summon with the action alone", [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroRecruit(cb, 3); },
         "ReqHeroRecruit", H, _H, R"({"action":3})"},
        {"the wish list query carries an empty wish",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroWishAction(cb, 0, InfoHeroWish{}); },
         "ReqHeroWishAction", H, _H, R"({"action":0,"hero_wish":[{}]})"},
        {"setting a wish",
         [](GameApis& a, RpcCallback cb) {
             // A single wish still travels as a list of one. The query before it passes a default
             // InfoHeroWish and sends [{}], an entry with no fields, which differs from sending no
             // hero_wish at all. Here only the two named members are filled, and only they appear.
             a.HeroApi.HeroWishAction(cb, 1, InfoHeroWish{.idx_kingdom = 2, .hero_gid = {{1101, 1102}}});
         },
         "ReqHeroWishAction", H, _H,
         R"({"action":1,"hero_wish":[{"idx_kingdom":2,"hero_gid":[1101,1102]}]})"},
        {"a level-up without progress sends no key_value",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroLevelUp(cb, 21, 40); }, "ReqHeroLevelUp", H, _H,
         R"({"uuid":21,"to_level":40})"},
        {"a batch star-up",
         [](GameApis& a, RpcCallback cb) {
             // The second hero has an empty maj_uuid, and the expected JSON has no such key for
             // it. A repeated field without elements takes no bytes in protobuf, so after the
             // round trip an empty list and an absent one look alike.
             a.HeroApi.BatchHeroGradate(cb, {{{.uuid = 21, .maj_uuid = {31}, .min_uuid = {32, 33}},
                                              {.uuid = 22, .maj_uuid = {}, .min_uuid = {34}}}});
         },
         "ReqBatchHeroGradate", H, _H,
         R"({"gradate":[{"uuid":21,"maj_uuid":[31],"min_uuid":[32,33]},{"uuid":22,"min_uuid":[34]}]})"},
        {"a team outside the tutorial", [](GameApis& a, RpcCallback cb) { a.HeroApi.TeamSet(cb, 1, team()); },
         "ReqTeamSet", H, _H,
         R"({"team":1,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}]})"},
        {"equipping four slots, 0 leaving two empty",
         [](GameApis& a, RpcCallback cb) {
             // The zeros must survive, because the place in the list is the slot: 301 is in the
             // first and 303 in the third. Dropping them would move 303 into the second. Zeros
             // inside a repeated field are sent, unlike an empty list.
             a.HeroApi.HeroSetEquips(cb, 21, {{301, 0, 303, 0}}, progress());
         },
         "ReqHeroSetEquips", H, _H,
         R"({"uuid":21,"equip":[301,0,303,0],"key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"strengthening with materials",
         [](GameApis& a, RpcCallback cb) {
             // Items go as gid and amount, equipment as bare seqnos, in two separate fields. The
             // next case passes std::nullopt for both and reaches `action` behind them, so a call
             // with an action needs no material keys.
             a.HeroApi.EquipUpgrade(cb, 301, {{{.gid = 4001, .cur = 5}}}, {{302, 303}});
         },
         "ReqEquipUpgrade", H, _H,
         R"({"seqno":301,"material_item":[{"gid":4001,"cur":5}],"material_equip":[302,303]})"},
        {"the legendary advance sends no materials",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.EquipUpgrade(cb, 301, std::nullopt, std::nullopt, 1); },
         "ReqEquipUpgrade", H, _H, R"({"seqno":301,"action":1})"},
        {"decomposing equipment",
         [](GameApis& a, RpcCallback cb) {
             // Sent under `seqno` as a list, where the upgrade request above uses the same name
             // for one number.
             a.HeroApi.EquipDecompose(cb, {{304, 305}});
         },
         "ReqEquipDecompose", H, _H, R"({"seqno":[304,305]})"},
        {"swapping a slot between heroes",
         [](GameApis& a, RpcCallback cb) { a.HeroApi.HeroExchangeEquip(cb, 21, 22, 3); },
         "ReqHeroExchangeEquip", H, _H, R"({"uuid_a":21,"uuid_b":22,"slot":3})"},
        {"a hero story reward", [](GameApis& a, RpcCallback cb) { a.HeroApi.TakeHeroGainBonus(cb, 1101); },
         "ReqTakeHeroGainBonus", H, _H, R"({"hero_gain":1101})"},
        {"the hero trial fight", [](GameApis& a, RpcCallback cb) { a.HeroApi.ReqHeroTrial(cb, 1101); },
         "ReqHeroTrial", H, _H, R"({"uuid":1101})"},
        {"a pack with a choice",
         [](GameApis& a, RpcCallback cb) { a.ItemApi.ItemUse(cb, 2001, 1, progress(), {{2}}); }, "ReqItemUse",
         "item", "_item",
         R"({"item_gid":2001,"amount":1,"key_value":[{"cat":0,"key":1,"val":1003}],"param":[2]})"},
        {"an item used outside the tutorial",
         [](GameApis& a, RpcCallback cb) { a.ItemApi.ItemUse(cb, 2002, 10); }, "ReqItemUse", "item", "_item",
         R"({"item_gid":2002,"amount":10})"},
    });
}

// Zeros and empty lists part ways in the arena read: target_uid and battle_time are passed as 0
// and arrive as 0, while the empty TeamHeros leaves no team_heros key. A query therefore carries
// its fillers but no team.
TEST(ApiBuilders, FightModeRequests) {
    runCases({
        {"a stage fight from the launcher with the progress",
         [](GameApis& a, RpcCallback cb) {
             // The 0 is passed as a real node number and is sent, whereas the video index is
             // std::nullopt and is not. Writing 0 for the unused index would add a video_idx field
             // to the fight.
             a.BlockApi.BlockAction(cb, 1, 0, team(), std::nullopt, progress());
         },
         "ReqBlockAction", "block", "_block",
         R"({"action":1,"node_gid":0,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}],"key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"one stored video of a node",
         [](GameApis& a, RpcCallback cb) { a.BlockApi.BlockAction(cb, 5, 1203, std::nullopt, 2); },
         "ReqBlockAction", "block", "_block", R"({"action":5,"node_gid":1203,"video_idx":2})"},
        {"a tower fight",
         [](GameApis& a, RpcCallback cb) {
             // The call uses the named action and the expected JSON the bare number, 11 for a
             // fight, 0 for a query and 41 for a video. A change to one of these constants would
             // therefore show up here.
             a.TowerApi.TowerAction(cb, TowerApi::kFight, team(), std::nullopt, progress());
         },
         "ReqTowerAction", "tower", "_tower",
         R"({"action":11,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}],"key_value":[{"cat":0,"key":1,"val":1003}]})"},
        {"a tower query sends the action and nothing else",
         [](GameApis& a, RpcCallback cb) { a.TowerApi.TowerAction(cb, TowerApi::kQuery); }, "ReqTowerAction",
         "tower", "_tower", R"({"action":0})"},
        {"one tower video",
         [](GameApis& a, RpcCallback cb) { a.TowerApi.TowerAction(cb, TowerApi::kVideo, std::nullopt, 3); },
         "ReqTowerAction", "tower", "_tower", R"({"action":41,"video_idx":3})"},
        {"the arena read with the fillers names no opponent, no fight and no heroes",
         [](GameApis& a, RpcCallback cb) { a.ArenaApi.ArenaUserAction(cb, 0, 0, 0, TeamHeros{}); },
         "ReqArenaUserAction", "arena", "_arena", R"({"action":0,"target_uid":0,"battle_time":0})"},
        {"an arena fight",
         [](GameApis& a, RpcCallback cb) { a.ArenaApi.ArenaUserAction(cb, 2, 9000000002, 0, team()); },
         "ReqArenaUserAction", "arena", "_arena",
         R"({"action":2,"target_uid":9000000002,"battle_time":0,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}]})"},
        {"one bracket fight of the championship",
         [](GameApis& a, RpcCallback cb) {
             // Four numbers in a row, in the order action, user, fight, seqno. The values differ
             // from each other so that two swapped arguments can't go unnoticed. The player is
             // called user_id here, but target_uid in the arena request before it.
             a.ArenaApi.ArenaUserChampionshipAction(cb, 3, 9000000003, 77, 4);
         },
         "ReqArenaUserChampionshipAction", "arena", "_arena",
         R"({"action":3,"user_id":9000000003,"fight_id":77,"seqno":4})"},
        {"a labyrinth action alone",
         [](GameApis& a, RpcCallback cb) { a.LabyrinthApi.LabyrinthAction(cb, 1); }, "ReqLabyrinthAction",
         "pillage", "action", R"({"action":1})"},
        {"a labyrinth fight with own and roster heroes",
         [](GameApis& a, RpcCallback cb) {
             // The field is team_hero, without the final s that the other fight requests have. The
             // owner is given for both heroes, and 0 is sent just like 1, whereas heroes built by
             // team() have no owner key at all.
             a.LabyrinthApi.LabyrinthAction(cb, 4, 12,
                                            TeamHeros{{.position = 1, .seqno = 101, .owner = 0},
                                                      {.position = 2, .seqno = 3, .owner = 1}});
         },
         "ReqLabyrinthAction", "pillage", "action",
         R"({"action":4,"path":12,"team_hero":[{"position":1,"seqno":101,"owner":0},{"position":2,"seqno":3,"owner":1}]})"},
        {"a labyrinth choice",
         [](GameApis& a, RpcCallback cb) {
             // Two std::nullopt skip the path and the team, so the 2 lands in `pos`. Without them
             // it would be taken as the path.
             a.LabyrinthApi.LabyrinthAction(cb, 6, std::nullopt, std::nullopt, 2);
         },
         "ReqLabyrinthAction", "pillage", "action", R"({"action":6,"pos":2})"},
    });
}

// For the chat history an absent seqno is not left unsent, as it is in most requests here: the
// builder fills in the highest received one, 4321 from the fake reads. A 0 is a real value and
// goes out as 0. One API class also logs under several modules, "chat", "friend" and "Rpt", so the
// label can't be taken from the class.
TEST(ApiBuilders, ChatFriendMailAndMercenaryRequests) {
    runCases({
        {"a union chat line", [](GameApis& a, RpcCallback cb) { a.ChatApi.Chat(cb, 1, 3, 555, "hi all"); },
         "ReqChat", "chat", "Chat", R"({"category":1,"channel":3,"target":555,"message":"hi all"})"},
        {"the history without a seqno asks from the highest received",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.GetChat(cb, std::nullopt, 1, 0); }, "ReqGetChat", "chat",
         "GetChat", R"({"last_seqno":4321,"channel":1,"target":0})"},
        {"the history from 0 sends 0, not the stored seqno",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.GetChat(cb, 0); }, "ReqGetChat", "chat", "GetChat",
         R"({"last_seqno":0})"},
        {"a friend application",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.FriendApply(cb, 1, 9000000004); }, "ReqFriendApply",
         "chat", "FriendApply", R"({"action":1,"invitee":9000000004})"},
        {"creating a chat group",
         [](GameApis& a, RpcCallback cb) {
             // A new group has no id yet and sends 0 for it, with name and members behind. Leaving
             // group 42 ends the argument list after the id, and then neither group_name nor
             // member is sent.
             a.ChatApi.SnsGroupAction(cb, 1, 0, "Raid", {{9000000004, 9000000005}});
         },
         "ReqSnsGroupAction", "chat", "SnsGroupAction",
         R"({"action":1,"group_id":0,"group_name":"Raid","member":[9000000004,9000000005]})"},
        {"leaving a chat group", [](GameApis& a, RpcCallback cb) { a.ChatApi.SnsGroupAction(cb, 5, 42); },
         "ReqSnsGroupAction", "chat", "SnsGroupAction", R"({"action":5,"group_id":42})"},
        {"the chat groups", [](GameApis& a, RpcCallback cb) { a.ChatApi.GetSnsGroups(cb); },
         "ReqGetSnsGroups", "chat", "GetSnsGroups", "{}"},
        {"the friends", [](GameApis& a, RpcCallback cb) { a.ChatApi.GetFriends(cb); }, "ReqGetFriends",
         "friend", "GetFriends", "{}"},
        {"the blacklist query", [](GameApis& a, RpcCallback cb) { a.ChatApi.BlackListAction(cb, 0, 0); },
         "ReqBlackListAction", "friend", "BlackListAction", R"({"action":0,"target":0})"},
        {"removing a friend names it friend_user_id, not target",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.RemoveFriend(cb, 9000000004); }, "ReqRemoveFriend",
         "friend", "RemoveFriend", R"({"friend_user_id":9000000004})"},
        {"recommendations send no pattern",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.GetRecommendFriends(cb); }, "ReqGetRecommendFriends",
         "friend", "GetRecommendFriends", "{}"},
        {"a search sends its text as the pattern",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.GetRecommendFriends(cb, "ann"); },
         "ReqGetRecommendFriends", "friend", "GetRecommendFriends", R"({"pattern":"ann"})"},
        {"only the option changed",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.SetUserOption(cb, InfoUserOption{.bit_flag = 5}); },
         "ReqSetUserOption", "Rpt", "ReqSetUserOption", R"({"user_option":{"bit_flag":5}})"},
        {"reporting a chat line", [](GameApis& a, RpcCallback cb) { a.ChatApi.ChatReport(cb, 777); },
         "ReqChatReport", "Rpt", "ReqChatReport", R"({"seqno":777})"},
        {"a share to a channel",
         [](GameApis& a, RpcCallback cb) {
             // The targets are a list of records, so one share can name several channels; here it
             // is channel 3 with target 555. The fields are set by name, which keeps the two
             // numbers from being swapped.
             a.ChatApi.ChatShare(cb, 2, "look", {{{.channel = 3, .target = 555}}});
         },
         "ReqChatShare", "Rpt", "ReqChatShare",
         R"({"category":2,"message":"look","share_target":[{"channel":3,"target":555}]})"},
        {"taking points only", [](GameApis& a, RpcCallback cb) { a.ChatApi.FriendPoint(cb, {{9000000004}}); },
         "ReqFriendPoint", "Rpt", "ReqFriendPoint", R"({"recv":[9000000004]})"},
        {"sending points only",
         [](GameApis& a, RpcCallback cb) {
             // The first list is the points to take and the second the points to send. The
             // std::nullopt matters: both have the same type, and without it the two ids would go
             // out as `recv`.
             a.ChatApi.FriendPoint(cb, std::nullopt, {{9000000004, 9000000005}});
         },
         "ReqFriendPoint", "Rpt", "ReqFriendPoint", R"({"sent":[9000000004,9000000005]})"},
        {"a translation", [](GameApis& a, RpcCallback cb) { a.ChatApi.Translate(cb, "hola", "en", {{"x"}}); },
         "ReqTranslate", "Rpt", "Translate", R"({"src_txt":"hola","to_lang":"en","args":["x"]})"},
        {"subscribing a language channel",
         [](GameApis& a, RpcCallback cb) { a.ChatApi.ChannelSubscribe(cb, {{"en"}}); }, "ReqChannelSubscribe",
         "Rpt", "ChannelSubscribe", R"({"channel":["en"]})"},
        {"a language-channel line",
         [](GameApis& a, RpcCallback cb) {
             // The sender travels as a nested record filled by member name. Its five members and
             // the arguments around it all have to arrive, and among them category 0 at the end is
             // sent and not dropped.
             a.ChatApi.ChannelMessage(
                 cb, "cn",
                 ChannelMessageSender{.user_id = 77, .srvr_id = 3, .name = "Ann", .avatar = 2, .usr_lvl = 30},
                 1, "hello", 0);
         },
         "ReqChannelMessage", "Rpt", "ChannelMessage",
         R"({"channel":"cn","sender":{"user_id":77,"srvr_id":3,"name":"Ann","avatar":2,"usr_lvl":30},"language":1,"message":"hello","category":0})"},
        {"a mail page", [](GameApis& a, RpcCallback cb) { a.MailApi.GetRpt(cb, 120, 2); }, "ReqGetRpt", "Rpt",
         "GetRpt", R"({"last_seqno":120,"folder":2})"},
        {"an action on the whole folder sends no seqno",
         [](GameApis& a, RpcCallback cb) { a.MailApi.RptAction(cb, 3, 2); }, "ReqRptAction", "Rpt",
         "RptAction", R"({"action":3,"folder":2})"},
        {"an action on some mails",
         [](GameApis& a, RpcCallback cb) {
             // The list limits the action to mails 120 and 121. The case before gives no list and
             // means the whole folder. An empty list leaves no trace on the wire, so it would look
             // the same as no list: check for an empty selection before calling.
             a.MailApi.RptAction(cb, 1, 2, {{120, 121}});
         },
         "ReqRptAction", "Rpt", "RptAction", R"({"action":1,"folder":2,"seqno":[120,121]})"},
        {"applying to borrow a hero",
         [](GameApis& a, RpcCallback cb) { a.MercenaryApi.MercenaryAction(cb, 1, 9000000004, 31); },
         "ReqMercenaryAction", "mercenaryAction", "_mercenaryAction",
         R"({"action":1,"tgt_user":9000000004,"tgt_hero":31})"},
        {"giving a hero back",
         [](GameApis& a, RpcCallback cb) { a.MercenaryApi.MercenaryAction(cb, 9, 0, 0, 8000000001); },
         "ReqMercenaryAction", "mercenaryAction", "_mercenaryAction",
         R"({"action":9,"tgt_user":0,"tgt_hero":0,"seqno":8000000001})"},
        {"the loan lists", [](GameApis& a, RpcCallback cb) { a.MercenaryApi.GetMercenaryLists(cb, 1, 1101); },
         "ReqGetMercenaryLists", "mercenaryAction", "_mercenaryAction", R"({"action":1,"hero_gid":1101})"},
    });
}

// An id of 0 stands for the own union when members are asked for, and it is sent as such. `target`
// is a single id when applying, approving or setting a rank, but a list when inviting.
TEST(ApiBuilders, UnionRequests) {
    // In the union requests the method label repeats the message name, so only the module is
    // shared.
    const auto U = "Union";
    runCases({
        {"the own union", [](GameApis& a, RpcCallback cb) { a.UnionApi.getAllyDetail(cb); },
         "ReqGetAllyDetail", U, "ReqGetAllyDetail", "{}"},
        {"all members of the own union",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.getAllyMember(cb, 0, 0); }, "ReqGetAllyMember", U,
         "ReqGetAllyMember", R"({"ally_id":0,"ally_rank":0})"},
        {"only the notice and the declaration",
         [](GameApis& a, RpcCallback cb) {
             // The two leading std::nullopt leave other settings untouched, and the texts then go
             // to bbs and declaration, in this order. Both are strings, so the compiler accepts
             // them the wrong way round; only the expected JSON tells them apart.
             a.UnionApi.setAllyInfo(cb, std::nullopt, std::nullopt, "meet at 8", "we raid");
         },
         "ReqSetAllyInfo", U, "ReqSetAllyInfo", R"({"bbs":"meet at 8","declaration":"we raid"})"},
        {"the joining conditions",
         [](GameApis& a, RpcCallback cb) {
             // The conditions form one nested record behind four skipped arguments. Sending it
             // alone shows that the notice and the declaration are not sent along as empty texts.
             a.UnionApi.setAllyInfo(
                 cb, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 InfoAllyQualification{.auto_approve = true, .level = 30, .power = 120000});
         },
         "ReqSetAllyInfo", U, "ReqSetAllyInfo",
         R"({"qualification":{"auto_approve":true,"level":30,"power":120000}})"},
        {"applying to a union",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.userAllyApplyAction(cb, 1, 6000000001); },
         "ReqUserAllyApplyAction", U, "ReqUserAllyApplyAction", R"({"action":1,"target":6000000001})"},
        {"approving an applicant",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.allyAllyApplyAction(cb, 1, 9000000004); },
         "ReqAllyAllyApplyAction", U, "ReqAllyAllyApplyAction", R"({"action":1,"target":9000000004})"},
        {"the union's recommended players",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.allyAllyInviteAction(cb, 2); },
         "ReqAllyAllyInviteAction", U, "ReqAllyAllyInviteAction", R"({"action":2})"},
        {"inviting players",
         [](GameApis& a, RpcCallback cb) {
             // The vector type is written out here, where other cases use plain braces. The result
             // is a list under `target`, although approving an applicant sends one number under
             // that name.
             a.UnionApi.allyAllyInviteAction(cb, 1, std::vector<int64_t>{9000000004, 9000000005});
         },
         "ReqAllyAllyInviteAction", U, "ReqAllyAllyInviteAction", R"({"action":1,"target":[9000000004,9000000005]})"},
        {"accepting an invitation",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.userAllyInviteAction(cb, 1, 6000000001); },
         "ReqUserAllyInviteAction", U, "ReqUserAllyInviteAction", R"({"action":1,"target":6000000001})"},
        {"setting a member's rank",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.allyMemberAction(cb, 1, 9000000004, 2); },
         "ReqAllyMemberAction", U, "ReqAllyMemberAction",
         R"({"action":1,"target":9000000004,"ally_rank":2})"},
        {"the newest log entries", [](GameApis& a, RpcCallback cb) { a.UnionApi.getAllyLog(cb, 0, 20); },
         "ReqGetAllyLog", U, "ReqGetAllyLog", R"({"seqno":0,"count":20})"},
        {"paging the log back",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.getAllyLog(cb, 4000000001, 100); }, "ReqGetAllyLog", U,
         "ReqGetAllyLog", R"({"seqno":4000000001,"count":100})"},
        {"the first ranking page",
         [](GameApis& a, RpcCallback cb) {
             // The reason comes first and the rank last, with three arguments skipped between
             // them. last_rank 0 asks for the first page and is sent; the search by short name in
             // the next case gives no rank and sends none.
             a.UnionApi.AllyList(cb, 11, std::nullopt, std::nullopt, std::nullopt, 0);
         },
         "ReqAllyList", U, "ReqAllyList", R"({"reason":11,"last_rank":0})"},
        {"a search by short name", [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyList(cb, 1, "ABC"); },
         "ReqAllyList", U, "ReqAllyList", R"({"reason":1,"ally_flag":"ABC"})"},
        {"founding a union",
         [](GameApis& a, RpcCallback cb) {
             // Declaration first, then bbs: the opposite order to setAllyInfo. "join us" must
             // arrive as the declaration and "be kind" as the bbs, so arguments can't be copied
             // from one call to the other unchanged.
             a.UnionApi.AllyCreate(cb, "Night", "NGT", 3, 1, "join us", "be kind");
         },
         "ReqAllyCreate", U, "ReqAllyCreate",
         R"({"name":"Night","flag":"NGT","avatar":3,"language":1,"declaration":"join us","bbs":"be kind"})"},
        {"joining in one step", [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyAutoJoin(cb); },
         "ReqAllyAutoJoin", U, "ReqAllyAutoJoin", "{}"},
        {"dissolving", [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyDismiss(cb); }, "ReqAllyDismiss", U,
         "ReqAllyDismiss", "{}"},
        {"opening a boss", [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyBossOpen(cb, 2); },
         "ReqAllyBossOpen", U, "ReqAllyBossOpen", R"({"slot":2})"},
        {"fighting a boss", [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyBossFight(cb, 1, team()); },
         "ReqAllyBossFight", U, "ReqAllyBossFight",
         R"({"slot":1,"team_heros":[{"position":1,"seqno":101},{"position":3,"seqno":103}]})"},
        {"the best record sends no kill",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyBossAction(cb, 1, 2); }, "ReqAllyBossAction", U,
         "ReqAllyBossAction", R"({"action":1,"slot":2})"},
        {"one kill's report",
         [](GameApis& a, RpcCallback cb) { a.UnionApi.AllyBossAction(cb, 3, 2, 7000000001); },
         "ReqAllyBossAction", U, "ReqAllyBossAction", R"({"action":3,"slot":2,"seqno":7000000001})"},
    });
}

// An absent count in an exchange is the exception to leaving arguments out: it is sent as 1, so
// the server is told an amount in both cases. Field names also vary between similar calls. Daily
// and weekly tasks send `param` where achievements and novice tasks send `thread`, and buying an
// item sends `amount` where selling sends `item_cnt`.
TEST(ApiBuilders, TaskEventShopAndVipRequests) {
    // The module label for the event requests; the shop and VIP cases at the end of the table
    // spell out their own.
    const auto A = "activity";
    // Not used by the investment and exchange requests, which log their message name as the
    // method.
    const auto _A = "_activity";
    runCases({
        {"a daily task reward",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskDailyAction(cb, 1, 1003); },
         "ReqTaskDailyAction", A, _A, R"({"action":1,"param":1003})"},
        {"a weekly chest", [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskWeeklyAction(cb, 2, 3); },
         "ReqTaskWeeklyAction", A, _A, R"({"action":2,"param":3})"},
        {"an achievement line",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskAchieveAction(cb, 1, 12); },
         "ReqTaskAchieveAction", A, _A, R"({"action":1,"thread":12})"},
        {"a novice line", [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskNoviceAction(cb, 1, 4); },
         "ReqTaskNoviceAction", A, _A, R"({"action":1,"thread":4})"},
        {"a team mission with a friend's aid hero",
         [](GameApis& a, RpcCallback cb) {
             // The seqno 8000000000123 and the friend's id 9000000004 both need more than 32 bits.
             // The hero list holds 21 and 9100 together, and the friend is named once beside it in
             // aid_user_id. The query in the next case leaves all of this out and sends only its
             // action.
             a.ActivityApi.TaskDispatchAction(cb, 1, 2, 8000000000123, {{21, 9100}}, 9000000004);
         },
         "ReqTaskDispatchAction", A, _A,
         R"({"action":1,"category":2,"seqno":8000000000123,"hero":[21,9100],"aid_user_id":9000000004})"},
        {"the mission query", [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskDispatchAction(cb, 0); },
         "ReqTaskDispatchAction", A, _A, R"({"action":0})"},
        {"the aid-hero query sends the action alone",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskDispatchHeroAction(cb, 0); },
         "ReqTaskDispatchHeroAction", A, _A, R"({"action":0})"},
        {"setting the aid hero",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.TaskDispatchHeroAction(cb, 1, 21); },
         "ReqTaskDispatchHeroAction", A, _A, R"({"action":1,"uuid":21})"},
        {"a free mall pack", [](GameApis& a, RpcCallback cb) { a.ActivityApi.TakeFreeTopupBonus(cb, 601); },
         "ReqTakeFreeTopupBonus", A, _A, R"({"topup_gid":601})"},
        {"a medal reward", [](GameApis& a, RpcCallback cb) { a.ActivityApi.TakeMedalBonus(cb, 1, 5, 3001); },
         "ReqTakeMedalBonus", A, _A, R"({"type":1,"slot":5,"event":3001})"},
        {"a day-by-day reward",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.TakeEventBonus(cb, 3002, {{2}}); },
         "ReqTakeEventBonus", A, _A, R"({"event":3002,"param":[2]})"},
        {"the investment query", [](GameApis& a, RpcCallback cb) { a.ActivityApi.ReqEvtInvest(cb, 0); },
         "ReqEvtInvest", A, "ReqEvtInvest", R"({"action":0})"},
        {"an exchange without a count sends one",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.ReqEvtExchange(cb, 71); }, "ReqEvtExchange", A,
         "ReqEvtExchange", R"({"gid":71,"cnt":1})"},
        {"an exchange with a count sends it",
         [](GameApis& a, RpcCallback cb) { a.ActivityApi.ReqEvtExchange(cb, 71, 5); }, "ReqEvtExchange", A,
         "ReqEvtExchange", R"({"gid":71,"cnt":5})"},
        {"buying a missing item", [](GameApis& a, RpcCallback cb) { a.ShopApi.MallBuy(cb, 2001, 3); },
         "ReqMallBuy", "shop", "_shop", R"({"item_gid":2001,"amount":3})"},
        {"a shop query sends no goods index",
         [](GameApis& a, RpcCallback cb) { a.ShopApi.StoreAction(cb, 0, 1); }, "ReqStoreAction", "shop",
         "_shop", R"({"action":0,"category":1})"},
        {"buying goods", [](GameApis& a, RpcCallback cb) { a.ShopApi.StoreAction(cb, 1, 1, 4); },
         "ReqStoreAction", "shop", "_shop", R"({"action":1,"category":1,"idx":4})"},
        {"a wheel spin", [](GameApis& a, RpcCallback cb) { a.ShopApi.RouletteNewAction(cb, 1, 2, 1101); },
         "ReqRouletteNewAction", "shop", "_shop", R"({"action":1,"category":2,"my_hero_gid":1101})"},
        {"selling items", [](GameApis& a, RpcCallback cb) { a.ShopApi.ItemSell(cb, 2003, 7); }, "ReqItemSell",
         "shop", "_shop", R"({"item_gid":2003,"item_cnt":7})"},
        {"a VIP level reward", [](GameApis& a, RpcCallback cb) { a.VipApi.TakeVIPBonus(cb, 4); },
         "ReqTakeVIPBonus", "vip", "_vip", R"({"level":4})"},
    });
}

}  // namespace
}  // namespace zq
