// The player card's rules: the buttons over layer, viewer rank, player rank, own card and the war-god
// permission; the appointment gates in their order; the power sum; the server; the position line.

#include <gtest/gtest.h>

#include <limits>

#include "game/friends/PlayerCard.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using B = CardButton;
using test::V;

// The whole result is compared, so a field left out of an expected value is checked as well: it
// must keep its default, with no appoint, revoke or lineup.
TEST(PlayerCardButtons, FollowTheLayerTheRanksTheOwnCardAndTheWarGodPermission) {
    // The row is compared in order, so further buttons must follow these three.
    const std::vector<B> base = {B::Black, B::Friend, B::Message};
    struct Case {
        const char* what;
        PlayerCardView view;
        PlayerCardButtons want;
    };
    // In these rows a kick needs the union layer, a player rank of at least 1 and a higher viewer
    // rank: 2 over 1 passes, 2 over 2 does not. The job button needs viewer rank 3 as well.
    // Appoint and revoke need setMar and viewer rank 3, and godWar picks between them. The own
    // card empties the row, and in the championship it loses the lineup button too.
    const Case cases[] = {
        {"no layer", {.layer = "", .viewerRank = 3, .playerRank = 1}, {.row = base}},
        {"chat", {.layer = "chat", .viewerRank = 3, .playerRank = 1}, {.row = base}},
        {"championship", {.layer = "match"}, {.lineup = true, .row = base}},
        {"leader over a member", {.layer = "union", .viewerRank = 3, .playerRank = 1},
         {.row = {B::Black, B::Friend, B::Message, B::Job, B::Kick}}},
        {"leader over an officer", {.layer = "union", .viewerRank = 3, .playerRank = 2},
         {.row = {B::Black, B::Friend, B::Message, B::Job, B::Kick}}},
        {"officer over a member: kick only", {.layer = "union", .viewerRank = 2, .playerRank = 1},
         {.row = {B::Black, B::Friend, B::Message, B::Kick}}},
        {"officer over an officer", {.layer = "union", .viewerRank = 2, .playerRank = 2}, {.row = base}},
        {"member over nobody", {.layer = "union", .viewerRank = 1, .playerRank = 0}, {.row = base}},
        {"a player outside any union", {.layer = "union", .viewerRank = 3, .playerRank = 0}, {.row = base}},
        {"a union list from elsewhere: no war gods", {.layer = "union", .viewerRank = 3, .playerRank = 1, .godWar = true},
         {.row = {B::Black, B::Friend, B::Message, B::Job, B::Kick}}},
        {"member screen, leader, no war god",
         {.layer = "union", .viewerRank = 3, .playerRank = 1, .setMar = true},
         {.appoint = true, .row = {B::Black, B::Friend, B::Message, B::Job, B::Kick}}},
        {"member screen, leader, a war god",
         {.layer = "union", .viewerRank = 3, .playerRank = 1, .setMar = true, .godWar = true},
         {.revoke = true, .row = {B::Black, B::Friend, B::Message, B::Job, B::Kick}}},
        {"member screen, officer", {.layer = "union", .viewerRank = 2, .playerRank = 1, .setMar = true},
         {.row = {B::Black, B::Friend, B::Message, B::Kick}}},
        {"own card from the member screen keeps the war-god button",
         {.layer = "union", .viewerRank = 3, .playerRank = 3, .own = true, .setMar = true}, {.appoint = true, .row = {}}},
        {"own card from the championship", {.layer = "match", .own = true}, {.row = {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(playerCardButtons(c.view), c.want) << c.what;
}

TEST(PlayerCardAppoint, TheUnlockNodeThenTheWaitThenTheLimit) {
    // The three answers the slots can give: free, refused with seconds to wait, and refused
    // without any.
    const AppointAnswer free{.allowed = true};
    const AppointAnswer waiting{.allowed = false, .secondsLeft = 90};
    const AppointAnswer full{.allowed = false};
    struct Case {
        const char* what;
        int64_t unlock, node;
        AppointAnswer slots;
        AppointCheck want;
    };
    // An expected {} means that no gate stops the appointment. The node must be greater than the
    // unlock node: 1010112 passes 1010111, 1010111 itself does not. An unlock of 0 turns this gate
    // off, so node 0 passes there. In the third row the slots report 90 seconds, yet the result is
    // Locked with its seconds left at the default, because the lock is decided first.
    const Case cases[] = {
        {"past the unlock node", 1010111, 1010112, free, {}},
        {"at the unlock node", 1010111, 1010111, free, {.gate = AppointGate::Locked}},
        {"before it, whatever the slots", 1010111, 0, waiting, {.gate = AppointGate::Locked}},
        {"no unlock row", 0, 0, free, {}},
        {"a slot waits", 0, 5, waiting, {.gate = AppointGate::Waiting, .seconds = 90}},
        {"the limit", 1010111, 1010200, full, {.gate = AppointGate::Full}},
        {"a wait of 0 is the limit", 0, 5, {.allowed = false, .secondsLeft = 0}, {.gate = AppointGate::Full}},
    };
    for (const Case& c : cases) EXPECT_EQ(appointGate(c.unlock, c.node, c.slots), c.want) << c.what;
}

TEST(PlayerCardValues, PowerSumsNumbersInSixtyFourBitsAndTheServerFallsBack) {
    // Each entry is already above 2147483647, and the sum is above 4294967295, so neither signed
    // nor unsigned 32 bits would do.
    EXPECT_EQ(cardPower(V(R"([3000000000, 3000000000, 5])")), 6000000005) << "past 32 bits";
    EXPECT_EQ(cardPower(V(R"([100, "x", {"a":1}, 7])")), 107) << "entries that are not numbers are skipped";
    // The fraction is cut off, not rounded: 12.9 counts as 12.
    EXPECT_EQ(cardPower(V(R"([12.9])")), 12);
    // A value that is not a table adds up to 0.
    EXPECT_EQ(cardPower(Value()), 0);
    // Adding 5 to the largest int64_t would overflow, which is undefined for signed numbers, so
    // the sum has to stop before the addition.
    Value huge = Value::newTable();
    huge.push(Value(std::numeric_limits<int64_t>::max()));
    huge.push(Value(int64_t{5}));
    EXPECT_EQ(cardPower(huge), std::numeric_limits<int64_t>::max()) << "stops at the bound";

    // The server of birth comes first, then srvr_id when the first is 0, and 1 when both are
    // missing.
    EXPECT_EQ(cardServer(V(R"({"born_srvr":3,"srvr_id":2})")), 3);
    EXPECT_EQ(cardServer(V(R"({"born_srvr":0,"srvr_id":2})")), 2);
    EXPECT_EQ(cardServer(V(R"({})")), 1);
}

}  // namespace
}  // namespace zq
