#pragma once
// PbCodec: protobuf wire bytes straight to and from Value records, driven by one compact table per message
// type compiled from the registered schema at start (field number -> interned name key, kind, wire type,
// repeated and packed flags, nested table). No message object is built on the way. pbpack uses it for every
// type it compiles and keeps the DynamicMessage path for the others and as the reference it is checked
// against, so the results are the library's, value for value and byte for byte:
//
// Decoding keeps only the fields present on the wire, in field-number order, with the table's keys; every
// integer width comes out as Int (64-bit kept), floats as Double, texts and bytes as String, enums as their
// number, messages as tables, repeated fields as 1-based lists. A repeated singular scalar keeps its last
// value and a repeated singular message merges into the first. Packed and unpacked runs of repeated numbers
// both read. Unknown fields, fields of an unexpected wire type and enum numbers the enum lacks are skipped.
// The input is refused on a read past the end of its message, a tag of 0 or an end-group outside its group,
// field number 0, wire types 6 and 7, a varint over 10 bytes (a tag over 5), nesting deeper than 100, and a
// missing required field. Strings are kept as bytes: the schema is proto2, where invalid UTF-8 is no error.
//
// Encoding takes the same shape: keys naming no field are skipped with one debug line (keys ending in "__",
// the request tags, silently), wrong kinds and missing required fields are refused. Fields are written in
// number order, packed lists as one run, enum numbers the enum lacks after every known field (where the
// library keeps them, as unknown fields). Sizes are computed in one pass and written in a second.
//
// Types of proto3 files, types with maps, oneofs, groups or extension ranges, and the types that reach one
// are not compiled: their rules differ (implicit presence, members clearing each other, map entry order).

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace google::protobuf {
class FileDescriptor;
}  // namespace google::protobuf

namespace zq {

struct PbMessage;

class PbCodec {
public:
    // Compiles every message type of the files, nested ones included. The files need not outlive the codec.
    explicit PbCodec(const std::vector<const google::protobuf::FileDescriptor*>& files, LogHook log = {});
    ~PbCodec();
    PbCodec(const PbCodec&) = delete;
    PbCodec& operator=(const PbCodec&) = delete;

    // The compiled table of a full name ("ProtoGame.RspUserLogin"), or nullptr when the name is unknown or
    // its type was left to the library.
    const PbMessage* find(std::string_view fullName) const;
    size_t compiledCount() const { return byName_.size(); }

    // The record of a body, or nothing when the body does not parse or lacks a required field.
    std::optional<Value> decode(const PbMessage& type, std::string_view bytes) const;
    // The body of a record, or nothing when the record does not fit the type (not a table, wrong kinds,
    // missing required fields, nesting deeper than 100).
    std::optional<std::string> encode(const PbMessage& type, const Value& record) const;

    // Whether a value may stand for an integer field, here and on pbpack's reflection path alike: an Int,
    // or a Double holding a whole number.
    static bool isWhole(const Value& v) {
        return v.isInt() || (v.isDouble() && v.asInt(0) == v.asNumber() && v.asNumber() == v.asNumber());
    }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    LogHook log_;
    std::vector<std::unique_ptr<PbMessage>> messages_;  // stable addresses: tables point at each other
    std::deque<std::vector<int32_t>> enums_;
    std::unordered_map<std::string, const PbMessage*, NameHash, std::equal_to<>> byName_;
};

}  // namespace zq
