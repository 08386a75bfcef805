/*
 * Routes each decoded message into dataMgr. The constructor builds lookup tables from message name
 * to field descriptors and from kind name to rule; setData finds the message there and passes its
 * body fields to dealData, which deletes, copies by name or runs a kind. Messages without
 * descriptors can only reach a special step. Red-dot events gather in one list shared by the whole
 * object and run at the end of setData, so one message must finish before the next begins.
 */
#include "game/data/dataIndexMgr.h"

#include <fmt/format.h>

#include <vector>

#include "game/data/StoreKeys.h"
#include "game/data/StoreSpecialCases.h"

namespace zq {

namespace {

constexpr std::string_view kLoginReply = "ReqUserLogin";

// Linear scan in which the first match wins. The result points into the span's own storage, so the
// step table must outlive its use.
const StoreStep* findStep(std::span<const StoreStep> steps, std::string_view message) {
    for (const StoreStep& step : steps)
        if (step.message == message) return &step;
    return nullptr;
}

}  // namespace

bool isSocialOrReportReplyId(uint32_t msgId) { return msgId > 0x0A000000u && msgId < 0x10000000u; }

dataIndexMgr::dataIndexMgr(dataMgr& store, globalListenMgr& listen, StoreHooks hooks)
    : store_(store), listen_(listen), hooks_(std::move(hooks)) {
    // The order decides name clashes: a kind in heroKinds beats the same name in a later family.
    addKinds(heroKinds());
    addKinds(itemKinds());
    addKinds(dropKinds());
    addKinds(taskKinds());
    addKinds(mallKinds());
    addKinds(unionKinds());
    for (const MessageDescriptors& row : descriptorIndex()) {
        // Rows that repeat a message merge into one map, and a repeated field keeps its first
        // descriptor.
        auto& fields = index_[std::string(row.message)];
        for (const FieldDescriptor& f : row.fields) fields.emplace(std::string(f.field), f.descriptor);
    }
    // Keeps the span and not a copy, so the rows' storage must outlive this object. The span also
    // preserves the field order, which the hash map in index_ cannot.
    for (const MessageDescriptors& row : descriptorFirstIndex()) firstIndex_.emplace(std::string(row.message), row.fields);
}

void dataIndexMgr::addKinds(std::span<const KindRow> kinds) {
    for (const KindRow& row : kinds) kinds_.emplace(std::string(row.name), row.apply);
}

// ---------------------------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------------------------

bool dataIndexMgr::storeMessage(uint32_t msgId, std::string_view name, const Value& body) {
    // A given hook replaces the range test entirely; the two are not combined.
    const bool unstored = hooks_.isUnstoredId ? hooks_.isUnstoredId(msgId) : isSocialOrReportReplyId(msgId);
    if (unstored) return false;
    setData(name, body);
    return true;
}

void dataIndexMgr::setData(std::string_view name, const Value& body) {
    clearEvent();
    if (name == kLoginReply) storeLoginUserId(body);
    // Pushed before the descriptor lookup, so the event runs even for a message that index_ does
    // not know.
    if (name == "NtfTopupLists" || name == "NtfTopup") pushEvent(eventId_redPoint_topupItem);

    auto row = index_.find(name);
    if (row == index_.end()) {
        // Special steps serve only messages absent from index_, while pre-steps serve only those
        // present in it.
        if (const StoreStep* special = findStep(storeSpecialCases(), name)) special->run(*this, body);
        execEvent();
        return;
    }
    if (const StoreStep* pre = findStep(storePreSteps(), name)) pre->run(*this, body);

    const DealArgs args{.msgType = name, .msg = &body};
    auto report = [&](std::string_view field) {
        hooks_.log.debug(fmt::format("dataIndexMgr: {} field {} not stored (false value or unknown kind)", name, field));
    };
    // These fields go first, in their listed order, for rules that depend on one another. The loop
    // over the body below does not skip them, so a field listed in both indexes is applied twice.
    if (auto first = firstIndex_.find(name); first != firstIndex_.end()) {
        for (const FieldDescriptor& f : first->second) {
            const Value* value = body.find(f.field);
            if (!value) continue;
            DealArgs fieldArgs = args;
            fieldArgs.key = f.field;
            if (!dealData(f.descriptor, *value, fieldArgs)) report(f.field);
        }
    }
    if (const Table* fields = body.table()) {
        for (auto [field, value] : *fields) {
            // Descriptors are keyed by field name, so positional entries cannot match one.
            if (field.isInt()) continue;
            auto d = row->second.find(field.text());
            if (d == row->second.end()) continue;
            DealArgs fieldArgs = args;
            fieldArgs.key = field.text();
            if (!dealData(d->second, value, fieldArgs)) report(field.text());
        }
    }
    execEvent();
}

void dataIndexMgr::storeLoginUserId(const Value& body) {
    // The player's id and settings prefix come first, so everything stored after already uses the
    // player's own local-settings keys.
    const Value user = body.getTable("user");
    const Value* id = user.find("user_id");
    if (!id || id->isNil()) return;
    store_.setType("user", "user_id", *id);
    if (hooks_.resetPath) hooks_.resetPath(store_.get("user", "user_id").asInt());
}

bool dataIndexMgr::dealData(const Descriptor& descriptor, const Value& value, const DealArgs& args) {
    // A false or absent value leaves whatever is already stored untouched.
    if (!value.truthy()) return false;
    // Deletion is tested first because such a descriptor also uses its name, as the field to
    // delete from; the name test below would turn it into a copy.
    if (descriptor.isDel) {
        deleteEntries(descriptor.name, value);
        return true;
    }
    if (!descriptor.name.empty()) {
        copyByName(descriptor.name, value);
        return true;
    }
    if (descriptor.kind.empty()) return false;
    auto kind = kinds_.find(descriptor.kind);
    if (kind == kinds_.end()) return false;
    kind->second(*this, value, args);
    return true;
}

void dataIndexMgr::deleteEntries(std::string_view field, const Value& indexes) {
    auto deleteOne = [&](const Value& index) {
        if (!storekeys::usable(index)) return;
        store_.setType(field, storekeys::of(index), Value(), true);
        // The store removes entries without calling subscribers, so the old-hero mark and the red
        // dot have to be raised here.
        if (field == "my_hero") {
            if (hooks_.addOldHero) hooks_.addOldHero(index.asInt());
            pushEvent(eventId_redPoint_city_hero);
        }
    };
    if (!indexes.isTable()) {
        deleteOne(indexes);
        return;
    }
    // The ids are copied out first, so neither a deletion nor the addOldHero hook can change the
    // table under the loop.
    std::vector<Value> list;
    for (auto [pos, index] : *indexes.table()) list.push_back(index);
    for (const Value& index : list) deleteOne(index);
}

// A scalar becomes an entry of "user"; a table is merged into the field entry by entry, so stored
// entries the message does not mention stay.
void dataIndexMgr::copyByName(std::string_view name, const Value& value) {
    if (!value.isTable()) {
        // The player's id is written only by the login reply's first step.
        if (name != "user_id") store_.setType("user", name, value);
        return;
    }
    const std::optional<std::string_view> idField = idFieldOf(name);
    for (auto [key, entry] : *value.table()) {
        // Records are filed under their own id and not their list position: a record at position 1
        // with id 42 lands at index 42. Other entries keep the key they came with.
        if (entry.isTable() && idField) {
            const Value* id = entry.find(*idField);
            if (!id || !storekeys::usable(*id)) continue;  // a record without its id has nowhere to go
            store_.setType(name, storekeys::of(*id), entry);
        } else {
            store_.setType(name, key, entry);
        }
    }
}

}  // namespace zq
