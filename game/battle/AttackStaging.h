#pragma once
// The rules of staging one action of a playback: which shape an action takes, what carries its strike,
// where and how the acting card moves, when each number and impact shows, and how a skill's backdrop and
// a boss's split strikes are timed. Pure over the records and the playback's speed; the manager drives
// the nodes, skeletons and timers from these.
//
// Sections
//   Records     a staging record read into groups of entries, its carrier and mirror modes
//   Choice      the shape of an action
//   Strike      number style, sides, the dash's angles and timing, the shot and the volley
//   Effects     the delays of before- and after-effects
//   Guns        the gun impacts' places drawn from the game's Random, seeded from the clock
//   Skills      the backdrop's timing, the staggered strikes, the boss split, the row animation's place

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/LogHook.h"

namespace zq {

class Random;

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

// Layers of a staging entry.
inline constexpr int64_t kLayerAttack = 1;
inline constexpr int64_t kLayerImpact = 2;
inline constexpr int64_t kLayerRow = 3;
inline constexpr int64_t kLayerSide = 4;
inline constexpr int64_t kLayerAlly = 5;

// Move types (the tens digit of Move).
inline constexpr int64_t kMoveDash = 1;
inline constexpr int64_t kMoveRanged = 2;

inline constexpr int64_t kRamAnimation = 440130;
inline constexpr int64_t kGunImpact = 440200;

struct StagingEntry {
    int64_t id = 0, layer = 0, mirror = 0, sound = 0;
    bool operator==(const StagingEntry&) const = default;
};

struct StagingRecord {
    int64_t id = 0;
    std::vector<std::vector<StagingEntry>> groups;
    int64_t moveType = 0;    // tens digit of Move
    int64_t attackType = 0;  // units digit of Move

