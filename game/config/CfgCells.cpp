/*
 * Turns JSON text into one flat list of nodes, reads it through light cell handles, and writes
 * cells back as JSON. The parser adds nodes in text order, a container before its contents, and
 * gives each an end index just past its last descendant; iteration relies on that to step over
 * whole subtrees. Strings are stored as an offset and a length, into the text itself or, if they
 * held escapes, into a shared decoded buffer. A cell is just a pointer to the list and a node
 * index, so it depends on the CfgCells it came from and on its last parse.
 */
#include "game/config/CfgCells.h"

#include <charconv>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------------------

class CfgParser {
public:
    // A recursive descent parser. p_ is the next byte to read and never passes n_, so n_ - p_
    // cannot wrap. A method that succeeds leaves p_ just after what it consumed.
    CfgParser(CfgCells& out, std::string_view text) : out_(out), s_(text.data()), n_(text.size()) {}

    // Accepts exactly one value with optional white space around it. For "1 2" the first value
    // ends at byte 1, the space is skipped, and the parse fails at byte 2. Empty text fails as
    // well.
    Status run() {
        // A table file holds about one value per six bytes; reserving that saves the vector's regrowth.
        out_.nodes_.reserve(n_ / 6 + 16);
        skipSpace();
        if (!value(0)) return failure();
        skipSpace();
        if (p_ != n_) {
            why_ = "text after the value";
            return failure();
        }
        return {};
    }

private:
    using Node = CfgCells::Node;

    Status failure() const { return Error{fmt::format("not valid JSON at byte {}: {}", p_, why_)}; }
    // Returns false so that callers can record the reason and give up in one statement. Only the
    // pointer is kept, so pass string literals.
    bool fail(const char* why) {
        why_ = why;
        return false;
    }

