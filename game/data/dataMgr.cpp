/*
 * Holds the player's data as named tables and reports entry writes to subscribers. Reads create a
 * missing field on first use and substitute a default for a missing entry. An entry write through
 * set calls the subscribers of that index, then those of the field; removals, nested writes and
 * whole-field replacements only raise the field's write count. Subscriptions live in a registry
 * keyed by id and serial, and since callbacks may change it or the store, dispatch looks entries
 * up again before each call.
 */
#include "game/data/dataMgr.h"

#include <map>

namespace zq {

// Each subscription is kept twice: byField holds the callback for dispatch, whereOf leads from the
// id back to it for removal. The two must change together, as reg, regIndex and drop do.
struct dataMgr::Registry final : SubscriptionOwner {
    // The registry's own types are its members rather than in an anonymous namespace: its fields hold them.

    // An index kept by the subscription registry: an owned copy of a KeyRef.
    struct IndexKey {
        // Selects which of i and s is the key; the other stays at its default.
        bool isInt = false;
        int64_t i = 0;
        std::string s;

        static IndexKey of(KeyRef k) {
            return k.isInt() ? IndexKey{true, k.asInt(), {}} : IndexKey{false, 0, std::string(k.text())};
        }
        // A text key's result views s, so it is valid only while this IndexKey lives.
        KeyRef ref() const { return isInt ? KeyRef(i) : KeyRef(std::string_view(s)); }
    };

    // Transparent, so notify can look up a KeyRef without first building an owned string.
    struct IndexHash {
        using is_transparent = void;
        size_t operator()(KeyRef k) const {
            return k.isInt() ? std::hash<int64_t>{}(k.asInt())
                             : std::hash<std::string_view>{}(k.text()) ^ 0x9e3779b9u;
        }
        // Hashes through ref(), because a stored key and an equal KeyRef must give the same hash
        // for mixed lookups to work.
        size_t operator()(const IndexKey& k) const { return (*this)(k.ref()); }
    };

    struct IndexEq {
        using is_transparent = void;
        // The key's type is part of its identity: integer 1 and text "1" are different indexes.
        static bool same(KeyRef a, KeyRef b) {
            return a.isInt() == b.isInt() && (a.isInt() ? a.asInt() == b.asInt() : a.text() == b.text());
        }
        bool operator()(const IndexKey& a, const IndexKey& b) const { return same(a.ref(), b.ref()); }
        bool operator()(KeyRef a, const IndexKey& b) const { return same(a, b.ref()); }
        bool operator()(const IndexKey& a, KeyRef b) const { return same(a.ref(), b); }
    };

    template <class Fn>
    struct Entry {
        // Shared so that a running notification can keep the callback alive after its entry is
        // erased.
        std::shared_ptr<const Fn> fn;
        uint64_t serial;  // tells a reused id from the registration a notification started with
    };

    // Ordered by id, which fixes the order in which subscribers are called.
    template <class Fn>
    using Entries = std::map<int, Entry<Fn>>;

    // Lists who is due before the first call. A subscription added during the notification is not
    // in the list and waits for the next write.
    template <class Fn>
    static std::vector<std::pair<int, uint64_t>> snapshot(const Entries<Fn>& entries) {
        std::vector<std::pair<int, uint64_t>> due;
        due.reserve(entries.size());
        for (auto& [id, e] : entries) due.emplace_back(id, e.serial);
        return due;
    }

    explicit Registry(handleMgr& h) : handles(h) {}

    struct FieldSubs {
        Entries<FieldSubscriber> fieldSubs;
        std::unordered_map<IndexKey, Entries<IndexSubscriber>, IndexHash, IndexEq> indexSubs;
        bool empty() const { return fieldSubs.empty() && indexSubs.empty(); }
    };
    struct Where {
        std::string field;
        // Empty for a subscription to the whole field.
        std::optional<IndexKey> index;
        uint64_t serial;
    };

    // The serial protects an id's next holder: if id 5 was registered with serial 4, given back
    // and reused with serial 9, a late drop of (5, 4) changes nothing.
    void dropSubscription(int id, uint64_t serial) override {
        auto where = whereOf.find(id);
        if (where == whereOf.end() || where->second.serial != serial) return;
        drop(where);
    }

