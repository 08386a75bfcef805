#pragma once
// The JSON front end (`json`): encode and decode Values, reporting a failure through the error hook and
// answering nothing, so one bad text costs one crash report and the game goes on.
//
// Shapes: a table whose keys are exactly 1..n is an array, any other table an object (whole-number keys
// written as their digits), the empty table "{}". Objects decode in written order; whole numbers that fit
// 64 bits decode as Int, others as Double; null decodes as nil (a Value holds no null marker). Texts, and
// cycles or nesting deeper than kMaxDepth, fail, as do numbers that are not finite.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Error.h"
#include "game/core/Value.h"

namespace zq {

class ErrorHook;

inline constexpr int kJsonMaxDepth = 1000;

// The plain conversions, failures as Errors.
Result<std::string> jsonEncode(const Value& value);
Result<std::string> jsonEncodeList(const std::vector<Value>& items);
Result<Value> jsonDecode(std::string_view text);

class JsonFront {
public:
    explicit JsonFront(ErrorHook& hook) : hook_(hook) {}

    std::optional<std::string> encode(const Value& value) const;
    std::optional<Value> decode(std::string_view text) const;

private:
    ErrorHook& hook_;
};

}  // namespace zq