    // Skips just the four white space characters JSON allows. A byte order mark is not among them
    // and makes the parse fail.
    void skipSpace() {
        while (p_ < n_) {
            const char c = s_[p_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++p_;
        }
    }

    // Returns an index, not a reference, because later pushes may move the vector. Stopping at
    // 2^32 - 1 nodes keeps kFull from ever being a real index and lets each end fit in 32 bits.
    uint32_t push(CfgCellKind kind) {
        if (out_.nodes_.size() >= std::numeric_limits<uint32_t>::max()) return kFull;
        out_.nodes_.emplace_back();
        out_.nodes_.back().kind = kind;
        return static_cast<uint32_t>(out_.nodes_.size() - 1);
    }
    // Must run after the last child has been pushed. In [1,[2]] the nodes are list, 1, list, 2, so
    // both lists end at 4, while the node for 1 ends at 2. A scalar's end is its own index plus
    // one.
    void close(uint32_t node) { out_.nodes_[node].end = static_cast<uint32_t>(out_.nodes_.size()); }

    // Only the word's own bytes are compared. In "truex" the word matches and the stray x is
    // refused by the caller, which expects a separator or the end.
    bool literal(std::string_view word, CfgCellKind kind) {
        if (n_ - p_ < word.size() || std::memcmp(s_ + p_, word.data(), word.size()) != 0)
            return fail("not a value");
        p_ += word.size();
        const uint32_t node = push(kind);
        if (node == kFull) return fail("too many values");
        close(node);
        return true;
    }

    // Chooses by the first byte, so white space must already be skipped. depth is the number of
    // containers around this value.
    bool value(int depth) {
        if (p_ >= n_) return fail("the text ends where a value should be");
        switch (s_[p_]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return literal("true", CfgCellKind::True);
            case 'f':
                return literal("false", CfgCellKind::False);
            case 'n':
                return literal("null", CfgCellKind::Null);
            default:
                return number();
        }
    }

    bool array(int depth) {
        // The outermost container has depth 0, so kCfgMaxDepth nested containers pass and one more
        // fails. This bounds the recursion, and with it the stack used here and in dump().
        if (depth >= kCfgMaxDepth) return fail("nested too deep");
        const uint32_t node = push(CfgCellKind::Array);
        if (node == kFull) return fail("too many values");
        ++p_;
        skipSpace();
        uint32_t count = 0;
        if (p_ < n_ && s_[p_] == ']') {
            ++p_;
        } else {
            for (;;) {
                if (!value(depth + 1)) return false;
                ++count;
                skipSpace();
                if (p_ >= n_) return fail("the text ends inside a list");
                if (s_[p_] == ',') {
                    ++p_;
                    // The loop goes back to value() after a comma, so a trailing comma as in [1,]
                    // fails there on the bracket.
                    skipSpace();
                    continue;
                }
                if (s_[p_] == ']') {
                    ++p_;
                    break;
                }
                return fail("expected ',' or ']'");
            }
        }
        // The node is looked up again by index since the children may have moved the vector. count
        // holds the direct elements only, whereas end covers all descendants.
        out_.nodes_[node].count = count;
        close(node);
        return true;
    }

    bool object(int depth) {
        if (depth >= kCfgMaxDepth) return fail("nested too deep");
        const uint32_t node = push(CfgCellKind::Object);
        if (node == kFull) return fail("too many values");
        ++p_;
        skipSpace();
        uint32_t count = 0;
        if (p_ < n_ && s_[p_] == '}') {
            ++p_;
        } else {
            for (;;) {
                // Also reached after a comma, which is how {"a":1,} is refused.
                if (p_ >= n_ || s_[p_] != '"') return fail("expected a member name");
                // The name becomes a String node directly before its value's node, the layout the
                // iterator counts on. Names are not compared, so a repeated one is kept as a
                // further member in text order.
                if (!string()) return false;
                skipSpace();
                if (p_ >= n_ || s_[p_] != ':') return fail("expected ':'");
                ++p_;
                skipSpace();
                if (!value(depth + 1)) return false;
                ++count;
                skipSpace();
                if (p_ >= n_) return fail("the text ends inside an object");
                if (s_[p_] == ',') {
                    ++p_;
                    skipSpace();
                    continue;
                }
                if (s_[p_] == '}') {
                    ++p_;
                    break;
                }
                return fail("expected ',' or '}'");
            }
        }
        // Counts members, not nodes: {"a":1} has count 1 although it takes three nodes.
        out_.nodes_[node].count = count;
        close(node);
        return true;
    }

    // The bytes of one UTF-8 character at p_ (a lead byte >= 0x80), or 0 when they are not a well-formed
    // character (overlong forms, surrogates and values past U+10FFFF included).
    size_t utf8Length() const {
        const auto b = [&](size_t i) { return static_cast<unsigned char>(s_[p_ + i]); };
        const size_t left = n_ - p_;
        const unsigned char c = b(0);
        // Tests the bound before reading, so a character cut off by the end of the text gives 0
        // instead of a read past it.
        const auto cont = [&](size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
            if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
            if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
            return 4;
        }
        // What is left are stray continuation bytes 0x80 to 0xBF, the leads 0xC0 and 0xC1, which
        // could only start overlong forms, and 0xF5 and up, which lie past the Unicode range.
        return 0;
    }

    // Writes one code point in the shortest form. 0x20AC takes the three-byte branch and gives E2
    // 82 AC. Surrogates are not tested here; escape() has refused or joined them before.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Reads four digits of either case, the highest first: 00e9 gives 0xE9. The length is tested
    // once up front, so the loop needs no bound check.
    bool hex4(uint32_t& out) {
        if (n_ - p_ < 4) return fail("a cut \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[p_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("a \\u escape that is not four hex digits");
        }
        return true;
    }

    // From an escape's backslash on: the character it stands for, appended to the decoded text.
    bool escape(std::string& out) {
        ++p_;
        if (p_ >= n_) return fail("the text ends inside an escape");
        const char c = s_[p_++];
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return fail("an unknown escape");
        }
        uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a lone low surrogate");
        // Characters past U+FFFF are written as two escapes, so a high half must be followed at
        // once by a second escape with the low half.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (n_ - p_ < 2 || s_[p_] != '\\' || s_[p_ + 1] != 'u') return fail("a lone high surrogate");
            p_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low half");
            // Each half carries ten bits. For d83d and de00 that is 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
    }

    // Starts on the opening quote and serves member names as well as values. The node is pushed
    // before the bytes are checked; if they fail, parse() throws the whole list away.
    bool string() {
        const uint32_t node = push(CfgCellKind::String);
        if (node == kFull) return fail("too many values");
        ++p_;
        const size_t start = p_;
        // The common case: no escape, so the value is the text's own bytes.
        for (;;) {
            if (p_ >= n_) return fail("the text ends inside a string");
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') break;
            // start goes along because the plain bytes before this backslash belong to the value
            // too. p_ still stands on the backslash.
            if (c == '\\') return decodedString(node, start);
            if (c < 0x20) return fail("a control character inside a string");
            if (c < 0x80) {
                ++p_;
                continue;
            }
            const size_t len = utf8Length();
            if (len == 0) return fail("a string that is not UTF-8");
            p_ += len;
        }
        // Lengths are kept in 32 bits, so a longer string is refused instead of being cut.
        if (p_ - start > std::numeric_limits<uint32_t>::max()) return fail("a string too long");
        Node& n = out_.nodes_[node];
        n.offset = start;
        n.count = static_cast<uint32_t>(p_ - start);
        ++p_;
        close(node);
        return true;
    }

