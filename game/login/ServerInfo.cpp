/*
 * Turns hosted text into lists and asks the host which port each game server uses. Text in the
 * `return { ... }` form goes through parseServerInfo, where a single-use recursive parser builds a
 * Value tree or reports the byte at which it stopped; readNoticeList and readServerStatusList then
 * walk such a tree by position. The directory takes a separate path: fetchServerDirectory
 * downloads a JSON body and readServerDirectory filters it into a port map.
 */
#include "game/login/ServerInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/platform/HttpClient.h"

namespace zq {
namespace {

// Values go into out-parameters and a failure is kept once, so the hot path moves no Result around.
class Parser {
public:
    // Keeps only a view, so the text must outlive the parser. The position starts at 0 and only
    // moves forward, which makes a Parser good for one call of file().
    Parser(std::string_view text, int maxDepth) : s_(text), maxDepth_(maxDepth) {}

    // Demands exactly one table up to the end of the text: `return {1} x` fails at the `x`. The
    // outer table counts as depth 1.
    Result<Value> file() {
        skipBlanks();
        if (!word("return")) return fail("expected `return`");
        skipBlanks();
        Value table;
        // The step that failed set error_, and its callers pass the false up without touching it,
        // so the message names the place where reading stopped.
        if (!tableLiteral(1, table)) return Error{error_};
        skipBlanks();
        if (pos_ != s_.size()) return fail("text after the table");
        return table;
    }

private:
    Error fail(const std::string& what) { return Error{what + " at byte " + std::to_string(pos_)}; }
    // Returns false so that a failing step can leave with `return refuse(...)`. The byte is pos_
    // at that moment, which for a line break or a bad escape is one past the offending character.
    bool refuse(const char* what) {
        error_ = std::string(what) + " at byte " + std::to_string(pos_);
        return false;
    }

    void skipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // Plain ASCII ranges: the locale has no say, and bytes of multi-byte text never count as part
    // of a name.
    static bool nameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool nameChar(char c) { return nameStart(c) || digit(c); }

    // Moves on only after a whole-word match: `return{` passes, `returned{` does not, because a
    // name character follows.
    bool word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        if (pos_ + w.size() < s_.size() && nameChar(s_[pos_ + w.size()])) return false;
        pos_ += w.size();
        return true;
    }

    // Reads from `{` through its matching `}`, recursing by way of value(). Testing the depth
    // first bounds the recursion: with a limit of 16, the seventeenth nested table is refused.
    bool tableLiteral(int depth, Value& table) {
        if (depth > maxDepth_) return refuse("tables nested too deep");
        if (pos_ >= s_.size() || s_[pos_] != '{') return refuse("expected `{`");
        ++pos_;
        skipBlanks();
        // Room for a few entries up front, on the side the first entry shows: most tables here are small.
        const bool record = pos_ < s_.size() && nameStart(s_[pos_]);
        table = Value::newTable(record ? 0 : 4, record ? 4 : 0);
        Value v;
        for (;;) {
            skipBlanks();
            if (pos_ >= s_.size()) return refuse("unterminated table");
            if (s_[pos_] == '}') {
                ++pos_;
                return true;
            }
            // No value starts with a letter or underscore, so one character tells a field from a
            // positional element. `{true}` is therefore refused for lacking an `=`.
            if (nameStart(s_[pos_])) {
                // A field: a bare name followed by "=".
                const size_t start = pos_;
                while (pos_ < s_.size() && nameChar(s_[pos_])) ++pos_;
                const std::string_view name = s_.substr(start, pos_ - start);
                skipBlanks();
                if (pos_ >= s_.size() || s_[pos_] != '=') return refuse("expected `=` after a name");
                ++pos_;
                skipBlanks();
                if (!value(depth, v)) return false;
                table.set(KeyRef(name), std::move(v));
            } else {
                if (!value(depth, v)) return false;
                table.push(std::move(v));
            }
            skipBlanks();
            // After a comma the loop starts over, so `{1,}` closes normally, while `{1,,2}` fails
            // because value() meets a comma.
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // The brace stays unread for the check at the top of the loop, the one place where a
            // table closes.
            if (pos_ < s_.size() && s_[pos_] == '}') continue;
            return refuse("expected `,` or `}`");
        }
    }

    // Chooses by the first character, so the caller must have skipped blanks. Only a nested table
    // raises the depth; siblings share theirs.
    bool value(int depth, Value& out) {
        if (pos_ >= s_.size()) return refuse("expected a value");
        const char c = s_[pos_];
        if (c == '{') return tableLiteral(depth + 1, out);
        if (c == '"') return string(out);
        if (c == '-' || digit(c)) return number(out);
        return refuse("expected a value");
    }

