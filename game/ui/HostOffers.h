#pragma once
// What the Game offers the features (FeatureOffers.h) of the managers it owns beyond the core services:
// every way into a function, the social managers, the scene table and its tutorial overlay, the standard
// cells with the not-enough tips, the features' task and goal jumps, and the network layer's state. The
// Game offers them before any feature registers, for its whole life.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class KeyValueStore;
}  // namespace eng

namespace zq {

class CellEnv;
class ChatMgr;
class FuncDispatcher;
class GameScene;
class GuideLines;
class HelpPages;
class MailMgr;
class NotEnoughTips;
class Random;
class Value;
class newHeroMgr;
struct PushState;
struct TaskJumpTable;
struct UnionMgr;
struct UnionReminds;

// Every way into a function by its type: the unlock rule and its tip, a function button's tap (its
// feature when unlocked, its tip otherwise), the street building's way in, and a hub tile's red dot as
// the feature folders registered it (false for a tile none lights).
class FunctionGate {
public:
    virtual ~FunctionGate() = default;
    virtual bool isUnlocked(int64_t funcType) const = 0;
    virtual void showUnlockTip(int64_t funcType) const = 0;
    virtual void click(int64_t funcType) const = 0;
    virtual void openStreet(int64_t funcType) const = 0;
    virtual bool featureRedDot(int64_t funcType) const = 0;
    // The dispatcher itself, for the hub tiles and the city map that hand it on.
    virtual FuncDispatcher& dispatcher() const = 0;
};

// The managers several features read: the chat manager (friends' and members' names, the friend list),
// the union's reminders and member actions, and the mailbox.
class SocialManagers {
public:
    virtual ~SocialManagers() = default;
    virtual ChatMgr& chat() const = 0;
    virtual UnionMgr& unionMgr() const = 0;
    // The union manager's reminder counters, for those that read no more of it.
    virtual UnionReminds& unionReminds() const = 0;
    virtual MailMgr& mail() const = 0;
};

// The scene table and what runs over a scene: the tutorial driver, its highlight and animation, the
// game's seeded draws (so tests repeat) and the way back to the city page.
class SceneHost {
public:
    using MakeScene = std::function<std::shared_ptr<GameScene>(const Value& params)>;
    virtual ~SceneHost() = default;
    virtual void addScene(std::string name, MakeScene make) const = 0;
    virtual GuideLines& guideLines() const = 0;
    // Ends the step on screen and removes a stray highlight from the running scene.
    virtual void closeGuideTips() const = 0;
    virtual bool isPlayingGuideAnim() const = 0;
    virtual Random& random() const = 0;
    virtual void goToCityPage() const = 0;
};

// The standard cells' and the not-enough tips' hooks, the help popup's pages (read on first use, kept
// through soft restarts) and the device's own settings, one for every account on it.
class CellHost {
public:
    virtual ~CellHost() = default;
    virtual CellEnv& cells() const = 0;
    virtual NotEnoughTips& notEnough() const = 0;
    virtual const HelpPages& helpPages() const = 0;
    virtual eng::KeyValueStore& deviceSettings() const = 0;
};

// The network layer's state: the push handlers' state and the new-hero marks, null while none is wired;
// and the request client's toast, only logged while none is.
// The task and goal jumps every feature registered, gathered by the Game once they all have.
class JumpTables {
public:
    virtual ~JumpTables() = default;
    virtual const TaskJumpTable& taskJumps() const = 0;
};

class NetState {
public:
    virtual ~NetState() = default;
    virtual PushState* push() const = 0;
    virtual newHeroMgr* newHeroes() const = 0;
    virtual void toast(const std::string& text, int type) const = 0;
};

}  // namespace zq
