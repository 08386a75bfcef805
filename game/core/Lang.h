#pragma once
// Text lookup: turns a source-language text or a numeric text id into the text of the UI language and
// fills in the sentence's parameters.
//
// Sections
//   Sources      LangSource (the language table and the text-id table, filled by the catalogue)
//   Lookup       TextLookup: getLanStr, _getLanStr, lan, langRT
//   Filling      gsubStringByParams (the plain filling, without lookup or newlines)
//
// Nothing here logs or fails: a text that is not a key of the text-id table is shown as written, an id
// without a record as its digits.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------------------

// What the lookup reads of the design data. The configuration catalogue implements it over the language
// table and the text-id table `lang`; tests give a small fixture.
class LangSource {
public:
    virtual ~LangSource() = default;
    // The id of a source-language text when the text-id table holds it (exact bytes).
    virtual std::optional<int64_t> textId(std::string_view source) const = 0;
    // Field `code` ("en", "zh_CN" or "zh_TW") of language record `id`; nullopt without a record.
    // An untranslated field holds 0 and is handed on as it is.
    virtual std::optional<Value> langField(int64_t id, std::string_view code) const = 0;
};

// The rows of the text-id table that the runtime's own texts rely on; the catalogue's table holds them too.
struct LangIdRow {
    std::string_view text;
    int64_t id;
};
std::span<const LangIdRow> builtinLangIds();

// A rich-text widget that takes runs: the toolkit's rich text implements it.
class RichTextSink {
public:
    virtual ~RichTextSink() = default;
    virtual void addMany(const Value& runs, bool isFormat) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------------------------

// Parameters of a sentence, indexed from 1 in the text ({1} is params[0]); texts or numbers, nil for absent.
using LanParams = std::vector<Value>;

class TextLookup {
public:
    // `langCode` is the column shown: the application's current language code.
    TextLookup(const LangSource& source, std::string langCode)
        : source_(&source), code_(std::move(langCode)) {}

    void setLangCode(std::string code) { code_ = std::move(code); }
    const std::string& langCode() const { return code_; }

    // The record's text in the current language, or the id itself (a number) without a record.
    Value getLanStr(int64_t id) const;
    // A number goes through getLanStr; a key of the text-id table becomes its record's text; any other
    // text comes back unchanged.
    Value _getLanStr(const Value& str) const;
    // Lookup, then the filling: placeholders {1}..{n} pass by pass, then every backslash-n becomes a newline.
    std::string lan(const Value& str, const LanParams& params = {}) const;
    std::string lan(std::string_view str, const LanParams& params = {}) const {
        return lan(Value(str), params);
    }
    std::string lan(int64_t id, const LanParams& params = {}) const { return lan(Value(id), params); }
    // Whether the text is a key of the text-id table (what the layout binding localises).
    bool isTextIdKey(std::string_view str) const { return source_->textId(str).has_value(); }

    // The sentence as rich-text runs so that parameters carry their own style. `rtStr` is the template of
    // the sentence's own runs (copied per run), `rtParam` a list of one run per parameter (used as it is).
    // Without parameters: rtStr (a new record when nil) with `str` set, returned alone, nothing added to
    // `rt`. Otherwise the list of runs, also handed to `rt->addMany` when `rt` is given.
    Value langRT(const Value& str, const LanParams& param, Value rtStr = Value(),
                 const Value& rtParam = Value(), RichTextSink* rt = nullptr, bool isFormat = false) const;

private:
    const LangSource* source_;
    std::string code_;
};

// ---------------------------------------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------------------------------------

// Every "{i}" (i from 1 up, in order, each pass over the text the last one left) replaced by parameter i:
// texts as they are, numbers in their general form with up to 14 significant digits. Placeholders above
// the parameter count, or whose parameter is nil, stay.
std::string gsubStringByParams(std::string_view str, const LanParams& params);

}  // namespace zq