    bool string(Value& result) {
        ++pos_;
        const size_t start = pos_;
        // The common case, a string without escapes, is made straight from the text.
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                // pos_ is already past the closing quote, hence the minus one: with `"ab"` at byte
                // 0, start is 1, pos_ is 4 and the length is 4 - 1 - 1 = 2.
                result = Value(s_.substr(start, pos_ - 1 - start));
                return true;
            }
            if (c == '\\' || c == '\n') break;
            ++pos_;
        }
        // Reached at a backslash, a line break or the end of the text. The part scanned so far is
        // kept and the slower loop goes on from the same byte.
        std::string out(s_.substr(start, pos_ - start));
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') {
                result = Value(out);
                return true;
            }
            if (c == '\n') return refuse("line break in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            // A backslash before a real line break also gives a line break, the one way a string
            // can span lines.
            if (e == '"' || e == '\\')
                out.push_back(e);
            else if (e == 'n' || e == '\n')
                out.push_back('\n');
            else
                return refuse("unknown escape");
        }
        return refuse("unterminated string");
    }

    bool number(Value& out) {
        const size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        const size_t digits = pos_;
        while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        if (pos_ == digits) return refuse("expected digits");
        bool fraction = false;
        // Digits are required on both sides of the point: `5.` is refused here, and `.5` never
        // gets past value().
        if (pos_ < s_.size() && s_[pos_] == '.') {
            fraction = true;
            const size_t f = ++pos_;
            while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
            if (pos_ == f) return refuse("expected digits after `.`");
        }
        const std::string_view text = s_.substr(start, pos_ - start);
        // `12` stays an exact integer. 99999999999999999999 does not fit int64, so from_chars
        // reports an error and the text falls through to the double below.
        if (!fraction) {
            int64_t i = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec == std::errc() && end == text.data() + text.size()) {
                out = Value(i);
                return true;
            }
        }
        // strtod needs a terminated string, which a view into the text is not, hence the copy.
        out = Value(std::strtod(std::string(text).c_str(), nullptr));
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int maxDepth_;
    std::string error_;
};

}  // namespace

namespace {

std::string textOf(const Value& v) {
    return v.isString() ? std::string(v.str()) : std::string();
}

}  // namespace

Result<Value> parseServerInfo(std::string_view text, ServerInfoLimits limits) {
    if (text.size() > limits.maxBytes)
        return Error{"the file is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    return Parser(text, limits.maxDepth).file();
}

// The parser's message is dropped here; a caller that needs the reason has to use parseServerInfo.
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
        // An entry that is no table still adds a blank NoticeEntry, so the entries after it keep
        // their positions.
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
        // Starts closed, so an element that is neither number nor text still takes its place;
        // skipping it would shift the number of every later server. The texts `1` and `1.0` both
        // open.
        bool open = false;
        if (e->isNumber())
            open = e->asNumber() == 1;
        else if (e->isString())
            open = std::strtod(std::string(e->str()).c_str(), nullptr) == 1 && !e->str().empty();
        out.open.push_back(open);
    }
    return out;
}

std::string remoteAssetUrl(std::string_view host, std::string_view name) {
    std::string url(host);
    // `host` and `host/` give the same address.
    if (!url.empty() && url.back() != '/') url.push_back('/');
    return url + "remote-assets/" + std::string(name);
}

std::map<int64_t, int> readServerDirectory(std::string_view body) {
    std::map<int64_t, int> ports;
    // With exceptions off, a broken body parses to a discarded value, which fails the object test
    // below.
    const nlohmann::json directory = nlohmann::json::parse(body, nullptr, false);
    if (!directory.is_object()) return ports;
    for (const auto& [key, port] : directory.items()) {
        // At most 18 digits, so stoll cannot overflow: 999999999999999999 is below the int64 limit
        // of about 9.22e18.
        if (key.empty() || key.size() > 18 ||
            !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int64_t id = std::stoll(key);
        // The key `0` passes the digit test and is dropped here, as is a port written 7000.0,
        // which JSON holds as a float.
        if (id <= 0 || !port.is_number_integer()) continue;
        const int64_t p = port.get<int64_t>();
        if (p < 1 || p > 65535) continue;
        ports[id] = static_cast<int>(p);
    }
    return ports;
}

// Blocks the calling thread until the answer or the deadline, so its cost can be the full timeout.
std::map<int64_t, int> fetchServerDirectory(const ServerDirectoryFetch& fetch) {
    const auto say = [&](const std::string& line) { fetch.log.info("server directory: " + line); };
    if (fetch.host.empty()) return {};
    eng::HttpClient http;
    if (!fetch.caFile.empty()) http.setCaFile(fetch.caFile);
    std::optional<eng::HttpResponse> got;
    const auto deadline = std::chrono::steady_clock::now() + fetch.timeout;
    eng::HttpRequestOptions options;
    options.connectTimeoutMs = options.timeoutMs = static_cast<long>(fetch.timeout.count());
    options.maxBodyBytes = 64u << 10;
    http.get(
        remoteAssetUrl(fetch.host, "serverdir"), [&](const eng::HttpResponse& r) { got = r; }, options);
    // Ends when the callback fills `got` or the deadline passes; the short sleep keeps the wait
    // from spinning.
    while (!got && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!got || !got->succeeded()) {
        std::string why = "no answer";
        if (got) why = got->error.empty() ? "status " + std::to_string(got->status) : got->error;
        say("not served (" + why + "); every server is dialled on the given port");
        return {};
    }
    std::map<int64_t, int> ports = readServerDirectory(got->body);
    // A body that arrives but does not parse ends here too, as `0 servers listed`.
    say(std::to_string(ports.size()) + " servers listed");
    return ports;
}

}  // namespace zq
