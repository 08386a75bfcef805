#include "game/login/ServerInfo.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/assets/FileUtils.h"

namespace zq {
namespace {

class Parser {
public:
    Parser(std::string_view text, int maxDepth) : s_(text), maxDepth_(maxDepth) {}

    Result<Value> file() {
        skipBlanks();
        if (!word("return")) return fail("expected `return`");
        skipBlanks();
        Result<Value> table = tableLiteral(1);
        if (!table) return table;
        skipBlanks();
        if (pos_ != s_.size()) return fail("text after the table");
        return table;
    }

private:
    Error fail(const std::string& what) const { return Error{what + " at byte " + std::to_string(pos_)}; }

    void skipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    static bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool nameChar(char c) { return nameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

    bool word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        if (pos_ + w.size() < s_.size() && nameChar(s_[pos_ + w.size()])) return false;
        pos_ += w.size();
        return true;
    }

    Result<Value> tableLiteral(int depth) {
        if (depth > maxDepth_) return fail("tables nested too deep");
        if (pos_ >= s_.size() || s_[pos_] != '{') return fail("expected `{`");
        ++pos_;
        Value table = Value::newTable();
        for (;;) {
            skipBlanks();
            if (pos_ >= s_.size()) return fail("unterminated table");
            if (s_[pos_] == '}') {
                ++pos_;
                return table;
            }
            // A field: a bare name followed by "=".
            if (nameStart(s_[pos_])) {
                size_t start = pos_;
                while (pos_ < s_.size() && nameChar(s_[pos_])) ++pos_;
                std::string name(s_.substr(start, pos_ - start));
                skipBlanks();
                if (pos_ >= s_.size() || s_[pos_] != '=') return fail("expected `=` after a name");
                ++pos_;
                skipBlanks();
                Result<Value> v = value(depth);
                if (!v) return v;
                table.set(KeyRef(name), std::move(v.value()));
            } else {
                Result<Value> v = value(depth);
                if (!v) return v;
                table.set(KeyRef(table.len() + 1), std::move(v.value()));
            }
            skipBlanks();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            skipBlanks();
            if (pos_ < s_.size() && s_[pos_] == '}') continue;
            return fail("expected `,` or `}`");
        }
    }

    Result<Value> value(int depth) {
        if (pos_ >= s_.size()) return fail("expected a value");
        char c = s_[pos_];
        if (c == '{') return tableLiteral(depth + 1);
        if (c == '"') return string();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
        return fail("expected a value");
    }

    Result<Value> string() {
        ++pos_;
        std::string out;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return Value(out);
            if (c == '\\') {
                if (pos_ >= s_.size()) break;
                char e = s_[pos_++];
                if (e == '"' || e == '\\')
                    out.push_back(e);
                else if (e == 'n' || e == '\n')
                    out.push_back('\n');
                else
                    return fail("unknown escape");
                continue;
            }
            if (c == '\n') return fail("line break in a string");
            out.push_back(c);
        }
        return fail("unterminated string");
    }

    Result<Value> number() {
        size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        size_t digits = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (pos_ == digits) return fail("expected digits");
        bool fraction = false;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            fraction = true;
            size_t f = ++pos_;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            if (pos_ == f) return fail("expected digits after `.`");
        }
        std::string_view text = s_.substr(start, pos_ - start);
        if (!fraction) {
            int64_t i = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec == std::errc() && end == text.data() + text.size()) return Value(i);
        }
        return Value(std::strtod(std::string(text).c_str(), nullptr));
    }

    std::string_view s_;
    size_t pos_ = 0;
    int maxDepth_;
};

std::string textOf(const Value& v) {
    return v.isString() ? std::string(v.str()) : std::string();
}

}  // namespace

Result<Value> parseServerInfo(std::string_view text, ServerInfoLimits limits) {
    if (text.size() > limits.maxBytes)
        return Error{"the file is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    return Parser(text, limits.maxDepth).file();
}

std::optional<Value> readServerInfoFile(const std::string& path, ServerInfoLimits limits) {
    std::optional<std::string> bytes = eng::FileUtils::readFile(path);
    if (!bytes) return std::nullopt;
    Result<Value> parsed = parseServerInfo(*bytes, limits);
    if (!parsed) return std::nullopt;
    return std::move(parsed.value());
}

std::vector<NoticeEntry> readNoticeList(const Value& table) {
    std::vector<NoticeEntry> out;
    for (int64_t i = 1;; ++i) {
        const Value* e = table.find(KeyRef(i));
        if (!e) break;
        NoticeEntry entry;
        if (e->isTable()) {
            entry.title = textOf(e->get("title"));
            entry.time = textOf(e->get("time"));
            Value content = e->get("content");
            for (int64_t k = 1; content.isTable(); ++k) {
                const Value* line = content.find(KeyRef(k));
                if (!line) break;
                entry.content.push_back(textOf(*line));
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

Value noticeValue(const std::vector<NoticeEntry>& entries) {
    Value list = Value::newTable(entries.size());
    for (const NoticeEntry& e : entries) {
        Value content = Value::newTable(e.content.size());
        for (const std::string& line : e.content) content.push(Value(line));
        list.push(Value::record({{"title", Value(e.title)}, {"content", content}, {"time", Value(e.time)}}));
    }
    return list;
}

ServerStatusList readServerStatusList(const Value& table) {
    ServerStatusList out;
    for (int64_t i = 1;; ++i) {
        const Value* e = table.find(KeyRef(i));
        if (!e) break;
        bool open = false;
        if (e->isNumber())
            open = e->asNumber() == 1;
        else if (e->isString())
            open = std::strtod(std::string(e->str()).c_str(), nullptr) == 1 && !e->str().empty();
        out.open.push_back(open);
    }
    return out;
}

}  // namespace zq
