/*
 * Turns the loosely typed JSON of players, unions, events and the world root into typed reads that
 * do not change it. The small helpers at the top fetch a nested object, list or string and answer
 * with an empty one when the field is absent or of another kind, so lookups can be chained without
 * checks in between. Views such as HeroView read through to the record they were built from, and
 * several results carry pointers into it, so that JSON must outlive them. HolidayEventView
 * differs: it owns a copy of the event whose times have been shifted to the current period.
 */
#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "tools/standin/World.h"

namespace standin {
using nlohmann::json;

namespace {

// The object under key; an empty object when absent or of another kind.
const json& objectIn(const json& object, const char* key) {
    // Static because a reference to it is returned: callers and the views built on it may hold it
    // for as long as they like.
    static const json empty = json::object();
    if (!object.is_object()) return empty;
    const auto it = object.find(key);
    return it == object.end() || !it->is_object() ? empty : *it;
}

// The list under key; an empty list when absent or of another kind.
const json& arrayIn(const json& object, const char* key) {
    // Shared by all callers for the same reason as the empty object above; a loop over it simply
    // runs zero times.
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    const auto it = object.find(key);
    return it == object.end() || !it->is_array() ? empty : *it;
}

// Entries go through jsonInt, so a stored "7" matches 7. An entry that cannot be read counts as 0.
bool listHolds(const json& list, std::int64_t n) {
    for (const json& v : list)
        if (jsonInt(v, 0) == n) return true;
    return false;
}

// Strings are not converted from other kinds: a number under key gives an empty string, the same
// answer as an absent field.
std::string stringOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() || !it->is_string() ? std::string() : it->get<std::string>();
}

// The objects of the list under key.
std::vector<const json*> objectsIn(const json& object, const char* key) {
    // The pointers lead into the list itself and keep its order. Entries that are no objects are
    // dropped, so an index in the result need not be the index in the list; code that needs the
    // stored place walks the list directly.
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
    return fieldInt(*hero_, "seqno", 0);
}
std::int64_t HeroView::uuid() const {
    // A hero without a readable uuid is known by its seqno: one with seqno 7 and no uuid answers
    // 7, and heroByUuid finds it under 7.
    return fieldInt(*hero_, "uuid", seqno());
}
std::int64_t HeroView::gid() const {
    return fieldInt(*hero_, "gid", 0);
}
// The caller picks the value for a missing or malformed level, since no single default suits every
// use; the other getters with an absent parameter work the same way.
std::int64_t HeroView::level(std::int64_t absent) const {
    return fieldInt(*hero_, "level", absent);
}
std::int64_t HeroView::power() const {
    return fieldInt(*hero_, "hero_power", 0);
}
std::int64_t HeroView::pieceIn(int slot) const {
    // The slot number becomes part of the key, so slot 3 reads "equip_3". The temporary string
    // lives until fieldInt has returned.
    return fieldInt(*hero_, ("equip_" + std::to_string(slot)).c_str(), 0);
}

// Keeps the order of "my_hero", which decides the winner in the searches below when two heroes
// share a number.
std::vector<HeroView> playerHeroes(const json& player) {
    std::vector<HeroView> out;
    for (const json* hero : objectsIn(player, "my_hero")) out.emplace_back(*hero);
    return out;
}

// The first match wins. The returned view stays usable after the temporary vector is gone, because
// it refers to the hero's JSON in player and not to the vector.
std::optional<HeroView> heroBySeqno(const json& player, std::int64_t seqno) {
    for (const HeroView& hero : playerHeroes(player))
        if (hero.seqno() == seqno) return hero;
    return std::nullopt;
}

// Compares through HeroView::uuid, so the fallback to seqno takes part in the search.
std::optional<HeroView> heroByUuid(const json& player, std::int64_t uuid) {
    for (const HeroView& hero : playerHeroes(player))
        if (hero.uuid() == uuid) return hero;
    return std::nullopt;
}

// Copies the numbers out, so the result does not follow later changes to the piece. A field that
// cannot be read becomes 0.
PieceView pieceViewOf(const json& piece) {
    return {.seqno = fieldInt(piece, "seqno", 0),
            .gid = fieldInt(piece, "gid", 0),
            .level = fieldInt(piece, "level", 0),
            .point = fieldInt(piece, "point", 0)};
}

std::optional<PieceView> pieceOf(const json& player, std::int64_t seqno) {
    // Pieces are numbered from 1: a record without a seqno reads as 0 and is never the one asked for.
    if (seqno == 0) return std::nullopt;
    // Scans "my_equip" in order and takes the first record with the number.
    for (const json* piece : objectsIn(player, "my_equip"))
        if (fieldInt(*piece, "seqno", 0) == seqno) return pieceViewOf(*piece);
    return std::nullopt;
}

// A bare slot reads as 0, so without the check for 0 the search would return the first hero with
// an empty slot.
std::optional<HeroView> heroWearing(const json& player, std::int64_t seqno) {
    if (seqno == 0) return std::nullopt;
    for (const HeroView& hero : playerHeroes(player))
        for (int slot = 1; slot <= kEquipSlots; ++slot)
            if (hero.pieceIn(slot) == seqno) return hero;
    return std::nullopt;
}

// Follows slot order but leaves out bare slots and slots whose number has no record in "my_equip".
// With pieces 5 and 9 in slots 1 and 3, the result has two entries, so an index here is not a slot
// number.
std::vector<PieceView> piecesWornBy(const json& player, const HeroView& hero) {
    std::vector<PieceView> out;
    for (int slot = 1; slot <= kEquipSlots; ++slot)
        if (const std::int64_t seqno = hero.pieceIn(slot); seqno > 0)
            if (auto piece = pieceOf(player, seqno)) out.push_back(*piece);
    return out;
}

// Collects the members of each team record with this type and returns their seqnos by position.
// Members at positions 3, 1, 3 with seqnos 10, 20, 30 come out as 20, 10, 30.
std::vector<std::int64_t> teamSeqnos(const json& player, std::int64_t teamType) {
    std::vector<std::pair<std::int64_t, std::int64_t>> members;  // (position, seqno)
    for (const json* team : objectsIn(player, "teams")) {
        if (fieldInt(*team, "team", 0) != teamType) continue;
        for (const json* m : objectsIn(*team, "team_heros"))
            members.emplace_back(fieldInt(*m, "position", 0), fieldInt(*m, "seqno", 0));
    }
    // A stable sort keeps the stored order of members that share a position, so the result is the
    // same on each call.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> out;
    for (const auto& [position, seqno] : members) out.push_back(seqno);
    return out;
}

std::int64_t UserView::userId() const {
    return fieldInt(*user_, "user_id", 0);
}
std::string UserView::name() const {
    return stringOf(*user_, "name");
}
std::int64_t UserView::avatar(std::int64_t absent) const {
    return fieldInt(*user_, "avatar", absent);
}
std::int64_t UserView::level(std::int64_t absent) const {
    return fieldInt(*user_, "usr_lvl", absent);
}
std::int64_t UserView::vipLevel() const {
    return fieldInt(*user_, "vip_lvl", 0);
}
std::int64_t UserView::bornServer(std::int64_t absent) const {
    return fieldInt(*user_, "born_srvr", absent);
}

// Without a "user" object the view rests on the shared empty object, and its getters give their
// defaults.
UserView userOf(const json& player) {
    return UserView(objectIn(player, "user"));
}

// Pairs each player with the number in its key. The default nlohmann object sorts keys as text, so
// "10" comes before "9"; callers that need numeric order must sort. A key that does not start with
// a number gives 0.
std::vector<std::pair<std::int64_t, const json*>> worldPlayers(const json& root) {
    std::vector<std::pair<std::int64_t, const json*>> out;
    for (const auto& [key, player] : objectIn(root, "players").items())
        if (player.is_object()) out.emplace_back(std::strtoll(key.c_str(), nullptr, 10), &player);
    return out;
}
// Finds the player directly by its decimal key, as World::findPlayer does, but works on a const
// root and accepts one without a "players" object.
const json* worldPlayerOf(const json& root, std::int64_t userId) {
    const json& players = objectIn(root, "players");
    const auto it = players.find(std::to_string(userId));
    return it == players.end() || !it->is_object() ? nullptr : &*it;
}

// A player without "my_ally" gets zeros throughout, so an allyId of 0 is how a missing record
// shows.
MembershipView membershipOf(const json& player) {
    const json& ally = objectIn(player, "my_ally");
    return {.allyId = fieldInt(ally, "ally_id", 0),
            .rank = fieldInt(ally, "ally_rank", 0),
            .opTime = fieldInt(ally, "op_time", 0),
            .activity = fieldInt(ally, "activity", 0),
            .allyPoint = fieldInt(ally, "ally_point", 0),
            .rejoinAfter = fieldInt(ally, "rejoin_after", 0)};
}

// Id, level, name and flag lie in the nested "ally" object, while activity, point, funds, manor
// and the next_ counters lie on the union record itself.
std::int64_t UnionView::id() const {
    return fieldInt(objectIn(*u_, "ally"), "ally_id", 0);
}
std::int64_t UnionView::level() const {
    // A missing level counts as 1, unlike the id, which falls back to 0.
    return fieldInt(objectIn(*u_, "ally"), "level", 1);
}
std::string UnionView::name() const {
    return stringOf(objectIn(*u_, "ally"), "name");
}
std::string UnionView::flag() const {
    return stringOf(objectIn(*u_, "ally"), "flag");
}
std::int64_t UnionView::activity() const {
    return fieldInt(*u_, "activity", 0);
}
std::int64_t UnionView::point() const {
    return fieldInt(*u_, "point", 0);
}
std::int64_t UnionView::funds() const {
    return fieldInt(*u_, "funds", 0);
}
std::int64_t UnionView::manor() const {
    return fieldInt(*u_, "manor", 0);
}
// Falls back to 1, so numbering starts at 1 on a record that has no counter yet; nextBossIdx does
// the same.
std::int64_t UnionView::nextLogSeqno() const {
    return fieldInt(*u_, "next_log_seqno", 1);
}
std::int64_t UnionView::nextBossIdx() const {
    return fieldInt(*u_, "next_boss_idx", 1);
}

// Each application is copied into plain numbers, so the result stays usable when the list is
// edited afterwards.
std::vector<UnionApplyView> UnionView::applies() const {
    std::vector<UnionApplyView> out;
    for (const json* a : objectsIn(*u_, "applies")) out.push_back(unionApplyOf(*a));
    return out;
}
UnionQualificationView UnionView::qualification() const {
    const json& q = objectIn(*u_, "qualification");
    // Only a JSON true counts: 1 or "true" reads as false. The kind is checked before get<bool>,
    // which would throw on another kind.
    const auto autoApprove = q.find("auto_approve");
    return {.autoApprove = autoApprove != q.end() && autoApprove->is_boolean() && autoApprove->get<bool>(),
            .level = fieldInt(q, "level", 0),
            .power = fieldInt(q, "power", 0)};
}
UnionApplyView unionApplyOf(const json& apply) {
    return {.userId = fieldInt(apply, "user_id", 0), .expired = fieldInt(apply, "expired", 0)};
}
// Slots are object keys, so slot 2 is looked up as "2". No record gives nullopt, which keeps it
// apart from a record whose score is 0.
std::optional<UnionBossTopView> UnionView::bossTop(std::int64_t slot) const {
    const json& tops = objectIn(*u_, "boss_top");
    const auto it = tops.find(std::to_string(slot));
    if (it == tops.end() || !it->is_object()) return std::nullopt;
    return UnionBossTopView{.score = fieldInt(*it, "score", 0), .record = &*it};
}
// Each entry pairs its seqno with a pointer to the full record, which spares a copy but ties the
// result to the union's JSON.
std::vector<UnionLogEntry> UnionView::log() const {
    std::vector<UnionLogEntry> out;
    for (const json* e : objectsIn(*u_, "log"))
        out.push_back({.seqno = fieldInt(*e, "seqno", 0), .record = e});
    return out;
}
// Gives the stored object itself, for callers that need more than the single getters, or the
// shared empty one when absent.
const json& UnionView::allyRecord() const {
    return objectIn(*u_, "ally");
}
std::string UnionView::declaration() const {
    return stringOf(*u_, "declaration");
}
std::string UnionView::bbs() const {
    return stringOf(*u_, "bbs");
}

// nullopt means the slot has no boss record; a record with unreadable fields still gives a view,
// with zeros in it.
std::optional<UnionBossView> UnionView::boss(std::int64_t slot) const {
    const json& bosses = objectIn(*u_, "bosses");
    const auto it = bosses.find(std::to_string(slot));
    if (it == bosses.end() || !it->is_object()) return std::nullopt;
    return UnionBossView{.boss = fieldInt(*it, "boss", 0), .expired = fieldInt(*it, "expired", 0)};
}

std::vector<UnionBossLogEntry> UnionView::bossLog(std::int64_t slot) const {
    std::vector<UnionBossLogEntry> out;
    // "boss_log" maps a slot to its list of fights. The temporary key only has to last for the
    // call, because objectsIn returns its own vector.
    for (const json* e : objectsIn(objectIn(*u_, "boss_log"), std::to_string(slot).c_str())) {
        // The report is optional: its pointer is null when the field is absent, so callers must
        // test it before use.
        const auto report = e->find("report");
        out.push_back({.idx = fieldInt(*e, "idx", 0),
                       .userId = fieldInt(*e, "user_id", 0),
                       .score = fieldInt(*e, "score", 0),
                       .report = report == e->end() ? nullptr : &*report});
    }
    return out;
}

// Each entry is kept, an unreadable one as 0, so positions in the result match positions in the
// stored list.
std::vector<std::int64_t> UnionView::warGods() const {
    std::vector<std::int64_t> out;
    for (const json& id : arrayIn(*u_, "war_gods")) out.push_back(jsonInt(id, 0));
    return out;
}

WarGodSlotView warGodSlotOf(const json& slot) {
    return {.slot = fieldInt(slot, "slot", 0),
            .userId = fieldInt(slot, "user_id", 0),
            .expired = fieldInt(slot, "expired", 0)};
}

// These three shortcuts go through UnionView, so the defaults for a bare union record, 0, 1 and an
// empty name, are kept in one place.
std::int64_t unionIdOf(const json& unionRecord) {
    return UnionView(unionRecord).id();
}
std::int64_t unionLevelOf(const json& unionRecord) {
    return UnionView(unionRecord).level();
}
std::string unionNameOf(const json& unionRecord) {
    return UnionView(unionRecord).name();
}

// Entries that are no objects are skipped and the rest keep their order. Expired invitations are
// not filtered out here; each carries its time for the caller to judge.
std::vector<UnionInviteView> invitesOf(const json& player) {
    std::vector<UnionInviteView> out;
    for (const json* i : objectsIn(player, "ally_invites")) out.push_back(unionInviteOf(*i));
    return out;
}

UnionInviteView unionInviteOf(const json& invite) {
    return {.allyId = fieldInt(invite, "ally_id", 0), .expired = fieldInt(invite, "expired", 0)};
}

std::int64_t UnionBossDayView::day() const {
    return fieldInt(*day_, "day", 0);
}
std::int64_t UnionBossDayView::fights() const {
    return fieldInt(*day_, "fights", 0);
}
// Counts per slot sit in the nested "slots" object under the slot's decimal text, so a slot
// without a count reads as 0. fights reads a separate number on the record and is not summed from
// these.
std::int64_t UnionBossDayView::fightsOn(std::int64_t slot) const {
    return fieldInt(objectIn(*day_, "slots"), std::to_string(slot).c_str(), 0);
}

// The counts are returned as stored; this code does not compare the recorded day with the current
// one, so callers must look at day themselves.
UnionBossDayView unionBossDayOf(const json& player) {
    return UnionBossDayView(objectIn(player, "ally_boss"));
}

// "powers" is a single number, while powerListSumOf adds up the list "power". The two fields are
// read independently and nothing here keeps them equal.
std::int64_t powersOf(const json& player) {
    return fieldInt(player, "powers", 0);
}
std::int64_t powerListSumOf(const json& player) {
    std::int64_t sum = 0;
    // Entries that are no integers add nothing: [100, "50", null] sums to 150.
    for (const json& p : arrayIn(player, "power")) sum += jsonInt(p, 0);
    return sum;
}
std::int64_t onlineTimeOf(const json& player) {
    return fieldInt(player, "online_time", 0);
}

// seqno, flag and expired lie in the mail's nested "brief" object and share this helper; the
// folder lies on the mail itself.
std::int64_t MailView::briefInt(const char* key) const {
    return fieldInt(objectIn(*mail_, "brief"), key, 0);
}
std::int64_t MailView::folder() const {
    // A mail without a folder counts as being in folder 1.
    return fieldInt(*mail_, "folder", 1);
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

// The views refer to the entries of "mails", so adding or removing mails can invalidate them.
std::vector<MailView> mailsOf(const json& player) {
    std::vector<MailView> out;
    for (const json* mail : objectsIn(player, "mails")) out.emplace_back(*mail);
    return out;
}

std::int64_t diamondsOf(const json& player) {
    return fieldInt(player, "diamond", 0);
}

// Tells a missing node from a stored one: without "cur_node" the result is nullopt, while a value
// that cannot be read gives 0. BlockView::currentNode gives 0 in both cases.
std::optional<std::int64_t> currentNodeOf(const json& player) {
    if (!player.is_object()) return std::nullopt;
    const auto block = player.find("block");
    // The contains check has to come first, because operator[] on const JSON requires the key to
    // exist.
    if (block == player.end() || !block->is_object() || !block->contains("cur_node")) return std::nullopt;
    return jsonInt((*block)["cur_node"], 0);
}

// A friend entry without a readable user_id stays in the list as 0.
std::vector<std::int64_t> friendIdsOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json* f : objectsIn(player, "friends")) out.push_back(fieldInt(*f, "user_id", 0));
    return out;
}

