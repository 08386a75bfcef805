#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <cstdlib>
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

// The list under key; an empty list when absent or of another kind.
const json& arrayIn(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    const auto it = object.find(key);
    return it == object.end() || !it->is_array() ? empty : *it;
}

bool listHolds(const json& list, std::int64_t n) {
    for (const json& v : list)
        if (jsonInt(v, 0) == n) return true;
    return false;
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

std::vector<std::pair<std::int64_t, const json*>> worldPlayers(const json& root) {
    std::vector<std::pair<std::int64_t, const json*>> out;
    for (const auto& [key, player] : objectIn(root, "players").items())
        if (player.is_object()) out.emplace_back(std::strtoll(key.c_str(), nullptr, 10), &player);
    return out;
}
const json* worldPlayerOf(const json& root, std::int64_t userId) {
    const json& players = objectIn(root, "players");
    const auto it = players.find(std::to_string(userId));
    return it == players.end() || !it->is_object() ? nullptr : &*it;
}

MembershipView membershipOf(const json& player) {
    const json& ally = objectIn(player, "my_ally");
    return {.allyId = intOf(ally, "ally_id", 0),
            .rank = intOf(ally, "ally_rank", 0),
            .opTime = intOf(ally, "op_time", 0),
            .activity = intOf(ally, "activity", 0),
            .allyPoint = intOf(ally, "ally_point", 0),
            .rejoinAfter = intOf(ally, "rejoin_after", 0)};
}

std::int64_t UnionView::id() const {
    return intOf(objectIn(*u_, "ally"), "ally_id", 0);
}
std::int64_t UnionView::level() const {
    return intOf(objectIn(*u_, "ally"), "level", 1);
}
std::string UnionView::name() const {
    return stringOf(objectIn(*u_, "ally"), "name");
}
std::string UnionView::flag() const {
    return stringOf(objectIn(*u_, "ally"), "flag");
}
std::int64_t UnionView::activity() const {
    return intOf(*u_, "activity", 0);
}
std::int64_t UnionView::point() const {
    return intOf(*u_, "point", 0);
}
std::int64_t UnionView::funds() const {
    return intOf(*u_, "funds", 0);
}
std::int64_t UnionView::manor() const {
    return intOf(*u_, "manor", 0);
}
std::int64_t UnionView::nextLogSeqno() const {
    return intOf(*u_, "next_log_seqno", 1);
}
std::int64_t UnionView::nextBossIdx() const {
    return intOf(*u_, "next_boss_idx", 1);
}

std::vector<UnionApplyView> UnionView::applies() const {
    std::vector<UnionApplyView> out;
    for (const json* a : objectsIn(*u_, "applies")) out.push_back(unionApplyOf(*a));
    return out;
}
UnionQualificationView UnionView::qualification() const {
    const json& q = objectIn(*u_, "qualification");
    const auto autoApprove = q.find("auto_approve");
    return {.autoApprove = autoApprove != q.end() && autoApprove->is_boolean() && autoApprove->get<bool>(),
            .level = intOf(q, "level", 0),
            .power = intOf(q, "power", 0)};
}
UnionApplyView unionApplyOf(const json& apply) {
    return {.userId = intOf(apply, "user_id", 0), .expired = intOf(apply, "expired", 0)};
}
std::optional<UnionBossTopView> UnionView::bossTop(std::int64_t slot) const {
    const json& tops = objectIn(*u_, "boss_top");
    const auto it = tops.find(std::to_string(slot));
    if (it == tops.end() || !it->is_object()) return std::nullopt;
    return UnionBossTopView{.score = intOf(*it, "score", 0), .record = &*it};
}
std::vector<UnionLogEntry> UnionView::log() const {
    std::vector<UnionLogEntry> out;
    for (const json* e : objectsIn(*u_, "log")) out.push_back({.seqno = intOf(*e, "seqno", 0), .record = e});
    return out;
}
const json& UnionView::allyRecord() const {
    return objectIn(*u_, "ally");
}
std::string UnionView::declaration() const {
    return stringOf(*u_, "declaration");
}
std::string UnionView::bbs() const {
    return stringOf(*u_, "bbs");
}

std::optional<UnionBossView> UnionView::boss(std::int64_t slot) const {
    const json& bosses = objectIn(*u_, "bosses");
    const auto it = bosses.find(std::to_string(slot));
    if (it == bosses.end() || !it->is_object()) return std::nullopt;
    return UnionBossView{.boss = intOf(*it, "boss", 0), .expired = intOf(*it, "expired", 0)};
}

std::vector<UnionBossLogEntry> UnionView::bossLog(std::int64_t slot) const {
    std::vector<UnionBossLogEntry> out;
    for (const json* e : objectsIn(objectIn(*u_, "boss_log"), std::to_string(slot).c_str())) {
        const auto report = e->find("report");
        out.push_back({.idx = intOf(*e, "idx", 0),
                       .userId = intOf(*e, "user_id", 0),
                       .score = intOf(*e, "score", 0),
                       .report = report == e->end() ? nullptr : &*report});
    }
    return out;
}

std::vector<std::int64_t> UnionView::warGods() const {
    std::vector<std::int64_t> out;
    for (const json& id : arrayIn(*u_, "war_gods")) out.push_back(jsonInt(id, 0));
    return out;
}

WarGodSlotView warGodSlotOf(const json& slot) {
    return {.slot = intOf(slot, "slot", 0),
            .userId = intOf(slot, "user_id", 0),
            .expired = intOf(slot, "expired", 0)};
}

std::int64_t unionIdOf(const json& unionRecord) {
    return UnionView(unionRecord).id();
}
std::int64_t unionLevelOf(const json& unionRecord) {
    return UnionView(unionRecord).level();
}
std::string unionNameOf(const json& unionRecord) {
    return UnionView(unionRecord).name();
}

std::vector<UnionInviteView> invitesOf(const json& player) {
    std::vector<UnionInviteView> out;
    for (const json* i : objectsIn(player, "ally_invites")) out.push_back(unionInviteOf(*i));
    return out;
}

UnionInviteView unionInviteOf(const json& invite) {
    return {.allyId = intOf(invite, "ally_id", 0), .expired = intOf(invite, "expired", 0)};
}

std::int64_t UnionBossDayView::day() const {
    return intOf(*day_, "day", 0);
}
std::int64_t UnionBossDayView::fights() const {
    return intOf(*day_, "fights", 0);
}
std::int64_t UnionBossDayView::fightsOn(std::int64_t slot) const {
    return intOf(objectIn(*day_, "slots"), std::to_string(slot).c_str(), 0);
}

UnionBossDayView unionBossDayOf(const json& player) {
    return UnionBossDayView(objectIn(player, "ally_boss"));
}

std::int64_t powersOf(const json& player) {
    return intOf(player, "powers", 0);
}
std::int64_t powerListSumOf(const json& player) {
    std::int64_t sum = 0;
    for (const json& p : arrayIn(player, "power")) sum += jsonInt(p, 0);
    return sum;
}
std::int64_t onlineTimeOf(const json& player) {
    return intOf(player, "online_time", 0);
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

std::int64_t LabyrinthMapView::mapNo(std::int64_t absent) const {
    return intOf(*map_, "cur_map", absent);
}
std::int64_t LabyrinthMapView::level() const {
    return intOf(*map_, "cur_level", 0);
}
std::int64_t LabyrinthMapView::node() const {
    return intOf(*map_, "cur_node", 0);
}
std::int64_t LabyrinthMapView::status(std::int64_t absent) const {
    return intOf(*map_, "status", absent);
}
std::int64_t LabyrinthMapView::heroLevel() const {
    return intOf(*map_, "hero_lvl", 1);
}
std::size_t LabyrinthMapView::nodeCount(std::int64_t level) const {
    const json& levels = arrayIn(*map_, "level");
    if (level < 1 || static_cast<std::size_t>(level) > levels.size()) return 0;
    return arrayIn(levels[static_cast<std::size_t>(level - 1)], "nodes").size();
}
std::int64_t LabyrinthMapView::nodeKind(std::int64_t level, std::int64_t node) const {
    const json& levels = arrayIn(*map_, "level");
    if (level < 1 || static_cast<std::size_t>(level) > levels.size()) return 0;
    const json& nodes = arrayIn(levels[static_cast<std::size_t>(level - 1)], "nodes");
    if (node < 1 || static_cast<std::size_t>(node) > nodes.size()) return 0;
    return jsonInt(nodes[static_cast<std::size_t>(node - 1)], 0);
}

bool LabyrinthRunView::hasMap() const {
    return run_->is_object() && run_->contains("map");
}
LabyrinthMapView LabyrinthRunView::map() const {
    return LabyrinthMapView(objectIn(*run_, "map"));
}
std::int64_t LabyrinthRunView::expired() const {
    return intOf(*run_, "expired", 0);
}
std::int64_t LabyrinthRunView::seed() const {
    return intOf(*run_, "seed", 0);
}
std::int64_t LabyrinthRunView::season() const {
    return intOf(*run_, "season", 0);
}
std::int64_t LabyrinthRunView::seededNode() const {
    return intOf(*run_, "cur_node", 0);
}
bool LabyrinthRunView::hasSeason() const {
    return run_->is_object() && run_->contains("season");
}
std::optional<std::int64_t> LabyrinthRunView::loaded() const {
    if (!run_->is_object()) return std::nullopt;
    const auto it = run_->find("loaded");
    if (it == run_->end() || it->is_null()) return std::nullopt;
    return jsonInt(*it, 0);
}
const json& LabyrinthRunView::mapRecord() const {
    return objectIn(*run_, "map");
}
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
    return intOf(*shop_, "level", 0);
}
std::int64_t LabyrinthShopView::node() const {
    return intOf(*shop_, "node", 0);
}
LabyrinthGood labyrinthGoodOf(const json& good) {
    return {.pos = intOf(good, "pos", 0),
            .bought = intOf(good, "has_buy", 0),
            .limit = intOf(good, "can_buy", 0)};
}

LabyrinthRosterHero rosterHeroOf(const json& entry) {
    return {.slot = intOf(entry, "slot", 0),
            .hasHp = entry.is_object() && entry.contains("cur_hp"),
            .curHp = intOf(entry, "cur_hp", 0),
            .maxHp = intOf(entry, "max_hp", 0),
            .fury = intOf(entry, "cur_fury", 0),
            .owner = intOf(entry, "owner", 0),
            .heroId = intOf(entry, "hero_id", 0),
            .heroLevel = intOf(entry, "hero_level", 1)};
}

std::int64_t LabyrinthEnemyView::node() const {
    return intOf(*enemy_, "node", 0);
}
std::int64_t LabyrinthEnemyView::level() const {
    return intOf(*enemy_, "level", 0);
}
std::int64_t LabyrinthEnemyView::heroLevel() const {
    return intOf(*enemy_, "hero_level", 1);
}
std::vector<LabyrinthEnemyHero> LabyrinthEnemyView::team() const {
    std::vector<LabyrinthEnemyHero> out;
    const json& team = arrayIn(*enemy_, "team_hero");
    for (std::size_t i = 0; i < team.size(); ++i) {
        const json& h = team[i];
        if (!h.is_object()) continue;
        out.push_back({.place = static_cast<std::int64_t>(i + 1),
                       .gid = intOf(h, "gid", 0),
                       .hasHp = h.contains("cur_hp"),
                       .curHp = intOf(h, "cur_hp", 0),
                       .fury = intOf(h, "cur_fury", 0),
                       .power = intOf(h, "hero_power", 0)});
    }
    return out;
}
const json& LabyrinthEnemyView::bonus() const {
    return arrayIn(*enemy_, "bonus");
}

std::optional<LabyrinthHireOffer> labyrinthHireOf(const json& run, std::int64_t level) {
    for (const json* o : objectsIn(run, "lab_pending_hero")) {
        if (intOf(*o, "level", 0) != level) continue;
        LabyrinthHireOffer offer{.level = level, .heroGids = {}, .heroPowers = {}};
        for (const json& gid : arrayIn(*o, "hero_gid")) offer.heroGids.push_back(gid);
        for (const json& power : arrayIn(*o, "hero_pwr")) offer.heroPowers.push_back(jsonInt(power, 0));
        return offer;
    }
    return std::nullopt;
}

std::int64_t ArenaUserView::seasonBegin() const {
    return intOf(*user_, "season_bgn", 0);
}
std::int64_t ArenaUserView::point(std::int64_t absent) const {
    return intOf(*user_, "point", absent);
}
std::int64_t ArenaUserView::rank(std::int64_t absent) const {
    return intOf(*user_, "rank", absent);
}
std::int64_t ArenaUserView::freeTickets() const {
    return intOf(*user_, "ticket_cur", 0);
}
std::int64_t ArenaUserView::ticketReset() const {
    return intOf(*user_, "ticket_reset", 0);
}
std::int64_t ArenaUserView::power() const {
    return intOf(*user_, "arena_power", 0);
}

ArenaUserView ArenaView::user() const {
    return ArenaUserView(objectIn(*arena_, "arena_user"));
}
std::int64_t ArenaView::bestPower(std::int64_t absent) const {
    return intOf(*arena_, "best_power", absent);
}
bool ArenaView::attacked() const {
    if (!arena_->is_object()) return false;
    const auto it = arena_->find("attacked");
    return it != arena_->end() && it->is_boolean() && it->get<bool>();
}
std::vector<ArenaLogEntry> ArenaView::log() const {
    std::vector<ArenaLogEntry> out;
    for (const json* e : objectsIn(*arena_, "log")) {
        const auto inputs = e->find("inputs");
        out.push_back({.battleTime = intOf(*e, "battle_time", 0),
                       .targetId = intOf(objectIn(objectIn(*e, "target"), "user"), "user_id", 0),
                       .inputs = inputs == e->end() ? nullptr : &*inputs});
    }
    return out;
}

ArenaView arenaOf(const json& player) {
    return ArenaView(objectIn(player, "arena"));
}

namespace {
std::vector<ArenaFightHero> fightHeroesIn(const json& object, const char* key, const char* levelKey) {
    std::vector<ArenaFightHero> out;
    for (const json* h : objectsIn(object, key))
        out.push_back({.gid = intOf(*h, "gid", 0),
                       .position = intOf(*h, "position", 0),
                       .level = intOf(*h, levelKey, 1)});
    return out;
}
}  // namespace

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
    return intOf(*inputs_, "seed", 0);
}

