#pragma once
// What the codec tests and the differential fuzz target share: an exact comparison of decoded records, the
// message names of a descriptor set, and a sample record of any message type made from its descriptor.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/Value.h"

namespace zq::oracle {

// Where two values first differ, or empty when they are the same: the same kinds (an Int is no Double),
// doubles bit for bit, texts byte for byte, tables entry by entry in the same order.
inline std::string valueDiff(const Value& a, const Value& b, const std::string& at = "$") {
    if (a.kind() != b.kind()) return at + ": " + a.typeName() + "/" + b.typeName() + " kinds differ";
    switch (a.kind()) {
        case ValueKind::Nil:
            return {};
        case ValueKind::Bool:
            return a.asBool() == b.asBool() ? "" : at + ": bools differ";
        case ValueKind::Int:
            return a.asInt() == b.asInt()
                       ? ""
                       : at + ": " + std::to_string(a.asInt()) + " vs " + std::to_string(b.asInt());
        case ValueKind::Double: {
            const double x = a.asNumber(), y = b.asNumber();
            return std::memcmp(&x, &y, sizeof x) == 0 ? "" : at + ": doubles differ";
        }
        case ValueKind::String:
            return a.str() == b.str() ? "" : at + ": texts differ";
        case ValueKind::Table:
            break;
    }
    const Table& s = *a.table();
    const Table& t = *b.table();
    if (s.len() != t.len() || s.size() != t.size()) return at + ": tables differ in size";
    auto i = s.begin();
    auto j = t.begin();
    for (; i != s.end() && j != t.end(); ++i, ++j) {
        const auto x = *i;
        const auto y = *j;
        if (x.key.isInt() != y.key.isInt() || x.key.asInt() != y.key.asInt() || x.key.text() != y.key.text())
            return at + ": keys " + x.key.toString() + " and " + y.key.toString() + " in the same place";
        std::string d = valueDiff(x.value, y.value, at + "." + x.key.toString());
        if (!d.empty()) return d;
    }
    return {};
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Full names of every message of a serialized descriptor set, nested ones included, in file order.
inline std::vector<std::string> messageNames(const std::string& descriptorSet) {
    google::protobuf::FileDescriptorSet set;
    std::vector<std::string> out;
    if (!set.ParseFromString(descriptorSet)) return out;
    struct Walk {
        std::vector<std::string>& out;
        void operator()(const google::protobuf::DescriptorProto& m, const std::string& scope) {
            const std::string name = scope.empty() ? m.name() : scope + "." + m.name();
            out.push_back(name);
            for (const auto& nested : m.nested_type()) (*this)(nested, name);
        }
    };
    Walk walk{out};
    for (const auto& file : set.file()) {
        for (const auto& m : file.message_type()) walk(m, file.package());
    }
    return out;
}

// A sample record of `d` with every field set: edge values that pick the variant by `seed`, lists of two or
// three, long and short texts (some not UTF-8), messages down to `depth` levels (required ones always, so
// the record stays complete).
inline Value sampleOf(const google::protobuf::Descriptor* d, int depth, uint32_t seed) {
    using FD = google::protobuf::FieldDescriptor;
    auto pick = [](auto const& options, uint32_t k) { return options[k % std::size(options)]; };
    auto one = [&](const FD* f, uint32_t k) -> Value {
        switch (f->type()) {
            case FD::TYPE_INT32:
            case FD::TYPE_SINT32:
            case FD::TYPE_SFIXED32: {
                const int64_t v[] = {INT32_MIN, -1, 0, 1, 300, INT32_MAX};
                return Value(pick(v, k));
            }
            case FD::TYPE_INT64:
            case FD::TYPE_SINT64:
            case FD::TYPE_SFIXED64:
            case FD::TYPE_UINT64:
            case FD::TYPE_FIXED64: {
                const int64_t v[] = {INT64_MIN, -(int64_t{1} << 40), 0, 5000000001, INT64_MAX, -1};
                return Value(pick(v, k));
            }
            case FD::TYPE_UINT32:
            case FD::TYPE_FIXED32: {
                const int64_t v[] = {0, 127, 128, UINT32_MAX};
                return Value(pick(v, k));
            }
            case FD::TYPE_BOOL:
                return Value(k % 2 == 0);
            case FD::TYPE_ENUM: {
                const auto* e = f->enum_type();
                return Value(
                    e->value(static_cast<int>(k % static_cast<uint32_t>(e->value_count())))->number());
            }
            case FD::TYPE_FLOAT: {
                // Each exact as a float, so that a record comes back as it went.
                const double v[] = {1.5, -0.0, 16777216.0, double(std::numeric_limits<float>::min()),
                                    std::numeric_limits<double>::infinity()};
                return Value(pick(v, k));
            }
            case FD::TYPE_DOUBLE: {
                const double v[] = {0.1, -1e300, 0.0, std::numeric_limits<double>::quiet_NaN()};
                return Value(pick(v, k));
            }
            case FD::TYPE_STRING:
            case FD::TYPE_BYTES: {
                const char* v[] = {"", "short", "a text longer than fourteen bytes", "\xC3\x28 not utf-8"};
                return Value(std::string_view(pick(v, k)));
            }
            case FD::TYPE_MESSAGE:
            case FD::TYPE_GROUP:
                if (depth <= 0 && !f->is_required()) return Value();
                return sampleOf(f->message_type(), depth - 1, k);
        }
        return Value();
    };
    Value out = Value::newTable();
    for (int i = 0; i < d->field_count(); ++i) {
        const FD* f = d->field(i);
        const uint32_t k = seed + static_cast<uint32_t>(f->number());
        if (!f->is_repeated()) {
            Value v = one(f, k);
            if (!v.isNil()) out.set(f->name(), v);
            continue;
        }
        if (f->is_map() || (f->cpp_type() == FD::CPPTYPE_MESSAGE && depth <= 0)) continue;
        Value list = Value::newTable();
        for (uint32_t j = 0; j < 3; ++j) list.push(one(f, k + j));
        out.set(f->name(), list);
    }
    return out;
}

}  // namespace zq::oracle