// Searches the entries directly and stops at the first match, without building the list
// friendIdsOf returns.
bool hasFriend(const json& player, std::int64_t userId) {
    for (const json* f : objectsIn(player, "friends"))
        if (fieldInt(*f, "user_id", 0) == userId) return true;
    return false;
}

std::int64_t LabyrinthMapView::mapNo(std::int64_t absent) const {
    return fieldInt(*map_, "cur_map", absent);
}
// The current level is "cur_level"; the field named "level" is the list of levels that nodeCount
// and nodeKind index.
std::int64_t LabyrinthMapView::level() const {
    return fieldInt(*map_, "cur_level", 0);
}
std::int64_t LabyrinthMapView::node() const {
    return fieldInt(*map_, "cur_node", 0);
}
std::int64_t LabyrinthMapView::status(std::int64_t absent) const {
    return fieldInt(*map_, "status", absent);
}
std::int64_t LabyrinthMapView::heroLevel() const {
    return fieldInt(*map_, "hero_lvl", 1);
}
// Levels count from 1, so level 1 is levels[0]. With three levels, 0 and 4 both give 0 nodes.
std::size_t LabyrinthMapView::nodeCount(std::int64_t level) const {
    const json& levels = arrayIn(*map_, "level");
    // Testing level < 1 first keeps a negative number from turning into a huge one in the cast to
    // size_t.
    if (level < 1 || static_cast<std::size_t>(level) > levels.size()) return 0;
    return arrayIn(levels[static_cast<std::size_t>(level - 1)], "nodes").size();
}
// Node numbers also count from 1: node 2 of level 1 is levels[0]["nodes"][1]. A level or node out
// of range gives 0, as does an entry that cannot be read.
std::int64_t LabyrinthMapView::nodeKind(std::int64_t level, std::int64_t node) const {
    const json& levels = arrayIn(*map_, "level");
    if (level < 1 || static_cast<std::size_t>(level) > levels.size()) return 0;
    const json& nodes = arrayIn(levels[static_cast<std::size_t>(level - 1)], "nodes");
    if (node < 1 || static_cast<std::size_t>(node) > nodes.size()) return 0;
    return jsonInt(nodes[static_cast<std::size_t>(node - 1)], 0);
}

