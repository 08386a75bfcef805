/*
 * Looks up texts by id or source text and fills in their parameters. lan is the central path:
 * _getLanStr finds the text, gsubStringByParams fills the placeholders, and replaceAll turns the
 * written newlines into real ones. langRT runs lan with markers in place of the parameters, then
 * cuts the finished sentence into runs. The lookup reads its source on each call and keeps no
 * cache, so a changed language code takes effect at the next call.
 */
#include "game/core/Lang.h"

#include <array>

#include "engine/core/SafeMath.h"
#include "game/core/Base.h"

namespace zq {

namespace {

constexpr std::array<LangIdRow, 15> kLangIds{{
    {"提示", 481193},
    {"确定", 480828},
    {"是", 480828},
    {"否", 480929},
    {"下载失败", 480773},
    {"{1}天前", 480274},
    {"{1}小时前", 480633},
    {"{1}分钟前", 480447},
    {"{1}天", 480671},
    {"{1}不足", 480094},
    {"生命", 410901},
    {"攻击", 410902},
    {"暴击伤害", 410905},
    {"暴击伤害值", 410905},
    {"兑换次数", 482250},
}};

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at the same place again and again, and the loop below would
    // not end.
    if (from.empty()) return;
    std::string out;
    size_t start = 0;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    out.reserve(text.size() + to.size());
    while (at != std::string::npos) {
        out.append(text, start, at - start);
        out.append(to);
        // The search goes on behind the match in the old text, so inserted text is not searched
        // again in this pass.
        start = at + from.size();
        at = text.find(from, start);
    }
    out.append(text, start, std::string::npos);
    text.swap(out);
}

}  // namespace

std::span<const LangIdRow> builtinLangIds() {
    return kLangIds;
}

std::string gsubStringByParams(std::string_view str, const LanParams& params) {
    std::string text(str);
    for (size_t i = 0; i < params.size(); ++i) {
        const Value& p = params[i];
        if (p.isNil()) continue;
        const std::string placeholder = "{" + std::to_string(i + 1) + "}";
        // Later passes do see what earlier ones inserted: with parameters "{2}" and "x", the text
        // "{1}" ends as "x".
        replaceAll(text, placeholder, tostring(p));
    }
    return text;
}

Value TextLookup::getLanStr(int64_t id) const {
    std::optional<Value> field = source_->langField(id, code_);
    if (!field || field->isNil()) return Value(id);
    return *field;
}

Value TextLookup::_getLanStr(const Value& str) const {
    if (str.isNumber()) return getLanStr(str.asInt(eng::toInt64Sat(str.asNumber())));
    if (str.isString()) {
        if (std::optional<int64_t> id = source_->textId(str.str())) return getLanStr(*id);
    }
    return str;
}

std::string TextLookup::lan(const Value& str, const LanParams& params) const {
    std::string text = gsubStringByParams(tostring(_getLanStr(str)), params);
    // Runs after the filling, so a backslash-n inside a parameter becomes a newline too.
    replaceAll(text, "\\n", "\n");
    return text;
}

Value TextLookup::langRT(const Value& str, const LanParams& param, Value rtStr, const Value& rtParam,
                         RichTextSink* rt, bool isFormat) const {
    if (!rtStr.isTable()) rtStr = Value::newTable();
    if (param.empty()) {
        rtStr.set("str", lan(str, param));
        return rtStr;
    }
    // Each parameter stands in the sentence as |i|, so cutting at the bars finds them whatever they hold.
    LanParams markers;
    markers.reserve(param.size());
    for (size_t i = 0; i < param.size(); ++i) markers.emplace_back("|" + std::to_string(i + 1) + "|");
    const std::string sentence = lan(str, markers);

    Value runs = Value::newTable();
    const auto addPiece = [&](std::string_view piece) {
        const std::optional<Value> v = readNumber(piece);
        // A number above the parameter count is ordinary text: with two parameters, a piece "5"
        // becomes a run of the sentence.
        if (v && v->asNumber() <= static_cast<double>(param.size())) {
            const int64_t idx = v->asInt(0);  // a fraction, 0 or below names no parameter
            Value run = rtParam.get(idx);
            if (!run.isTable()) run = Value::newTable();
            // A run with a "node" keeps its own content. The idx test guards the subtraction; the
            // upper bound was checked above.
            if (!run.has("node") && idx >= 1) run.set("str", param[static_cast<size_t>(idx - 1)]);
            runs.push(run);
            return;
        }
        Value run = Value::newTable();
        for (auto entry : *rtStr.table()) run.set(entry.key, entry.value);
        // Set after the template's entries are copied, so the piece replaces any "str" the
        // template had.
        run.set("str", piece);
        runs.push(run);
    };
    size_t start = 0;
    for (size_t bar = sentence.find('|'); bar != std::string::npos; bar = sentence.find('|', start)) {
        addPiece(std::string_view(sentence).substr(start, bar - start));
        start = bar + 1;
    }
    // The text behind the last bar, or the whole sentence when it has none.
    addPiece(std::string_view(sentence).substr(start));

    if (rt) rt->addMany(runs, isFormat);
    return runs;
}

}  // namespace zq