    // The rest of a string from its first escape on, with what came before it copied.
    bool decodedString(uint32_t node, size_t start) {
        std::string& buf = out_.decoded_;
        // All decoded strings lie back to back in one buffer. The node keeps an offset because the
        // buffer may move as it grows.
        const size_t offset = buf.size();
        buf.append(s_ + start, p_ - start);
        for (;;) {
            if (p_ >= n_) return fail("the text ends inside a string");
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') break;
            if (c == '\\') {
                if (!escape(buf)) return false;
                continue;
            }
            if (c < 0x20) return fail("a control character inside a string");
            size_t len = 1;
            // len stays 1 for ASCII and is replaced by the character's length otherwise, so the
            // whole character is copied in one go.
            if (c >= 0x80 && (len = utf8Length()) == 0) return fail("a string that is not UTF-8");
            buf.append(s_ + p_, len);
            p_ += len;
        }
        if (buf.size() - offset > std::numeric_limits<uint32_t>::max()) return fail("a string too long");
        Node& n = out_.nodes_[node];
        // Tells asString() to take the offset from the decoded buffer and not from the text.
        n.decoded = true;
        n.offset = offset;
        n.count = static_cast<uint32_t>(buf.size() - offset);
        ++p_;
        close(node);
        return true;
    }

    // Checks the JSON grammar by hand before converting, since from_chars alone would stop quietly
    // at a malformed tail.
    bool number() {
        const size_t start = p_;
        const auto digit = [&](size_t i) { return i < n_ && s_[i] >= '0' && s_[i] <= '9'; };
        if (p_ < n_ && s_[p_] == '-') ++p_;
        if (!digit(p_)) return fail("not a value");
        // A leading 0 ends the whole part. In 012 the number is 0 and the caller then refuses the
        // 1.
        if (s_[p_] == '0') {
            ++p_;
        } else {
            while (digit(p_)) ++p_;
        }
        bool whole = true;
        if (p_ < n_ && s_[p_] == '.') {
            whole = false;
            ++p_;
            if (!digit(p_)) return fail("a number without digits after its point");
            while (digit(p_)) ++p_;
        }
        if (p_ < n_ && (s_[p_] == 'e' || s_[p_] == 'E')) {
            whole = false;
            ++p_;
            if (p_ < n_ && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (!digit(p_)) return fail("a number without digits in its exponent");
            while (digit(p_)) ++p_;
        }
        const char* first = s_ + start;
        const char* last = s_ + p_;
        const uint32_t node = push(CfgCellKind::Int);
        if (node == kFull) return fail("too many values");
        Node& n = out_.nodes_[node];
        // Tries the narrowest kind first. 9223372036854775807 stays Int, 9223372036854775808
        // becomes Unsigned, and 18446744073709551616 falls through to Real, as does a negative
        // number below the 64-bit range. A failed from_chars leaves its target unchanged, so the
        // next attempt starts clean. kind tells which of i, u and d holds the value.
        if (whole) {
            if (std::from_chars(first, last, n.i).ec == std::errc{}) {
                close(node);
                return true;
            }
            if (*first != '-' && std::from_chars(first, last, n.u).ec == std::errc{}) {
                n.kind = CfgCellKind::Unsigned;
                close(node);
                return true;
            }
        }
        // A fraction, an exponent, or a whole number past 64 bits: a double, out-of-range ones refused.
        n.kind = CfgCellKind::Real;
        const auto [end, ec] = std::from_chars(first, last, n.d);
        // This is where 1e999 is refused, so it does not become an infinity.
        if (ec != std::errc{} || end != last) return fail("a number out of range");
        close(node);
        return true;
    }

    static constexpr uint32_t kFull = std::numeric_limits<uint32_t>::max();

    CfgCells& out_;
    const char* s_;
    size_t n_;
    size_t p_ = 0;
    const char* why_ = "";
};

// Replaces whatever was parsed before, so cells and decoded strings taken earlier must not be used
// after this call.
Status CfgCells::parse(std::string_view text) {
    text_ = text;
    decoded_.clear();
    nodes_.clear();
    Status parsed = CfgParser(*this, text).run();
    // A failed parse can leave containers that were never closed, whose end is not set. Dropping
    // all nodes keeps them from being iterated.
    if (!parsed) {
        nodes_.clear();
        decoded_.clear();
    }
    return parsed;
}

// ---------------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------------

CfgCellKind CfgCell::kind() const {
    // A cell without a list reads as Null. The typed readers below ask kind() first, so they give
    // their zero or empty result on such a cell without touching the pointer.
    return cells_ ? cells_->nodes_[node_].kind : CfgCellKind::Null;
}

int64_t CfgCell::asInt() const {
    // No conversion takes place: an Unsigned or a Real such as 3.0 gives 0, just like a stored 0.
    // Check kind() when the difference matters.
    return kind() == CfgCellKind::Int ? cells_->nodes_[node_].i : 0;
}

uint64_t CfgCell::asUnsigned() const {
    return kind() == CfgCellKind::Unsigned ? cells_->nodes_[node_].u : 0;
}

double CfgCell::asReal() const {
    // Accepts every number kind, but whole numbers beyond 2^53 may be rounded.
    switch (kind()) {
        case CfgCellKind::Int:
            return static_cast<double>(cells_->nodes_[node_].i);
        case CfgCellKind::Unsigned:
            return static_cast<double>(cells_->nodes_[node_].u);
        case CfgCellKind::Real:
            return cells_->nodes_[node_].d;
        default:
            return 0;
    }
}

std::string_view CfgCell::asString() const {
    if (kind() != CfgCellKind::String) return {};
    const CfgCells::Node& n = cells_->nodes_[node_];
    // The offset only has meaning in the buffer it was taken from. The result is a view into that
    // buffer, not a copy.
    const char* base = n.decoded ? cells_->decoded_.data() : cells_->text_.data();
    return std::string_view(base + n.offset, n.count);
}

size_t CfgCell::size() const {
    const CfgCellKind k = kind();
    return k == CfgCellKind::Array || k == CfgCellKind::Object ? cells_->nodes_[node_].count : 0;
}

CfgCell::Iterator CfgCell::begin() const {
    if (empty()) return end();
    // The first child, or the first member's name, is the node right after its container.
    return Iterator(cells_, node_ + 1, isObject());
}

CfgCell::Iterator CfgCell::end() const {
    // The last child's end equals its container's end, so stepping past that child lands exactly
    // here.
    return Iterator(cells_, cells_ ? cells_->nodes_[node_].end : 0, isObject());
}

// Jumps over the whole subtree in one step, however deep it is. In {"a":[1,2],"b":3} the name a is
// node 1 and its list node 2 with end 5, so the next member starts at node 5.
CfgCell::Iterator& CfgCell::Iterator::operator++() {
    // An object's member is its key's node followed by its value's.
    node_ = cells_->nodes_[members_ ? node_ + 1 : node_].end;
    return *this;
}

std::string_view CfgCell::Iterator::key() const {
    return members_ ? CfgCell(cells_, node_).asString() : std::string_view{};
}

// Walks from the first element, because elements take differing numbers of nodes. Use the iterator
// to visit a long list, as indexing in a loop repeats the walk. A bad index or a cell that is no
// list gives a cell that reads as Null.
CfgCell CfgCell::operator[](size_t i) const {
    if (!isArray() || i >= size()) return CfgCell();
    Iterator it = begin();
    for (size_t k = 0; k < i; ++k) ++it;
    return *it;
}

// ---------------------------------------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------------------------------------

namespace {

// Escapes only what JSON requires. A slash comes out bare, a backspace as a four-digit escape, and
// UTF-8 bytes unchanged, so the result may differ in spelling from the source text but not in
// value.
void dumpString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there and be taken for control characters.
                if (static_cast<unsigned char>(c) < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

void dump(std::string& out, const CfgCell& cell) {
    switch (cell.kind()) {
        case CfgCellKind::Null:
            out += "null";
            break;
        case CfgCellKind::False:
            out += "false";
            break;
        case CfgCellKind::True:
            out += "true";
            break;
        case CfgCellKind::Int:
            fmt::format_to(std::back_inserter(out), "{}", cell.asInt());
            break;
        case CfgCellKind::Unsigned:
            fmt::format_to(std::back_inserter(out), "{}", cell.asUnsigned());
            break;
        case CfgCellKind::Real: {
            // As the data's tools write it: a whole real keeps its point (3.0, not 3).
            const size_t at = out.size();
            fmt::format_to(std::back_inserter(out), "{}", cell.asReal());
            // Searches only what this number added, from at on. 3 becomes 3.0, while 1e+30 already
            // reads as a real and stays as it is.
            if (out.find_first_of(".eEn", at) == std::string::npos) out += ".0";
            break;
        }
        case CfgCellKind::String:
            dumpString(out, cell.asString());
            break;
        case CfgCellKind::Array: {
            out += '[';
            bool first = true;
            for (const CfgCell e : cell) {
                if (!first) out += ',';
                first = false;
                dump(out, e);
            }
            out += ']';
            break;
        }
        case CfgCellKind::Object: {
            out += '{';
            bool first = true;
            // Uses the iterator openly because the member's name is available only from it, not
            // from the cell it yields. Members keep their stored order.
            for (auto it = cell.begin(); it != cell.end(); ++it) {
                if (!first) out += ',';
                first = false;
                dumpString(out, it.key());
                out += ':';
                dump(out, *it);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

// Writes compact JSON without white space between tokens. A cell without a list gives null.
std::string cfgDumpCell(const CfgCell& cell) {
    std::string out;
    dump(out, cell);
    return out;
}

}  // namespace zq