// Tests only that the field is there. If it holds something other than an object, map still gives
// a view on the empty object.
bool LabyrinthRunView::hasMap() const {
    return run_->is_object() && run_->contains("map");
}
LabyrinthMapView LabyrinthRunView::map() const {
    return LabyrinthMapView(objectIn(*run_, "map"));
}
std::int64_t LabyrinthRunView::expired() const {
    return fieldInt(*run_, "expired", 0);
}
std::int64_t LabyrinthRunView::seed() const {
    return fieldInt(*run_, "seed", 0);
}
std::int64_t LabyrinthRunView::season() const {
    return fieldInt(*run_, "season", 0);
}
// Reads "cur_node" on the run itself, a different field from the one inside "map" that
// LabyrinthMapView::node reads.
std::int64_t LabyrinthRunView::seededNode() const {
    return fieldInt(*run_, "cur_node", 0);
}
// Lets callers tell a run without a season from one whose season is 0, which season alone cannot
// show.
bool LabyrinthRunView::hasSeason() const {
    return run_->is_object() && run_->contains("season");
}
std::optional<std::int64_t> LabyrinthRunView::loaded() const {
    if (!run_->is_object()) return std::nullopt;
    const auto it = run_->find("loaded");
    // A stored null counts as absent. Another value that is no integer gives 0, not nullopt.
    if (it == run_->end() || it->is_null()) return std::nullopt;
    return jsonInt(*it, 0);
}
// The same object that map wraps, handed out raw for callers that need the whole record.
const json& LabyrinthRunView::mapRecord() const {
    return objectIn(*run_, "map");
}
// This and the list accessors below return the stored list unfiltered, so entries may be of
// another kind than expected. The per-entry readers such as rosterHeroOf cope with that by falling
// back to defaults.
const json& LabyrinthRunView::enemies() const {
    return arrayIn(*run_, "lab_npc");
}
const json& LabyrinthRunView::shops() const {
    return arrayIn(*run_, "lab_shop");
}
const json& LabyrinthRunView::hireOffers() const {
    return arrayIn(*run_, "lab_pending_hero");
}
const json& LabyrinthRunView::roster() const {
    return arrayIn(*run_, "lab_hero");
}
const json& LabyrinthRunView::treasures() const {
    return arrayIn(*run_, "lab_buff");
}
const json& LabyrinthRunView::treasureOffer() const {
    return arrayIn(*run_, "lab_pending_buff");
}

