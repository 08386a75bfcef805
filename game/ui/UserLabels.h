#pragma once
// Player and union labels: the display records every list of other players and unions is drawn from. A
// name, tag or union name comes from players or the server and is shown as plain text; only the two fixed
// texts "新玩家" (a player without a name or id) and "竞技场守卫" (the arena's computer defenders, user ids
// below 10) go through the text lookup.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "game/core/Lang.h"
#include "game/core/Value.h"

namespace zq {

struct GameUserInfo {
    int64_t user_id = 0;
    std::string name;
    int64_t avatar = 0;
    int64_t usr_lvl = 0;
    int64_t vip_lvl = 0;
    int64_t born_srvr = 0;
};
struct GameAllyInfo {
    int64_t ally_id = 0;
    std::string name = "--";
    std::string flag;
    int64_t level = 0;
    int64_t avatar = 0;
    int64_t language = 0;
};

// A missing record (nil, or not a table) counts as empty.
GameUserInfo getGameUserInfo(const TextLookup& text, const Value& user);
GameAllyInfo getGameAllyInfo(const Value& ally);
// Writes the name (the new-player text for an empty one) into a text widget; nothing without a widget.
void setUserName(const TextLookup& text, eng::Node* label, std::string_view name);
std::string getOtherUserName(const TextLookup& text, std::string_view name);
// Mode 2 "[tag]" or "[--]"; mode 1 (any other) "[tag]" + name, or "--" without a tag.
std::string getUnionNameByParams(std::string_view tag, std::string_view name, int mode = 1);
// Client-side data errors are accepted and dropped: nothing is sent or written.
void sendErrorToServer(const Value& error);

}  // namespace zq