    // The first entry of the first group: it carries the strike. None for an empty record.
    const StagingEntry* carrier() const;
    // The first entry of that layer in any group; none when the record has none.
    const StagingEntry* first(int64_t layer) const;
    std::vector<StagingEntry> all(int64_t layer) const;
    bool isGun() const;
    bool isPistol() const;
};

// A record from its Spine groups and Move. An entry of fewer than four numbers is skipped, logged once per
// record; the numbers past the fourth are ignored.
StagingRecord readStaging(int64_t id, const std::vector<std::vector<std::vector<int64_t>>>& spine,
                          int64_t move, const LogHook& log = {});

struct Scale2 {
    float x = 1, y = 1;
    bool operator==(const Scale2&) const = default;
};
// 1 mirrors horizontally, 2 both ways, 3 vertically; any other mode shows the animation as drawn.
Scale2 mirrorScale(int64_t mode);
// The mirror mode applies only where the side calls for it (a party-2 actor's attack, a party-1 target's
// impact); elsewhere the animation is unmirrored.
Scale2 mirrorScale(int64_t mode, bool applies);

// ---------------------------------------------------------------------------------------------------------
// Choice
// ---------------------------------------------------------------------------------------------------------

enum class Staging { Dash, StepAndShoot, DashEach, VolleyInTurn, VolleyAtOnce, Skill, NoStaging, Labyrinth };

// Heroes of these codes stage their skill as their normal attack.
bool isLowStarCode(int64_t code);
// The shape of an action: its kind, the acting hero's code, the number of targets in on_atk, its normal
// attack record's move type and id.
Staging chooseStaging(int64_t action, int64_t heroCode, size_t targets, int64_t moveType,
                      int64_t attackComic);

// ---------------------------------------------------------------------------------------------------------
// Strike
// ---------------------------------------------------------------------------------------------------------

// -1 for an actor of party 1 (it stands at the bottom), +1 for any other party.
float sideFactor(int64_t actorParty);
// Party 1 against any other value: a target on the other side from the actor.
bool isEnemy(int64_t actorParty, int64_t targetParty);
// 3 for a critical hit, else 2 when the actor's camp counters the target's, else 1.
int numberStyle(bool critical, bool counters);

// The dash's turn towards a target dx, dy away (target slot minus own slot), in degrees, by quadrant;
// 0 when either is 0, and a negative turn has 180 added.
double dashAngle(double dx, double dy);
// The unscaled return home over a distance in design units.
double dashReturnTime(double distance);
// 1 when an impact is 440210 to 440212, 2 when one is 440213 to 440218, else 0.
int dashHitKind(const std::vector<StagingEntry>& impacts);

struct Offset {
    float x = 0, y = 0;
    bool operator==(const Offset&) const = default;
};
// Where the attack animation, the card and the shooter go, from the target slot.
Offset attackAnimationOffset(float s);     // (70 s, 100 s)
Offset dashCardOffset(float s, bool ram);  // (140 s, 200 s); a ram stops at (70 s, 100 s)
Offset shootOffset(float s);               // (210 s, 300 s)
// The x of an offset from a target slot at targetX, turned the other way when a card standing that far
// from the slot (halfWidth either side of its centre) would reach past an edge of a field `width` wide:
// a lunge at a target in an outer column ends beside it, on the field.
float offsetInField(float targetX, float dx, float halfWidth, float width);
// The dash's pause at the target (a ram does not pause), scaled.
double dashPause(bool ram, double T);

// One motion of the shooter while it fires: a wait, a move and a scale (relative to the global scale).
struct ShotMotion {
    double duration = 0;  // scaled
    Offset by;
    std::optional<float> scale;
    bool operator==(const ShotMotion&) const = default;
};
// The shooter's motions by its attack type (units digit of Move); none for 1 and unknown types.
std::vector<ShotMotion> shotMotions(int64_t attackType, float s, double T);

// The unscaled start of the k-th (from 0) impact of a volley in turn after arrival.
double volleyInTurnDelay(size_t k);

// ---------------------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------------------

// The delay of the n-th (from 0, counted across the action) number of a before-effect without animation.
double beforeNumberDelay(size_t n, double T);
// The unscaled delay of the k-th (from 1) target's number of an after-effect.
double afterNumberDelay(size_t k);
// The wait before END after the after-effects whose longest animation lasts `longest`.
double afterEffectsWait(double longest);

// ---------------------------------------------------------------------------------------------------------
// Guns
// ---------------------------------------------------------------------------------------------------------

// The seed of a staging: the decimal text of the clock's whole seconds, reversed, its first six
// characters. Negative times count as their magnitude.
uint64_t stagingSeed(int64_t seconds);
// Reseeds the generator for a staging and discards one draw.
void reseedForStaging(Random& random, int64_t seconds);

struct GunPlacement {
    Offset impact;               // (0, 50) or (0, -30) on the card
    std::vector<Offset> extras;  // the extra gun hits' places, none for a pistol
};
GunPlacement drawGunPlacement(Random& random, bool pistol);

// ---------------------------------------------------------------------------------------------------------
// Skills
// ---------------------------------------------------------------------------------------------------------

bool isBossBattle(BattleType type);
// The scale a skill's actor returns to: a boss of party 2 in a boss battle the boss cards' scale (1.5
// where the stage has room for it), else 1 (times G).
float skillReturnScale(BattleType type, int64_t actorParty, float G, float bossScale = 1.5f);

// The backdrop's middle part lasts as long as the attack animation: its speed, from the part's length d2
// and the attack's "1000" length d1000 (1/T when either is not positive).
double backdropMiddleSpeed(double d2, double d1000, double T);
// The end of a skill after its show starts.
double skillEnd(double d1, double d1000, double d3, double T);
// The strike of the k-th (from 0) target of a staggered skill, scaled.
double skillStagger(size_t k, double T);
// The unscaled wait of the k-th impact at the start of a staggered skill.
double skillImpactWait(size_t k);

// Where a row animation stands: the enemy side's slot 2 for a front-row first target, else halfway
// between its slots 4 and 5.
enum class RowPlace { Slot2, Between4And5 };
RowPlace rowPlace(int64_t firstTargetPosition);
bool isFrontRow(int64_t position);

// A union boss's strike at its n-th (from 1) "hit": the indexes of the targets it strikes and whether their
// hit-point changes are halved. Targets in both rows: the front row at the first hit, the back row after
// it. All in one row: every target at every hit, halved.
struct SplitStrike {
    std::vector<size_t> targets;
    bool halved = false;
    bool operator==(const SplitStrike&) const = default;
};
SplitStrike bossSplit(const std::vector<int64_t>& positions, int hit);
// Whether a skill's strike is split: a party-2 actor in a union-boss fight whose attack animation carries.
bool isSplitStrike(BattleType type, int64_t actorParty, bool attackCarries);

// The wired skill 445502: at its later hits, the k-th enemy target's impact after k x 0.1667 T s.
double wired445502Delay(size_t k, double T);
// 446503: the k-th enemy target's impact at the start after k x 0.2667 T s.
double wired446503Delay(size_t k, double T);
bool isWiredSkill(int64_t attackAnimation);

// An attack animation wired by id and what it brings beyond its record: it plays "1000" and ends the show,
// the record's start impacts and row and whole-side entries unplayed.
struct WiredSkill {
    int64_t id = 0;
    int64_t startSound = 0;  // as the attack animation starts
    int64_t eventSound = 0;  // at each "sound" event of the attack animation
    int64_t hitSound = 0;    // once per target at each hit
    int64_t startImpact = 0;
    bool staggersStartImpacts = false;  // the k-th enemy's start impact after wired446503Delay
    bool impactsAtLaterHits = false;    // the first hit strikes; the later ones show impacts, staggered
    int64_t wholeSide = 0;              // at the enemy's slot 2
};
// Null for an attack animation that is not wired.
const WiredSkill* wiredSkill(int64_t attackAnimation);

}  // namespace zq
