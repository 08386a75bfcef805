/*
 * Translates between protobuf bytes and Value records with tables compiled once from the
 * descriptors, so no library message is built per body. The constructor gives each type a
 * PbMessage and withholds from lookup those whose behaviour the tables do not model, for which
 * find returns null. Decoding is one pass: Decoder stacks the fields of open messages on one
 * vector and turns the top of it into a table when a message ends. Encoding is two passes:
 * Encoder::plan checks, orders and sizes the record, then write fills a buffer of exactly that
 * size, trusting the plan. The working vectors belong to the thread and are borrowed for one call,
 * while the tables stay unchanged after construction.
 */
#include "game/net/PbCodec.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <map>

namespace zq {

namespace pb = google::protobuf;

// ---------------------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------------------

enum class PbKind : uint8_t {
    Int32,
    Int64,
    UInt32,
    UInt64,
    SInt32,
    SInt64,
    Fixed32,
    Fixed64,
    SFixed32,
    SFixed64,
    Bool,
    Enum,
    Float,
    Double,
    String,  // string and bytes alike
    Message,
};

struct PbField {
    Value key;  // the name, shared by every record decoded with this table
    std::string name;
    uint32_t number = 0;
    PbKind kind = PbKind::Int32;
    uint8_t wire = 0;  // the wire type of one element
    bool repeated = false;
    bool packed = false;    // written as one run
    bool packable = false;  // a repeated number: a run is read whatever the declaration says
    bool required = false;
    // The tags are encoded once at compile time and copied out on each write. Five bytes are
    // enough, as a field number has at most 29 bits and the wire type adds three. Field 16 of a
    // varint kind gives 128, stored as 80 01.
    uint8_t tagLen = 0;
    uint8_t packedTagLen = 0;
    uint8_t tag[5] = {};
    uint8_t packedTag[5] = {};
    const PbMessage* message = nullptr;
    const std::vector<int32_t>* enumValues = nullptr;  // the enum's numbers, sorted

    // For Enum fields, since enumValues is null otherwise. The number is cut to 32 bits before the
    // search, so the encoder runs fits first; without that, 2^32 + 1 would pass as 1.
    bool knows(int64_t number) const {
        return std::binary_search(enumValues->begin(), enumValues->end(), static_cast<int32_t>(number));
    }
};

struct PbMessage {
    std::string fullName;
    std::vector<PbField> fields;     // by number
    std::vector<uint16_t> required;  // indices of the required fields, in declaration order
    std::vector<uint16_t> byNumber;  // number -> index + 1, when every number is below its size
    std::vector<uint16_t> byName;    // open addressing on the name's hash: index + 1
    // False for a type the tables do not reproduce, or that reaches such a type. Its lookups may
    // then be empty or half filled, so nameIndex and index are not to be used on it.
    bool modelled = true;

    // Slots hold index + 1, so the 0 of a gap turns into -1. Fields numbered 1, 2 and 5 give {0,
    // 1, 2, 0, 0, 3}: number 5 finds index 2 and number 4 finds -1. With no dense table it
    // searches `fields`, which relies on their ascending order.
    int index(uint32_t number) const {
        if (!byNumber.empty()) {
            if (number >= byNumber.size()) return -1;
            return static_cast<int>(byNumber[number]) - 1;
        }
        auto it = std::lower_bound(fields.begin(), fields.end(), number,
                                   [](const PbField& f, uint32_t n) { return f.number < n; });
        return it != fields.end() && it->number == number ? static_cast<int>(it - fields.begin()) : -1;
    }

    // `hint` is tried first: records mostly hold their keys in field order.
    int nameIndex(std::string_view name, size_t hint) const;
};

namespace {

constexpr int kMaxDepth = 100;  // the library's recursion limit: nested messages and groups below the top

// FNV-1a over the bytes. The constructor places names and nameIndex looks them up with this same
// function. The cast to unsigned char makes the hash of bytes from 0x80 up independent of whether
// char is signed.
uint32_t nameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Seven bits a byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02.
// It returns the length and checks no bounds, so the caller provides the room.
uint8_t encodeVarint(uint64_t v, uint8_t* out) {
    uint8_t n = 0;
    while (v >= 0x80) {
        out[n++] = static_cast<uint8_t>(v) | 0x80;
        v >>= 7;
    }
    out[n++] = static_cast<uint8_t>(v);
    return n;
}

// Wire types: 0 is a varint, 1 eight bytes, 2 a length and its bytes, 5 four bytes. The decoder
// picks its way of reading a number from this, and numberOf then interprets the bits by kind.
uint8_t wireOf(PbKind k) {
    switch (k) {
        case PbKind::Fixed64:
        case PbKind::SFixed64:
        case PbKind::Double:
            return 1;
        case PbKind::String:
        case PbKind::Message:
            return 2;
        case PbKind::Fixed32:
        case PbKind::SFixed32:
        case PbKind::Float:
            return 5;
        default:
            return 0;
    }
}

std::optional<PbKind> kindOf(pb::FieldDescriptor::Type t) {
    using FD = pb::FieldDescriptor;
    switch (t) {
        case FD::TYPE_INT32:
            return PbKind::Int32;
        case FD::TYPE_INT64:
            return PbKind::Int64;
        case FD::TYPE_UINT32:
            return PbKind::UInt32;
        case FD::TYPE_UINT64:
            return PbKind::UInt64;
        case FD::TYPE_SINT32:
            return PbKind::SInt32;
        case FD::TYPE_SINT64:
            return PbKind::SInt64;
        case FD::TYPE_FIXED32:
            return PbKind::Fixed32;
        case FD::TYPE_FIXED64:
            return PbKind::Fixed64;
        case FD::TYPE_SFIXED32:
            return PbKind::SFixed32;
        case FD::TYPE_SFIXED64:
            return PbKind::SFixed64;
        case FD::TYPE_BOOL:
            return PbKind::Bool;
        case FD::TYPE_ENUM:
            return PbKind::Enum;
        case FD::TYPE_FLOAT:
            return PbKind::Float;
        case FD::TYPE_DOUBLE:
            return PbKind::Double;
        case FD::TYPE_STRING:
        case FD::TYPE_BYTES:
            return PbKind::String;
        case FD::TYPE_MESSAGE:
            return PbKind::Message;
        case FD::TYPE_GROUP:
            // Groups have no kind. modelledAlone takes this as a refusal, which is what lets the
            // constructor dereference the result of kindOf without testing it.
            return std::nullopt;
    }
    return std::nullopt;
}

// Whether the tables can give this type exactly the library's results, looking at the type alone.
bool modelledAlone(const pb::Descriptor* d) {
    // The tables follow proto2 rules: an enum number outside the enum is set aside, and required
    // fields are checked. proto3 would keep such a number as the field's value.
    if (d->file()->syntax() != pb::FileDescriptor::SYNTAX_PROTO2) return false;
    if (d->options().message_set_wire_format() || d->options().map_entry()) return false;
    // Setting one member of a oneof clears the others, and the decoder has no step for that.
    // Extensions would bring field numbers that the type's own field list lacks.
    if (d->extension_range_count() > 0 || d->oneof_decl_count() > 0) return false;
    for (int i = 0; i < d->field_count(); ++i) {
        const pb::FieldDescriptor* f = d->field(i);
        if (f->is_map() || f->options().weak() || !kindOf(f->type())) return false;
    }
    return true;
}

// Nested declarations get tables of their own, beside the top-level types, because a field may
// refer to a type wherever it is declared.
void collect(const pb::Descriptor* d, std::vector<const pb::Descriptor*>& out) {
    out.push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i) collect(d->nested_type(i), out);
}

}  // namespace