UserView ArenaLeagueEntryView::user() const {
    return UserView(objectIn(*entry_, "user"));
}
std::int64_t ArenaLeagueEntryView::point(std::int64_t absent) const {
    return intOf(*entry_, "point", absent);
}
std::vector<ArenaFightHero> ArenaLeagueEntryView::heroes() const {
    return fightHeroesIn(*entry_, "heroes", "lvl");
}

std::optional<TopupCount> topupCountOf(const json& player, std::int64_t gid) {
    const json& bought = objectIn(player, "topup_bought");
    const auto it = bought.find(std::to_string(gid));
    if (it == bought.end()) return std::nullopt;
    TopupCount count{.hasBuy = intOf(*it, "has_buy", 0), .period = std::nullopt};
    if (it->is_object() && it->contains("period")) count.period = intOf(*it, "period", 0);
    return count;
}

std::optional<std::int64_t> cardBoughtAt(const json& player, std::int64_t gid) {
    const json& cards = objectIn(player, "topup_cards");
    const auto it = cards.find(std::to_string(gid));
    if (it == cards.end()) return std::nullopt;
    return intOf(*it, "bgn", 0);
}

std::optional<TopupOfferView> topupOfferOf(const json& player) {
    if (!player.is_object()) return std::nullopt;
    const auto it = player.find("topup_offer");
    if (it == player.end() || !it->is_object()) return std::nullopt;
    return TopupOfferView{.hasEnd = it->contains("end"),
                          .bgn = intOf(*it, "bgn", 0),
                          .end = intOf(*it, "end", 0),
                          .chapter = intOf(*it, "chapter", 0)};
}

