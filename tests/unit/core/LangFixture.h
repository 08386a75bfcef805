/*
 * Serves text lookups from two in-memory maps, so tests do not depend on real language data. A
 * source text leads through textId to an id, and langField then picks that record's column by
 * language code. The constructor fills both maps and nothing changes them afterwards.
 */
#pragma once
// A small language table for the text lookup: a few records in the three columns, and the runtime's
// built-in text-id rows plus one extra row.

#include <map>
#include <string>

#include "game/core/Lang.h"

namespace zq::testing {

class FixtureLang final : public LangSource {
public:
    FixtureLang() {
        // Loaded first, so an id assigned below for the same text replaces the built-in one.
        for (const LangIdRow& row : builtinLangIds()) ids_[std::string(row.text)] = row.id;
        add(481193, "Notice", "提示(简)", "提示(繁)");
        add(480828, "OK", "确定(简)", "確定");
        add(480274, "{1} days ago", "{1}天前(简)", "{1}天前(繁)");
        add(480633, "{1} hours ago", "{1}小时前(简)", "{1}小時前");
        add(480447, "{1} minutes ago", "{1}分钟前(简)", "{1}分鐘前");
        add(480671, "{1} days", "{1}天(简)", "{1}天(繁)");
        // The doubled backslash stores a backslash and an n, not a line break.
        add(100, "Line\\nbreak", "", "");
        ids_["免费"] = 200;
        add(200, "Free", "免费(简)", "免費");
        // A number where text is expected, in a record with no other column.
        records_[300]["en"] = Value(0);  // untranslated
    }

    std::optional<int64_t> textId(std::string_view source) const override {
        auto it = ids_.find(std::string(source));
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Value> langField(int64_t id, std::string_view code) const override {
        auto it = records_.find(id);
        if (it == records_.end()) return std::nullopt;
        auto field = it->second.find(std::string(code));
        // A known id without this column gives an empty Value; only an unknown id gives nullopt.
        if (field == it->second.end()) return Value();
        return field->second;
    }

private:
    void add(int64_t id, const char* en, const char* cn, const char* tw) {
        records_[id]["en"] = Value(en);
        records_[id]["zh_CN"] = Value(cn);
        records_[id]["zh_TW"] = Value(tw);
    }
    std::map<std::string, int64_t> ids_;
    std::map<int64_t, std::map<std::string, Value>> records_;
};

}  // namespace zq::testing
