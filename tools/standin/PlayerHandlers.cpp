// Players' profiles.
//
// A profile is the world player's user record and team powers: the named player's, or the asking player's
// own when the request names none; an id the world does not know is refused with kNotFound.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

Reply onGetUserProfile(HandlerContext& ctx, const json& request) {
    std::int64_t userId = jsonInt(request.value("user_id", json()), 0);
    if (userId == 0) userId = ctx.session.userId.value_or(0);
    const json* player = userId > 0 ? ctx.world.findPlayer(userId) : nullptr;
    if (!player) {
        ctx.log.info("profile of unknown user {} refused", userId);
        return {.result = result::kNotFound};
    }
    json user = player->value("user", json::object());
    user["user_id"] = userId;
    json fields = {{"user", user}};
    if (player->contains("power")) fields["power"] = (*player)["power"];
    const json block = player->value("block", json::object());
    if (block.contains("cur_node")) fields["cur_node"] = block["cur_node"];
    return {.fields = fields};
}

}  // namespace standin