FirstTopupView firstTopupOf(const json& player) {
    const json& evt = objectIn(player, "evt_1st_topup_bonus");
    return {.curPoint = intOf(evt, "cur_point", 0), .stage = intOf(evt, "stage", 0)};
}

std::int64_t PassView::points() const {
    return intOf(*rec_, "medal", 0);
}
std::int64_t PassView::expired() const {
    return intOf(*rec_, "expired", 0);
}
bool PassView::baseTaken(std::int64_t order) const {
    return listHolds(arrayIn(*rec_, "bas_taken"), order);
}
bool PassView::extraTaken(std::int64_t order) const {
    return listHolds(arrayIn(*rec_, "ext_taken"), order);
}

const json& fundTakenOf(const json& player) {
    return arrayIn(objectIn(player, "fund"), "taken");
}
bool fundTaken(const json& player, std::int64_t id) {
    return listHolds(fundTakenOf(player), id);
}
std::int64_t bornTimeOf(const json& player) {
    return intOf(player, "born_time", 0);
}
std::int64_t vipPointOf(const json& player) {
    return intOf(player, "vip_point", 0);
}
std::int64_t vipBonusFlagsOf(const json& player) {
    return intOf(player, "bit_flag_vip_bonused", 0);
}

ChatLineView chatLineOf(const json& line) {
    return {.seqno = intOf(line, "seqno", 0),
            .channel = intOf(line, "channel", 0),
            .target = intOf(line, "target", 0),
            .senderId = intOf(objectIn(line, "sender"), "user_id", 0)};
}
std::int64_t chatGroupIdOf(const json& group) {
    return intOf(group, "group_id", 0);
}
std::vector<std::int64_t> chatGroupMemberIds(const json& group) {
    std::vector<std::int64_t> out;
    for (const json* m : objectsIn(group, "member")) out.push_back(intOf(*m, "user_id", 0));
    return out;
}
const json& chatLogOf(const json& root) {
    return arrayIn(root, "chat");
}
const json& chatChannelsOf(const json& player) {
    return arrayIn(player, "channels");
}
std::int64_t chatGroupCreatorOf(const json& root, std::int64_t groupId) {
    return intOf(objectIn(root, "sns_group_creators"), std::to_string(groupId).c_str(), 0);
}
std::int64_t optionFlagsOf(const json& player) {
    return intOf(objectIn(player, "user_option"), "bit_flag", 0);
}
std::vector<std::int64_t> blackListOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json& id : arrayIn(player, "black_list")) out.push_back(jsonInt(id, 0));
    return out;
}
bool hasBlocked(const json& player, std::int64_t userId) {
    return listHolds(arrayIn(player, "black_list"), userId);
}

