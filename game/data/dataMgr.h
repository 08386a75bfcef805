#pragma once
// dataMgr: the client's copy of the player's server data, one in-memory store field -> index -> value.
//
// Sections
//   Reading          get: missing fields are created and stay, missing entries read as defaults
//   Writing          set and the writing path of setType notify; the other writes are silent
//   Subscriptions    reg / regIndex with owning handles; raw unReg / unRegIndex are idempotent
//   Store rules      resetHeroOriLevel, delHeroInTeam, init hooks
//
// A field is a shared table (zq::Value); reads hand out the stored tables themselves, never copies, so a
// caller that edits a record it read edits the store without anybody being told. Only `set` and the
// writing path of `setType` call subscribers: the entry's index subscribers first, then the field's.
// Removals, nested and whole-field writes, emptying and the training-level reset are silent. Every write,
// silent or not, is counted per field (writeCount): a cache kept over the store, or a screen that redraws
// from it, compares those counts instead of subscribing, and is right as long as nobody edits a record it
// read. Subscriptions are not part of the data: emptying the store keeps them.
//
// The handleMgr given to the constructor must outlive the store.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Value.h"
#include "game/data/DataConstants.h"
#include "game/data/StoreEvents.h"
#include "game/data/handleMgr.h"

namespace zq {

// Called with the value written and whether the entry was missing before; not told which index changed.
using FieldSubscriber = std::function<void(const Value& newValue, bool isNew)>;
// Called with the value written (nil when removed), the value it replaced (nil when new) and the index.
using IndexSubscriber = std::function<void(const Value& newValue, const Value& oldValue, KeyRef index)>;

class dataMgr {
public:
    explicit dataMgr(handleMgr& handles, DataConstants constants = {});
    ~dataMgr();
    dataMgr(const dataMgr&) = delete;
    dataMgr& operator=(const dataMgr&) = delete;

    const DataConstants& constants() const { return constants_; }

    // -- Reading ------------------------------------------------------------------------------------------
    // The field's own table, created when missing ("heroTrainer" with its five empty slots,
    // "taskDispatchHeroOther" with an empty heroList, any other field empty).
    Value get(std::string_view field);
    // The entry when it is stored and not false, else the field's default, built anew on every read and
    // never stored ("items" {gid, cur 0}, "user" 0, "teams" an empty five-position team ...), else nil.
    Value get(std::string_view field, KeyRef index);
    // The stored entry or nullptr; creates nothing and builds no default.
    const Value* peek(std::string_view field, KeyRef index) const;
    bool hasField(std::string_view field) const { return fields_.find(field) != fields_.end(); }

    // -- Writing ------------------------------------------------------------------------------------------
    // Stores data (nil removes the entry) and calls the subscribers; true when the entry was missing.
    // Writing nil or false over a missing entry stores nothing, calls nobody and answers false.
    bool set(std::string_view field, KeyRef index, Value data);
    // With isDel (or an "items" record whose cur is 0): removes the entry at index, or the whole field when
    // no index is given (a later read or write creates it again), silently, and answers nothing; removing
    // a "my_hero" entry also takes the hero out of every team. Otherwise answers set(field, index, value).
    std::optional<bool> setType(std::string_view field, std::optional<KeyRef> index, Value value, bool isDel = false);
    // Writes value at the nested path below the field, creating tables on the way (a missing or false
    // level becomes an empty table); nil removes the last key. Silent. A scalar on the path is kept and
    // nothing is written; an empty path only creates the field.
    void setOneValue(std::string_view field, std::span<const KeyRef> keys, Value value);
    void setOneValue(std::string_view field, std::initializer_list<KeyRef> keys, Value value) {
        setOneValue(field, std::span<const KeyRef>(keys.begin(), keys.size()), std::move(value));
    }
    // Replaces the field by an empty table. Silent.
    void del(std::string_view field);
    // Replaces the field's whole table by value (a non-table leaves the field empty). Silent.
    void setDataByField(std::string_view field, Value value);
    // Drops every field, silently. Subscriptions stay.
    void delAll();
    // delAll, then runs the init hooks (state other subsystems keep for one login). Silent.
    void init();
    void addInitHook(std::function<void()> hook) { initHooks_.push_back(std::move(hook)); }

    // -- Subscriptions ------------------------------------------------------------------------------------
    // The handle unsubscribes when released or destroyed; its id() is the subscription's handle id.
    Subscription reg(std::string_view field, FieldSubscriber fun);
    Subscription regIndex(std::string_view field, KeyRef index, IndexSubscriber fun);
    // Remove the subscription under id when it is registered under that field (and index) and free the id;
    // anything else, a second call included, changes nothing.
    void unReg(std::string_view field, int id);
    void unRegIndex(std::string_view field, KeyRef index, int id);
    size_t subscriberCount(std::string_view field) const;
    // How many writes, silent ones included, the field took since it was first asked about here: a cache
    // built at one count is stale at another. Takes no subscription.
    uint64_t writeCount(std::string_view field);

    // -- Store rules --------------------------------------------------------------------------------------
    // Sets ori_level of every held hero from its training slot in "heroTrainee", or removes it. Silent; a
    // write is counted only when a level moved.
    void resetHeroOriLevel();
    // Clears the hero from every standing team that holds it, leaving a gap at its position.
    void delHeroInTeam(int64_t delSeqno);

    // What the storing flow tells the features beside the field subscriptions.
    StoreEvents& events() { return events_; }

private:
    struct Registry;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Value& field(std::string_view name);  // creates it (plain empty table) when missing
    Value createField(std::string_view name) const;
    Value defaultOf(std::string_view field, KeyRef index) const;
    void notify(std::string_view field, KeyRef index, const Value& newValue, const Value& oldValue, bool isNew);
    void countWrite(std::string_view field) {
        if (auto it = writeCounts_.find(field); it != writeCounts_.end()) ++it->second;
    }

    DataConstants constants_;
    std::unordered_map<std::string, Value, TextHash, std::equal_to<>> fields_;
    std::shared_ptr<Registry> registry_;
    std::unordered_map<std::string, uint64_t, TextHash, std::equal_to<>> writeCounts_;  // fields asked about
    std::vector<std::function<void()>> initHooks_;
    StoreEvents events_;
};

}  // namespace zq