    void drop(std::unordered_map<int, Where>::iterator where) {
        // Copied because erasing from whereOf below invalidates the iterator, and the id is still
        // needed to hand it back.
        const int id = where->first;
        auto subs = byField.find(where->second.field);
        if (subs != byField.end()) {
            if (where->second.index) {
                auto index = subs->second.indexSubs.find(*where->second.index);
                if (index != subs->second.indexSubs.end()) {
                    index->second.erase(id);
                    if (index->second.empty()) subs->second.indexSubs.erase(index);
                }
            } else {
                subs->second.fieldSubs.erase(id);
            }
            // Empty levels are removed, so a pointer from findSubs may be dead after any callback
            // that unsubscribes.
            if (subs->second.empty()) byField.erase(subs);
        }
        whereOf.erase(where);
        handles.del(id);
    }

    // Fills whereOf only. The caller must then place the callback in byField under the same id and
    // serial.
    std::pair<int, uint64_t> add(std::string_view field, std::optional<IndexKey> index) {
        const int id = handles.get();
        const uint64_t serial = nextSerial++;
        whereOf.emplace(id, Where{std::string(field), std::move(index), serial});
        return {id, serial};
    }

    FieldSubs& subsOf(std::string_view field) {
        auto it = byField.find(field);
        if (it == byField.end()) it = byField.emplace(std::string(field), FieldSubs{}).first;
        return it->second;
    }
    // Unlike subsOf this never creates an entry, so dispatch and counting leave no empty ones
    // behind.
    FieldSubs* findSubs(std::string_view field) {
        auto it = byField.find(field);
        return it == byField.end() ? nullptr : &it->second;
    }

    handleMgr& handles;
    std::unordered_map<std::string, FieldSubs, TextHash, std::equal_to<>> byField;
    std::unordered_map<int, Where> whereOf;
    // Only ever counts up, so a serial is not repeated when its id is.
    uint64_t nextSerial = 1;
};

namespace {

KeyRef keyOf(const Value& key) {
    return key.isInt() ? KeyRef(key.asInt()) : KeyRef(key.str());
}

}  // namespace

dataMgr::dataMgr(handleMgr& handles, DataConstants constants)
    : constants_(std::move(constants)), registry_(std::make_shared<Registry>(handles)) {}

dataMgr::~dataMgr() {
    // Ids of subscriptions still registered go back, so ids stay unique across the registries that remain.
    for (auto& [id, where] : registry_->whereOf) registry_->handles.del(id);
}

// ---------------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------------

Value dataMgr::createField(std::string_view name) const {
    // The trainer slots exist from the first read: entries 1 to 5, each with its slot number and
    // uuid 0.
    if (name == "heroTrainer") {
        Value slots = Value::newTable(5, 0);
        for (int s = 1; s <= 5; ++s) slots.set(s, Value::record({{"slot", Value(s)}, {"uuid", Value(0)}}));
        return slots;
    }
    if (name == "taskDispatchHeroOther") return Value::record({{"heroList", Value::newTable()}});
    return Value::newTable();
}

// Even a read creates the field. The stored value is always a table, which callers iterating it
// rely on, and the reference ends when the field is erased.
Value& dataMgr::field(std::string_view name) {
    auto it = fields_.find(name);
    if (it == fields_.end()) it = fields_.emplace(std::string(name), createField(name)).first;
    return it->second;
}

// The result shares the stored table, so edits made through it reach the store without a write
// count or a notification.
Value dataMgr::get(std::string_view name) { return field(name); }

// A false entry counts as missing. The default is built for the caller and not stored, so changing
// it does not change the store.
Value dataMgr::get(std::string_view name, KeyRef index) {
    const Value& table = field(name);
    if (const Value* v = table.find(index); v && v->truthy()) return *v;
    return defaultOf(name, index);
}

// Neither creates the field nor substitutes a default, so null means that nothing is stored.
const Value* dataMgr::peek(std::string_view name, KeyRef index) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second.find(index);
}