std::int64_t LabyrinthShopView::level() const {
    return fieldInt(*shop_, "level", 0);
}
std::int64_t LabyrinthShopView::node() const {
    return fieldInt(*shop_, "node", 0);
}
// "has_buy" is the number bought and "can_buy" the limit. Both are only reported; comparing them
// is left to the caller.
LabyrinthGood labyrinthGoodOf(const json& good) {
    return {.pos = fieldInt(good, "pos", 0),
            .bought = fieldInt(good, "has_buy", 0),
            .limit = fieldInt(good, "can_buy", 0)};
}

LabyrinthRosterHero rosterHeroOf(const json& entry) {
    return {.slot = fieldInt(entry, "slot", 0),
            .hasHp = entry.is_object() && entry.contains("cur_hp"),
            .curHp = fieldInt(entry, "cur_hp", 0),
            .maxHp = fieldInt(entry, "max_hp", 0),
            .fury = fieldInt(entry, "cur_fury", 0),
            .owner = fieldInt(entry, "owner", 0),
            .heroId = fieldInt(entry, "hero_id", 0),
            .heroLevel = fieldInt(entry, "hero_level", 1)};
}

std::int64_t LabyrinthEnemyView::node() const {
    return fieldInt(*enemy_, "node", 0);
}
// "level" is read apart from "hero_level", which heroLevel returns and which falls back to 1
// instead of 0.
std::int64_t LabyrinthEnemyView::level() const {
    return fieldInt(*enemy_, "level", 0);
}
std::int64_t LabyrinthEnemyView::heroLevel() const {
    return fieldInt(*enemy_, "hero_level", 1);
}
// Walks the raw list instead of using objectsIn, because place is the position in the stored list.
// A list of hero, null, hero gives places 1 and 3, not 1 and 2.
std::vector<LabyrinthEnemyHero> LabyrinthEnemyView::team() const {
    std::vector<LabyrinthEnemyHero> out;
    const json& team = arrayIn(*enemy_, "team_hero");
    for (std::size_t i = 0; i < team.size(); ++i) {
        const json& h = team[i];
        if (!h.is_object()) continue;
        out.push_back({.place = static_cast<std::int64_t>(i + 1),
                       .gid = fieldInt(h, "gid", 0),
                       .hasHp = h.contains("cur_hp"),
                       .curHp = fieldInt(h, "cur_hp", 0),
                       .fury = fieldInt(h, "cur_fury", 0),
                       .power = fieldInt(h, "hero_power", 0)});
    }
    return out;
}
const json& LabyrinthEnemyView::bonus() const {
    return arrayIn(*enemy_, "bonus");
}

// Returns the first offer for the level, built as a new value; nullopt means the run has no offer
// there.
std::optional<LabyrinthHireOffer> labyrinthHireOf(const json& run, std::int64_t level) {
    for (const json* o : objectsIn(run, "lab_pending_hero")) {
        if (fieldInt(*o, "level", 0) != level) continue;
        LabyrinthHireOffer offer{.level = level, .heroGids = {}, .heroPowers = {}};
        for (const json& gid : arrayIn(*o, "hero_gid")) offer.heroGids.push_back(gid);
        // Powers are read one for one, an unreadable one as 0, so their positions stay those of
        // the stored list.
        for (const json& power : arrayIn(*o, "hero_pwr")) offer.heroPowers.push_back(jsonInt(power, 0));
        return offer;
    }
    return std::nullopt;
}

std::int64_t ArenaUserView::seasonBegin() const {
    return fieldInt(*user_, "season_bgn", 0);
}
// point and rank take the caller's default, so a user without a record need not look like one with
// 0 points or rank 0.
std::int64_t ArenaUserView::point(std::int64_t absent) const {
    return fieldInt(*user_, "point", absent);
}
std::int64_t ArenaUserView::rank(std::int64_t absent) const {
    return fieldInt(*user_, "rank", absent);
}
std::int64_t ArenaUserView::freeTickets() const {
    return fieldInt(*user_, "ticket_cur", 0);
}
std::int64_t ArenaUserView::ticketReset() const {
    return fieldInt(*user_, "ticket_reset", 0);
}
std::int64_t ArenaUserView::power() const {
    return fieldInt(*user_, "arena_power", 0);
}

// The user's arena numbers sit one level down in "arena_user", while best_power, attacked and log
// sit on the arena record.
ArenaUserView ArenaView::user() const {
    return ArenaUserView(objectIn(*arena_, "arena_user"));
}
std::int64_t ArenaView::bestPower(std::int64_t absent) const {
    return fieldInt(*arena_, "best_power", absent);
}
bool ArenaView::attacked() const {
    if (!arena_->is_object()) return false;
    const auto it = arena_->find("attacked");
    // Only a JSON true counts as attacked; a missing field or another kind gives false.
    return it != arena_->end() && it->is_boolean() && it->get<bool>();
}
std::vector<ArenaLogEntry> ArenaView::log() const {
    std::vector<ArenaLogEntry> out;
    for (const json* e : objectsIn(*arena_, "log")) {
        // A log entry may lack its inputs, and the pointer is then null. The opponent's id is two
        // objects down, at target.user.user_id, and reads as 0 if a step is missing.
        const auto inputs = e->find("inputs");
        out.push_back({.battleTime = fieldInt(*e, "battle_time", 0),
                       .targetId = fieldInt(objectIn(objectIn(*e, "target"), "user"), "user_id", 0),
                       .inputs = inputs == e->end() ? nullptr : &*inputs});
    }
    return out;
}

ArenaView arenaOf(const json& player) {
    return ArenaView(objectIn(player, "arena"));
}

namespace {
// The level key is a parameter because the records differ: fight inputs store "level", league
// entries "lvl". A hero without a level counts as level 1.
std::vector<ArenaFightHero> fightHeroesIn(const json& object, const char* key, const char* levelKey) {
    std::vector<ArenaFightHero> out;
    for (const json* h : objectsIn(object, key))
        out.push_back({.gid = fieldInt(*h, "gid", 0),
                       .position = fieldInt(*h, "position", 0),
                       .level = fieldInt(*h, levelKey, 1)});
    return out;
}
}  // namespace