LoanReceiptView loanReceiptOf(const json& receipt) {
    const json& hero = objectIn(receipt, "hero");
    return {.seqno = intOf(receipt, "seqno", 0),
            .status = intOf(receipt, "status", -1),
            .opTime = intOf(receipt, "op_time", 0),
            .weekEnd = intOf(receipt, "week_end", 0),
            .heroUuid = intOf(hero, "uuid", 0),
            .heroOwner = intOf(hero, "owner", 0),
            .lenderId = intOf(objectIn(receipt, "lender"), "user_id", 0),
            .leaserId = intOf(objectIn(receipt, "leaser"), "user_id", 0)};
}

std::int64_t RecruitView::heroCapacity(std::int64_t absent) const {
    return intOf(*recruit_, "hero_capacity", absent);
}
std::int64_t RecruitView::extSlot() const {
    return intOf(*recruit_, "ext_slot", 0);
}
std::int64_t RecruitView::points() const {
    return intOf(*recruit_, "recruit_point", 0);
}
bool RecruitView::autoDecompose() const {
    if (!recruit_->is_object()) return false;
    const auto it = recruit_->find("auto_decompose");
    return it != recruit_->end() && it->is_boolean() && it->get<bool>();
}
bool RecruitView::hasPool() const {
    return recruit_->is_object() && recruit_->contains("kingdom") && (*recruit_)["kingdom"].is_object();
}
std::int64_t RecruitView::poolEnd() const {
    return intOf(objectIn(*recruit_, "kingdom"), "expired", 0);
}
std::int64_t RecruitView::currentCamp() const {
    const json& pool = objectIn(*recruit_, "kingdom");
    return intOf(pool, "cur_kingdom", intOf(pool, "kingdom", 1));
}
bool RecruitView::ownsCamp(std::int64_t camp) const {
    const json& pool = objectIn(*recruit_, "kingdom");
    return intOf(pool, "kingdom", 0) == camp || listHolds(arrayIn(pool, "tdy_kingdom"), camp);
}

