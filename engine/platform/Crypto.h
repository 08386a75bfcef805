#pragma once
// Digests, encodings and the small ciphers the packet layer and the HTTP request path use.
//
// Sections: digests and Base64, ciphers, dispatch by cipher type, the key store.
//
// Keys never appear in code paths: the key store is filled from settings whose default values live in one
// table (kCipherKeySettings). Nothing here logs a key or data.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// ---- Digests and Base64 ------------------------------------------------------------------------------

// MD5 of the bytes: 32 lowercase hexadecimal characters, or the 16 raw bytes when raw is true.
std::string md5(std::string_view bytes, bool raw = false);
// MD5 of a file's bytes in hexadecimal, or nullopt when it cannot be read.
std::optional<std::string> md5File(const std::string& path);

std::string base64Encode(std::string_view bytes);
// Standard alphabet with padding; whitespace is skipped; anything else invalid gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

// ---- Ciphers -----------------------------------------------------------------------------------------
// All take the data and the key as byte strings and give new bytes. A decryption that finds the data
// malformed (wrong length, bad padding) gives nullopt rather than garbage.

// Repeating-key XOR; the same call decrypts. An empty key leaves the data unchanged.
std::string xorCipher(std::string_view data, std::string_view key);

// XXTEA over 32-bit little-endian words with the original length stored in a trailing word. The key is
// 16 bytes (shorter keys are padded with zero bytes, longer ones cut).
std::string xxteaEncrypt(std::string_view data, std::string_view key);
std::optional<std::string> xxteaDecrypt(std::string_view data, std::string_view key);

// TEA with 16 rounds in the chained mode with random head padding and seven zero tail bytes; the output
// length is a multiple of 8 and at least 16. randomByte fills the padding; the default draws from the OS.
std::string qteaEncrypt(std::string_view data, std::string_view key,
                        const std::function<uint8_t()>& randomByte = {});
std::optional<std::string> qteaDecrypt(std::string_view data, std::string_view key);

// ---- Dispatch by cipher type -------------------------------------------------------------------------

enum class CipherType : int { Inv = 0, None = 1, Xor = 2, Xxtea = 3, Qtea = 4, Max = 5 };

// A type outside Xor..Qtea leaves the data unchanged.
std::string encrypt(int type, std::string_view data, std::string_view key);
std::optional<std::string> decrypt(int type, std::string_view data, std::string_view key);

// ---- The key store -----------------------------------------------------------------------------------

// A setting that holds one key, Base64 encoded, and the value it has when the settings do not name it.
struct CipherKeySetting {
    int index;
    const char* name;
    const char* defaultBase64;
};
// Index 0 is the packet-header key, 5 the packet-body key.
extern const std::span<const CipherKeySetting> kCipherKeySettings;

class CipherKeyStore {
public:
    using SettingLookup = std::function<std::optional<std::string>(std::string_view name)>;

    // Every key of kCipherKeySettings from the settings, or its default. A setting that is not valid
    // Base64 falls back to the default (and the caller learns of it through invalidSettings()).
    static CipherKeyStore fromSettings(const SettingLookup& lookup);

    void setKey(int index, std::string bytes) { keys_[index] = std::move(bytes); }
    // The key under index, empty when none is held.
    const std::string& key(int index) const;
    // Names of settings that were present but unreadable; the values themselves are never kept here.
    const std::vector<std::string>& invalidSettings() const { return invalid_; }

private:
    std::map<int, std::string> keys_;
    std::vector<std::string> invalid_;
};

}  // namespace eng