Value dataMgr::defaultOf(std::string_view name, KeyRef index) const {
    if (name == "user") return Value(0);
    // Matches the rule in setType that items counting 0 are not kept: an absent item 1001 reads as
    // gid 1001 with cur 0.
    if (name == "items") return Value::record({{"gid", index.toValue()}, {"cur", Value(0)}});
    if (name == "teams") {
        // An unknown team reads as five places with seqno 0, so callers need no case for it.
        Value heros = Value::newTable(5, 0);
        for (int p = 1; p <= 5; ++p)
            heros.push(Value::record({{"position", Value(p)}, {"seqno", Value(0)}, {"hp", Value(0)}, {"fury", Value(0)}}));
        return Value::record({{"team", index.toValue()}, {"team_heros", heros}});
    }
    if (name == "heroTrainer") return Value::record({{"slot", index.toValue()}, {"uuid", Value(0)}});
    if (name == "heroTrainee") {
        // Before any "heroTrain" arrives no slot is open (the login reply stores it before screens read).
        const Value* slots = peek("heroTrain", "slots");
        // With slots at 3, index 3 gives an idle record and index 4 an empty table.
        if (!index.isInt() || !slots || index.asInt() > slots->asInt(0)) return Value::newTable();
        return Value::record(
            {{"slot", index.toValue()}, {"uuid", Value(0)}, {"expired", Value(0)}, {"ori_level", Value(0)}});
    }
    if (name == "dispatchHeroList") return Value::newTable();
    if (name == "taskNovice" && index.text() == "expired") return Value(0);
    if (name == "fund" && index.text() == "taken") return Value::newTable();
    // Until the server says otherwise, the first top-up bonus counts as topped up and already taken.
    if (name == "evt_1st_topup_bonus" && (index.text() == "has_topup" || index.text() == "has_taken")) return Value(1);
    return Value();
}

// ---------------------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------------------

bool dataMgr::set(std::string_view name, KeyRef index, Value data) {
    Value table = field(name);  // a handle: a subscriber that empties the store cannot pull it away
    const Value* current = table.find(index);
    // Copied before the write, because current points into the table that is about to change.
    Value old = current ? *current : Value();
    const bool isNew = !old.truthy();
    // Writing a false value over nothing is no change: no store, no count, no call. A false value
    // over an existing entry does go through and is notified with isNew false.
    if (isNew && !data.truthy()) return false;
    table.set(index, data);
    notify(name, index, data, old, isNew);
    return isNew;
}

void dataMgr::notify(std::string_view name, KeyRef index, const Value& newValue, const Value& oldValue, bool isNew) {
    // Counted before the subscriber check, so views that compare write counts work without any
    // subscription.
    countWrite(name);
    Registry& reg = *registry_;
    Registry::FieldSubs* subs = reg.findSubs(name);
    if (!subs) return;
    // Subscribers may subscribe, unsubscribe or write meanwhile: every call looks its entry up again.
    if (auto subsOfIndex = subs->indexSubs.find(index); subsOfIndex != subs->indexSubs.end()) {
        for (auto [id, serial] : Registry::snapshot(subsOfIndex->second)) {
            Registry::FieldSubs* now = reg.findSubs(name);
            // The last subscriber of the field has gone, so nobody on the list can still be due.
            if (!now) break;
            auto entries = now->indexSubs.find(index);
            if (entries == now->indexSubs.end()) break;
            auto e = entries->second.find(id);
            // Skips a subscriber removed by an earlier callback, and one whose id has since passed
            // to a new registration.
            if (e == entries->second.end() || e->second.serial != serial) continue;
            // Holding the pointer lets a callback cancel its own subscription without destroying
            // the function while it runs.
            auto fn = e->second.fn;
            if (*fn) (*fn)(newValue, oldValue, index);
        }
    }
    // The callbacks above may have erased this record or created one, so the earlier pointer
    // cannot be used again.
    subs = reg.findSubs(name);
    if (!subs) return;
    for (auto [id, serial] : Registry::snapshot(subs->fieldSubs)) {
        Registry::FieldSubs* now = reg.findSubs(name);
        if (!now) break;
        auto e = now->fieldSubs.find(id);
        if (e == now->fieldSubs.end() || e->second.serial != serial) continue;
        auto fn = e->second.fn;
        if (*fn) (*fn)(newValue, isNew);
    }
}