// "atk" and "def" hold the user fields directly, so UserView is laid on them without a "user"
// object in between.
UserView ArenaFightInputsView::attacker() const {
    return UserView(objectIn(*inputs_, "atk"));
}
UserView ArenaFightInputsView::defender() const {
    return UserView(objectIn(*inputs_, "def"));
}
std::vector<ArenaFightHero> ArenaFightInputsView::attackerHeroes() const {
    return fightHeroesIn(*inputs_, "atk_heroes", "level");
}
std::vector<ArenaFightHero> ArenaFightInputsView::defenderHeroes() const {
    return fightHeroesIn(*inputs_, "def_heroes", "level");
}
std::int64_t ArenaFightInputsView::seed() const {
    return fieldInt(*inputs_, "seed", 0);
}

// Here the user does sit under "user", beside the entry's point and heroes.
UserView ArenaLeagueEntryView::user() const {
    return UserView(objectIn(*entry_, "user"));
}
std::int64_t ArenaLeagueEntryView::point(std::int64_t absent) const {
    return fieldInt(*entry_, "point", absent);
}
std::vector<ArenaFightHero> ArenaLeagueEntryView::heroes() const {
    return fightHeroesIn(*entry_, "heroes", "lvl");
}

// Purchases are keyed by gid. nullopt means no record at all, while a record without "has_buy"
// gives a count of 0.
std::optional<TopupCount> topupCountOf(const json& player, std::int64_t gid) {
    const json& bought = objectIn(player, "topup_bought");
    const auto it = bought.find(std::to_string(gid));
    if (it == bought.end()) return std::nullopt;
    TopupCount count{.hasBuy = fieldInt(*it, "has_buy", 0), .period = std::nullopt};
    // period stays empty unless the record has the field, so a missing period is not mistaken for
    // period 0.
    if (it->is_object() && it->contains("period")) count.period = fieldInt(*it, "period", 0);
    return count;
}

// nullopt means the card has no record; a record whose start cannot be read gives 0.
std::optional<std::int64_t> cardBoughtAt(const json& player, std::int64_t gid) {
    const json& cards = objectIn(player, "topup_cards");
    const auto it = cards.find(std::to_string(gid));
    if (it == cards.end()) return std::nullopt;
    return fieldInt(*it, "bgn", 0);
}

std::optional<TopupOfferView> topupOfferOf(const json& player) {
    if (!player.is_object()) return std::nullopt;
    const auto it = player.find("topup_offer");
    if (it == player.end() || !it->is_object()) return std::nullopt;
    // hasEnd tells an offer without an end from one whose end is 0, since end itself reads 0 in
    // both cases.
    return TopupOfferView{.hasEnd = it->contains("end"),
                          .bgn = fieldInt(*it, "bgn", 0),
                          .end = fieldInt(*it, "end", 0),
                          .chapter = fieldInt(*it, "chapter", 0)};
}

FirstTopupView firstTopupOf(const json& player) {
    const json& evt = objectIn(player, "evt_1st_topup_bonus");
    return {.curPoint = fieldInt(evt, "cur_point", 0), .stage = fieldInt(evt, "stage", 0)};
}

// Points are stored under "medal", so a change to that field's name has to be made here too.
std::int64_t PassView::points() const {
    return fieldInt(*rec_, "medal", 0);
}
std::int64_t PassView::expired() const {
    return fieldInt(*rec_, "expired", 0);
}
// Base and extra rewards are tracked in separate lists, "bas_taken" and "ext_taken", so taking one
// leaves the other open for the same order.
bool PassView::baseTaken(std::int64_t order) const {
    return listHolds(arrayIn(*rec_, "bas_taken"), order);
}
bool PassView::extraTaken(std::int64_t order) const {
    return listHolds(arrayIn(*rec_, "ext_taken"), order);
}

// An absent "fund" gives an empty list through the chained lookup, and fundTaken then answers
// false.
const json& fundTakenOf(const json& player) {
    return arrayIn(objectIn(player, "fund"), "taken");
}
bool fundTaken(const json& player, std::int64_t id) {
    return listHolds(fundTakenOf(player), id);
}
std::int64_t bornTimeOf(const json& player) {
    return fieldInt(player, "born_time", 0);
}
std::int64_t vipPointOf(const json& player) {
    return fieldInt(player, "vip_point", 0);
}
// Returns the whole integer; picking out single bits is up to the caller.
std::int64_t vipBonusFlagsOf(const json& player) {
    return fieldInt(player, "bit_flag_vip_bonused", 0);
}

ChatLineView chatLineOf(const json& line) {
    return {.seqno = fieldInt(line, "seqno", 0),
            .channel = fieldInt(line, "channel", 0),
            .target = fieldInt(line, "target", 0),
            .senderId = fieldInt(objectIn(line, "sender"), "user_id", 0)};
}
std::int64_t chatGroupIdOf(const json& group) {
    return fieldInt(group, "group_id", 0);
}
// Members keep their stored order, and one without a readable id appears as 0.
std::vector<std::int64_t> chatGroupMemberIds(const json& group) {
    std::vector<std::int64_t> out;
    for (const json* m : objectsIn(group, "member")) out.push_back(fieldInt(*m, "user_id", 0));
    return out;
}
// The chat lines belong to the world root, whereas the channels read below belong to a single
// player.
const json& chatLogOf(const json& root) {
    return arrayIn(root, "chat");
}
const json& chatChannelsOf(const json& player) {
    return arrayIn(player, "channels");
}
// Creators are kept in one object on the world root, keyed by group id, and not in the group
// record. 0 means none is recorded.
std::int64_t chatGroupCreatorOf(const json& root, std::int64_t groupId) {
    return fieldInt(objectIn(root, "sns_group_creators"), std::to_string(groupId).c_str(), 0);
}
std::int64_t optionFlagsOf(const json& player) {
    return fieldInt(objectIn(player, "user_option"), "bit_flag", 0);
}
std::vector<std::int64_t> blackListOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json& id : arrayIn(player, "black_list")) out.push_back(jsonInt(id, 0));
    return out;
}
// Scans the stored list directly, where blackListOf copies it; both read the ids through jsonInt.
bool hasBlocked(const json& player, std::int64_t userId) {
    return listHolds(arrayIn(player, "black_list"), userId);
}

LoanReceiptView loanReceiptOf(const json& receipt) {
    const json& hero = objectIn(receipt, "hero");
    return {.seqno = fieldInt(receipt, "seqno", 0),
            .status = fieldInt(receipt, "status", -1),
            .opTime = fieldInt(receipt, "op_time", 0),
            .weekEnd = fieldInt(receipt, "week_end", 0),
            .heroUuid = fieldInt(hero, "uuid", 0),
            .heroOwner = fieldInt(hero, "owner", 0),
            .lenderId = fieldInt(objectIn(receipt, "lender"), "user_id", 0),
            .leaserId = fieldInt(objectIn(receipt, "leaser"), "user_id", 0)};
}

