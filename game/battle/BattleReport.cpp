/*
 * Turns the decoded reply of a fight into a typed record, then answers questions about it: who
 * fights where, who won, how the playback ends and which rewards come along. Reading has a fixed
 * order. Both parties are built first, then the keys of the heroes that take part are collected,
 * and the rounds come last because their actors, targets and round-end entries are checked against
 * those keys. The later questions read the finished record and leave it unchanged. Sides count 0
 * and 1 here while the record's party values are 1 and 2, so lookups convert before they compare.
 */
#include "game/battle/BattleReport.h"

#include <set>
#include <utility>

namespace zq {
namespace {

// The entries of a decoded list in order (1-based keys).
template <class Fn>
void eachOf(const Value& list, Fn&& fn) {
    // A value that is not a table gives no calls at all, so the list builders below turn it into
    // an empty vector instead of failing.
    if (!list.isTable()) return;
    const int64_t n = list.len();
    for (int64_t i = 1; i <= n; ++i) fn(list.get(i));
}

std::vector<int64_t> intsOf(const Value& list) {
    std::vector<int64_t> out;
    eachOf(list, [&](const Value& v) { out.push_back(v.asInt()); });
    return out;
}

std::vector<ReportBuff> buffsOf(const Value& list) {
    std::vector<ReportBuff> out;
    eachOf(list, [&](const Value& b) { out.push_back({b.getInt("effect_id"), b.getInt("piles")}); });
    return out;
}

using FighterKeys = std::set<std::pair<int, int64_t>>;  // (side, position)

// Gives an index into report.party, not a party value: 2 becomes 1, and anything else, such as 0
// or 7, becomes 0 and is looked up among the attackers.
int sideOf(int64_t party) {
    return party == 2 ? 1 : 0;
}

// The set holds sides, so the party value is converted first: party 2 at position 5 is searched as
// {1, 5}.
bool known(const FighterKeys& fighters, int64_t party, int64_t position) {
    return fighters.contains({sideOf(party), position});
}

// Reads one phase of an action. The fighter check works on single targets: a target without a
// fighter is dropped, while its effect stays in the list even when that leaves it with no targets,
// so the order and number of effects match the reply.
std::vector<ReportEffect> effectsOf(const Value& list, const FighterKeys& fighters) {
    std::vector<ReportEffect> out;
    eachOf(list, [&](const Value& e) {
        ReportEffect effect{.effect_id = e.getInt("effect_id"), .target = {}};
        eachOf(e.get("target"), [&](const Value& t) {
            const int64_t party = t.getInt("party"), position = t.getInt("position");
            if (!known(fighters, party, position)) return;
            effect.target.push_back({.position = position,
                                     .party = party,
                                     .is_hit = t.getBool("is_hit"),
                                     .is_cri = t.getBool("is_cri"),
                                     .hp_chg = t.getInt("hp_chg"),
                                     .hp_cur = t.getInt("hp_cur"),
                                     .fury = t.getInt("fury"),
                                     .effect_id = t.getInt("effect_id"),
                                     .buff = buffsOf(t.get("buff"))});
        });
        out.push_back(std::move(effect));
    });
    return out;
}

// Heroes with ini_hp -1 are read like the others and stay in the user's list. They are left out
// later, when sideFighters asks takesPart().
ReportHero heroOf(const Value& h) {
    return {.gid = h.getInt("gid"),
            .position = h.getInt("position"),
            .level = h.getInt("level"),
            .ini_hp = h.getInt("ini_hp"),
            .max_hp = h.getInt("max_hp"),
            .ini_fury = h.getInt("ini_fury"),
            .max_fury = h.getInt("max_fury"),
            .outputs = h.getInt("outputs"),
            .recover = h.getInt("recover"),
            .hp_loss = h.getInt("hp_loss")};
}

ReportUser userOf(const Value& u) {
    ReportUser user{.user_id = u.getInt("user_id"),
                    .user_name = u.getString("user_name"),
                    .usr_level = u.getInt("usr_level"),
                    .avatar = u.getInt("avatar"),
                    .ally_name = std::nullopt,
                    .type = u.getInt("type"),
                    .hero = {},
                    .booty = std::nullopt};
    // The name is set only from a string, so a user without an ally (no value) stays distinct from
    // an ally whose name is empty.
    if (u.get("ally_name").isString()) user.ally_name = u.getString("ally_name");
    eachOf(u.get("hero"), [&](const Value& h) { user.hero.push_back(heroOf(h)); });
    const Value booty = u.get("booty");
    // Entries after the first are not read. A bonuses table with nothing in it still gives a
    // value, an empty gift list, whereas a missing one leaves booty without a value.
    if (booty.isTable() && booty.len() >= 1 && booty.get(1).get("bonuses").isTable()) {
        GiftList gifts;
        eachOf(booty.get(1).get("bonuses"), [&](const Value& b) {
            gifts.push_back(
                {.category = b.getInt("cat"), .id = b.getInt("gid"), .count = b.getInt("num"), .extra = {}});
        });
        user.booty = std::move(gifts);
    }
    return user;
}

}  // namespace

std::optional<BattleReport> readBattleReport(const Value& report, const LogHook& log) {
    if (!report.isTable() || !report.get("party").isTable() || report.get("party").len() < 2) {
        log.error("battle report: no two parties, nothing to play");
        return std::nullopt;
    }
    BattleReport out;
    out.version = report.getInt("version");
    out.result = report.getInt("result");
    const Value overview = report.get("overview");
    out.overview = {.field = overview.getInt("field"), .para = intsOf(overview.get("para"))};
    // Exactly two entries are read, whatever the length of the list; the check above has made sure
    // of both. The entry's own place, 1 or 2, is handed to getInt as the fallback for its party
    // value.
    for (int64_t i = 1; i <= 2; ++i) {
        const Value p = report.get("party").get(i);
        ReportParty party{.party = p.getInt("party", i), .laby_buff = intsOf(p.get("laby_buff")), .user = {}};
        eachOf(p.get("user"), [&](const Value& u) { party.user.push_back(userOf(u)); });
        // The sum runs over all users of the party, so one user without heroes is accepted beside
        // another who has some. If either party fails, the whole report is given up, even when the
        // first one was read in full.
        size_t heroes = 0;
        for (const ReportUser& u : party.user) heroes += u.hero.size();
        if (party.user.empty() || heroes == 0) {
            log.error(party.user.empty() ? "battle report: a party without users, nothing to play"
                                         : "battle report: a party without heroes, nothing to play");
            return std::nullopt;
        }
        out.party.push_back(std::move(party));
    }
    // This must stand between the parties and the rounds: sideFighters needs both parties in
    // place, and the reading below drops whatever is not in the set. The side is the party's place
    // in the list, so its own party value plays no part in the key.
    FighterKeys fighters;
    for (int side = 0; side < 2; ++side)
        for (const ReportHero* h : sideFighters(out, side)) fighters.insert({side, h->position});

    eachOf(report.get("round"), [&](const Value& r) {
        ReportRound round{.round = r.getInt("round"), .action = {}, .round_end = {}};
        eachOf(r.get("action"), [&](const Value& a) {
            const int64_t party = a.getInt("party"), position = a.getInt("position");
            // The whole action goes, with its three effect lists, since there is no card to act it
            // out. The round itself is kept.
            if (!known(fighters, party, position)) return;
            ReportAction action{.position = position,
                                .party = party,
                                .action = a.getInt("action"),
                                .skill_id = a.getInt("skill_id"),
                                .b4_atk = effectsOf(a.get("b4_atk"), fighters),
                                .on_atk = effectsOf(a.get("on_atk"), fighters),
                                .af_atk = effectsOf(a.get("af_atk"), fighters),
                                .fury = std::nullopt};
            // Zero is a valid fury value, so its absence is recorded as no value and not as 0.
            if (a.get("fury").isNumber()) action.fury = a.getInt("fury");
            round.action.push_back(std::move(action));
        });
        eachOf(r.get("round_end"), [&](const Value& e) {
            const int64_t party = e.getInt("party"), position = e.getInt("position");
            if (!known(fighters, party, position)) return;
            ReportRoundEnd end{.position = position,
                               .party = party,
                               .buff = buffsOf(e.get("buff")),
                               .hp_change = {},
                               .revive = std::nullopt,
                               .laby_action = {}};
            eachOf(e.get("hp_change"), [&](const Value& c) {
                end.hp_change.push_back({c.getInt("effect_id"), c.getInt("hp_chg"), c.getInt("hp_cur")});
            });
            if (const Value rv = e.get("revive"); rv.isTable())
                end.revive = ReportRevive{rv.getInt("hp"), rv.getInt("fury")};
            eachOf(e.get("laby_action"), [&](const Value& l) {
                end.laby_action.push_back({l.getInt("skill_id"), effectsOf(l.get("on_atk"), fighters)});
            });
            round.round_end.push_back(std::move(end));
        });
        out.round.push_back(std::move(round));
    });
    return out;
}

// Builds the side's list anew on each call and searches it in order, so with two heroes on one
// position the first user's hero is found. The pointer leads into the report and lasts only as
// long as its hero lists stay unchanged.
const ReportHero* findFighter(const BattleReport& report, int64_t party, int64_t position) {
    for (const ReportHero* h : sideFighters(report, sideOf(party)))
        if (h->position == position) return h;
    return nullptr;
}

// Heroes come in user order, then in each user's own order. The pointers lead into the report's
// vectors, so the report must outlive the result and must not grow meanwhile. A side that is out
// of range gives an empty list.
std::vector<const ReportHero*> sideFighters(const BattleReport& report, int side) {
    std::vector<const ReportHero*> out;
    if (side < 0 || static_cast<size_t>(side) >= report.party.size()) return out;
    for (const ReportUser& u : report.party[static_cast<size_t>(side)].user)
        for (const ReportHero& h : u.hero)
            if (h.takesPart()) out.push_back(&h);
    return out;
}

bool isPlayerDefender(const BattleReport& report, int64_t myUserId) {
    return report.party.size() >= 2 && !report.party[1].user.empty() &&
           report.party[1].user[0].user_id == myUserId;
}

// With result 2 a defending player wins and an attacking one loses. With result 3 the comparison
// fails for both. The boss types return before the result is looked at.
bool isBattleWin(const BattleReport& report, BattleType battleType, bool playerDefends) {
    switch (battleType) {
        case BattleType::BattleTypeUnionBoss:
        case BattleType::BattleTypeUnionBossVideo:
        case BattleType::BattleTypeForceBoss:
        case BattleType::BattleTypeForceBossVideo:
            return true;
        default:
            return report.result == (playerDefends ? kReportDefenderWon : kReportAttackerWon);
    }
}

// The types that open no result screen are sorted out first, so their result and the player's side
// are not consulted.
PlaybackEnd playbackEnd(const BattleReport& report, BattleType battleType, int64_t myUserId) {
    if (battleType == BattleType::BattleTypeArenaVideo || battleType == BattleType::BattleTypeMatchVideo ||
        battleType == BattleType::BattleTypeForShow)
        return PlaybackEnd::CallbackOnly;
    return isBattleWin(report, battleType, isPlayerDefender(report, myUserId)) ? PlaybackEnd::Victory
                                                                               : PlaybackEnd::Defeat;
}

// The pillage boss is the one type that counts as a boss fight without showing the damage bar.
bool isBossBattleType(BattleType battleType) {
    return showsBossDamageBar(battleType) || battleType == BattleType::BattleTypePillageBoss;
}

bool showsBossDamageBar(BattleType battleType) {
    return battleType == BattleType::BattleTypeUnionBoss ||
           battleType == BattleType::BattleTypeUnionBossVideo ||
           battleType == BattleType::BattleTypeForceBoss ||
           battleType == BattleType::BattleTypeForceBossVideo;
}

// An empty optional equals none of the compared types, so it falls through to the general replay
// type. The pillage boss has no separate replay type here and maps to itself.
BattleType replayTypeOf(std::optional<BattleType> openedWith) {
    if (openedWith == BattleType::BattleTypeUnionBoss) return BattleType::BattleTypeUnionBossVideo;
    if (openedWith == BattleType::BattleTypeForceBoss) return BattleType::BattleTypeForceBossVideo;
    if (openedWith == BattleType::BattleTypePillageBoss) return BattleType::BattleTypePillageBoss;
    return BattleType::BattleTypeVideoForAll;
}

// Returns a copy, so the caller may keep it after the report is gone. A user without booty passes
// its missing value straight through.
std::optional<GiftList> reportRewards(const BattleReport& report) {
    if (report.party.empty() || report.party[0].user.empty()) return std::nullopt;
    return report.party[0].user[0].booty;
}

}  // namespace zq
