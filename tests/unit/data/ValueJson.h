/*
 * Builds the nested Value tables that tests pass in as records, by parsing JSON text and
 * converting it node by node through recursion.
 */
#pragma once
// Test fixtures written as JSON: objects become records (keys in written order), arrays lists.

#include <nlohmann/json.hpp>

#include <string_view>

#include "game/core/Value.h"

namespace zq::test {

// Takes ordered_json because nlohmann's default object type sorts its keys, which would lose the
// written order.
inline Value fromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::object: {
            Value t = Value::newTable();
            for (auto& [k, v] : j.items()) t.set(KeyRef(std::string_view(k)), fromJson(v));
            return t;
        }
        case nlohmann::json::value_t::array: {
            Value t = Value::newTable();
            for (auto& v : j) t.push(fromJson(v));
            return t;
        }
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return Value(j.get<int64_t>());
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get<std::string>());
        // JSON null ends here and becomes an empty Value.
        default: return Value();
    }
}

// Malformed text makes parse throw, so a typo in a fixture fails its test.
inline Value V(std::string_view json) { return fromJson(nlohmann::ordered_json::parse(json)); }

}  // namespace zq::test