std::int64_t RecruitView::heroCapacity(std::int64_t absent) const {
    return fieldInt(*recruit_, "hero_capacity", absent);
}
std::int64_t RecruitView::extSlot() const {
    return fieldInt(*recruit_, "ext_slot", 0);
}
std::int64_t RecruitView::points() const {
    return fieldInt(*recruit_, "recruit_point", 0);
}
// Off unless a JSON true is stored, so a malformed setting does not switch it on.
bool RecruitView::autoDecompose() const {
    if (!recruit_->is_object()) return false;
    const auto it = recruit_->find("auto_decompose");
    return it != recruit_->end() && it->is_boolean() && it->get<bool>();
}
// The pool counts as present only when "kingdom" is an object. The contains check must precede
// operator[], which requires the key to exist on const JSON.
bool RecruitView::hasPool() const {
    return recruit_->is_object() && recruit_->contains("kingdom") && (*recruit_)["kingdom"].is_object();
}
std::int64_t RecruitView::poolEnd() const {
    return fieldInt(objectIn(*recruit_, "kingdom"), "expired", 0);
}
// Falls back in two steps, from "cur_kingdom" to "kingdom" to 1. A pool holding only "kingdom": 3
// gives 3, and an empty pool gives 1.
std::int64_t RecruitView::currentCamp() const {
    const json& pool = objectIn(*recruit_, "kingdom");
    return fieldInt(pool, "cur_kingdom", fieldInt(pool, "kingdom", 1));
}
// Here a missing "kingdom" reads as 0, not 1 as in currentCamp, so without a pool camp 1 is
// current but not owned. Camps in the list "tdy_kingdom" count as owned too.
bool RecruitView::ownsCamp(std::int64_t camp) const {
    const json& pool = objectIn(*recruit_, "kingdom");
    return fieldInt(pool, "kingdom", 0) == camp || listHolds(arrayIn(pool, "tdy_kingdom"), camp);
}

std::vector<HeroWishView> heroWishesOf(const json& player) {
    std::vector<HeroWishView> out;
    for (const json* w : objectsIn(player, "hero_wish")) {
        HeroWishView wish{.idx = fieldInt(*w, "idx_kingdom", -1), .gids = std::nullopt};
        // An absent list leaves gids empty as an optional, while a stored empty list gives an
        // optional holding no ids, so callers can tell the two apart.
        if (w->contains("hero_gid")) {
            wish.gids.emplace();
            for (const json& g : arrayIn(*w, "hero_gid")) wish.gids->push_back(jsonInt(g, 0));
        }
        out.push_back(std::move(wish));
    }
    return out;
}

// The event lives on the world root. Its window is returned without a test against the clock, and
// absentItem is used when the event names no item.
std::optional<SummonEventView> summonEventOf(const json& root, std::int64_t absentItem) {
    if (!root.is_object()) return std::nullopt;
    const auto it = root.find("recruit_event");
    if (it == root.end() || !it->is_object()) return std::nullopt;
    return SummonEventView{.bgn = fieldInt(*it, "bgn_time", 0),
                           .end = fieldInt(*it, "end_time", 0),
                           .cntMax = fieldInt(*it, "cnt_max", 0),
                           .item = fieldInt(*it, "item", absentItem)};
}

// The balance is "point" inside the "friend_point" object, not a number on the player itself.
std::int64_t friendPointsOf(const json& player) {
    return fieldInt(objectIn(player, "friend_point"), "point", 0);
}
std::int64_t recruitDrawsOf(const json& player) {
    return fieldInt(player, "recruit_draws", 0);
}
std::int64_t summonCouponsUsedOf(const json& player) {
    return fieldInt(player, "recruit_event_use", 0);
}

namespace {

// Turns repeat_days into seconds, the unit of the event's times.
constexpr std::int64_t kHolidayRepeatUnit = 86400;

std::optional<HolidayWindow> windowIn(const json& part) {
    if (!part.is_object()) return std::nullopt;
    return HolidayWindow{.bgn = fieldInt(part, "bgn_time", 0), .end = fieldInt(part, "end_time", 0)};
}

// Both ends belong to the window: with 100 to 200, 200 is inside and 201 is outside.
bool within(std::int64_t now, const HolidayWindow& w) {
    return w.bgn <= now && now <= w.end;
}

// The first entry of a gift list; none when the list is empty, absent or starts with a stray.
std::optional<HolidayGift> firstGiftIn(const json& entry, const char* key) {
    const json& list = arrayIn(entry, key);
    if (list.empty() || !list[0].is_object()) return std::nullopt;
    const json& gift = list[0];
    HolidayGift out{.cat = fieldInt(gift, "cat", 1), .gid = std::nullopt, .num = fieldInt(gift, "num", 0)};
    // The smallest 64-bit value marks an unreadable gid, so 0 and -1 remain usable as stored
    // values.
    constexpr std::int64_t kUnread = std::numeric_limits<std::int64_t>::min();
    if (const std::int64_t gid = fieldInt(gift, "gid", kUnread); gid != kUnread) out.gid = gid;
    return out;
}

HolidayExchangeRowView exchangeRowOf(const json& row) {
    // record points at the row itself, so for rows from a HolidayEventView it leads into that
    // view's own copy and must not be used after the view is gone.
    HolidayExchangeRowView out{.gid = fieldInt(row, "gid", -1),
                               .cntMax = std::nullopt,
                               .material = firstGiftIn(row, "material"),
                               .bonus = firstGiftIn(row, "bonus"),
                               .record = &row};
    // Set only when the row has the field, so a row without a limit stays apart from one with a
    // limit of 0.
    if (row.contains("cnt_max")) out.cntMax = fieldInt(row, "cnt_max", 0);
    return out;
}

}  // namespace

std::optional<HolidayEventView> holidayEventAt(const json& root, std::int64_t now) {
    if (!root.is_object()) return std::nullopt;
    const auto it = root.find("holiday_event");
    if (it == root.end() || !it->is_object()) return std::nullopt;
    // Works on a copy, because the times are shifted below and the world must keep the original
    // ones.
    json evt = *it;
    // A repeating event starts over every period from the theme's first start; a seeded event thus keeps
    // ending within a period of the clock.
    const std::int64_t period = fieldInt(evt, "repeat_days", 0) * kHolidayRepeatUnit;
    const std::int64_t first = fieldInt(objectIn(evt, "theme"), "bgn_time", 0);
    if (period > 0 && now > first) {
        // Integer division drops the part of a period already begun. With first 1000, a period of
        // 604800 and now 1301000, two full periods have passed and the shift is 1209600.
        const std::int64_t shift = (now - first) / period * period;
        for (auto& [key, part] : evt.items()) {
            if (!part.is_object()) continue;
            for (const char* time : {"bgn_time", "end_time", "effective_time"})
                if (part.contains(time)) part[time] = jsonInt(part[time], 0) + shift;
        }
    }
    return HolidayEventView(std::move(evt));
}

