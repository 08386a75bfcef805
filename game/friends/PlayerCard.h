#pragma once
// The rules of another player's card (friendInfo2): which buttons it shows, whether a war god may be
// appointed, and the values it draws from a profile. Pure functions; the panel supplies the relation and
// ranks it reads when the card opens.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/rules/UnionRules.h"

namespace zq {

// The buttons of the card's row, left to right.
enum class CardButton { Black, Friend, Message, Job, Kick };

struct PlayerCardView {
    std::string_view layer;  // "union", "match", "chat" or empty
    int64_t viewerRank = 0;  // the viewer's union rank when the card opened
    int64_t playerRank = 0;  // the profile's ally_rank
    bool own = false;        // the card shows the viewer
    bool setMar = false;     // opened from the own union's member screen
    bool godWar = false;     // the player holds a war-god slot of the viewer's union
};

struct PlayerCardButtons {
    bool appoint = false;  // the war-god appoint button
    bool revoke = false;   // the war-god revoke button
    bool lineup = false;   // the championship last-teams button
    std::vector<CardButton> row;
    bool operator==(const PlayerCardButtons&) const = default;
};

// The war-god pair shows on the member screen to a viewer of rank MAR, even on the own card; the own card
// shows nothing else. The row holds blacklist, friendship and message, then from a union list promote/
// demote (UPJOB) and kick (KICK) for a member ranked below the viewer.
PlayerCardButtons playerCardButtons(const PlayerCardView& view);

// Why an appointment is refused, checked in this order.
enum class AppointGate { Allowed, Locked, Waiting, Full };
struct AppointCheck {
    AppointGate gate = AppointGate::Allowed;
    int64_t seconds = 0;  // the time left, for Waiting
    bool operator==(const AppointCheck&) const = default;
};
// `unlockNode` is the mercenary function's unlock node (0: none); a player at that node or before it has
// not unlocked loans. Then the war-god slots: a waiting time above 0, or the level's limit.
AppointCheck appointGate(int64_t unlockNode, int64_t curNode, const AppointAnswer& slots);

// The summed power of a profile's `power` list in 64 bits; entries that are not numbers are skipped and
// a sum past the 64-bit range stops at its bound.
int64_t cardPower(const Value& power);
// The player's server: born_srvr when above 0, else srvr_id when above 0, else 1.
int64_t cardServer(const Value& user);
// The position line's source texts: the rank title, "战神" for a war god, both joined by two spaces;
// empty for neither (the card shows "暂无"). The titles are passed through `lan`.
std::string cardPosition(const TextLookup& text, int64_t unionRank, bool godWar);

}  // namespace zq
