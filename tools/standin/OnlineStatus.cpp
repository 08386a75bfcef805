// Who sees a player come online and go offline.
//
// Rules of this server:
// - A player's online time is 0 while it is logged in, else the server time it last left. It is kept on
//   the player ("online_time") and in every friend entry that names it ({user_id, online_time} of the
//   friends' "friends"), so friend lists and loan offers read it where they look. A player that never
//   logged in keeps none: the union's member records then report none (not online), while friend lists
//   and loan offers read it as 0.
// - A login sets it to 0 (saved with the reply when it changed), the end of the player's last connection
//   to the time of leaving (kept in the world and written with whatever is saved next, so a stop right
//   after a disconnect may lose it); each sends "NtfFriendOnlineStatus" {user_id, online_time} to the
//   logged-in friends and members of the player's union (not the player).

#include <algorithm>

#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"

namespace standin {
using nlohmann::json;

Reply::Routed setOnlineTime(World& world, std::int64_t userId, std::int64_t onlineTime, bool* changed) {
    Reply::Routed push{.name = "NtfFriendOnlineStatus",
                       .fields = {{"user_id", userId}, {"online_time", onlineTime}}};
    json* player = world.findPlayer(userId);
    if (!player) return push;
    bool differs = false;
    auto set = [&differs, onlineTime](json& record) {
        if (jsonInt(record.value("online_time", json()), 0) == onlineTime) return;
        record["online_time"] = onlineTime;
        differs = true;
    };
    // The player's own time is kept even at 0: an absent one means never seen.
    if (!player->contains("online_time") || jsonInt((*player)["online_time"], -1) != onlineTime) {
        (*player)["online_time"] = onlineTime;
        differs = true;
    }
    json& players = world.root()["players"];
    if (players.is_object())
        for (auto it = players.begin(); it != players.end(); ++it) {
            json& other = it.value();
            if (!other.is_object() || !other.contains("friends") || !other["friends"].is_array()) continue;
            for (json& entry : other["friends"])
                if (entry.is_object() && jsonInt(entry.value("user_id", json()), 0) == userId) {
                    set(entry);
                    push.users.push_back(std::strtoll(it.key().c_str(), nullptr, 10));
                }
        }
    if (const std::int64_t allyId = allyIdOf(*player); allyId > 0 && rankOf(*player) > 0)
        for (const auto& [id, member] : membersOf(world, allyId))
            if (id != userId && std::find(push.users.begin(), push.users.end(), id) == push.users.end())
                push.users.push_back(id);
    if (changed) *changed = differs;
    return push;
}

}  // namespace standin
