// The player's profile: rename and avatar, gift codes and the option record.
//
// ReqUserRename
//   A name is 3 to 15 characters, each character counting one whatever its script (as the client counts),
//   valid UTF-8 without control characters, and held by no other player of the same game server; it costs
//   one rename card (item 1017), else 500 diamonds, else it is refused. An avatar must be a hero code the
//   player has gained (hero_gain) or 202, and costs nothing. The reply carries the avatar in use and what
//   the rename cost: the card's record (items) or the diamonds left (diamond). Refusals: kBadName,
//   kNameTaken, kCannotPay, kBadAvatar; nothing changes.
// ReqGiftCode
//   The world's "gift_codes" rows: {code, drops [[cat, gid, num]], heroes [gid], equips [gid], expires
//   (server time, 0 never), blacklist [user id]}. Each code is used once per player (the player's
//   "gift_codes_used"). ret_code 0 done, 400 no such code, 401 expired, 404 the player is blacklisted, 409
//   already used. Equipment is announced by "NtfEquip" first and named by seqno in `equips`; heroes come
//   back in `my_hero`, their codes gained; items (category 1) and diamonds (2) are counted.
// ReqSetUserOption
//   Stores whichever of `bit_flag` and `country` the request carries into the player's user_option.

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/LoginHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <string>

#include "game/config/CfgMgr.h"

namespace standin {
using nlohmann::json;

namespace {

inline constexpr std::uint32_t kBadName = 3001;
inline constexpr std::uint32_t kNameTaken = 3002;
inline constexpr std::uint32_t kCannotPay = 3003;
inline constexpr std::uint32_t kBadAvatar = 3004;

constexpr std::int64_t kRenameCard = 1017;
constexpr std::int64_t kRenameDiamonds = 500;
constexpr std::int64_t kAlwaysAllowedAvatar = 202;
constexpr std::size_t kMinName = 3, kMaxName = 15;

// The number of characters of a valid UTF-8 text without control characters; none otherwise.
std::optional<std::size_t> nameLength(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return std::nullopt;
        std::uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;
        i += len;
    }
    return count;
}

json& arrayField(json& player, const char* name) {
    json& a = player[name];
    if (!a.is_array()) a = json::array();
    return a;
}

// Adds `num` of an item (category 1) or diamonds (2); the detail with its new count and change.
json count(json& player, std::int64_t cat, std::int64_t gid, std::int64_t num) {
    if (cat == 1) return changeItem(player, gid, num);
    if (cat == 2) {
        // The detail names the gid the gift gave, whatever it was.
        json detail = changeDiamond(player, num);
        detail["gid"] = gid;
        return detail;
    }
    return {{"cat", cat}, {"gid", gid}, {"num", num}};
}

bool nameHeld(World& world, std::int64_t self, int server, const std::string& name) {
    for (const auto& [id, player] : worldPlayers(world.root())) {
        if (id == self) continue;
        const UserView user = userOf(*player);
        if (user.bornServer() == server && user.name() == name) return true;
    }
    return false;
}

bool gained(const json& player, std::int64_t code) {
    for (const json& c : player.value("hero_gain", json::array()))
        if (jsonInt(c, 0) == code) return true;
    return false;
}

std::int64_t nextNumber(const json& list, const char* field) {
    std::int64_t top = 0;
    for (const json& e : list) top = std::max(top, jsonInt(e.value(field, json()), 0));
    return top + 1;
}

}  // namespace

Reply onUserRename(HandlerContext& ctx, const json& request) {
    const std::int64_t userId = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(userId);
    if (!player) return {.result = result::kNotFound};
    json& user = (*player)["user"];
    if (!user.is_object()) user = json::object();

    const bool hasAvatar = request.contains("avatar") && !request["avatar"].is_null();
    const std::int64_t avatar = hasAvatar ? jsonInt(request["avatar"], -1) : 0;
    if (hasAvatar && avatar != kAlwaysAllowedAvatar && !gained(*player, avatar)) {
        ctx.log.info("user {}: avatar {} refused, not a gained hero", userId, avatar);
        return {.result = kBadAvatar};
    }

    Reply reply;
    Paid paid;
    if (request.contains("user_name") && request["user_name"].is_string()) {
        const std::string name = request["user_name"].get<std::string>();
        const std::optional<std::size_t> length = nameLength(name);
        if (!length || *length < kMinName || *length > kMaxName) {
            ctx.log.info("user {}: name refused, not 3 to 15 plain characters", userId);
            return {.result = kBadName};
        }
        const int server = static_cast<int>(jsonInt(user.value("born_srvr", json()), 1));
        if (nameHeld(ctx.world, userId, server, name)) {
            ctx.log.info("user {}: name refused, held by another player", userId);
            return {.result = kNameTaken};
        }
        if (itemCount(*player, kRenameCard) >= 1)
            paid.add(count(*player, 1, kRenameCard, -1));
        else if (diamondsOf(*player) >= kRenameDiamonds)
            paid.add(count(*player, 2, 0, -kRenameDiamonds));
        else
            return {.result = kCannotPay};
        user["name"] = name;
        ctx.log.info("user {} renamed", userId);
    }
    if (hasAvatar) user["avatar"] = avatar;
    ctx.world.markDirty();
    reply.fields = {{"avatar", jsonInt(user.value("avatar", json()), 1)}};
    paid.into(*player, reply.fields);
    return reply;
}