std::optional<HolidayWindow> HolidayEventView::theme() const { return window("theme"); }
// An event without a theme object never runs, and sourceRuns below depends on this answer.
bool HolidayEventView::themeRuns(std::int64_t now) const {
    const std::optional<HolidayWindow> t = theme();
    return t && within(now, *t);
}
std::optional<HolidayWindow> HolidayEventView::window(const std::string& source) const {
    const json* p = part(source.c_str());
    return p ? windowIn(*p) : std::nullopt;
}
// A source runs only while the theme runs as well. The theme can be dereferenced further down
// because themeRuns has already shown that it exists.
bool HolidayEventView::sourceRuns(const std::string& source, std::int64_t now) const {
    if (!themeRuns(now)) return false;
    const json* p = part(source.c_str());
    if (!p) return false;
    if (source == "drops_block")
        return within(now, {.bgn = theme()->bgn, .end = fieldInt(*p, "effective_time", 0)});
    // windowIn gives nullopt only for a part that is no object, and part has already ruled that
    // out.
    return within(now, *windowIn(*p));
}
// nullopt means that no cap is stored, while a cap that cannot be read gives 0.
std::optional<std::int64_t> HolidayEventView::recruitCap() const {
    const json* p = part("drops_recruit");
    if (!p || !p->contains("cnt_max")) return std::nullopt;
    return fieldInt(*p, "cnt_max", 0);
}
// The first entry whose idx equals position decides. If its gift list is empty or starts with a
// stray, the result is nullopt and no later entry is tried.
std::optional<HolidayGift> HolidayEventView::dailyChestBonus(std::int64_t position) const {
    for (const json* entry : objectsIn(objectIn(evt_, "drops_task_daily"), "bonus"))
        if (fieldInt(*entry, "idx", 0) == position) return firstGiftIn(*entry, "bonus");
    return std::nullopt;
}
std::vector<HolidayExchangeRowView> HolidayEventView::exchange() const {
    std::vector<HolidayExchangeRowView> out;
    for (const json* row : objectsIn(evt_, "exchange")) out.push_back(exchangeRowOf(*row));
    return out;
}
// Rows without a readable gid count as -1, the same default exchangeRowOf uses, and the first
// match wins.
std::optional<HolidayExchangeRowView> HolidayEventView::exchangeRow(std::int64_t gid) const {
    for (const json* row : objectsIn(evt_, "exchange"))
        if (fieldInt(*row, "gid", -1) == gid) return exchangeRowOf(*row);
    return std::nullopt;
}
// Gathers the moments at which a part opens or closes. A part from 100 to 200 adds 100 and 201.
// The list is neither sorted nor freed of duplicates, and a part without bgn_time adds a 0.
std::vector<std::int64_t> HolidayEventView::changeTimes() const {
    std::vector<std::int64_t> out;
    for (const auto& [key, p] : evt_.items()) {
        if (!p.is_object()) continue;
        out.push_back(fieldInt(p, "bgn_time", 0));
        // A window includes its end: it closes the second after.
        if (p.contains("end_time")) out.push_back(fieldInt(p, "end_time", 0) + 1);
        if (p.contains("effective_time")) out.push_back(fieldInt(p, "effective_time", 0) + 1);
    }
    return out;
}
// Returns a pointer into the view's own event, and null when the part is absent or no object.
const json* HolidayEventView::part(const char* key) const {
    const auto it = evt_.find(key);
    return it == evt_.end() || !it->is_object() ? nullptr : &*it;
}

std::int64_t holidayExchangeUsedOf(const json& player, std::int64_t gid) {
    return fieldInt(objectIn(player, "holiday_exchange_use"), std::to_string(gid).c_str(), 0);
}
// The count comes with the bgn_time stored beside it. Nothing here checks that this still matches
// the running window.
HolidayRecruitUseView holidayRecruitUseOf(const json& player) {
    const json& use = objectIn(player, "holiday_recruit_use");
    return {.windowStart = fieldInt(use, "bgn_time", 0), .cnt = fieldInt(use, "cnt", 0)};
}

TrainSlotView trainSlotOf(const json& slot) {
    return {.slot = fieldInt(slot, "slot", 0),
            .uuid = fieldInt(slot, "uuid", 0),
            .oriLevel = fieldInt(slot, "ori_level", 1)};
}
namespace {
// Trainers and trainees have the same entry format and differ only in the key of their list.
std::vector<TrainSlotView> trainSlotsIn(const json& train, const char* key) {
    std::vector<TrainSlotView> out;
    for (const json* s : objectsIn(train, key)) out.push_back(trainSlotOf(*s));
    return out;
}
}  // namespace

std::vector<TrainSlotView> HeroTrainView::trainers() const {
    return trainSlotsIn(*train_, "trainer");
}
std::vector<TrainSlotView> HeroTrainView::trainees() const {
    return trainSlotsIn(*train_, "trainee");
}
std::int64_t HeroTrainView::level() const {
    return fieldInt(*train_, "level", 0);
}
// The record may be handed in as any kind of JSON, so a non-object is replaced by an empty object
// and callers can count on an object.
const json& HeroTrainView::record() const {
    static const json empty = json::object();
    return train_->is_object() ? *train_ : empty;
}
HeroTrainView heroTrainOf(const json& player) {
    return HeroTrainView(objectIn(player, "hero_train"));
}

std::vector<FetterView> fettersOf(const json& player) {
    std::vector<FetterView> out;
    for (const json* rec : objectsIn(player, "kingdom_plus")) out.push_back(fetterViewOf(*rec));
    return out;
}
FetterView fetterViewOf(const json& record) {
    FetterView fetter{.plusId = fieldInt(record, "plus_id", 0), .slots = {}};
    // Each entry is kept, a stray one as a slot with user 0 and hero 0, so slot positions match
    // the stored list.
    for (const json& slot : arrayIn(record, "hero")) fetter.slots.push_back(fetterSlotOf(slot));
    return fetter;
}
FetterSlotView fetterSlotOf(const json& slot) {
    return {.userId = fieldInt(slot, "user_id", 0), .heroId = fieldInt(slot, "hero_id", 0)};
}
const json& fetterListOf(const json& player) {
    return arrayIn(player, "kingdom_plus");
}
// Looks two objects down: tech 12 is at tech["12"]["level"]. A technology without a record is at
// level 0.
std::int64_t techLevelOf(const json& player, std::int64_t techId) {
    return fieldInt(objectIn(objectIn(player, "tech"), std::to_string(techId).c_str()), "level", 0);
}
std::int64_t KingdomBossDayView::day() const {
    return fieldInt(*rec_, "day", 0);
}
// Fights are counted per faction under its decimal text; the day they belong to is stored beside
// them and has to be checked by the caller.
std::int64_t KingdomBossDayView::fightsOn(std::int64_t faction) const {
    return fieldInt(objectIn(*rec_, "fights"), std::to_string(faction).c_str(), 0);
}

std::vector<std::int64_t> lentHeroesOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json& seqno : arrayIn(player, "dispatch_offer")) out.push_back(jsonInt(seqno, 0));
    return out;
}

// level, nextReset and point read the nested "info" object, while the seqno counter, refreshed and
// draws are on the board itself.
std::int64_t DispatchBoardView::level() const {
    return fieldInt(objectIn(*board_, "info"), "level", 1);
}
std::int64_t DispatchBoardView::nextReset() const {
    // The reset time is stored under "op_time".
    return fieldInt(objectIn(*board_, "info"), "op_time", 0);
}
std::int64_t DispatchBoardView::point(int kind) const {
    // Kind 2 selects "point_2"; any other value, not just 1, selects "point_1".
    return fieldInt(objectIn(*board_, "info"), kind == 2 ? "point_2" : "point_1", 0);
}
std::int64_t DispatchBoardView::nextSeqno() const {
    // The fallback covers a missing counter and the maximum a stored 0 or negative one, so numbers
    // handed out start at 1 or above.
    return std::max<std::int64_t>(fieldInt(*board_, "next_seqno", 1), 1);
}
std::int64_t DispatchBoardView::refreshed() const {
    return fieldInt(*board_, "refreshed", 0);
}
std::int64_t DispatchBoardView::draws() const {
    return fieldInt(*board_, "draws", 0);
}

