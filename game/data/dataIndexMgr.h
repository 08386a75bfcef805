#pragma once
// dataIndexMgr: stores every decoded reply and push that carries player data into dataMgr.
//
// Sections
//   Hooks          what the storing flow needs from the runtime and the features (injected)
//   Record kinds   the rules a descriptor's kind flag selects; each kind family registers a table
//   Storing        setData (one message), storeMessage (by wire id), dealData (one descriptor)
//   Red dots       pushEvent / clearEvent / execEvent over the events collected for one message
//
// One message is stored completely, its red-dot events included, before setData returns. The listen
// events "refreshGold" and "refreshPower" fire at once, while the field is stored.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/data/Descriptors.h"
#include "game/data/RedDotEvents.h"
#include "game/data/dataMgr.h"
#include "game/data/globalListenMgr.h"

namespace zq {

class dataIndexMgr;

// ---------------------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------------------

// The borrowed hero of a loan receipt, as the power rule of the hero rules takes it.
struct MercenaryHero {
    int64_t hero_gid = 0;
    int64_t hero_lvl = 0;
    int64_t sum_equip_color = 0;
    int64_t sum_equip_level = 0;
};

struct StoreHooks {
    // The per-user prefix of local settings (resetPath of AppUserDefault), set from the login reply.
    std::function<void(int64_t userId)> resetPath;
    // New- and old-hero marks.
    std::function<void(int64_t seqno)> addNewHero;
    std::function<void(int64_t seqno)> addOldHero;
    // otherHandler: calls the key when a function is present under it.
    HookCaller callHook;
    // The power of a borrowed hero with its spread equipment; absent gives 0.
    std::function<int64_t(const MercenaryHero&)> mercenaryPower;
    // The union boss record of a slot, shared with the union state (nil while that boss is not known).
    std::function<Value(int64_t slot)> unionBoss;
    // Whether a wire id is one of the social and report replies, which are never stored. Absent: the
    // range strictly between 0x0A000000 and 0x10000000.
    std::function<bool(uint32_t msgId)> isUnstoredId;
    LogHook log;

    // The hooks of the drop and task kinds; an absent one is skipped (the getter reads 0). They default to
    // empty, so a caller that names every other hook needs no change. (What the kinds tell the features is
    // on the store's events(), StoreEvents.h.)
    // The chat manager's friend-point total (its getFriendPointValue).
    std::function<int64_t()> getFriendPointValue{};
    // Re-arms the named task reset timer from the next_refresh just stored (insert of specialHandlerMgr).
    std::function<void(std::string_view name)> insertResetTimer{};
};

// Ids strictly between 0x0A000000 and 0x10000000: the requests and replies of the social and report
// packages. Their pushes (from 0x1A00F000 up) are stored like every push.
bool isSocialOrReportReplyId(uint32_t msgId);

// ---------------------------------------------------------------------------------------------------------
// Record kinds
// ---------------------------------------------------------------------------------------------------------

// What a kind learns besides the value: the stored message's name (empty outside a message and for inner
// records that are not given it), the whole body, the caller's extra record, and the body field's name.
struct DealArgs {
    std::string_view msgType{};
    const Value* msg = nullptr;
    const Value* extData = nullptr;
    std::string_view key{};
};

using KindFn = void (*)(dataIndexMgr& mgr, const Value& value, const DealArgs& args);

struct KindRow {
    std::string_view name;
    KindFn apply;
};

// The kinds of heroes, equipment and teams; of items, power and the player's profile; of drops,
// currencies, tracks, research and key-values; of tasks and events; of the mall, top-ups and shops; of the
// union, hero loans, aid heroes, the championship and tip events.
std::span<const KindRow> heroKinds();
std::span<const KindRow> itemKinds();
std::span<const KindRow> dropKinds();
std::span<const KindRow> taskKinds();
std::span<const KindRow> mallKinds();
std::span<const KindRow> unionKinds();

// ---------------------------------------------------------------------------------------------------------
// dataIndexMgr
// ---------------------------------------------------------------------------------------------------------

class dataIndexMgr {
public:
    // Registers the built-in kind tables; the store and the listen bus must outlive this object.
    dataIndexMgr(dataMgr& store, globalListenMgr& listen, StoreHooks hooks = {});

    // Stores one decoded message under its name (a reply under its request's name).
    void setData(std::string_view name, const Value& body);
    // As setData, unless the id is a social or report reply: then nothing is stored, no event runs, and
    // the answer is false.
    bool storeMessage(uint32_t msgId, std::string_view name, const Value& body);

    // Applies one descriptor to one value: a deletion, a plain copy or a record kind. False for an absent
    // or false value and for a kind nobody registered; true once applied.
    bool dealData(const Descriptor& descriptor, const Value& value, const DealArgs& args = {});
    // dealData with a kind flag.
    bool apply(std::string_view kind, const Value& value, const DealArgs& args = {}) {
        return dealData(Descriptor::ofKind(kind), value, args);
    }

    // A kind family registers its table; a name already registered keeps its first rule.
    void addKinds(std::span<const KindRow> kinds);
    bool hasKind(std::string_view kind) const { return kinds_.find(kind) != kinds_.end(); }

    void pushEvent(int eventId) { redDots_.pushEvent(eventId); }
    void clearEvent() { redDots_.clearEvent(); }
    void execEvent() const { redDots_.execEvent(hooks_.callHook); }
    RedDotEvents& redDots() { return redDots_; }

    dataMgr& store() { return store_; }
    globalListenMgr& listen() { return listen_; }
    const StoreHooks& hooks() const { return hooks_; }
    const DataConstants& constants() const { return store_.constants(); }

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using ByName = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

    void deleteEntries(std::string_view field, const Value& indexes);
    void copyByName(std::string_view name, const Value& value);
    void storeLoginUserId(const Value& body);

    dataMgr& store_;
    globalListenMgr& listen_;
    StoreHooks hooks_;
    RedDotEvents redDots_;
    ByName<KindFn> kinds_;
    ByName<ByName<Descriptor>> index_;
    ByName<std::span<const FieldDescriptor>> firstIndex_;
};

}  // namespace zq
