// Tutorial progress.
//
// Rules of this server:
//   Records     a key-value record is {cat, key, val}, all three present and integers; category 0 holds
//               only key 1 (the main tutorial record). The server keeps the last value per (cat, key) in
//               the player's key_value, which the login reply returns whole.
//   ReqUserKeyValue  key_value: a list of records, saved all or none; a list with a record that breaks the
//               rules above is refused with kKeyValueMalformed and nothing is kept. The reply is empty.
//   Actions     the action requests that carry key_value (the fight, summon, team, equip, level-up, item,
//               rename and tower requests) save it through saveActionKeyValues once the action succeeded;
//               a malformed list there is left out (logged) and the action stands.

#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/HandlerTypes.h"

#include <algorithm>

namespace standin {
namespace {

using json = nlohmann::json;

inline constexpr std::uint32_t kKeyValueMalformed = 5801;

bool wellFormed(const json& list) {
    if (!list.is_array()) return false;
    return std::all_of(list.begin(), list.end(), [](const json& r) {
        if (!r.is_object()) return false;
        for (const char* f : {"cat", "key", "val"})
            if (!r.contains(f) || !r[f].is_number_integer()) return false;
        return r["cat"].get<std::int64_t>() != 0 || r["key"].get<std::int64_t>() == 1;
    });
}

void keep(json& player, const json& list) {
    json& stored = player["key_value"];
    if (!stored.is_array()) stored = json::array();
    for (const json& e : list) {
        const json record = {{"cat", e["cat"]}, {"key", e["key"]}, {"val", e["val"]}};
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const json& s) {
            return s.is_object() && s.value("cat", json()) == e["cat"] && s.value("key", json()) == e["key"];
        });
        if (same != stored.end())
            *same = record;
        else
            stored.push_back(record);
    }
}

}  // namespace

void saveActionKeyValues(HandlerContext& ctx, const json& request) {
    if (!request.is_object() || !request.contains("key_value")) return;
    const json& list = request["key_value"];
    if (list.is_array() && list.empty()) return;
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player) return;
    if (!wellFormed(list)) {
        ctx.log.info("key_value of an action left out: malformed {}", list.dump());
        return;
    }
    keep(*player, list);
    ctx.world.markDirty();
}

Reply onUserKeyValue(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const json list = request.is_object() ? request.value("key_value", json::array()) : json();
    if (!wellFormed(list)) return {.result = kKeyValueMalformed};
    keep(*player, list);
    ctx.world.markDirty();
    return {};
}

void registerTutorialHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqUserKeyValue", .needsLogin = true, .handler = &onUserKeyValue});
}

}  // namespace standin