std::vector<HeroWishView> heroWishesOf(const json& player) {
    std::vector<HeroWishView> out;
    for (const json* w : objectsIn(player, "hero_wish")) {
        HeroWishView wish{.idx = intOf(*w, "idx_kingdom", -1), .gids = std::nullopt};
        if (w->contains("hero_gid")) {
            wish.gids.emplace();
            for (const json& g : arrayIn(*w, "hero_gid")) wish.gids->push_back(jsonInt(g, 0));
        }
        out.push_back(std::move(wish));
    }
    return out;
}

std::optional<SummonEventView> summonEventOf(const json& root, std::int64_t absentItem) {
    if (!root.is_object()) return std::nullopt;
    const auto it = root.find("recruit_event");
    if (it == root.end() || !it->is_object()) return std::nullopt;
    return SummonEventView{.bgn = intOf(*it, "bgn_time", 0),
                           .end = intOf(*it, "end_time", 0),
                           .cntMax = intOf(*it, "cnt_max", 0),
                           .item = intOf(*it, "item", absentItem)};
}

std::int64_t friendPointsOf(const json& player) {
    return intOf(objectIn(player, "friend_point"), "point", 0);
}
std::int64_t recruitDrawsOf(const json& player) {
    return intOf(player, "recruit_draws", 0);
}
std::int64_t summonCouponsUsedOf(const json& player) {
    return intOf(player, "recruit_event_use", 0);
}