// Answers nullopt for a removal, otherwise whether the entry is new. With isDel and no index the
// whole field goes, and the next read builds it afresh through createField.
std::optional<bool> dataMgr::setType(std::string_view name, std::optional<KeyRef> index, Value value, bool isDel) {
    if (name == "items" && value.isTable()) {
        // Only held items are stored: a record counting 0 removes the item.
        if (const Value* cur = value.find("cur"); cur && cur->isNumber() && cur->asNumber() == 0) isDel = true;
    }
    if (isDel) {
        // Silent: a removal is counted, and nobody is called.
        if (!index) {
            if (auto it = fields_.find(name); it != fields_.end()) {
                fields_.erase(it);
                countWrite(name);
            }
            return std::nullopt;
        }
        // Does not create a missing field just to delete from it. The write is counted even if the
        // index was not there.
        if (auto it = fields_.find(name); it != fields_.end()) {
            it->second.erase(*index);
            countWrite(name);
        }
        // Keeps teams consistent with the hero list: a removed hero must not stay in a team place.
        if (name == "my_hero" && index->isInt()) delHeroInTeam(index->asInt());
        return std::nullopt;
    }
    if (!index) return false;  // a write needs an entry to write to
    return set(name, *index, std::move(value));
}

// Writes one value deep inside a field, creating missing tables on the way. Subscribers are not
// called; only the field's write count rises.
void dataMgr::setOneValue(std::string_view name, std::span<const KeyRef> keys, Value value) {
    Value level = field(name);
    if (keys.empty()) return;
    // Stops before the last key, which names the entry to write and not a level to enter.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Value* next = level.find(keys[i]);
        if (next && next->truthy() && !next->isTable()) return;  // a scalar on the path: keep it, write nothing
        if (next && next->isTable()) {
            // Moves the handle one table down; the parent table is not changed.
            level = *next;
        } else {
            // A new table is empty, so every later level is created too. The early return above
            // can therefore only happen before anything was changed.
            Value created = Value::newTable();
            level.set(keys[i], created);
            level = created;
        }
    }
    level.set(keys.back(), std::move(value));
    countWrite(name);
}

// Leaves an empty table in place of the field, so createField does not run again: "heroTrainer"
// has no slots afterwards, unlike after setType without an index.
void dataMgr::del(std::string_view name) {
    setDataByField(name, Value::newTable());
}

void dataMgr::setDataByField(std::string_view name, Value value) {
    // A value that is not a table is replaced by an empty one, which keeps every field a table.
    field(name) = value.isTable() ? std::move(value) : Value::newTable();
    countWrite(name);
}

void dataMgr::delAll() {
    // The counters are raised and kept, not cleared: a view that remembers an old count must see
    // that its data is gone. Subscribers are not called and stay registered.
    for (auto& [name, count] : writeCounts_) ++count;
    fields_.clear();
}

void dataMgr::init() {
    delAll();
    // The hooks run after the store is emptied, so what they write survives.
    for (auto& hook : initHooks_)
        if (hook) hook();
}

// ---------------------------------------------------------------------------------------------------------
// Subscriptions
// ---------------------------------------------------------------------------------------------------------

Subscription dataMgr::reg(std::string_view name, FieldSubscriber fun) {
    Registry& reg = *registry_;
    const auto [id, serial] = reg.add(name, std::nullopt);
    reg.subsOf(name).fieldSubs.emplace(
        id,
        Registry::Entry<FieldSubscriber>{std::make_shared<const FieldSubscriber>(std::move(fun)), serial});
    // Carries the serial as well as the id, so that dropSubscription can recognise a handle whose
    // id was reused.
    return Subscription(registry_, id, serial);
}