namespace {

// Field names are short: a plain loop beats a call to memcmp.
inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// Needs a finished table, as the mask comes from the size of byName. Collisions move on to the
// next slot, and the search ends because at least half the slots are zero. An unknown name gives
// -1.
int PbMessage::nameIndex(std::string_view name, size_t hint) const {
    if (hint < fields.size() && sameName(fields[hint].name, name)) return static_cast<int>(hint);
    const size_t mask = byName.size() - 1;
    for (size_t slot = nameHash(name) & mask;; slot = (slot + 1) & mask) {
        const uint16_t at = byName[slot];
        if (at == 0) return -1;
        if (sameName(fields[at - 1].name, name)) return at - 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Compiling

PbCodec::PbCodec(const std::vector<const pb::FileDescriptor*>& files, LogHook log) : log_(std::move(log)) {
    std::vector<const pb::Descriptor*> types;
    for (const pb::FileDescriptor* file : files) {
        for (int i = 0; i < file->message_type_count(); ++i) collect(file->message_type(i), types);
    }
    std::map<const pb::Descriptor*, PbMessage*> tableOf;
    std::map<const pb::EnumDescriptor*, const std::vector<int32_t>*> enumOf;
    // Tables for all types exist before any field is compiled, so a field can point at a type that
    // comes later in the list, or at its own. The raw pointers survive the growth of messages_
    // because each table is allocated separately.
    for (const pb::Descriptor* d : types) {
        messages_.push_back(std::make_unique<PbMessage>());
        messages_.back()->fullName = d->full_name();
        messages_.back()->modelled = modelledAlone(d);
        tableOf[d] = messages_.back().get();
    }
    for (const pb::Descriptor* d : types) {
        PbMessage& m = *tableOf[d];
        if (!m.modelled) continue;
        std::vector<const pb::FieldDescriptor*> byNumber;
        for (int i = 0; i < d->field_count(); ++i) byNumber.push_back(d->field(i));
        // Number order serves three users: the binary search in PbMessage::index, the encoder's
        // write order, and the decoder, which treats a rising index as the normal case.
        std::sort(byNumber.begin(), byNumber.end(),
                  [](const pb::FieldDescriptor* a, const pb::FieldDescriptor* b) {
                      return a->number() < b->number();
                  });
        for (const pb::FieldDescriptor* fd : byNumber) {
            PbField& f = m.fields.emplace_back();
            f.key = Value(fd->name());
            f.name = fd->name();
            f.number = static_cast<uint32_t>(fd->number());
            f.kind = *kindOf(fd->type());
            f.wire = wireOf(f.kind);
            f.repeated = fd->is_repeated();
            f.packed = fd->is_packed();
            f.packable = fd->is_packable();
            f.required = fd->is_required();
            // A tag is the field number shifted by three, with the wire type in the low bits. A
            // packed run is length-delimited whatever its elements are, so it has a second tag:
            // for an int32 field 4 they are 0x20 for one element and 0x22 for a run.
            f.tagLen = encodeVarint(uint64_t{f.number} << 3 | f.wire, f.tag);
            f.packedTagLen = encodeVarint(uint64_t{f.number} << 3 | 2, f.packedTag);
            if (f.kind == PbKind::Message) {
                auto it = tableOf.find(fd->message_type());
                if (it == tableOf.end()) {
                    m.modelled = false;  // a type from a file that was not handed in
                    // The table stays half filled. The check after this loop skips its lookups,
                    // and the last pass keeps it out of byName_.
                    break;
                }
                f.message = it->second;
            }
            if (f.kind == PbKind::Enum) {
                const pb::EnumDescriptor* e = fd->enum_type();
                // The map slot is null the first time an enum is met; later fields of the same
                // enum share the one sorted list.
                auto& values = enumOf[e];
                if (!values) {
                    // Fields keep a pointer to this list while enums_ goes on growing, so enums_
                    // has to be a container that leaves its elements in place when one is added at
                    // the end. Aliased enum entries put a number in twice, which the binary search
                    // tolerates.
                    std::vector<int32_t>& v = enums_.emplace_back();
                    for (int i = 0; i < e->value_count(); ++i) v.push_back(e->value(i)->number());
                    std::sort(v.begin(), v.end());
                    values = &v;
                }
                f.enumValues = values;
            }
        }
        // The lookups store index + 1 in 16 bits with 0 meaning empty, so 65534 fields is the most
        // that can be told apart.
        if (!m.modelled || m.fields.size() >= UINT16_MAX) {
            m.modelled = false;
            continue;
        }
        // Lookups: dense by number when the numbers are small, and by name.
        const uint32_t maxNumber = m.fields.empty() ? 0 : m.fields.back().number;
        // The limit keeps the dense array to 2048 entries, 4 KiB, per type. A higher number leaves
        // byNumber empty, which index takes as the sign to search. A message without fields gets a
        // single zero slot, so index answers -1 for it.
        if (maxNumber < 2048) {
            m.byNumber.assign(maxNumber + 1, 0);
            for (size_t i = 0; i < m.fields.size(); ++i)
                m.byNumber[m.fields[i].number] = static_cast<uint16_t>(i + 1);
        }
        // A power of two lets a mask do the wrapping, and twice the field count keeps free slots
        // for ending a search: 3 fields ask for 6 and get 8.
        m.byName.assign(std::bit_ceil(std::max<size_t>(4, m.fields.size() * 2)), 0);
        const size_t mask = m.byName.size() - 1;
        for (size_t i = 0; i < m.fields.size(); ++i) {
            size_t slot = nameHash(m.fields[i].name) & mask;
            while (m.byName[slot] != 0) slot = (slot + 1) & mask;
            m.byName[slot] = static_cast<uint16_t>(i + 1);
        }
        // This walks the descriptor's own order rather than the sorted one, as the list of missing
        // fields is reported in declaration order. The indices stored still refer to the sorted
        // `fields`.
        for (int i = 0; i < d->field_count(); ++i) {
            if (d->field(i)->is_required())
                m.required.push_back(
                    static_cast<uint16_t>(m.index(static_cast<uint32_t>(d->field(i)->number()))));
        }
    }
    // A type is compiled only when every type it reaches is.
    for (bool changed = true; changed;) {
        // Refusal spreads from a type to those that hold it. If A holds B, B holds C and C is
        // refused, the first pass may visit A too early, drop B, and leave A to the second pass.
        // The loop ends because flags only turn from true to false, also when types refer to each
        // other in a circle.
        changed = false;
        for (auto& m : messages_) {
            if (!m->modelled) continue;
            for (const PbField& f : m->fields) {
                if (f.message && !f.message->modelled) {
                    m->modelled = false;
                    changed = true;
                    break;
                }
            }
        }
    }
    // Has to come after the loop above, when the flags are final. A refused table stays in
    // messages_ because other refused tables may still point to it.
    for (auto& m : messages_) {
        if (m->modelled) byName_.emplace(m->fullName, m.get());
    }
}

// Defined in this file because destroying the tables needs the full definition of PbMessage.
PbCodec::~PbCodec() = default;

// Null covers both an unknown name and a type that was not compiled. The pointer is good for as
// long as the codec lives.
const PbMessage* PbCodec::find(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------------------------------------

namespace {

// A base-128 number of at most `MaxBytes` bytes that ends before `end`, taken modulo the width of T (bits
// past it are dropped, as the library drops them): varints are 10 bytes into 64 bits, tags 5 into 32.
template <typename T, int MaxBytes>
inline bool readBase128(const uint8_t*& p, const uint8_t* end, T& out) {
    // Short cut for the one-byte number, which covers tags of fields 1 to 15 and small values.
    // Here and below, p moves only on success.
    if (p < end && *p < 0x80) {
        out = *p++;
        return true;
    }
    T v = 0;
    for (int i = 0; i < MaxBytes; ++i) {
        if (p + i >= end) return false;
        const uint8_t b = p[i];
        // For a tag the fifth byte is shifted by 28, so four of its seven bits stay; for a 64-bit
        // varint the tenth is shifted by 63 and one bit stays.
        v |= T{b & 0x7Fu} << (7 * i);
        if (b < 0x80) {
            p += i + 1;
            out = v;
            return true;
        }
    }
    return false;
}

inline bool readVarint(const uint8_t*& p, const uint8_t* end, uint64_t& out) {
    return readBase128<uint64_t, 10>(p, end, out);
}

inline bool readTag(const uint8_t*& p, const uint8_t* end, uint32_t& out) {
    return readBase128<uint32_t, 5>(p, end, out);
}

// A length that fits what is left: at most 5 bytes and below 2 GiB, as the library reads it.
inline bool readLength(const uint8_t*& p, const uint8_t* end, uint32_t& out) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (p + i >= end) return false;
        const uint8_t b = p[i];
        v |= uint32_t{b & 0x7Fu} << (7 * i);
        if (b < 0x80) {
            p += i + 1;
            out = v;
            // Compared with what is left after the length itself, p having moved already. Callers
            // rely on this to form p + n without a check of their own.
            return v <= static_cast<size_t>(end - p);
        }
    }
    // The fifth byte counts from bit 28, so 8 would already mean 2^31. The same test refuses a
    // continuation bit, which would announce a sixth byte.
    if (p + 4 >= end || p[4] >= 8) return false;
    v |= uint32_t{p[4]} << 28;
    if (v > static_cast<uint32_t>(INT_MAX) - 16) return false;
    p += 5;
    out = v;
    return v <= static_cast<size_t>(end - p);
}

// Assembling from bytes works at unaligned addresses and gives the same number on any host.
inline uint32_t load32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline uint64_t load64(const uint8_t* p) {
    return uint64_t{load32(p)} | uint64_t{load32(p + 4)} << 32;
}

// One element of a number kind from its raw varint or fixed bits.
inline Value numberOf(PbKind kind, uint64_t raw) {
    switch (kind) {
        case PbKind::Int32:
        case PbKind::Enum:
            // A negative int32 travels sign-extended to 64 bits, as ten bytes. Keeping the low 32
            // bits brings it back: all ones becomes -1.
            return Value(static_cast<int32_t>(static_cast<uint32_t>(raw)));
        case PbKind::Int64:
        case PbKind::UInt64:
        case PbKind::Fixed64:
        case PbKind::SFixed64:
            // Unsigned 64-bit kinds share the signed representation, so 2^63 and above come out
            // negative: 2^64 - 1 reads as -1. putScalar casts back to the same bits, so such a
            // value survives a round trip.
            return Value(static_cast<int64_t>(raw));
        case PbKind::UInt32:
        case PbKind::Fixed32:
            return Value(static_cast<uint32_t>(raw));
        case PbKind::SFixed32:
            return Value(static_cast<int32_t>(static_cast<uint32_t>(raw)));
        case PbKind::SInt32: {
            const uint32_t u = static_cast<uint32_t>(raw);
            // Zigzag undone: the low bit is the sign. Raw 3 gives 1 ^ 0xFFFFFFFF, which is -2, and
            // raw 4 gives 2 ^ 0, which is 2.
            return Value(static_cast<int32_t>((u >> 1) ^ (0u - (u & 1))));
        }
        case PbKind::SInt64:
            return Value(static_cast<int64_t>((raw >> 1) ^ (0ull - (raw & 1))));
        case PbKind::Bool:
            return Value(raw != 0);
        case PbKind::Float: {
            const uint32_t bits = static_cast<uint32_t>(raw);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return Value(static_cast<double>(f));
        }
        case PbKind::Double: {
            double d;
            std::memcpy(&d, &raw, sizeof d);
            return Value(d);
        }
        default:
            return Value();
    }
}

// A field read so far, waiting for its message to end.
struct Held {
    // Position in the message's `fields`, not the field number. As `fields` is sorted by number,
    // sorting by this restores number order.
    uint16_t index;
    Value value;
};

// Working space kept per thread between calls, so that a steady stream of bodies allocates little beyond
// what it produces. A call made while the thread's space is taken (from a log hook, say) gets its own.
struct DecodeSpace {
    std::vector<Held> held;  // the fields of every message being read, innermost last
    bool busy = false;

    void release() {
        // clear keeps the capacity for the next call. It also drops what a refused body left
        // behind, since Decoder::message returns false without popping its fields.
        held.clear();
        busy = false;
    }
};

template <class Space>
class Borrowed {
public:
    // With the shared space in use by an outer call on this thread, the empty own_ takes its
    // place, and the outer call's stack stays untouched. The destructor releases the space on
    // early returns too.
    explicit Borrowed(Space& shared) : space_(shared.busy ? own_ : shared) { space_.busy = true; }
    ~Borrowed() { space_.release(); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Space& operator*() { return space_; }

private:
    Space own_;
    Space& space_;
};

class Decoder {
public:
    explicit Decoder(DecodeSpace& space) : held_(space.held) { held_.reserve(64); }

    // Decodes [p, end) as `m` into `out`; a table already in `out` (the same singular field met before) is
    // merged into. `depth` counts the messages and groups around this one.
    bool message(const PbMessage& m, const uint8_t* p, const uint8_t* end, Value& out, int depth);

    bool missingRequired = false;  // some message lacked a required field when it was read
    bool merged = false;           // some message was read twice, so that lack may have been filled later

private:
    // The fields of one message sit on top of held_ from `base`; they arrive in field order almost always, so
    // a field is looked for among them only when it comes out of order.
    struct Frame {
        size_t base;
        // The highest index held, -1 for none. `sorted` turns false once a lower index is pushed
        // after a higher one.
        int last = -1;
        bool sorted = true;
    };

    // Where field i is held, or -1 when it has not been read yet.
    ptrdiff_t find(const Frame& fr, int i) const {
        // An index above the highest held cannot be there, which settles the in-order case.
        // Elements of an unpacked list arrive one after another and match the top entry. Otherwise
        // the frame is scanned. The top entry belongs to this message, because nested ones have
        // popped theirs by the time this runs.
        if (i > fr.last) return -1;
        if (held_.back().index == i) return static_cast<ptrdiff_t>(held_.size() - 1);
        for (size_t k = fr.base; k < held_.size(); ++k) {
            if (held_[k].index == i) return static_cast<ptrdiff_t>(k);
        }
        return -1;
    }
    // The caller must know that i is not held yet. The sort in message and the building of the
    // record count on each index occurring once per frame.
    void hold(Frame& fr, int i, Value v) {
        if (i < fr.last) fr.sorted = false;
        fr.last = std::max(fr.last, i);
        held_.push_back({static_cast<uint16_t>(i), std::move(v)});
    }
    void put(Frame& fr, int i, Value v) {
        const ptrdiff_t at = find(fr, i);
        if (at >= 0) {
            held_[static_cast<size_t>(at)].value =
                std::move(v);  // the last of a repeated singular field wins
        } else {
            hold(fr, i, std::move(v));
        }
    }
    // The list is created by the first element that needs it. Use the reference before another
    // field is held, as that may move held_.
    Table& list(Frame& fr, int i) {
        const ptrdiff_t at = find(fr, i);
        if (at >= 0) return *held_[static_cast<size_t>(at)].value.table();
        hold(fr, i, Value::newTable());
        return *held_.back().value.table();
    }
    bool packed(Frame& fr, int i, const PbField& f, const uint8_t*& p, const uint8_t* end);
    bool skip(uint32_t tag, const uint8_t*& p, const uint8_t* end, int depth);

    std::vector<Held>& held_;
};

// Collecting first and building the table at the end lets it be made at its exact size with its
// keys in field number order, whatever order the bytes had. On false the caller gives up the whole
// decode, so neither `out` nor the stack is put back.
bool Decoder::message(const PbMessage& m, const uint8_t* p, const uint8_t* end, Value& out, int depth) {
    Frame fr{held_.size()};
    // When a singular message field occurs a second time, the values of the first start out as
    // held. Later singular values then replace them and repeated ones are appended, which is
    // protobuf's merge rule.
    if (const Table* before = out.table()) {
        for (const auto& entry : *before) {
            const int i = m.nameIndex(entry.key.text(), 0);
            if (i >= 0) hold(fr, i, entry.value);
        }
    }

    while (p < end) {
        uint32_t tag = 0;
        if (!readTag(p, end, tag)) return false;
        const uint32_t wire = tag & 7;
        // Here the library stops reading this message, and then refuses the input for stopping early.
        if (tag == 0 || wire == 4) return false;
        const int i = m.index(tag >> 3);
        if (i < 0) {
            if (!skip(tag, p, end, depth)) return false;
            continue;
        }
        const PbField& f = m.fields[static_cast<size_t>(i)];
        // A known number with the wrong wire type is passed over as an unknown field, not refused.
        // The exception is a run for a repeated number. Single elements of a field declared packed
        // match f.wire and take the normal path below, so both forms are read.
        if (wire != f.wire) {
            if (wire == 2 && f.packable) {
                if (!packed(fr, i, f, p, end)) return false;
            } else if (!skip(tag, p, end, depth)) {
                return false;
            }
            continue;
        }
        switch (f.kind) {
            case PbKind::String: {
                uint32_t n = 0;
                if (!readLength(p, end, n)) return false;
                Value v(std::string_view(reinterpret_cast<const char*>(p), n));
                p += n;
                if (f.repeated) {
                    list(fr, i).push(std::move(v));
                } else {
                    put(fr, i, std::move(v));
                }
                break;
            }
            case PbKind::Message: {
                uint32_t n = 0;
                // The top message has depth 0, so one at depth 100 is still read and one inside it
                // is refused.
                if (!readLength(p, end, n) || depth >= kMaxDepth) return false;
                if (f.repeated) {
                    Value sub;
                    if (!message(*f.message, p, p + n, sub, depth + 1)) return false;
                    // The element is read in full before the list is looked up, because reading it
                    // pushes onto held_ and could move a list fetched earlier.
                    list(fr, i).push(std::move(sub));
                } else if (const ptrdiff_t at = find(fr, i); at >= 0) {
                    // Met again: read on into what the first one gave. held_ may move meanwhile, so the
                    // value travels out and back by position.
                    Value sub = std::move(held_[static_cast<size_t>(at)].value);
                    merged = true;
                    if (!message(*f.message, p, p + n, sub, depth + 1)) return false;
                    held_[static_cast<size_t>(at)].value = std::move(sub);
                } else {
                    Value sub;
                    if (!message(*f.message, p, p + n, sub, depth + 1)) return false;
                    hold(fr, i, std::move(sub));
                }
                p += n;
                break;
            }
            default: {
                uint64_t raw = 0;
                if (f.wire == 0) {
                    if (!readVarint(p, end, raw)) return false;
                } else if (f.wire == 5) {
                    if (end - p < 4) return false;
                    raw = load32(p);
                    p += 4;
                } else {
                    if (end - p < 8) return false;
                    raw = load64(p);
                    p += 8;
                }
                // An unlisted enum number is dropped as if it had not been sent: an earlier value
                // stays, and a required field with nothing else counts as missing.
                if (f.kind == PbKind::Enum && !f.knows(static_cast<int32_t>(static_cast<uint32_t>(raw))))
                    break;
                if (f.repeated) {
                    list(fr, i).push(numberOf(f.kind, raw));
                } else {
                    put(fr, i, numberOf(f.kind, raw));
                }
                break;
            }
        }
    }

    // Taken after the loop, since pushes during reading invalidate iterators. From here to the end
    // of held_ lie just this message's fields.
    auto first = held_.begin() + static_cast<std::ptrdiff_t>(fr.base);
    if (!fr.sorted)
        std::sort(first, held_.end(), [](const Held& a, const Held& b) { return a.index < b.index; });
    // A lack is noted and not refused at once, because a second occurrence of the same message may
    // still supply the field. decode settles it at the end.
    for (uint16_t r : m.required) {
        if (std::none_of(first, held_.end(), [r](const Held& h) { return h.index == r; }))
            missingRequired = true;
    }
    Value record = Value::newTable(0, held_.size() - fr.base);
    Table& t = *record.table();
    for (auto it = first; it != held_.end(); ++it) t.addNew(m.fields[it->index].key, std::move(it->value));
    // Pops the frame, so that the parent finds its own latest field on top again.
    held_.resize(fr.base);
    out = std::move(record);
    return true;
}

bool Decoder::packed(Frame& fr, int i, const PbField& f, const uint8_t*& p, const uint8_t* end) {
    uint32_t n = 0;
    if (!readLength(p, end, n)) return false;
    const uint8_t* q = p;
    const uint8_t* runEnd = p + n;
    // The outer position steps over the run at once, while q reads inside it and stops at runEnd,
    // so a cut-off element cannot borrow bytes from the next field.
    p = runEnd;
    // An empty run creates no list, so the field is absent from the record, not an empty table.
    if (n == 0) return true;
    if (f.wire == 0) {
        size_t count = 0;
        // A varint ends at its one byte below 0x80, so counting those bytes gives the number of
        // elements before decoding: 08 96 01 counts 2, the values 8 and 150.
        for (const uint8_t* c = q; c < runEnd; ++c) count += *c < 0x80;
        Table* t = nullptr;
        while (q < runEnd) {
            uint64_t raw = 0;
            if (!readVarint(q, runEnd, raw)) return false;
            if (f.kind == PbKind::Enum && !f.knows(static_cast<int32_t>(static_cast<uint32_t>(raw))))
                continue;
            // The list waits for the first element that is kept; a run of nothing but unlisted
            // enum numbers leaves the field unset. The reserve adds to the present length, as one
            // field may come in several runs.
            if (!t) {
                t = &list(fr, i);
                t->reserve(static_cast<size_t>(t->len()) + count, 0);
            }
            t->push(numberOf(f.kind, raw));
        }
        return true;
    }
    const size_t width = f.wire == 5 ? 4 : 8;
    // A run of fixed-width numbers has to divide evenly: 10 bytes of floats leave a remainder of 2
    // and refuse the body.
    if (n % width != 0) return false;
    Table& t = list(fr, i);
    t.reserve(static_cast<size_t>(t.len()) + n / width, 0);
    for (; q < runEnd; q += width) t.push(numberOf(f.kind, width == 4 ? load32(q) : load64(q)));
    return true;
}

// Skips a field the table does not read, with the checks the library makes when it keeps one as unknown.
bool Decoder::skip(uint32_t tag, const uint8_t*& p, const uint8_t* end, int depth) {
    // Field number 0 is not legal. PbMessage::index answers -1 for it, so such a tag ends up here.
    if ((tag >> 3) == 0) return false;
    switch (tag & 7) {
        case 0: {
            uint64_t raw = 0;
            return readVarint(p, end, raw);
        }
        case 1:
            if (end - p < 8) return false;
            p += 8;
            return true;
        case 2: {
            uint32_t n = 0;
            if (!readLength(p, end, n)) return false;
            p += n;
            return true;
        }
        case 3:
            // A group counts towards the same depth limit as a nested message, which bounds the
            // recursion below.
            if (depth >= kMaxDepth) return false;
            while (p < end) {
                uint32_t inner = 0;
                if (!readTag(p, end, inner) || inner == 0) return false;
                // Start and end tags of a group differ by one in the wire type: field 3 opens with
                // 27 and must close with 28. An end tag with another number refuses the body.
                if ((inner & 7) == 4) return inner == tag + 1;  // the end of this group, not of another
                if (!skip(inner, p, end, depth + 1)) return false;
            }
            // The bytes ran out before the group was closed.
            return false;
        case 5:
            if (end - p < 4) return false;
            p += 4;
            return true;
        // Wire types 6 and 7 are undefined. A lone end-group tag is dealt with by the callers
        // before they get here.
        default:
            return false;
    }
}

// Whether every message of a decoded record holds its required fields.
bool complete(const PbMessage& m, const Value& record) {
    // Works on the finished record, after merging. Absent message fields are passed over, since
    // their required fields matter only when the message itself is there.
    for (uint16_t r : m.required) {
        if (!record.has(m.fields[r].name)) return false;
    }
    for (const PbField& f : m.fields) {
        if (f.kind != PbKind::Message) continue;
        const Value* v = record.find(f.name);
        if (!v) continue;
        if (!f.repeated) {
            if (!complete(*f.message, *v)) return false;
            continue;
        }
        for (const Value& item : v->table()->arrayPart()) {
            if (!complete(*f.message, item)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Value> PbCodec::decode(const PbMessage& type, std::string_view bytes) const {
    // The library counts sizes in int, so a longer body is refused. An empty body is a message
    // without fields and fails only if the type requires some.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // One space per thread, shared by every codec used on it.
    thread_local DecodeSpace shared;
    Borrowed<DecodeSpace> space(shared);
    Decoder d(*space);
    Value out;
    if (!d.message(type, p, p + bytes.size(), out, 0)) return std::nullopt;
    // Without a merge the flag is exact and the record need not be walked. With one it may be out
    // of date: if a message requires a and b, and its first occurrence has a and its second b, the
    // first sets the flag although the merged record is complete.
    if (d.missingRequired && (!d.merged || !complete(type, out))) return std::nullopt;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------------------------------------

namespace {

// One byte per started group of seven bits: 300 has 9 bits, and (9 + 6) / 7 is 2. The `| 1` gives
// 0 its one byte.
inline uint32_t varintSize(uint64_t v) {
    return static_cast<uint32_t>(std::bit_width(v | 1) + 6) / 7;
}

inline uint8_t* putVarint(uint8_t* w, uint64_t v) {
    while (v >= 0x80) {
        *w++ = static_cast<uint8_t>(v) | 0x80;
        v >>= 7;
    }
    *w++ = static_cast<uint8_t>(v);
    return w;
}

inline uint8_t* put32(uint8_t* w, uint32_t v) {
    for (int i = 0; i < 4; ++i) *w++ = static_cast<uint8_t>(v >> (8 * i));
    return w;
}

inline uint8_t* put64(uint8_t* w, uint64_t v) {
    for (int i = 0; i < 8; ++i) *w++ = static_cast<uint8_t>(v >> (8 * i));
    return w;
}

inline uint8_t* putTag(uint8_t* w, const uint8_t* tag, uint8_t len) {
    std::memcpy(w, tag, len);
    return w + len;
}

// Whether a value may stand for one element of the field.
bool fits(const PbField& f, const Value& v) {
    switch (f.kind) {
        case PbKind::Int32:
        case PbKind::SInt32:
        case PbKind::SFixed32:
        case PbKind::Enum:
            // Out-of-range numbers are refused, not cut down, so asInt can be narrowed to 32 bits
            // without loss once this has passed.
            return PbCodec::isWhole(v) && v.asInt() >= INT32_MIN && v.asInt() <= INT32_MAX;
        case PbKind::UInt32:
        case PbKind::Fixed32:
            return PbCodec::isWhole(v) && v.asInt() >= 0 && v.asInt() <= static_cast<int64_t>(UINT32_MAX);
        case PbKind::Int64:
        case PbKind::SInt64:
        case PbKind::SFixed64:
        case PbKind::UInt64:
        case PbKind::Fixed64:
            // Unsigned 64-bit fields take negative values as well, because that is how numberOf
            // hands out 2^63 and above.
            return PbCodec::isWhole(v);
        case PbKind::Float:
        case PbKind::Double:
            return v.isNumber();
        case PbKind::Bool:
            // Numbers do not pass for booleans: a 1 in a bool field refuses the record.
            return v.isBool();
        case PbKind::String:
            return v.isString();
        case PbKind::Message:
            return v.isTable();
    }
    return false;
}

// Moves the sign to the low bit so that small negatives stay short: -1 becomes 1, 1 becomes 2, -2
// becomes 3. The 32-bit result is widened without a sign and takes at most five bytes.
inline uint64_t zigzag32(int64_t i) {
    const auto s = static_cast<int32_t>(i);
    return (static_cast<uint32_t>(s) << 1) ^ static_cast<uint32_t>(s >> 31);
}

inline uint64_t zigzag64(int64_t i) {
    return (static_cast<uint64_t>(i) << 1) ^ static_cast<uint64_t>(i >> 63);
}

// The bytes one scalar element takes (a value that fits).
inline uint32_t scalarSize(const PbField& f, const Value& v) {
    switch (f.kind) {
        case PbKind::Int32:
        case PbKind::Enum:
        case PbKind::Int64:
        case PbKind::UInt64:
        case PbKind::UInt32:
            // The cast extends the sign, so a negative int32 or enum number is counted as ten
            // bytes, the length protobuf gives it.
            return varintSize(static_cast<uint64_t>(v.asInt()));
        case PbKind::SInt32:
            return varintSize(zigzag32(v.asInt()));
        case PbKind::SInt64:
            return varintSize(zigzag64(v.asInt()));
        case PbKind::Fixed32:
        case PbKind::SFixed32:
        case PbKind::Float:
            return 4;
        case PbKind::Fixed64:
        case PbKind::SFixed64:
        case PbKind::Double:
            return 8;
        case PbKind::Bool:
            return 1;
        default:
            return 0;
    }
}

// Must write exactly the bytes scalarSize counts for the same kind. The writers check no bounds,
// and a difference would run past the buffer or leave its end unfilled. String and Message write
// nothing here; writeMessage handles them.
inline uint8_t* putScalar(uint8_t* w, const PbField& f, const Value& v) {
    switch (f.kind) {
        case PbKind::Int32:
        case PbKind::Enum:
        case PbKind::Int64:
        case PbKind::UInt64:
        case PbKind::UInt32:
            return putVarint(w, static_cast<uint64_t>(v.asInt()));
        case PbKind::SInt32:
            return putVarint(w, zigzag32(v.asInt()));
        case PbKind::SInt64:
            return putVarint(w, zigzag64(v.asInt()));
        case PbKind::Fixed32:
        case PbKind::SFixed32:
            return put32(w, static_cast<uint32_t>(v.asInt()));
        case PbKind::Fixed64:
        case PbKind::SFixed64:
            return put64(w, static_cast<uint64_t>(v.asInt()));
        case PbKind::Float: {
            // Rounded to the nearest float, so 0.1 reads back as about 0.1000000015.
            const auto x = static_cast<float>(v.asNumber());
            uint32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            return put32(w, bits);
        }
        case PbKind::Double: {
            const double x = v.asNumber();
            uint64_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            return put64(w, bits);
        }
        case PbKind::Bool:
            *w++ = v.asBool() ? 1 : 0;
            return w;
        default:
            return w;
    }
}

// One entry of an encoding plan. Each message is one block: its own entry, then one per field it sets in
// number order, then one per enum number it writes as an unknown field. The blocks of the messages it holds
// follow it in write order, each with the blocks of its own after it.
struct Step {
    // This and `value` point into the codec's tables and the caller's record, so the record must
    // not change between plan and write.
    const PbField* field;  // null for a message
    const Value* value;    // the field's value (the list of a repeated field); null for an enum number
    uint32_t size;         // message: body bytes; packed field: run bytes; enum number: the number
    uint32_t count;        // message: its fields; repeated field: the elements written
    uint32_t unknown;      // message: its enum numbers written as unknown fields
};

// A field that will be written. `kept` is 1 for a singular field, and for a list the number of
// elements that are not set aside as unlisted enum numbers.
struct Pick {
    uint16_t index;
    const Value* value;
    uint32_t kept;
};

// An enum number its enum does not list. It still goes on the wire, after the message's known
// fields, and does not count as setting the field.
struct Stray {
    const PbField* field;
    int32_t number;
};

struct EncodeSpace {
    std::vector<Step> steps;
    std::vector<Pick> picks;    // the fields of every message being planned, innermost last
    std::vector<Stray> strays;  // their enum numbers the enum lacks, likewise
    bool busy = false;

    void release() {
        // A rare huge body should not pin its plan for the life of the thread.
        if (steps.capacity() > (size_t{1} << 16)) steps = {};
        steps.clear();
        picks.clear();
        strays.clear();
        busy = false;
    }
};

// Serves one body: write may run only after plan has returned true for the same record, since it
// repeats none of the checks.
class Encoder {
public:
    Encoder(const LogHook& log, EncodeSpace& space)
        : log_(log), steps_(space.steps), picks_(space.picks), strays_(space.strays) {}

    // Pass one: checks the record against `m`, plans the writes in order and sizes the body.
    bool plan(const PbMessage& m, const Table& t, int depth, uint32_t& size);
    // Pass two: writes what the plan holds, from its start.
    uint8_t* write(uint8_t* w) {
        pos_ = 0;
        return writeMessage(w);
    }
    std::string missing(const PbMessage& m, const Table& t) const;

    // Set by pick at whatever depth a field is lacking. encode looks at it after the whole plan,
    // so a value of the wrong kind is reported before a missing field.
    bool missingRequired = false;

private:
    bool pick(const PbMessage& m, const Table& t);
    uint8_t* writeMessage(uint8_t* w);
    void missingInto(const PbMessage& m, const Table& t, const std::string& prefix,
                     std::vector<std::string>& out) const;

    const LogHook& log_;
    std::vector<Step>& steps_;
    std::vector<Pick>& picks_;
    std::vector<Stray>& strays_;
    size_t pos_ = 0;
    bool tooDeep_ = false;  // a refusal of ours, which the reflection path's lines do not describe
};

// Collects the fields the record sets, in the record's order, refusing values that do not fit (with the
// reflection path's debug lines). The picks land on top of picks_ sorted by field number.
bool Encoder::pick(const PbMessage& m, const Table& t) {
    const size_t base = picks_.size();
    bool sorted = true;
    int last = -1;
    size_t hint = 0;
    for (const auto& entry : t) {
        if (entry.key.isInt()) continue;  // a record's list part names no field
        const std::string_view k = entry.key.text();
        const int i = m.nameIndex(k, hint);
        if (i < 0) {
            // An unknown key is left out and does not refuse the record. Keys ending in two
            // underscores are left out without a log line.
            if (!k.ends_with("__")) log_.debug(fmt::format("pb pack: {} has no field {}", m.fullName, k));
            continue;
        }
        // The next key is most likely the next field, which nameIndex then confirms with one
        // comparison. A hint past the last field is ignored.
        hint = static_cast<size_t>(i) + 1;
        const PbField& f = m.fields[static_cast<size_t>(i)];
        const Value& v = entry.value;
        uint32_t kept = 0;
        if (f.repeated) {
            const Table* items = v.table();
            if (!items) {
                log_.debug(fmt::format("pb pack: {}.{} wants a list", m.fullName, f.name));
                return false;
            }
            const auto& arr = items->arrayPart();
            // Elements 1 to len are looked at, and other keys of the list's table are passed over.
            // The log lines count from 1, the array from 0.
            const int64_t n = items->len();
            for (int64_t j = 0; j < n; ++j) {
                const Value& item = arr[static_cast<size_t>(j)];
                if (!fits(f, item)) {
                    log_.debug(
                        fmt::format("pb pack: {}.{}[{}] has the wrong kind", m.fullName, f.name, j + 1));
                    return false;
                }
                // With an enum of 0, 1 and 2, the list {1, 7, 2} keeps two elements and sets 7
                // aside.
                if (f.kind == PbKind::Enum && !f.knows(item.asInt())) {
                    strays_.push_back({&f, static_cast<int32_t>(item.asInt())});
                } else {
                    ++kept;
                }
            }
            // An empty list, or one of unlisted enum numbers alone, makes no pick, so a packed
            // field does not write a tag with an empty run.
            if (kept == 0) continue;  // nothing of it on the wire
        } else {
            if (!fits(f, v)) {
                log_.debug(
                    fmt::format("pb pack: {}.{} has the wrong kind ({})", m.fullName, f.name, v.typeName()));
                return false;
            }
            if (f.kind == PbKind::Enum && !f.knows(v.asInt())) {
                strays_.push_back({&f, static_cast<int32_t>(v.asInt())});
                continue;  // not set: a required enum so given is missing
            }
            kept = 1;
        }
        if (i < last) sorted = false;
        last = i;
        picks_.push_back({static_cast<uint16_t>(i), &v, kept});
    }
    if (!sorted) {
        std::sort(picks_.begin() + static_cast<std::ptrdiff_t>(base), picks_.end(),
                  [](const Pick& a, const Pick& b) { return a.index < b.index; });
    }
    for (uint16_t r : m.required) {
        // Works on the order established just above. The scan goes on after a lack, as encode
        // names the missing fields together later.
        const bool set = std::binary_search(picks_.begin() + static_cast<std::ptrdiff_t>(base), picks_.end(),
                                            Pick{r, nullptr, 0},
                                            [](const Pick& a, const Pick& b) { return a.index < b.index; });
        if (!set) missingRequired = true;
    }
    return true;
}

// Sizes come from the inside out: a message's length stands before its body on the wire, so nested
// bodies are planned before the total of their parent is known. On failure the stacks are left as
// they are and the borrowed space clears them.
bool Encoder::plan(const PbMessage& m, const Table& t, int depth, uint32_t& size) {
    if (depth > kMaxDepth) {
        log_.debug(fmt::format("pb pack: {} nests deeper than {}", m.fullName, kMaxDepth));
        // Keeps the enclosing levels from each adding a wrong-kind line while the refusal passes
        // up through them.
        tooDeep_ = true;
        return false;
    }
    const size_t base = picks_.size();
    const size_t strayBase = strays_.size();
    if (!pick(m, t)) return false;
    const size_t count = picks_.size() - base;
    const size_t strays = strays_.size() - strayBase;
    // The whole block is set aside before any nested message is planned, so nested blocks fall
    // behind it. A message with a number a and a message b holding c gives [message, a, b]
    // [message, c]. Entries are reached by index because nested plans may reallocate steps_.
    const size_t head = steps_.size();
    steps_.resize(head + 1 + count + strays);
    uint64_t total = 0;
    for (size_t k = 0; k < count; ++k) {
        // A copy, since planning a nested message pushes onto picks_ and may move it.
        const Pick p = picks_[base + k];
        const PbField& f = m.fields[p.index];
        const Value& v = *p.value;
        steps_[head + 1 + k] = {&f, &v, 0, p.kept, 0};
        if (!f.repeated) {
            if (f.kind == PbKind::Message) {
                uint32_t sub = 0;
                if (!plan(*f.message, *v.table(), depth + 1, sub)) {
                    if (!tooDeep_)
                        log_.debug(
                            fmt::format("pb pack: {}.{} has the wrong kind (table)", m.fullName, f.name));
                    return false;
                }
                // Tag, length prefix and body: a 5-byte body in field 1 adds 1 + 1 + 5. A nested
                // size is at most INT_MAX, so the 32-bit sum does not wrap before it joins the
                // 64-bit total.
                total += f.tagLen + varintSize(sub) + sub;
            } else if (f.kind == PbKind::String) {
                const size_t n = v.str().size();
                total += f.tagLen + varintSize(n) + n;
            } else {
                total += f.tagLen + scalarSize(f, v);
            }
            continue;
        }
        const auto& items = v.table()->arrayPart();
        const size_t n = static_cast<size_t>(v.table()->len());
        if (f.kind == PbKind::Message) {
            for (size_t j = 0; j < n; ++j) {
                uint32_t sub = 0;
                if (!plan(*f.message, *items[j].table(), depth + 1, sub)) {
                    if (!tooDeep_)
                        log_.debug(
                            fmt::format("pb pack: {}.{}[{}] has the wrong kind", m.fullName, f.name, j + 1));
                    return false;
                }
                total += f.tagLen + varintSize(sub) + sub;
            }
        } else if (f.kind == PbKind::String) {
            for (size_t j = 0; j < n; ++j) {
                const size_t len = items[j].str().size();
                total += f.tagLen + varintSize(len) + len;
            }
        } else {
            uint64_t run = 0;
            for (size_t j = 0; j < n; ++j) {
                // The same test stands in writeMessage; the two must skip the same elements or the
                // sizes would not match the bytes.
                if (f.kind == PbKind::Enum && !f.knows(items[j].asInt())) continue;
                run += scalarSize(f, items[j]);
            }
            if (f.packed) {
                // The cast may cut a huge run, but the run is part of the total, so the limit
                // below then refuses the body.
                steps_[head + 1 + k].size = static_cast<uint32_t>(run);
                total += f.packedTagLen + varintSize(run) + run;
            } else {
                // Unpacked elements carry a tag each: three one-byte values with a one-byte tag
                // take 3 + 3 bytes.
                total += uint64_t{f.tagLen} * p.kept + run;
            }
        }
    }
    for (size_t k = 0; k < strays; ++k) {
        const Stray s = strays_[strayBase + k];
        // The number travels in the `size` slot as its 32-bit pattern; writeMessage casts it back
        // through int32_t, so -1 is written as the ten bytes counted below.
        steps_[head + 1 + count + k] = {s.field, nullptr, static_cast<uint32_t>(s.number), 0, 0};
        total += s.field->tagLen + varintSize(static_cast<uint64_t>(int64_t{s.number}));
    }
    // Drops this message's entries so that the parent's are on top again; it goes on reading them
    // by its own base.
    picks_.resize(base);
    strays_.resize(strayBase);
    if (total > static_cast<uint64_t>(INT_MAX)) return false;
    // The message's own entry comes last, once the nested sizes are in the total.
    steps_[head] = {nullptr, nullptr, static_cast<uint32_t>(total), static_cast<uint32_t>(count),
                    static_cast<uint32_t>(strays)};
    size = static_cast<uint32_t>(total);
    return true;
}

// Replays the plan by position: pos_ stands at the block of the message to write, and on return it
// has passed that block and those of the messages inside it.
uint8_t* Encoder::writeMessage(uint8_t* w) {
    const size_t head = pos_;
    const Step block = steps_[head];
    // Stepping over the block before writing its fields puts pos_ on the first nested message.
    // This holds as long as fields and list elements are visited in the order plan used.
    pos_ += 1 + block.count + block.unknown;  // the messages it holds come next
    for (size_t k = 1; k <= block.count; ++k) {
        const Step s = steps_[head + k];
        const PbField& f = *s.field;
        const Value& v = *s.value;
        if (!f.repeated) {
            w = putTag(w, f.tag, f.tagLen);
            if (f.kind == PbKind::Message) {
                // The entry at pos_ is the head of the nested message written next, so its size is
                // known before its body.
                w = putVarint(w, steps_[pos_].size);
                w = writeMessage(w);
            } else if (f.kind == PbKind::String) {
                const std::string_view b = v.str();
                w = putVarint(w, b.size());
                std::memcpy(w, b.data(), b.size());
                w += b.size();
            } else {
                w = putScalar(w, f, v);
            }
            continue;
        }
        const auto& items = v.table()->arrayPart();
        const size_t n = static_cast<size_t>(v.table()->len());
        if (f.kind == PbKind::Message) {
            for (size_t j = 0; j < n; ++j) {
                w = putTag(w, f.tag, f.tagLen);
                w = putVarint(w, steps_[pos_].size);
                w = writeMessage(w);
            }
        } else if (f.kind == PbKind::String) {
            for (size_t j = 0; j < n; ++j) {
                const std::string_view b = items[j].str();
                w = putTag(w, f.tag, f.tagLen);
                w = putVarint(w, b.size());
                std::memcpy(w, b.data(), b.size());
                w += b.size();
            }
        } else if (f.packed) {
            w = putTag(w, f.packedTag, f.packedTagLen);
            w = putVarint(w, s.size);
            for (size_t j = 0; j < n; ++j) {
                if (f.kind == PbKind::Enum && !f.knows(items[j].asInt())) continue;
                w = putScalar(w, f, items[j]);
            }
        } else {
            for (size_t j = 0; j < n; ++j) {
                if (f.kind == PbKind::Enum && !f.knows(items[j].asInt())) continue;
                w = putTag(w, f.tag, f.tagLen);
                w = putScalar(w, f, items[j]);
            }
        }
    }
    for (size_t k = 1 + block.count; k <= block.count + block.unknown; ++k) {
        const Step s = steps_[head + k];
        w = putTag(w, s.field->tag, s.field->tagLen);
        w = putVarint(w, static_cast<uint64_t>(int64_t{static_cast<int32_t>(s.size)}));
    }
    return w;
}

// The library's list of missing required fields: "a, sub.b, list[0].c", each message's own first.
void Encoder::missingInto(const PbMessage& m, const Table& t, const std::string& prefix,
                          std::vector<std::string>& out) const {
    // Applies the tests of pick again, so a required enum given an unlisted number is named as
    // missing, the same as one not given.
    auto setField = [&](const PbField& f) -> const Value* {
        const Value* v = t.find(f.name);
        if (!v || !fits(f, *v)) return nullptr;
        if (f.kind == PbKind::Enum && !f.knows(v->asInt())) return nullptr;
        return v;
    };
    for (uint16_t r : m.required) {
        if (!setField(m.fields[r])) out.push_back(prefix + m.fields[r].name);
    }
    for (const PbField& f : m.fields) {
        if (f.kind != PbKind::Message) continue;
        const Value* v = t.find(f.name);
        if (!v || !v->isTable()) continue;
        if (!f.repeated) {
            missingInto(*f.message, *v->table(), prefix + f.name + ".", out);
            continue;
        }
        const Table& items = *v->table();
        // Elements are numbered from 0 here, unlike in the wrong-kind lines. Taking the table of
        // each element relies on plan having accepted the record, which encode sees to.
        for (int64_t j = 0; j < items.len(); ++j) {
            missingInto(*f.message, *items.arrayPart()[static_cast<size_t>(j)].table(),
                        fmt::format("{}{}[{}].", prefix, f.name, j), out);
        }
    }
}

// Walks the record a second time, which costs a successful encode nothing, since encode calls it
// after finding a lack.
std::string Encoder::missing(const PbMessage& m, const Table& t) const {
    std::vector<std::string> names;
    missingInto(m, t, "", names);
    return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

// Gives nothing for a value that is not a table, for a failed plan and for missing required
// fields. A table without fields becomes an empty string if the type requires none, so callers
// have to tell that from a refusal.
std::optional<std::string> PbCodec::encode(const PbMessage& type, const Value& record) const {
    const Table* t = record.table();
    if (!t) return std::nullopt;
    thread_local EncodeSpace shared;
    Borrowed<EncodeSpace> space(shared);
    Encoder e(log_, *space);
    uint32_t size = 0;
    if (!e.plan(type, *t, 0, size)) return std::nullopt;
    if (e.missingRequired) {
        log_.debug(fmt::format("pb pack: {} misses {}", type.fullName, e.missing(type, *t)));
        return std::nullopt;
    }
    // Sized once from the plan; write fills it to the last byte and does not grow it.
    std::string out(size, '\0');
    e.write(reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

}  // namespace zq