DispatchMissionView dispatchMissionOf(const json& mission) {
    DispatchMissionView out{.seqno = fieldInt(mission, "seqno", 0),
                            .taskId = fieldInt(mission, "task_id", 0),
                            .status = fieldInt(mission, "status", 0),
                            .expired = fieldInt(mission, "expired", 0),
                            .aidUserId = fieldInt(mission, "aid_user_id", 0),
                            .heroes = {}};
    // Heroes are kept one for one with the stored list, an unreadable one as 0.
    for (const json& h : arrayIn(mission, "hero")) out.heroes.push_back(jsonInt(h, 0));
    return out;
}

DispatchLendView dispatchLendOf(const json& player, std::int64_t seqno) {
    // Lending records are keyed by the hero's seqno. A hero without one gives zeros, the same as a
    // record with unreadable fields.
    const json& lend = objectIn(objectIn(player, "dispatch_lend"), std::to_string(seqno).c_str());
    return {.opTime = fieldInt(lend, "op_time", 0), .taskId = fieldInt(lend, "task_id", 0)};
}

std::vector<std::pair<std::int64_t, std::int64_t>> friendsOnlineTimes(const json& player) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const json* f : objectsIn(player, "friends"))
        out.emplace_back(fieldInt(*f, "user_id", 0), fieldInt(*f, "online_time", 0));
    return out;
}

// Reads the same field as BlockView::clearedNode, for callers that have the whole player and not
// its block.
std::int64_t clearedNodeOf(const json& player) {
    return fieldInt(objectIn(player, "block"), "clr_node", 0);
}

std::vector<LineUpEntry> lineUpOf(const json& entries) {
    std::vector<LineUpEntry> out;
    // Needed because a range loop over a JSON object would visit its values, and over a single
    // number that number itself.
    if (!entries.is_array()) return out;
    for (const json& e : entries)
        if (e.is_object())
            out.push_back({.position = fieldInt(e, "position", 0),
                           .seqno = fieldInt(e, "seqno", 0),
                           .owner = fieldInt(e, "owner", 0)});
    return out;
}

// Joins the members of each team record with this type in stored order. teamSeqnos reads the same
// records but sorts by position and returns only the seqnos.
std::vector<LineUpEntry> teamLineUp(const json& player, std::int64_t teamType) {
    std::vector<LineUpEntry> out;
    for (const json* team : objectsIn(player, "teams"))
        if (fieldInt(*team, "team", 0) == teamType)
            for (const LineUpEntry& e : lineUpOf(arrayIn(*team, "team_heros"))) out.push_back(e);
    return out;
}

std::int64_t BlockView::currentNode() const {
    return fieldInt(*block_, "cur_node", 0);
}
std::int64_t BlockView::clearedNode() const {
    return fieldInt(*block_, "clr_node", 0);
}
std::int64_t BlockView::quickUses() const {
    return fieldInt(*block_, "instant_drops", 0);
}
// The day is stored beside the count that quickUses returns. The caller compares it with the
// current day, and chooses through absent what a missing day means.
std::int64_t BlockView::quickDay(std::int64_t absent) const {
    return fieldInt(*block_, "instant_day", absent);
}
// Idling is shown by the presence of a "block_drops" object, even an empty one; its start time is
// read separately by idleSince.
bool BlockView::idling() const {
    return block_->is_object() && block_->contains("block_drops") && (*block_)["block_drops"].is_object();
}
std::int64_t BlockView::idleSince(std::int64_t absent) const {
    return fieldInt(objectIn(*block_, "block_drops"), "bgn_time", absent);
}

std::int64_t userPointsOf(const json& player) {
    return fieldInt(player, "usr_point", 0);
}

std::int64_t ChampionshipView::season() const {
    return fieldInt(*state_, "season", 0);
}
std::int64_t ChampionshipView::played() const {
    return fieldInt(*state_, "played", 0);
}
// Brackets count from 0 but slots from 1. With groups [[11, 12], [13]], bracket 0 slot 2 gives 12,
// and bracket 1 slot 2 gives 0 because it is past the end.
std::int64_t ChampionshipView::idAt(int bracket, int slot) const {
    const json& groups = arrayIn(*state_, "groups");
    if (bracket < 0 || static_cast<std::size_t>(bracket) >= groups.size() || slot < 1) return 0;
    const json& ids = groups[static_cast<std::size_t>(bracket)];
    if (!ids.is_array() || static_cast<std::size_t>(slot) > ids.size()) return 0;
    return jsonInt(ids[static_cast<std::size_t>(slot - 1)], 0);
}
// Index i of the result is slot i + 1 of idAt, since unreadable ids stay in place as 0. A bracket
// out of range gives an empty list.
std::vector<std::int64_t> ChampionshipView::bracket(int bracket) const {
    std::vector<std::int64_t> out;
    const json& groups = arrayIn(*state_, "groups");
    if (bracket < 0 || static_cast<std::size_t>(bracket) >= groups.size()) return out;
    const json& ids = groups[static_cast<std::size_t>(bracket)];
    if (!ids.is_array()) return out;
    for (const json& id : ids) out.push_back(jsonInt(id, 0));
    return out;
}
// Looks through all brackets and skips any that is not a list.
bool ChampionshipView::entered(std::int64_t userId) const {
    for (const json& ids : arrayIn(*state_, "groups"))
        if (ids.is_array() && listHolds(ids, userId)) return true;
    return false;
}
// Fights are keyed by id, and nullopt means there is no such record. A fight without battles still
// gives a match, with an empty battle list.
std::optional<ChampionshipMatchView> ChampionshipView::match(std::int64_t fightId) const {
    const json& fights = objectIn(*state_, "fights");
    const auto it = fights.find(std::to_string(fightId));
    if (it == fights.end() || !it->is_object()) return std::nullopt;
    ChampionshipMatchView m{.a = fieldInt(*it, "a", 0), .b = fieldInt(*it, "b", 0), .battles = {}};
    for (const json* b : objectsIn(*it, "battles")) {
        const auto inputs = b->find("inputs");
        m.battles.push_back({.num = fieldInt(*b, "num", 0),
                             .win = fieldInt(*b, "win", 0),
                             .inputs = inputs != b->end() && inputs->is_object() ? &*inputs : nullptr});
    }
    return m;
}
std::vector<ChampionView> ChampionshipView::champions() const {
    std::vector<ChampionView> out;
    for (const json* c : objectsIn(*state_, "champions"))
        out.push_back({.season = fieldInt(*c, "season", 0), .user = &objectIn(*c, "user")});
    return out;
}

std::int64_t championshipEntrantOf(const json& root) {
    return fieldInt(root, "championship_entrant", 0);
}

}  // namespace standin
