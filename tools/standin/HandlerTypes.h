// What every handler works with. A handler reads the request's fields (JSON keyed by field name), changes
// the world as a real server would, and returns the reply's result and fields; the server encodes them
// against the schema and ignores (and logs) fields the schema does not have yet.
#pragma once

#include "tools/standin/Clock.h"
#include "tools/standin/Log.h"
#include "tools/standin/World.h"

#include <google/protobuf/descriptor.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {
class CfgMgr;
}

namespace standin {

// The server's result codes (replies carry them in the header's result word).
namespace result {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kServerError = 1;      // the server could not build its answer
inline constexpr std::uint32_t kNotHandled = 2;       // no answer for this request yet
// Not 4, which the client reads as short of diamonds.
inline constexpr std::uint32_t kNotFound = 1030;      // the request names something the world does not have
inline constexpr std::uint32_t kBadRequest = 3;       // the body did not inflate or decode
inline constexpr std::uint32_t kNoPurchase = 5;       // nothing left to buy, or its price cannot be read
inline constexpr std::uint32_t kLoginRefused = 1001;  // unknown account, or wrong or missing login key
// Refusals several features share.
inline constexpr std::uint32_t kRefused = 1;          // the operation failed (the client's generic refusal)
inline constexpr std::uint32_t kShortOfDiamonds = 4;  // the player's diamonds do not pay the price
inline constexpr std::uint32_t kHeroInUse = 1010;     // the hero stands in a team or a training slot
inline constexpr std::uint32_t kHeroNotHeld = 1011;   // a hero the player does not hold
inline constexpr std::uint32_t kBadPiece = 1019;      // a piece of equipment not held, or not for this slot
inline constexpr std::uint32_t kItemShortBase = 100000;  // + the item's gid: that item is short
inline constexpr std::uint32_t kNeedLogin = 99997;       // the connection has not logged in
// ReqTeamSet refusals.
inline constexpr std::uint32_t kTeamNotStanding = 4501;  // not a team type the server keeps as standing
inline constexpr std::uint32_t kTeamBadSize = 4502;      // no hero, more than five, or a main team of fewer
inline constexpr std::uint32_t kTeamBadPosition = 4503;  // a position outside 1 to 5, or one used twice
inline constexpr std::uint32_t kTeamHeroNotHeld = 4504;  // a hero the player does not hold
inline constexpr std::uint32_t kTeamSameCode = 4505;     // two heroes of one hero code
inline constexpr std::uint32_t kTeamHeroInOtherMatchTeam =
    4506;  // a hero already in another championship team
// ReqChat refusals.
inline constexpr std::uint32_t kChatBadText = 6201;  // empty, over 128 characters, or not UTF-8
inline constexpr std::uint32_t kChatNoUnion = 6202;  // union chat outside a union
inline constexpr std::uint32_t kChatRefused =
    6203;  // the partner blacklisted the sender, or takes friends only, or refuses new groups
inline constexpr std::uint32_t kChatNoChannel = 6204;  // a channel this server does not carry
// ReqChatShare and ReqSnsGroupAction refusals.
inline constexpr std::uint32_t kChatBadShare = 6205;     // not 302, a text that does not read, a bad target
inline constexpr std::uint32_t kGroupNotCreator = 6206;  // adding or removing in another's group
inline constexpr std::uint32_t kGroupBadMember = 6207;   // none or over 20, or a stranger, or not fitting
inline constexpr std::uint32_t kGroupFull = 6208;        // the group would hold more than its cap
// Union refusals.
inline constexpr std::uint32_t kAllyMember = 6301;      // the player already has a union
inline constexpr std::uint32_t kAllyFull = 6302;        // the union holds as many members as its level allows
inline constexpr std::uint32_t kAllyNotMember = 6303;   // the request needs a union and the player has none
inline constexpr std::uint32_t kAllyNoRight = 6304;     // the player's union rank does not allow the request
inline constexpr std::uint32_t kAllyRejoinWait = 6321;  // within the hour after leaving a union
inline constexpr std::uint32_t kAllyLevelLow = 6322;    // below the union's minimum player level
inline constexpr std::uint32_t kAllyBadName = 6323;     // a union name not UTF-8 of width 3 to 16
inline constexpr std::uint32_t kAllyBadFlag = 6324;     // a tag not three ASCII letters or digits
inline constexpr std::uint32_t kAllyNameUsed = 6325;    // another union has the name
inline constexpr std::uint32_t kAllyFlagUsed = 6326;    // another union has the tag (ignoring case)
inline constexpr std::uint32_t kAllyNoneToJoin =
    6327;  // no automatic union with room the player qualifies for
// ReqTakeVIPBonus refusals.
inline constexpr std::uint32_t kVipLevelLow = 6401;  // a level above the player's VIP level
inline constexpr std::uint32_t kVipTaken = 6402;     // the level's reward was taken
// ReqRptAction refusals.
inline constexpr std::uint32_t kMailTaken = 6501;    // a named mail's attachments were taken already
inline constexpr std::uint32_t kMailExpired = 6502;  // a named mail has expired: its attachments are gone
}  // namespace result

// What a connection remembers between its requests.
struct SessionState {
    std::optional<std::int64_t> userId;
    std::int64_t account = 0;
    int server = 1;               // the game server the connection came in on
    std::int64_t newDayEnds = 0;  // the day end of the last new-day push sent; 0 before the login's
    std::int64_t themeNext = 0;   // when a holiday window next opens or closes; 0 for none
    std::int64_t matchNext = 0;   // the championship round end of the next tip push; 0 before the login
};

struct HandlerContext {
    World& world;
    const ServerClock& clock;
    Logger& log;
    SessionState& session;
    int keepAliveSeconds;
    const google::protobuf::Descriptor* replyType;  // null when the schema has no reply message yet
    // The client's design tables, for the rules the server shares with it; null when they did not load.
    const zq::CfgMgr* catalogue = nullptr;
};

struct Reply {
    std::uint32_t result = result::kOk;
    nlohmann::json fields = nlohmann::json::object();
    // Pushes to the asking connection, sent in this order before the reply, as the real server announces
    // what a request changed before it answers.
    std::vector<std::pair<std::string, nlohmann::json>> pushes = {};
    // Pushes sent after the reply (what the login announces once the client holds its data).
    std::vector<std::pair<std::string, nlohmann::json>> after = {};
    // Pushes sent after the reply to the logged-in connections of other players (and the asker's own when
    // listed): to the listed users, or with `everyone` to every logged-in connection.
    struct Routed {
        std::string name;
        nlohmann::json fields;
        std::vector<std::int64_t> users = {};
        bool everyone = false;
    };
    std::vector<Routed> routed = {};
};

using Handler = Reply (*)(HandlerContext&, const nlohmann::json& request);

// The asking connection's player; null before its login.
inline nlohmann::json* asker(HandlerContext& ctx) {
    return ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
}

struct HandlerRow {
    std::string_view request;
    bool needsLogin;  // refused with kNeedLogin before the connection has logged in
    Handler handler;
};
// The rows every feature adds through its register function (its own header declares it).
using HandlerTable = std::vector<HandlerRow>;

// The next number of the world's counter `key` (from 1), kept in the world.
std::int64_t takeSeqno(World& world, const char* key);

}  // namespace standin