Reply onGiftCode(HandlerContext& ctx, const json& request) {
    const std::int64_t userId = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(userId);
    if (!player) return {.result = result::kNotFound};
    const std::string sent = request.value("gift_code", "");
    // Copied: the player's record below may grow while the row is read.
    json found;
    const json& root = ctx.world.root();
    if (const auto codes = root.find("gift_codes"); codes != root.end() && codes->is_array())
        for (const json& r : *codes)
            if (r.is_object() && r.value("code", "") == sent && !sent.empty()) found = r;
    const json* row = found.is_object() ? &found : nullptr;
    auto refuse = [&](int code, const char* why) {
        ctx.log.info("user {}: gift code refused ({})", userId, why);
        return Reply{.fields = {{"ret_code", code}}};
    };
    if (!row) return refuse(400, "unknown");
    const std::int64_t expires = jsonInt(row->value("expires", json()), 0);
    if (expires > 0 && ctx.clock.now() >= expires) return refuse(401, "expired");
    for (const json& id : row->value("blacklist", json::array()))
        if (jsonInt(id, 0) == userId) return refuse(404, "blacklisted");
    json& used = arrayField(*player, "gift_codes_used");
    for (const json& u : used)
        if (u.is_string() && u.get<std::string>() == sent) return refuse(409, "used");

    Reply reply{.fields = {{"ret_code", 0}}};
    json details = json::array();
    for (const json& g : row->value("drops", json::array()))
        if (g.is_array() && g.size() >= 3)
            details.push_back(count(*player, jsonInt(g[0]), jsonInt(g[1]), jsonInt(g[2])));
    if (!details.empty()) reply.fields["drops"] = {{"reason", 0}, {"details", details}};

    json& equipList = arrayField(*player, "my_equip");
    json newEquips = json::array(), seqnos = json::array();
    for (const json& gid : row->value("equips", json::array())) {
        json equip = {
            {"seqno", nextNumber(equipList, "seqno")}, {"gid", jsonInt(gid)}, {"level", 1}, {"point", 0}};
        equipList.push_back(equip);
        newEquips.push_back(equip);
        seqnos.push_back(equip["seqno"]);
    }
    if (!newEquips.empty()) {
        reply.pushes.emplace_back("NtfEquip", json{{"my_equip", newEquips}});
        reply.fields["equips"] = seqnos;
    }

    json heroes = json::array();
    for (const json& gid : row->value("heroes", json::array())) {
        heroes.push_back(addNewHero(*player, jsonInt(gid), ctx.catalogue));
        if (ctx.catalogue)
            if (const auto* cfg = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(gid));
                cfg && !gained(*player, cfg->Code))
                arrayField(*player, "hero_gain").push_back(cfg->Code);
    }
    if (!heroes.empty()) reply.fields["my_hero"] = heroes;

    used.push_back(sent);
    ctx.world.markDirty();
    ctx.log.info("user {}: gift code used", userId);
    return reply;
}

Reply onSetUserOption(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const json option = request.value("user_option", json::object());
    json& stored = (*player)["user_option"];
    if (!stored.is_object()) stored = json::object();
    if (option.contains("bit_flag")) stored["bit_flag"] = jsonInt(option["bit_flag"], 0);
    if (option.contains("country") && option["country"].is_string()) stored["country"] = option["country"];
    ctx.world.markDirty();
    return {};
}

void registerLoginProfileHandlers(HandlerTable& table) {
    table.push_back(
        {.request = "ReqUserRename", .needsLogin = true, .handler = &withKeyValues<&onUserRename>});
    table.push_back({.request = "ReqGiftCode", .needsLogin = true, .handler = &onGiftCode});
    table.push_back({.request = "ReqSetUserOption", .needsLogin = true, .handler = &onSetUserOption});
}

}  // namespace standin
