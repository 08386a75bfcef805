/*
 * Works out the choices and numbers behind a staged battle attack, without playing or drawing
 * anything itself. readStaging turns raw number lists into a record, chooseStaging picks the kind
 * of sequence, and the other functions supply offsets, angles, delays and target lists for it. No
 * state is kept between calls: results come from the arguments and constant tables, apart from the
 * log and the Random passed in. Gun placement is the one part that depends on call order, since
 * reseeding before drawing is what makes the draws repeatable.
 */
#include "game/battle/AttackStaging.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/Random.h"

namespace zq {

namespace {

// The angle rule divides by this, not by pi, so the turns match the animations drawn for it.
constexpr double kHalfTurnApprox = 3.14;
// Attack animation ids, compared with the first attack entry of a record. 443457 is also in
// kWiredSkills, so both lookups match it.
constexpr std::array<int64_t, 5> kPistols = {440100, 443457, 444454, 441456, 443505};
// Hero codes whose action 4 is staged as an ordinary strike instead of a skill.
constexpr std::array<int64_t, 8> kLowStarCodes = {197, 198, 297, 298, 497, 498, 897, 898};
// Looked up by id through wiredSkill. Fields not named in a row keep the defaults of WiredSkill.
constexpr std::array<WiredSkill, 5> kWiredSkills = {{
    {.id = 445502, .startSound = 31306, .eventSound = 31002, .impactsAtLaterHits = true, .wholeSide = 455502},
    {.id = 446503,
     .eventSound = 31307,
     .startImpact = 466503,
     .staggersStartImpacts = true,
     .wholeSide = 456503},
    {.id = 446502, .startSound = 31310, .eventSound = 31009},
    {.id = 441501, .eventSound = 31007, .wholeSide = 461501},
    {.id = 443457, .eventSound = 31003, .hitSound = 31006, .startImpact = 453457},
}};

template <size_t N>
bool contains(const std::array<int64_t, N>& list, int64_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

const StagingEntry* StagingRecord::carrier() const {
    // readStaging stores no empty group, but a record filled in another way may hold one, so both
    // levels are tested.
    if (groups.empty() || groups.front().empty()) return nullptr;
    return &groups.front().front();
}

// Searches group by group in stored order. The pointer leads into this record and is no longer
// valid once its groups change.
const StagingEntry* StagingRecord::first(int64_t layer) const {
    for (const auto& group : groups)
        for (const StagingEntry& e : group)
            if (e.layer == layer) return &e;
    return nullptr;
}

// Returns copies in the order first() searches, so the result may outlive the record.
std::vector<StagingEntry> StagingRecord::all(int64_t layer) const {
    std::vector<StagingEntry> out;
    for (const auto& group : groups)
        for (const StagingEntry& e : group)
            if (e.layer == layer) out.push_back(e);
    return out;
}

bool StagingRecord::isGun() const {
    for (const StagingEntry& e : all(kLayerImpact))
        if (e.id == kGunImpact) return true;
    return false;
}

// Looks at the first attack entry alone; a listed id further on doesn't count, and a record
// without an attack entry is no pistol.
bool StagingRecord::isPistol() const {
    const StagingEntry* attack = first(kLayerAttack);
    return attack && contains(kPistols, attack->id);
}

// Builds a record from nested lists of numbers. The move number packs two values: 23 gives move
// type 2 and attack type 3.
StagingRecord readStaging(int64_t id, const std::vector<std::vector<std::vector<int64_t>>>& spine,
                          int64_t move, const LogHook& log) {
    StagingRecord rec;
    rec.id = id;
    rec.moveType = move / 10;
    rec.attackType = move % 10;
    bool logged = false;
    for (const auto& group : spine) {
        std::vector<StagingEntry> entries;
        for (const auto& e : group) {
            // A short entry is dropped rather than read past its end, and logged once per record
            // however many there are. Numbers after the fourth are ignored.
            if (e.size() < 4) {
                if (!logged)
                    log.warn("staging record " + std::to_string(id) + ": entry without four numbers skipped");
                logged = true;
                continue;
            }
            entries.push_back({e[0], e[1], e[2], e[3]});
        }
        // Groups left empty are dropped, so a group's index here can be lower than in the source
        // list.
        if (!entries.empty()) rec.groups.push_back(std::move(entries));
    }
    return rec;
}

// Mode 1 flips x, 3 flips y and 2 flips both; other modes leave the picture as it is.
Scale2 mirrorScale(int64_t mode) {
    switch (mode) {
        case 1:
            return {-1, 1};
        case 2:
            return {-1, -1};
        case 3:
            return {1, -1};
        default:
            return {1, 1};
    }
}

Scale2 mirrorScale(int64_t mode, bool applies) {
    return applies ? mirrorScale(mode) : Scale2{};
}

// ---------------------------------------------------------------------------------------------------------
// Choice
// ---------------------------------------------------------------------------------------------------------

bool isLowStarCode(int64_t code) {
    return contains(kLowStarCodes, code);
}

// The tests run in order of precedence: the action first, then the number of targets, then the
// movement. Action 4 with code 197, three targets, no dash and comic 440102 passes the skill test
// by and ends as VolleyInTurn. Zero targets are treated like one.
Staging chooseStaging(int64_t action, int64_t heroCode, size_t targets, int64_t moveType,
                      int64_t attackComic) {
    if (action == 5) return Staging::NoStaging;
    if (action == 6) return Staging::Labyrinth;
    if (action == 4 && !isLowStarCode(heroCode)) return Staging::Skill;
    if (targets <= 1) return moveType == kMoveDash ? Staging::Dash : Staging::StepAndShoot;
    if (moveType == kMoveDash) return Staging::DashEach;
    if (attackComic >= 440101 && attackComic <= 440103) return Staging::VolleyInTurn;
    return Staging::VolleyAtOnce;
}

// ---------------------------------------------------------------------------------------------------------
// Strike
// ---------------------------------------------------------------------------------------------------------

float sideFactor(int64_t actorParty) {
    return actorParty == 1 ? -1.f : 1.f;
}

bool isEnemy(int64_t actorParty, int64_t targetParty) {
    // Only being party 1 or not matters, so parties 2 and 3 are on the same side.
    return (actorParty == 1) != (targetParty == 1);
}

int numberStyle(bool critical, bool counters) {
    // A critical hit wins over a counter when both apply.
    if (critical) return 3;
    return counters ? 2 : 1;
}

double dashAngle(double dx, double dy) {
    // Also keeps the division below away from dx = 0; a straight horizontal or vertical dash gets
    // angle 0.
    if (dx == 0 || dy == 0) return 0;
    const double theta = std::atan(std::abs(dy) / std::abs(dx)) * 180.0 / kHalfTurnApprox;
    double angle = 0;
    if (dy > 0 && dx < 0)
        angle = theta - 90;
    else if (dy > 0)
        angle = 90 - theta;
    else if (dx < 0)
        angle = -theta - 90;
    else
        angle = theta + 90;
    return angle < 0 ? angle + 180 : angle;
}

double dashReturnTime(double distance) {
    // The time grows evenly with distance: 720 takes 0.3333 and 360 half of that.
    return 0.3333 * distance / 720.0;
}

// The first range is searched through all impacts before the second, so kind 1 wins even if a kind
// 2 impact comes earlier in the list.
int dashHitKind(const std::vector<StagingEntry>& impacts) {
    for (const StagingEntry& e : impacts)
        if (e.id >= 440210 && e.id <= 440212) return 1;
    for (const StagingEntry& e : impacts)
        if (e.id >= 440213 && e.id <= 440218) return 2;
    return 0;
}

Offset attackAnimationOffset(float s) {
    return {70 * s, 100 * s};
}
Offset dashCardOffset(float s, bool ram) {
    return ram ? attackAnimationOffset(s) : Offset{140 * s, 200 * s};
}
Offset shootOffset(float s) {
    return {210 * s, 300 * s};
}
// Flips the offset only if the card would leave the field on the given side and fit on the other.
// With targetX 600, dx 210, half width 50 and width 720, the right edge would be 860, so the
// result is -210. If neither side fits, dx stays.
float offsetInField(float targetX, float dx, float halfWidth, float width) {
    const auto inside = [&](float x) { return x - halfWidth >= 0 && x + halfWidth <= width; };
    return inside(targetX + dx) || !inside(targetX - dx) ? dx : -dx;
}
double dashPause(bool ram, double T) {
    return ram ? 0 : 0.15 * T;
}

// Steps of duration, relative move and optional scale. The moves of each type add up to zero, as
// in 140 - 280 + 140 for type 2, and the last scale given is 1, so the card ends where and as
// large as it began. Keep both sums when changing a step.
std::vector<ShotMotion> shotMotions(int64_t attackType, float s, double T) {
    switch (attackType) {
        case 2:
            return {{0.12 * T, {140 * s, 195 * s}, 1.3f},
                    {0.03 * T, {-280 * s, -390 * s}, 0.6f},
                    {0.06 * T, {}, std::nullopt},
                    {0.0333 * T, {}, 1.f},
                    {0.0333 * T, {140 * s, 195 * s}, std::nullopt}};
        case 3:
            return {{0.1 * T, {}, 0.6f}, {0.06 * T, {0, 50 * s}, 1.2f}, {0.1 * T, {0, -50 * s}, 1.f}};
        case 4:
        case 5: {
            const float lift = attackType == 4 ? 150.f : 50.f;
            return {{0.18 * T, {}, std::nullopt},
                    {0.06 * T, {0, lift * s}, std::nullopt},
                    {0.03 * T, {0, -lift * s}, std::nullopt}};
        }
        default:
            return {};
    }
}

// The first shot, k = 0, has no delay and the fourth waits 0.18. Unlike beforeNumberDelay, this
// isn't multiplied by T.
double volleyInTurnDelay(size_t k) {
    return 0.06 * static_cast<double>(k);
}

// ---------------------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------------------

double beforeNumberDelay(size_t n, double T) {
    return 0.1667 * static_cast<double>(n) * T;
}
double afterNumberDelay(size_t k) {
    return 0.32 * static_cast<double>(k);
}
// Half the longest duration; a negative input counts as 0.
double afterEffectsWait(double longest) {
    return std::max(0.0, longest) / 2;
}

// ---------------------------------------------------------------------------------------------------------
// Guns
// ---------------------------------------------------------------------------------------------------------

uint64_t stagingSeed(int64_t seconds) {
    // Adding 1 before negating keeps the smallest int64_t from overflowing: -5 becomes 4 + 1 = 5.
    const uint64_t magnitude =
        seconds < 0 ? static_cast<uint64_t>(-(seconds + 1)) + 1 : static_cast<uint64_t>(seconds);
    std::string text = std::to_string(magnitude);
    // Reversing puts the fastest-changing digits first, so nearby times get different seeds:
    // 1700000123 gives 321000. Zeros that come to the front vanish in the conversion, so
    // 1700000100 gives 1000.
    std::reverse(text.begin(), text.end());
    return std::stoull(text.substr(0, 6));
}

// The first draw after seeding is thrown away. It is part of the sequence: leaving it out would
// shift each later placement by one draw.
void reseedForStaging(Random& random, int64_t seconds) {
    random.seed(stagingSeed(seconds));
    random.range(1, 100);
}

GunPlacement drawGunPlacement(Random& random, bool pistol) {
    GunPlacement out;
    // Draws 1 to 49 put the impact at 50, the rest at -30. A pistol stops after this one draw and
    // has no extras.
    out.impact = random.range(1, 100) < 50 ? Offset{0, 50} : Offset{0, -30};
    if (pistol) return out;
    const int64_t count = random.range(0, 2);
    for (int64_t i = 0; i < count; ++i) {
        // Four separate declarations fix the order of the draws, which a repeatable seed relies
        // on. The differences lie within -59 to 59 for x and -79 to 89 for y.
        const int64_t a = random.range(1, 60), b = random.range(1, 60);
        const int64_t c = random.range(1, 90), d = random.range(1, 80);
        out.extras.push_back({static_cast<float>(a - b), static_cast<float>(c - d)});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Skills
// ---------------------------------------------------------------------------------------------------------

bool isBossBattle(BattleType type) {
    switch (type) {
        case BattleType::BattleTypeUnionBoss:
        case BattleType::BattleTypeUnionBossVideo:
        case BattleType::BattleTypeForceBoss:
        case BattleType::BattleTypeForceBossVideo:
        case BattleType::BattleTypePillageBoss:
            return true;
        default:
            return false;
    }
}

// The boss scale applies in boss battles to the side that isn't party 1. With G 2 and a boss scale
// of 1.5 that side gets 3, the other 2.
float skillReturnScale(BattleType type, int64_t actorParty, float G, float bossScale) {
    return (isBossBattle(type) && actorParty != 1 ? bossScale : 1.f) * G;
}

// A middle part of length d2 played at this speed lasts d1000 * T, which is the share skillEnd
// counts for it. If either length is zero or less, the plain speed 1 / T is used, which also
// avoids dividing by zero. T itself must not be 0.
double backdropMiddleSpeed(double d2, double d1000, double T) {
    if (d2 <= 0 || d1000 <= 0) return 1 / T;
    return (1 / T) * (d2 / d1000);
}

double skillEnd(double d1, double d1000, double d3, double T) {
    return (d1 + d1000 + d3) * T;
}
double skillStagger(size_t k, double T) {
    return 0.06 * static_cast<double>(k) * T;
}
double skillImpactWait(size_t k) {
    return 0.06 * static_cast<double>(k);
}

bool isFrontRow(int64_t position) {
    return position >= 1 && position <= 3;
}

// Decided by the first target alone; position 6 gets Slot2 just as the front row does.
RowPlace rowPlace(int64_t firstTargetPosition) {
    return firstTargetPosition == 4 || firstTargetPosition == 5 ? RowPlace::Between4And5 : RowPlace::Slot2;
}

// Picks the targets of one hit, as indexes into positions and not as positions. With targets in
// both rows, {2, 5, 3} gives {0, 2} for hit 1 and {1} for later hits. With a single row each hit
// takes all targets and is marked halved; an empty list gives no targets and no halving.
SplitStrike bossSplit(const std::vector<int64_t>& positions, int hit) {
    SplitStrike out;
    const bool anyFront = std::any_of(positions.begin(), positions.end(), isFrontRow);
    // Anything outside 1 to 3 counts as back row.
    const bool anyBack =
        std::any_of(positions.begin(), positions.end(), [](int64_t p) { return !isFrontRow(p); });
    if (anyFront && anyBack) {
        const bool front = hit <= 1;
        for (size_t i = 0; i < positions.size(); ++i)
            if (isFrontRow(positions[i]) == front) out.targets.push_back(i);
        return out;
    }
    for (size_t i = 0; i < positions.size(); ++i) out.targets.push_back(i);
    out.halved = !positions.empty();
    return out;
}

bool isSplitStrike(BattleType type, int64_t actorParty, bool attackCarries) {
    // Narrower than isBossBattle: the force and pillage bosses don't split their strikes.
    return (type == BattleType::BattleTypeUnionBoss || type == BattleType::BattleTypeUnionBossVideo) &&
           actorParty != 1 && attackCarries;
}

double wired445502Delay(size_t k, double T) {
    return 0.1667 * static_cast<double>(k) * T;
}
double wired446503Delay(size_t k, double T) {
    return 0.2667 * static_cast<double>(k) * T;
}
bool isWiredSkill(int64_t attackAnimation) {
    return wiredSkill(attackAnimation) != nullptr;
}
// The pointer leads into a constant table and stays valid; null means the id has no wired entry.
const WiredSkill* wiredSkill(int64_t attackAnimation) {
    for (const WiredSkill& w : kWiredSkills)
        if (w.id == attackAnimation) return &w;
    return nullptr;
}

}  // namespace zq
