/*
 * Turns typed values into a byte string and back, following a short format text. Both directions
 * drive the same FormatReader, which yields one Item per value with its kind, size and byte order
 * settled, so the two loops differ only in appending bytes or consuming them. Integers and floats
 * share putUnsigned and getUnsigned, floats passing through as their bit patterns. The reader's
 * end and its failure look alike inside the loops, so each function asks bad() after its loop
 * before giving a result.
 */
#include "engine/platform/BytePack.h"

#include <bit>
#include <cstring>

namespace eng {
namespace {

enum class Kind { Int, Float, ZeroText, FixedText };

struct Item {
    Kind kind = Kind::Int;
    size_t size = 0;
    bool isSigned = false;
    bool bigEndian = false;
};

// Walks the format one item at a time; nullopt at the end, and `bad` set on a malformed format.
class FormatReader {
public:
    explicit FormatReader(std::string_view format) : format_(format) {}

    // Spaces and order marks loop on; a value character returns at once, with pos_ already past
    // its number. A mark holds until the next one: in ">hh<h" the first two items are big-endian
    // and the third little-endian.
    std::optional<Item> next() {
        while (pos_ < format_.size()) {
            char c = format_[pos_++];
            switch (c) {
                case ' ': continue;
                case '<': bigEndian_ = false; continue;
                case '>': bigEndian_ = true; continue;
                case '=': bigEndian_ = std::endian::native == std::endian::big; continue;
                case 'b': return integer(1, true);
                case 'B': return integer(1, false);
                case 'h': return integer(2, true);
                case 'H': return integer(2, false);
                case 'l': return integer(8, true);
                case 'L': return integer(8, false);
                case 'i':
                case 'I': {
                    // "i" gives 4 bytes and "i3" gives 3, while "i0" and "i9" fail. The number
                    // must follow directly: in "i 4" the item takes the default and the stray 4
                    // then fails as an unknown character.
                    size_t n = number(4);
                    if (n < 1 || n > 8) return fail();
                    return integer(n, c == 'i');
                }
                case 'f': return Item{.kind = Kind::Float, .size = 4, .bigEndian = bigEndian_};
                case 'd': return Item{.kind = Kind::Float, .size = 8, .bigEndian = bigEndian_};
                case 's': return Item{.kind = Kind::ZeroText};
                case 'c': {
                    // Unlike i, c has no default length, so a missing digit is malformed. "c0" is
                    // valid and still uses up one value.
                    if (pos_ >= format_.size() || format_[pos_] < '0' || format_[pos_] > '9') return fail();
                    return Item{.kind = Kind::FixedText, .size = number(0)};
                }
                default: return fail();
            }
        }
        return std::nullopt;
    }
    bool bad() const { return bad_; }

private:
    Item integer(size_t n, bool isSigned) const {
        return Item{.kind = Kind::Int, .size = n, .isSigned = isSigned, .bigEndian = bigEndian_};
    }
    size_t number(size_t fallback) {
        if (pos_ >= format_.size() || format_[pos_] < '0' || format_[pos_] > '9') return fallback;
        size_t n = 0;
        // The bound keeps n from overflowing: reading stops once n reaches 1,000,000, so the
        // largest result is 9,999,999. Digits left over go back to next(), which fails on them.
        while (pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9' && n < 1'000'000)
            n = n * 10 + static_cast<size_t>(format_[pos_++] - '0');
        return n;
    }
    std::optional<Item> fail() {
        bad_ = true;
        pos_ = format_.size();
        return std::nullopt;
    }

    std::string_view format_;
    size_t pos_ = 0;
    bool bigEndian_ = false;
    bool bad_ = false;
};

void putUnsigned(std::string& out, uint64_t v, size_t size, bool bigEndian) {
    for (size_t i = 0; i < size; ++i) {
        // For 0x0102 in 2 bytes, big-endian shifts by 8 then 0 and writes 01 02; little-endian
        // shifts by 0 then 8 and writes 02 01. Sizes stay within 8, so the shift stays below 64.
        size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

uint64_t getUnsigned(std::string_view data, size_t size, bool bigEndian) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) {
        size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        // The caller must have checked that size bytes are there. Going through unsigned char
        // keeps a byte such as 0x80 from being sign-extended over the higher bits.
        v |= uint64_t(static_cast<unsigned char>(data[i])) << shift;
    }
    return v;
}

}  // namespace

std::optional<std::string> bytePack(std::string_view format, const std::vector<PackValue>& values) {
    FormatReader reader(format);
    std::string out;
    size_t index = 0;
    while (auto item = reader.next()) {
        if (index >= values.size()) return std::nullopt;
        const PackValue& value = values[index++];
        switch (item->kind) {
            case Kind::Int: {
                int64_t v;
                if (auto* i = std::get_if<int64_t>(&value))
                    v = *i;
                else if (auto* d = std::get_if<double>(&value))
                    v = static_cast<int64_t>(*d);
                else
                    return std::nullopt;
                // Only the low size bytes are written, with no range check: -2 as a little-endian
                // h gives FE FF.
                putUnsigned(out, static_cast<uint64_t>(v), item->size, item->bigEndian);
                break;
            }
            case Kind::Float: {
                double d;
                if (auto* f = std::get_if<double>(&value))
                    d = *f;
                else if (auto* i = std::get_if<int64_t>(&value))
                    d = static_cast<double>(*i);
                else
                    return std::nullopt;
                uint64_t bits = item->size == 4 ? std::bit_cast<uint32_t>(static_cast<float>(d))
                                                : std::bit_cast<uint64_t>(d);
                putUnsigned(out, bits, item->size, item->bigEndian);
                break;
            }
            case Kind::ZeroText: {
                auto* s = std::get_if<std::string>(&value);
                // A zero inside the text would end it early on unpacking, so such a value is
                // refused.
                if (!s || s->find('\0') != std::string::npos) return std::nullopt;
                out.append(*s);
                out.push_back('\0');
                break;
            }
            case Kind::FixedText: {
                auto* s = std::get_if<std::string>(&value);
                if (!s || s->size() > item->size) return std::nullopt;
                out.append(*s);
                out.append(item->size - s->size(), '\0');
                break;
            }
        }
    }
    // Values left over fail just as missing ones do, and the bytes built so far are dropped.
    if (reader.bad() || index != values.size()) return std::nullopt;
    return out;
}

std::optional<UnpackResult> byteUnpack(std::string_view format, std::string_view data, size_t offset) {
    // An offset equal to the size is allowed and leaves nothing to read. The later substr(pos)
    // throws only past the end, and each case checks its length before moving pos.
    if (offset > data.size()) return std::nullopt;
    FormatReader reader(format);
    UnpackResult result;
    size_t pos = offset;
    while (auto item = reader.next()) {
        std::string_view rest = data.substr(pos);
        switch (item->kind) {
            case Kind::Int: {
                if (rest.size() < item->size) return std::nullopt;
                uint64_t v = getUnsigned(rest, item->size, item->bigEndian);
                // Copies the sign bit into the unused high bits: FE read as b has bit 7 set and
                // becomes -2. Eight-byte values skip this, since a shift by 64 is undefined.
                if (item->isSigned && item->size < 8 && (v >> (8 * item->size - 1)) & 1)
                    v |= ~uint64_t(0) << (8 * item->size);
                result.values.emplace_back(static_cast<int64_t>(v));
                pos += item->size;
                break;
            }
            case Kind::Float: {
                if (rest.size() < item->size) return std::nullopt;
                uint64_t bits = getUnsigned(rest, item->size, item->bigEndian);
                double d = item->size == 4 ? static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(bits)))
                                           : std::bit_cast<double>(bits);
                result.values.emplace_back(d);
                pos += item->size;
                break;
            }
            case Kind::ZeroText: {
                size_t end = rest.find('\0');
                if (end == std::string_view::npos) return std::nullopt;
                result.values.emplace_back(std::string(rest.substr(0, end)));
                pos += end + 1;
                break;
            }
            case Kind::FixedText: {
                if (rest.size() < item->size) return std::nullopt;
                // Padding is kept: "ab" packed as c4 comes back as four bytes, the last two zero.
                result.values.emplace_back(std::string(rest.substr(0, item->size)));
                pos += item->size;
                break;
            }
        }
    }
    if (reader.bad()) return std::nullopt;
    // Bytes after the last item are no error; next lets the caller go on from there.
    result.next = pos;
    return result;
}

}  // namespace eng