std::int64_t DispatchBoardView::level() const {
    return intOf(objectIn(*board_, "info"), "level", 1);
}
std::int64_t DispatchBoardView::nextReset() const {
    return intOf(objectIn(*board_, "info"), "op_time", 0);
}
std::int64_t DispatchBoardView::point(int kind) const {
    return intOf(objectIn(*board_, "info"), kind == 2 ? "point_2" : "point_1", 0);
}
std::int64_t DispatchBoardView::nextSeqno() const {
    return std::max<std::int64_t>(intOf(*board_, "next_seqno", 1), 1);
}
std::int64_t DispatchBoardView::refreshed() const {
    return intOf(*board_, "refreshed", 0);
}
std::int64_t DispatchBoardView::draws() const {
    return intOf(*board_, "draws", 0);
}

DispatchMissionView dispatchMissionOf(const json& mission) {
    DispatchMissionView out{.seqno = intOf(mission, "seqno", 0),
                            .taskId = intOf(mission, "task_id", 0),
                            .status = intOf(mission, "status", 0),
                            .expired = intOf(mission, "expired", 0),
                            .aidUserId = intOf(mission, "aid_user_id", 0),
                            .heroes = {}};
    for (const json& h : arrayIn(mission, "hero")) out.heroes.push_back(jsonInt(h, 0));
    return out;
}

DispatchLendView dispatchLendOf(const json& player, std::int64_t seqno) {
    const json& lend = objectIn(objectIn(player, "dispatch_lend"), std::to_string(seqno).c_str());
    return {.opTime = intOf(lend, "op_time", 0), .taskId = intOf(lend, "task_id", 0)};
}

std::vector<std::pair<std::int64_t, std::int64_t>> friendsOnlineTimes(const json& player) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const json* f : objectsIn(player, "friends"))
        out.emplace_back(intOf(*f, "user_id", 0), intOf(*f, "online_time", 0));
    return out;
}

std::int64_t clearedNodeOf(const json& player) {
    return intOf(objectIn(player, "block"), "clr_node", 0);
}

