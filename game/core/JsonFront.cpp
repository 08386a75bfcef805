/*
 * Converts between Values and JSON text in two steps, with the nlohmann tree in the middle: toJson
 * and dumpJson on the way out, the parser and fromJson on the way in. Both conversions recurse and
 * carry their depth, and the first error in a child ends the whole conversion. The free functions
 * return failures as Errors; JsonFront wraps two of them, hands the message to the hook and
 * returns nullopt.
 */
#include "game/core/JsonFront.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "game/core/ErrorHook.h"

namespace zq {
namespace {

using Json = nlohmann::ordered_json;

// The empty table is refused here, which is why it is written as an object.
bool isArrayShaped(const Table& t) {
    // Keys 1..n only: every entry sits in the list part without holes.
    return !t.empty() && static_cast<size_t>(t.len()) == t.size() && t.arrayPart().size() == t.size();
}

// `path` holds the tables between the root and v, not all tables seen so far. A table that turns
// up again inside itself is a cycle and fails; one used by two siblings is written twice.
Result<Json> toJson(const Value& v, int depth, std::unordered_set<const Table*>& path) {
    switch (v.kind()) {
        case ValueKind::Nil:
            return Json(nullptr);
        case ValueKind::Bool:
            return Json(v.asBool());
        case ValueKind::Int:
            return Json(v.asInt());
        case ValueKind::Double: {
            const double d = v.asNumber();
            // Checked here because the library would write such a number as null without an error.
            if (!std::isfinite(d)) return Error{"Cannot serialise number: must not be NaN or Inf"};
            return Json(d);
        }
        case ValueKind::String:
            return Json(std::string(v.str()));
        case ValueKind::Table:
            break;
    }
    const Table* t = v.table();
    // The root is depth 0, so 1000 tables may nest and the next one fails with 1001 in the
    // message. Scalars returned above and are not counted. A cycle gives the same message, with
    // the depth where it closed.
    if (depth >= kJsonMaxDepth || !path.insert(t).second)
        return Error{"Cannot serialise, excessive nesting (" + std::to_string(depth + 1) + ")"};
    Json out = isArrayShaped(*t) ? Json::array() : Json::object();
    for (auto entry : *t) {
        Result<Json> child = toJson(entry.value, depth + 1, path);
        if (!child) return child.error();
        if (out.is_array()) {
            out.push_back(std::move(child).value());
        } else {
            out[entry.key.toString()] = std::move(child).value();
        }
    }
    // Leaving the table takes it off the path; without this, a second use by a sibling would look
    // like a cycle.
    path.erase(t);
    return out;
}

Result<Value> fromJson(const Json& j, int depth) {
    // Unlike in toJson, scalars are checked too: a number inside 1000 nested arrays is at depth
    // 1000 and still passes.
    if (depth > kJsonMaxDepth)
        return Error{"Found too many nested data structures (" + std::to_string(depth) + ")"};
    switch (j.type()) {
        case Json::value_t::object: {
            Value t = Value::newTable(0, j.size());
            for (const auto& [key, child] : j.items()) {
                Result<Value> v = fromJson(child, depth + 1);
                if (!v) return v.error();
                t.set(KeyRef(std::string_view(key)), std::move(v).value());
            }
            return t;
        }
        case Json::value_t::array: {
            Value t = Value::newTable(j.size(), 0);
            int64_t index = 1;
            for (const auto& child : j) {
                Result<Value> v = fromJson(child, depth + 1);
                if (!v) return v.error();
                // The index moves on for null elements as well, so in [1,null,3] the 3 is set at
                // index 3.
                t.set(index++, std::move(v).value());
            }
            return t;
        }
        case Json::value_t::boolean:
            return Value(j.get<bool>());
        case Json::value_t::number_integer:
            return Value(j.get<int64_t>());
        case Json::value_t::number_unsigned: {
            const uint64_t u = j.get<uint64_t>();
            // 9223372036854775807 still fits an Int; one more becomes a Double and may lose its
            // last digits.
            if (u <= static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<int64_t>(u));
            return Value(static_cast<double>(u));
        }
        case Json::value_t::number_float:
            return Value(j.get<double>());
        case Json::value_t::string:
            return Value(j.get_ref<const std::string&>());
        default:
            return Value();
    }
}

Result<std::string> dumpJson(const Json& j) {
    // The library throws when a string is not valid UTF-8; the exception is turned into an Error
    // here.
    try {
        return j.dump();
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

}  // namespace

Result<std::string> jsonEncode(const Value& value) {
    std::unordered_set<const Table*> path;
    Result<Json> j = toJson(value, 0, path);
    if (!j) return j.error();
    return dumpJson(j.value());
}

Result<std::string> jsonEncodeList(const std::vector<Value>& items) {
    Json out = Json::array();
    for (const Value& item : items) {
        std::unordered_set<const Table*> path;
        // Starts at depth 1 because the surrounding array is level 0. An empty list gives "[]",
        // whereas jsonEncode writes an empty table as "{}".
        Result<Json> j = toJson(item, 1, path);
        if (!j) return j.error();
        out.push_back(std::move(j).value());
    }
    return dumpJson(out);
}

Result<Value> jsonDecode(std::string_view text) {
    // The parser keeps its own stack; the conversion checks the depth before it goes down a level, so no
    // text can take it past the call stack's limit.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    // With exceptions switched off in the call above, a syntax error shows up as a discarded
    // value.
    if (j.is_discarded()) return Error{"Expected value but found invalid token in JSON text"};
    return fromJson(j, 0);
}

std::optional<std::string> JsonFront::encode(const Value& value) const {
    Result<std::string> text = jsonEncode(value);
    if (!text) {
        hook_.vxxpcall_error("json encode: " + text.error().message);
        return std::nullopt;
    }
    return std::move(text).value();
}

std::optional<Value> JsonFront::decode(std::string_view text) const {
    Result<Value> value = jsonDecode(text);
    if (!value) {
        hook_.vxxpcall_error("json decode: " + value.error().message);
        return std::nullopt;
    }
    return std::move(value).value();
}

}  // namespace zq
