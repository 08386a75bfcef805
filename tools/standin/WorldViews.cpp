#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <utility>

#include "tools/standin/World.h"

namespace standin {
using nlohmann::json;

namespace {

std::int64_t intOf(const json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    return it == object.end() ? fallback : jsonInt(*it, fallback);
}

// The object under key; an empty object when absent or of another kind.
const json& objectIn(const json& object, const char* key) {
    static const json empty = json::object();
    if (!object.is_object()) return empty;
    const auto it = object.find(key);
    return it == object.end() || !it->is_object() ? empty : *it;
}

std::string stringOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() || !it->is_string() ? std::string() : it->get<std::string>();
}

// The objects of the list under key.
std::vector<const json*> objectsIn(const json& object, const char* key) {
    std::vector<const json*> out;
    if (!object.is_object()) return out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const json& entry : *it)
        if (entry.is_object()) out.push_back(&entry);
    return out;
}

}  // namespace

std::int64_t HeroView::seqno() const {
    return intOf(*hero_, "seqno", 0);
}
std::int64_t HeroView::uuid() const {
    return intOf(*hero_, "uuid", seqno());
}
std::int64_t HeroView::gid() const {
    return intOf(*hero_, "gid", 0);
}
std::int64_t HeroView::level(std::int64_t absent) const {
    return intOf(*hero_, "level", absent);
}
std::int64_t HeroView::power() const {
    return intOf(*hero_, "hero_power", 0);
}
std::int64_t HeroView::pieceIn(int slot) const {
    return intOf(*hero_, ("equip_" + std::to_string(slot)).c_str(), 0);
}

std::vector<HeroView> playerHeroes(const json& player) {
    std::vector<HeroView> out;
    for (const json* hero : objectsIn(player, "my_hero")) out.emplace_back(*hero);
    return out;
}

std::optional<HeroView> heroBySeqno(const json& player, std::int64_t seqno) {
    for (const HeroView& hero : playerHeroes(player))
        if (hero.seqno() == seqno) return hero;
    return std::nullopt;
}

std::optional<HeroView> heroByUuid(const json& player, std::int64_t uuid) {
    for (const HeroView& hero : playerHeroes(player))
        if (hero.uuid() == uuid) return hero;
    return std::nullopt;
}

std::optional<PieceView> pieceOf(const json& player, std::int64_t seqno) {
    for (const json* piece : objectsIn(player, "my_equip"))
        if (intOf(*piece, "seqno", 0) == seqno)
            return PieceView{
                .seqno = seqno, .gid = intOf(*piece, "gid", 0), .level = intOf(*piece, "level", 0)};
    return std::nullopt;
}

std::vector<PieceView> piecesWornBy(const json& player, const HeroView& hero) {
    std::vector<PieceView> out;
    for (int slot = 1; slot <= kEquipSlots; ++slot)
        if (const std::int64_t seqno = hero.pieceIn(slot); seqno > 0)
            if (auto piece = pieceOf(player, seqno)) out.push_back(*piece);
    return out;
}

std::vector<std::int64_t> teamSeqnos(const json& player, std::int64_t teamType) {
    std::vector<std::pair<std::int64_t, std::int64_t>> members;  // (position, seqno)
    for (const json* team : objectsIn(player, "teams")) {
        if (intOf(*team, "team", 0) != teamType) continue;
        for (const json* m : objectsIn(*team, "team_heros"))
            members.emplace_back(intOf(*m, "position", 0), intOf(*m, "seqno", 0));
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> out;
    for (const auto& [position, seqno] : members) out.push_back(seqno);
    return out;
}

std::int64_t UserView::userId() const {
    return intOf(*user_, "user_id", 0);
}
std::string UserView::name() const {
    return stringOf(*user_, "name");
}
std::int64_t UserView::avatar(std::int64_t absent) const {
    return intOf(*user_, "avatar", absent);
}
std::int64_t UserView::level(std::int64_t absent) const {
    return intOf(*user_, "usr_lvl", absent);
}
std::int64_t UserView::vipLevel() const {
    return intOf(*user_, "vip_lvl", 0);
}
std::int64_t UserView::bornServer(std::int64_t absent) const {
    return intOf(*user_, "born_srvr", absent);
}

UserView userOf(const json& player) {
    return UserView(objectIn(player, "user"));
}

MembershipView membershipOf(const json& player) {
    const json& ally = objectIn(player, "my_ally");
    return {.allyId = intOf(ally, "ally_id", 0),
            .rank = intOf(ally, "ally_rank", 0),
            .opTime = intOf(ally, "op_time", 0),
            .activity = intOf(ally, "activity", 0),
            .allyPoint = intOf(ally, "ally_point", 0)};
}

std::int64_t unionIdOf(const json& unionRecord) {
    return intOf(objectIn(unionRecord, "ally"), "ally_id", 0);
}
std::int64_t unionLevelOf(const json& unionRecord) {
    return intOf(objectIn(unionRecord, "ally"), "level", 1);
}
std::string unionNameOf(const json& unionRecord) {
    return stringOf(objectIn(unionRecord, "ally"), "name");
}

std::int64_t MailView::briefInt(const char* key) const {
    return intOf(objectIn(*mail_, "brief"), key, 0);
}
std::int64_t MailView::folder() const {
    return intOf(*mail_, "folder", 1);
}
std::int64_t MailView::seqno() const {
    return briefInt("seqno");
}
std::int64_t MailView::flag() const {
    return briefInt("flag");
}
std::int64_t MailView::expired() const {
    return briefInt("expired");
}

std::vector<MailView> mailsOf(const json& player) {
    std::vector<MailView> out;
    for (const json* mail : objectsIn(player, "mails")) out.emplace_back(*mail);
    return out;
}

std::int64_t diamondsOf(const json& player) {
    return intOf(player, "diamond", 0);
}

std::optional<std::int64_t> currentNodeOf(const json& player) {
    if (!player.is_object()) return std::nullopt;
    const auto block = player.find("block");
    if (block == player.end() || !block->is_object() || !block->contains("cur_node")) return std::nullopt;
    return jsonInt((*block)["cur_node"], 0);
}

std::vector<std::int64_t> friendIdsOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json* f : objectsIn(player, "friends")) out.push_back(intOf(*f, "user_id", 0));
    return out;
}

bool hasFriend(const json& player, std::int64_t userId) {
    for (const json* f : objectsIn(player, "friends"))
        if (intOf(*f, "user_id", 0) == userId) return true;
    return false;
}

std::int64_t clearedNodeOf(const json& player) {
    return intOf(objectIn(player, "block"), "clr_node", 0);
}

}  // namespace standin