std::vector<LineUpEntry> lineUpOf(const json& entries) {
    std::vector<LineUpEntry> out;
    if (!entries.is_array()) return out;
    for (const json& e : entries)
        if (e.is_object())
            out.push_back({.position = intOf(e, "position", 0),
                           .seqno = intOf(e, "seqno", 0),
                           .owner = intOf(e, "owner", 0)});
    return out;
}

std::vector<LineUpEntry> teamLineUp(const json& player, std::int64_t teamType) {
    std::vector<LineUpEntry> out;
    for (const json* team : objectsIn(player, "teams"))
        if (intOf(*team, "team", 0) == teamType)
            for (const LineUpEntry& e : lineUpOf(arrayIn(*team, "team_heros"))) out.push_back(e);
    return out;
}

std::int64_t BlockView::currentNode() const {
    return intOf(*block_, "cur_node", 0);
}
std::int64_t BlockView::clearedNode() const {
    return intOf(*block_, "clr_node", 0);
}
std::int64_t BlockView::quickUses() const {
    return intOf(*block_, "instant_drops", 0);
}
std::int64_t BlockView::quickDay(std::int64_t absent) const {
    return intOf(*block_, "instant_day", absent);
}
bool BlockView::idling() const {
    return block_->is_object() && block_->contains("block_drops") && (*block_)["block_drops"].is_object();
}
std::int64_t BlockView::idleSince(std::int64_t absent) const {
    return intOf(objectIn(*block_, "block_drops"), "bgn_time", absent);
}

std::int64_t userPointsOf(const json& player) {
    return intOf(player, "usr_point", 0);
}

std::int64_t ChampionshipView::season() const {
    return intOf(*state_, "season", 0);
}
std::int64_t ChampionshipView::played() const {
    return intOf(*state_, "played", 0);
}
std::int64_t ChampionshipView::idAt(int bracket, int slot) const {
    const json& groups = arrayIn(*state_, "groups");
    if (bracket < 0 || static_cast<std::size_t>(bracket) >= groups.size() || slot < 1) return 0;
    const json& ids = groups[static_cast<std::size_t>(bracket)];
    if (!ids.is_array() || static_cast<std::size_t>(slot) > ids.size()) return 0;
    return jsonInt(ids[static_cast<std::size_t>(slot - 1)], 0);
}
std::vector<std::int64_t> ChampionshipView::bracket(int bracket) const {
    std::vector<std::int64_t> out;
    const json& groups = arrayIn(*state_, "groups");
    if (bracket < 0 || static_cast<std::size_t>(bracket) >= groups.size()) return out;
    const json& ids = groups[static_cast<std::size_t>(bracket)];
    if (!ids.is_array()) return out;
    for (const json& id : ids) out.push_back(jsonInt(id, 0));
    return out;
}
bool ChampionshipView::entered(std::int64_t userId) const {
    for (const json& ids : arrayIn(*state_, "groups"))
        if (ids.is_array() && listHolds(ids, userId)) return true;
    return false;
}
std::optional<ChampionshipMatchView> ChampionshipView::match(std::int64_t fightId) const {
    const json& fights = objectIn(*state_, "fights");
    const auto it = fights.find(std::to_string(fightId));
    if (it == fights.end() || !it->is_object()) return std::nullopt;
    ChampionshipMatchView m{.a = intOf(*it, "a", 0), .b = intOf(*it, "b", 0), .battles = {}};
    for (const json* b : objectsIn(*it, "battles")) {
        const auto inputs = b->find("inputs");
        m.battles.push_back({.num = intOf(*b, "num", 0),
                             .win = intOf(*b, "win", 0),
                             .inputs = inputs != b->end() && inputs->is_object() ? &*inputs : nullptr});
    }
    return m;
}
std::vector<ChampionView> ChampionshipView::champions() const {
    std::vector<ChampionView> out;
    for (const json* c : objectsIn(*state_, "champions"))
        out.push_back({.season = intOf(*c, "season", 0), .user = &objectIn(*c, "user")});
    return out;
}

std::int64_t championshipEntrantOf(const json& root) {
    return intOf(root, "championship_entrant", 0);
}

}  // namespace standin
