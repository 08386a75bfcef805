/*
 * Turns raw player and union records into display records and builds the name texts that lists
 * show. Record fields are read through one helper that answers nil when the record is not a table,
 * so the defaults apply without a check at the caller. The functions share no state and need no
 * order of calls.
 */
#include "game/ui/UserLabels.h"

#include "engine/ui/Text.h"

namespace zq {

namespace {
constexpr std::string_view kNewPlayer = "新玩家";
constexpr std::string_view kArenaGuard = "竞技场守卫";
constexpr int64_t kArenaGuardIds = 10;

Value fieldOf(const Value& record, std::string_view key) {
    return record.isTable() ? record.get(key) : Value();
}
}  // namespace

GameUserInfo getGameUserInfo(const TextLookup& text, const Value& user) {
    GameUserInfo info;
    const Value id = fieldOf(user, "user_id");
    info.user_id = id.asInt(0);
    // The id decides, not the name: without one the player counts as new, an id up to 9 is an
    // arena guard, and from 10 on the record's own name is used, even an empty one.
    if (id.isNil())
        info.name = text.lan(kNewPlayer);
    else if (info.user_id < kArenaGuardIds)
        info.name = text.lan(kArenaGuard);
    else
        info.name = fieldOf(user, "name").asString();
    info.avatar = fieldOf(user, "avatar").asInt(0);
    info.usr_lvl = fieldOf(user, "usr_lvl").asInt(0);
    info.vip_lvl = fieldOf(user, "vip_lvl").asInt(0);
    info.born_srvr = fieldOf(user, "born_srvr").asInt(0);
    return info;
}

GameAllyInfo getGameAllyInfo(const Value& ally) {
    GameAllyInfo info;
    info.ally_id = fieldOf(ally, "ally_id").asInt(0);
    // Only a nil name keeps the default "--"; an empty one replaces it.
    if (const Value name = fieldOf(ally, "name"); !name.isNil()) info.name = name.asString();
    info.flag = fieldOf(ally, "flag").asString();
    info.level = fieldOf(ally, "level").asInt(0);
    info.avatar = fieldOf(ally, "avatar").asInt(0);
    info.language = fieldOf(ally, "language").asInt(0);
    return info;
}

void setUserName(const TextLookup& text, eng::Node* label, std::string_view name) {
    if (auto* t = dynamic_cast<eng::Text*>(label)) t->setString(getOtherUserName(text, name));
}

std::string getOtherUserName(const TextLookup& text, std::string_view name) {
    return name.empty() ? text.lan(kNewPlayer) : std::string(name);
}

std::string getUnionNameByParams(std::string_view tag, std::string_view name, int mode) {
    // Tag "AB" with name "Wolf" gives "[AB]" in mode 2 and "[AB]Wolf" otherwise; without a tag the
    // name is dropped too.
    if (mode == 2) return tag.empty() ? "[--]" : "[" + std::string(tag) + "]";
    return tag.empty() ? "--" : "[" + std::string(tag) + "]" + std::string(name);
}

void sendErrorToServer(const Value&) {}

}  // namespace zq