Subscription dataMgr::regIndex(std::string_view name, KeyRef index, IndexSubscriber fun) {
    Registry& reg = *registry_;
    // The index is copied into owned storage here and again as the map key, since the caller's
    // text may not outlive the call.
    const auto [id, serial] = reg.add(name, Registry::IndexKey::of(index));
    reg.subsOf(name).indexSubs[Registry::IndexKey::of(index)].emplace(
        id,
        Registry::Entry<IndexSubscriber>{std::make_shared<const IndexSubscriber>(std::move(fun)), serial});
    return Subscription(registry_, id, serial);
}

void dataMgr::unReg(std::string_view name, int id) {
    auto where = registry_->whereOf.find(id);
    // An id that is unknown, belongs to another field or watches a single index is ignored.
    if (where == registry_->whereOf.end() || where->second.field != name || where->second.index) return;
    registry_->drop(where);
}

void dataMgr::unRegIndex(std::string_view name, KeyRef index, int id) {
    auto where = registry_->whereOf.find(id);
    // The index must match in type as well as value, so unregistering text "1" leaves a
    // subscription on integer 1 alone.
    if (where == registry_->whereOf.end() || where->second.field != name || !where->second.index ||
        !Registry::IndexEq{}(*where->second.index, index))
        return;
    registry_->drop(where);
}

uint64_t dataMgr::writeCount(std::string_view name) {
    auto it = writeCounts_.find(name);
    // Asking registers the name at 0. From then on delAll raises it, so a reader who saw 0 also
    // notices a reset of a field that was never written.
    if (it == writeCounts_.end()) it = writeCounts_.emplace(std::string(name), 0).first;
    return it->second;
}

size_t dataMgr::subscriberCount(std::string_view name) const {
    Registry::FieldSubs* subs = registry_->findSubs(name);
    if (!subs) return 0;
    // Sums the whole-field subscribers and those of every index.
    size_t n = subs->fieldSubs.size();
    for (auto& [index, entries] : subs->indexSubs) n += entries.size();
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Store rules
// ---------------------------------------------------------------------------------------------------------

void dataMgr::resetHeroOriLevel() {
    // Maps a trained hero's id to the level recorded in its training slot.
    std::unordered_map<int64_t, Value> levels;
    const Value trainees = get("heroTrainee");
    for (auto [slot, trainee] : *trainees.table())
        if (trainee.isTable()) levels[trainee.getInt("uuid")] = trainee.get("ori_level");
    const Value heroes = get("my_hero");
    // Only a level that moves is counted as a write: the screen resets them on every opening, and a write,
    // even of the same values, makes every view kept over the heroes build again.
    bool changed = false;
    for (auto [key, hero] : *heroes.table()) {
        if (!hero.isTable()) continue;
        // An integer key is the hero's id itself; under a text key the id is read from the record.
        const int64_t seqno = key.isInt() ? key.asInt() : hero.getInt("seqno");
        auto level = levels.find(seqno);
        // A hero in no training slot gets nil, which clears a level left from earlier training.
        const Value oriLevel = level == levels.end() ? Value() : level->second;
        if (hero.get("ori_level") == oriLevel) continue;
        changed = true;
        // Edits the stored record directly through its handle, so the count has to be raised by
        // hand after the loop.
        hero.set("ori_level", oriLevel);
    }
    if (changed) countWrite("my_hero");
}

void dataMgr::delHeroInTeam(int64_t delSeqno) {
    // Seqno 0 marks an empty place, so a search for it would match places that hold nobody.
    if (delSeqno == 0) return;
    std::vector<Value> places;
    for (int64_t type : constants_.TeamTypeTable) {
        const Value* team = peek("teams", type);
        if (!team || !team->truthy()) continue;  // the default team holds nobody
        const Value heros = team->getTable("team_heros");
        if (!heros.isTable()) continue;
        // The list is reused for each team, and places of the previous one must not carry over.
        places.clear();
        for (auto [place, member] : *heros.table())
            if (member.isTable() && member.getInt("seqno") == delSeqno) places.push_back(place.toValue());
        // Runs after the search because it changes the table that was searched. Hero 42 at place 3
        // of team 2 sets teams[2].team_heros[3] to nil; each place cleared counts as one write to
        // "teams".
        for (const Value& place : places) setOneValue("teams", {KeyRef(type), KeyRef("team_heros"), keyOf(place)}, Value());
    }
}

}  // namespace zq
