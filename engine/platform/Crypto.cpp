/*
 * Computes MD5 digests and Base64 through OpenSSL, runs three hand-written ciphers over byte
 * strings, and holds the keys for them. The ciphers are pure functions of their input apart from
 * qteaEncrypt, which draws random padding. encrypt() and decrypt() pick a cipher by number and
 * pass the key on as raw bytes. CipherKeyStore gets those bytes by decoding Base64 settings, with
 * a table of defaults behind them.
 */
#include "engine/platform/Crypto.h"

#include "engine/assets/FileUtils.h"

#include <array>
#include <cstring>
#include <fstream>
#include <openssl/evp.h>
#include <random>
#include <vector>

namespace eng {

// ---- Digests and Base64 ------------------------------------------------------------------------------

namespace {

std::string toHex(const unsigned char* bytes, size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace

std::string md5(std::string_view bytes, bool raw) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // OpenSSL sets size to the digest's real length, 16 for MD5; the buffer is sized for the
    // largest digest it supports.
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    if (raw) return std::string(reinterpret_cast<const char*>(digest), size);
    return toHex(digest, size);
}

std::optional<std::string> md5File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Opening a directory as a stream can succeed on some platforms and fail only on reading, so
    // directories are turned away here.
    if (!in || FileUtils::isDirectory(path)) return std::nullopt;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    std::array<char, 64 * 1024> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read usually comes up short and sets the fail bit, yet its bytes still count. A
        // 100,000-byte file is hashed as 65,536 bytes and then 34,464, after which the loop ends.
        if (in.gcount() > 0) EVP_DigestUpdate(ctx, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets only eof and fail, so bad() singles out a real read error. The digest
    // is finished and the context freed before that is acted on, so neither path leaks.
    bool failed = in.bad();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx, digest, &size);
    EVP_MD_CTX_free(ctx);
    if (failed) return std::nullopt;
    return toHex(digest, size);
}

std::string base64Encode(std::string_view bytes) {
    // Each started group of 3 bytes becomes 4 characters, so 5 bytes need 8. The extra one is for
    // the terminating zero EVP_EncodeBlock writes but leaves out of its count, and resize() drops
    // it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    if (clean.empty()) return std::string();
    size_t padding = 0;
    if (clean.back() == '=') ++padding;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;
    // '=' is only allowed as the final padding.
    if (clean.find('=') < clean.size() - padding) return std::nullopt;
    std::string out(clean.size() / 4 * 3, '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" reports 3 written, and taking
    // off the padding of 2 leaves the single byte "M".
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

// ---- Ciphers -----------------------------------------------------------------------------------------

std::string xorCipher(std::string_view data, std::string_view key) {
    std::string out(data);
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

namespace {

using Key128 = std::array<uint32_t, 4>;

// Packs the first 16 key bytes into four words; missing bytes stay zero. The byte order is part of
// each cipher's format: XXTEA reads the key little-endian, the TEA mode big-endian, so one key
// gives them different words.
Key128 keyWords(std::string_view key, bool bigEndian) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, key.data(), std::min<size_t>(key.size(), 16));
    Key128 words{};
    for (int i = 0; i < 4; ++i) {
        const unsigned char* b = bytes + 4 * i;
        words[i] = bigEndian ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3])
                             : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
    }
    return words;
}

constexpr uint32_t kDelta = 0x9E3779B9u;

// The mixing step shared by both XXTEA directions. y is the word after position p and z the word
// before it, both taken cyclically; changing it for one direction alone would break decryption.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const Key128& k) {
    return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Needs at least two words, which xxteaEncrypt ensures. Short messages get more rounds: 6 + 52 / n
// is 32 for 2 words and 23 for 3. Each word is updated in place, so the next one mixes in its new
// value.
void xxteaEncryptWords(std::vector<uint32_t>& v, const Key128& k) {
    size_t n = v.size();
    uint32_t z = v[n - 1], y, sum = 0;
    for (size_t q = 6 + 52 / n; q > 0; --q) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void xxteaDecryptWords(std::vector<uint32_t>& v, const Key128& k) {
    size_t n = v.size();
    uint32_t z, y = v[0];
    // Starts from the sum encryption ended with and walks back. The count lies between 6 and 32
    // and kDelta is odd, so sum reaches zero only after the same number of rounds.
    uint32_t sum = static_cast<uint32_t>((6 + 52 / n) * kDelta);
    while (sum != 0) {
        uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

}  // namespace

std::string xxteaEncrypt(std::string_view data, std::string_view key) {
    // One word per started group of 4 bytes plus one for the length: 5 bytes give 3 words and 12
    // bytes of output. Empty data would give a single word, so the minimum of 2 applies.
    size_t words = (data.size() + 3) / 4 + 1;
    std::vector<uint32_t> v(std::max<size_t>(words, 2), 0);
    for (size_t i = 0; i < data.size(); ++i)
        v[i / 4] |= uint32_t(static_cast<unsigned char>(data[i])) << (8 * (i % 4));
    v.back() = static_cast<uint32_t>(data.size());
    xxteaEncryptWords(v, keyWords(key, false));
    std::string out(v.size() * 4, '\0');
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

std::optional<std::string> xxteaDecrypt(std::string_view data, std::string_view key) {
    if (data.size() < 8 || data.size() % 4 != 0) return std::nullopt;
    std::vector<uint32_t> v(data.size() / 4, 0);
    for (size_t i = 0; i < data.size(); ++i)
        v[i / 4] |= uint32_t(static_cast<unsigned char>(data[i])) << (8 * (i % 4));
    xxteaDecryptWords(v, keyWords(key, false));
    size_t length = v.back();
    size_t room = (v.size() - 1) * 4;
    // The stored length must fill the data words up to the last one. With 3 words room is 8, so 5
    // to 8 pass while 4 or 9 are refused. This is also the main sign of a wrong key, as there is
    // no checksum.
    if (length > room || length + 4 <= room) {
        // Two words of room for an empty message is the one case the minimum size forces.
        if (!(length == 0 && v.size() == 2)) return std::nullopt;
    }
    std::string out(length, '\0');
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

namespace {

using Block = std::array<unsigned char, 8>;

void teaBlock(Block& b, const Key128& k, bool decrypt) {
    uint32_t y = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    uint32_t z = uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7];
    constexpr int kRounds = 16;
    if (!decrypt) {
        uint32_t sum = 0;
        for (int i = 0; i < kRounds; ++i) {
            sum += kDelta;
            y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
            z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
        }
    } else {
        // Wraps modulo 2^32 to the value sum had after the last encryption round. The two
        // half-steps then run in reverse order, z before y, because z was changed last.
        uint32_t sum = kDelta * kRounds;
        for (int i = 0; i < kRounds; ++i) {
            z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
            y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
            sum -= kDelta;
        }
    }
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(y >> (24 - 8 * i));
        b[4 + i] = static_cast<unsigned char>(z >> (24 - 8 * i));
    }
}

}  // namespace

std::string qteaEncrypt(std::string_view data, std::string_view key, const std::function<uint8_t()>& randomByte) {
    std::random_device device;
    auto next = [&]() -> unsigned char {
        return randomByte ? randomByte() : static_cast<unsigned char>(device());
    };
    // Pads the total of 1 + fill + 2 + data + 7 bytes to a multiple of 8. Five data bytes give
    // fill 1 and 16 in all; empty data gives fill 6 and also 16.
    size_t fill = (8 - (data.size() + 10) % 8) % 8;
    std::string plain;
    plain.reserve(1 + fill + 2 + data.size() + 7);
    // The low three bits carry fill, at most 7, for qteaDecrypt to find where the data starts; the
    // other five are random.
    plain.push_back(static_cast<char>((next() & 0xF8) | fill));
    for (size_t i = 0; i < fill + 2; ++i) plain.push_back(static_cast<char>(next()));
    plain.append(data);
    plain.append(7, '\0');

    Key128 k = keyWords(key, true);
    Block prevCipher{}, prevMixed{};
    std::string out(plain.size(), '\0');
    for (size_t off = 0; off < plain.size(); off += 8) {
        Block mixed;
        // Each block is mixed with the previous cipher block before TEA and with the previous
        // mixed block after it. qteaDecrypt undoes the two in reverse, so both must carry the same
        // pair forward, starting from zeros.
        for (int i = 0; i < 8; ++i) mixed[i] = static_cast<unsigned char>(plain[off + i]) ^ prevCipher[i];
        Block cipher = mixed;
        teaBlock(cipher, k, false);
        for (int i = 0; i < 8; ++i) cipher[i] ^= prevMixed[i];
        std::memcpy(out.data() + off, cipher.data(), 8);
        prevCipher = cipher;
        prevMixed = mixed;
    }
    return out;
}

std::optional<std::string> qteaDecrypt(std::string_view data, std::string_view key) {
    if (data.size() < 16 || data.size() % 8 != 0) return std::nullopt;
    Key128 k = keyWords(key, true);
    Block prevCipher{}, prevMixed{};
    std::string plain(data.size(), '\0');
    for (size_t off = 0; off < data.size(); off += 8) {
        Block cipher;
        std::memcpy(cipher.data(), data.data() + off, 8);
        Block mixed;
        for (int i = 0; i < 8; ++i) mixed[i] = cipher[i] ^ prevMixed[i];
        teaBlock(mixed, k, true);
        for (int i = 0; i < 8; ++i) plain[off + i] = static_cast<char>(mixed[i] ^ prevCipher[i]);
        prevCipher = cipher;
        prevMixed = mixed;
    }
    size_t fill = static_cast<unsigned char>(plain[0]) & 7;
    size_t head = 1 + fill + 2;
    // Keeps the length in substr() below from wrapping around. With 16 bytes a fill of 6 leaves an
    // empty message, while 7 would need 17 bytes and is refused.
    if (head + 7 > plain.size()) return std::nullopt;
    // The seven zero bytes are the only check on the content, so a wrong key or damaged data
    // normally shows up here.
    for (size_t i = plain.size() - 7; i < plain.size(); ++i)
        if (plain[i] != '\0') return std::nullopt;
    return plain.substr(head, plain.size() - head - 7);
}

// ---- Dispatch by cipher type -------------------------------------------------------------------------

std::string encrypt(int type, std::string_view data, std::string_view key) {
    switch (static_cast<CipherType>(type)) {
        case CipherType::Xor: return xorCipher(data, key);
        case CipherType::Xxtea: return xxteaEncrypt(data, key);
        case CipherType::Qtea: return qteaEncrypt(data, key);
        default: return std::string(data);
    }
}

std::optional<std::string> decrypt(int type, std::string_view data, std::string_view key) {
    switch (static_cast<CipherType>(type)) {
        case CipherType::Xor: return xorCipher(data, key);
        case CipherType::Xxtea: return xxteaDecrypt(data, key);
        case CipherType::Qtea: return qteaDecrypt(data, key);
        default: return std::string(data);
    }
}

// ---- The key store -----------------------------------------------------------------------------------

namespace {

constexpr CipherKeySetting kKeySettingRows[] = {
    {.index = 0, .name = "cipher_key_0", .defaultBase64 = "Y86TkVvsgmHQf8gLflUvOw=="},
    {.index = 5, .name = "cipher_key_5", .defaultBase64 = "ofwqfsJmuYzS3nNGsIruSg=="},
};

}  // namespace

// The header's extern declaration gives this const object external linkage; without it the name
// would be private to this unit.
const std::span<const CipherKeySetting> kCipherKeySettings{kKeySettingRows};

// A setting that is absent takes its default silently; one that is present but undecodable is also
// listed in invalid_. An empty lookup function means defaults throughout.
CipherKeyStore CipherKeyStore::fromSettings(const SettingLookup& lookup) {
    CipherKeyStore store;
    for (const auto& row : kCipherKeySettings) {
        std::optional<std::string> key;
        if (lookup) {
            if (auto text = lookup(row.name)) {
                key = base64Decode(*text);
                if (!key) store.invalid_.emplace_back(row.name);
            }
        }
        if (!key) key = base64Decode(row.defaultBase64);
        store.keys_[row.index] = key.value_or(std::string());
    }
    return store;
}

const std::string& CipherKeyStore::key(int index) const {
    // Gives the returned reference something lasting to refer to. Using find() instead of
    // operator[] also keeps a query from adding an entry.
    static const std::string empty;
    auto it = keys_.find(index);
    return it == keys_.end() ? empty : it->second;
}

}  // namespace eng
