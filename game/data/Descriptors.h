#pragma once
// Message descriptors: how each field of a stored server message goes into the store.
//
// Sections
//   Descriptor        one field's rule: a plain copy by name, a deletion, or a record kind
//   Tables            _Index (message -> field -> descriptor), _FirstIndex (fields stored before the
//                     rest), _Set_datasById (store field -> the id field its records are kept under)
//
// The tables are constants. A message whose name has no _Index row is either one of the messages handled
// by name in code (see StoreSpecialCases.h) or not stored at all.

#include <optional>
#include <span>
#include <string_view>

namespace zq {

struct Descriptor {
    // A plain copy: a scalar goes to user[name], a record or list entry by entry into field `name`.
    // With isDel: the store field whose entries the value's indexes delete.
    std::string_view name{};
    bool isDel = false;
    // A record-kind flag named after the wire record it stores (isInfoItem, isInfoMyHeroRequired ...).
    std::string_view kind{};

    static constexpr Descriptor byName(std::string_view field) { return {.name = field}; }
    static constexpr Descriptor deletes(std::string_view field) { return {.name = field, .isDel = true}; }
    static constexpr Descriptor ofKind(std::string_view kindName) { return {.kind = kindName}; }
};

struct FieldDescriptor {
    std::string_view field;  // the body field
    Descriptor descriptor;
};

struct MessageDescriptors {
    std::string_view message;
    std::span<const FieldDescriptor> fields;
};

// _Index: every message stored by descriptors, with the body fields it stores.
std::span<const MessageDescriptors> descriptorIndex();
// _FirstIndex: fields applied, in this order, before the message's _Index row.
std::span<const MessageDescriptors> descriptorFirstIndex();
// _Set_datasById: the id field of the records of a store field, or none.
std::optional<std::string_view> idFieldOf(std::string_view storeField);

}  // namespace zq
