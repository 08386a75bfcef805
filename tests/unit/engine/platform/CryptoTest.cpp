/*
 * Checks digests and Base64 against known vectors, and the ciphers by sealing data and opening it
 * again. Both Base64 decoding and the decryption functions report bad input through an empty
 * optional, while the type-driven encrypt and decrypt pass data through for types they do not
 * know. The key store builds on Base64 decoding, since its settings and its defaults are both
 * encoded text.
 */
#include "engine/platform/Crypto.h"

#include "TestTmp.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PlatformCrypto, Md5MatchesKnownVectors) {
    struct Case {
        const char* input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5(c.input), c.hex) << c.input;
        EXPECT_EQ(md5(c.input, true).size(), 16u);
    }
    // The raw form holds the same digest as the hex text above, two hex digits to a byte.
    EXPECT_EQ(md5("abc", true), std::string("\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", 16));
}

TEST(PlatformCrypto, Md5OfFileEqualsMd5OfItsBytes) {
    std::string dir = test::freshDir("md5file");
    std::string bytes(200000, '\0');
    // The bytes run through all 256 values, zeros included, so text handling of the file would
    // change the digest.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(FileUtils::writeFile(dir + "/f.bin", bytes));
    EXPECT_EQ(md5File(dir + "/f.bin"), md5(bytes));
    EXPECT_FALSE(md5File(dir + "/missing"));
}

TEST(PlatformCrypto, Base64MatchesKnownVectorsBothWays) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(base64Decode(c.encoded), c.plain) << c.encoded;
    }
    std::string binary("\x00\xff\x10\x80", 4);
    EXPECT_EQ(base64Decode(base64Encode(binary)), binary);
    // A line break between groups is skipped.
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), "foobar");
}

TEST(PlatformCrypto, Base64RefusesMalformedText) {
    // In order: an incomplete group, padding before a letter, too much padding, a foreign
    // character, and leading padding.
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!mFy", "=Zm9"}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(PlatformCrypto, CiphersRoundTripAndChangeTheBytes) {
    const std::string key = "0123456789abcdef";
    // The sizes sit on and beside multiples of 4, 8 and 16, where padding and block handling
    // change.
    for (size_t size : {0u, 1u, 3u, 4u, 7u, 8u, 15u, 16u, 17u, 1000u}) {
        std::string plain(size, '\0');
        for (size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 31 + 5);
        for (int type : {int(CipherType::Xor), int(CipherType::Xxtea), int(CipherType::Qtea)}) {
            std::string sealed = encrypt(type, plain, key);
            // Very short inputs are left out: for size 0 both sides are empty and would compare
            // equal.
            if (size >= 4) {
                EXPECT_NE(sealed.substr(0, size), plain) << "type " << type << " size " << size;
            }
            EXPECT_EQ(decrypt(type, sealed, key), plain) << "type " << type << " size " << size;
        }
        // Output comes in whole 8-byte blocks, even for empty input.
        EXPECT_EQ(qteaEncrypt(plain, key).size() % 8, 0u);
    }
}

TEST(PlatformCrypto, UnknownCipherTypesLeaveDataUnchanged) {
    for (int type : {0, 1, 5, 99, -1}) {
        EXPECT_EQ(encrypt(type, "data", "k"), "data") << type;
        EXPECT_EQ(decrypt(type, "data", "k"), "data") << type;
    }
}

TEST(PlatformCrypto, DecryptionRefusesMalformedOrWronglyKeyedData) {
    const std::string key = "0123456789abcdef";
    std::string sealed = qteaEncrypt("hello world", key);
    EXPECT_FALSE(qteaDecrypt(sealed, "another key here"));
    // One byte less breaks the multiple of eight.
    EXPECT_FALSE(qteaDecrypt(sealed.substr(0, sealed.size() - 1), key));
    std::string tampered = sealed;
    // Flipping a single bit in the last byte must be enough for a refusal.
    tampered.back() ^= 1;
    EXPECT_FALSE(qteaDecrypt(tampered, key));
    EXPECT_FALSE(xxteaDecrypt("short", key));
    // Thirteen bytes are not a whole number of 4-byte words.
    EXPECT_FALSE(xxteaDecrypt(std::string(13, 'x'), key));
}

TEST(PlatformCrypto, QteaPaddingComesFromTheGivenSource) {
    uint8_t n = 0;
    auto counter = [&n] { return n++; };
    std::string a = qteaEncrypt("same", "k", counter);
    // Starting the counter again replays the same padding bytes, so equal input gives equal
    // output.
    n = 0;
    EXPECT_EQ(qteaEncrypt("same", "k", counter), a);
}

TEST(PlatformCrypto, KeyStoreTakesSettingsAndFallsBackToDefaults) {
    ASSERT_FALSE(kCipherKeySettings.empty());
    auto defaults = CipherKeyStore::fromSettings({});
    // Dereferencing the decoded default requires every row of the table to hold valid Base64.
    for (const auto& row : kCipherKeySettings) EXPECT_EQ(defaults.key(row.index), *base64Decode(row.defaultBase64));

    const auto& first = kCipherKeySettings.front();
    // The checks below need at least two rows, so that front and back are different settings.
    const auto& second = kCipherKeySettings.back();
    auto store = CipherKeyStore::fromSettings([&](std::string_view name) -> std::optional<std::string> {
        if (name == first.name) return base64Encode("from settings");
        if (name == second.name) return std::string("not base64!");
        return std::nullopt;
    });
    EXPECT_EQ(store.key(first.index), "from settings");
    // A setting that does not decode leaves the default in place and is listed by name, while one
    // that is absent is not listed.
    EXPECT_EQ(store.key(second.index), *base64Decode(second.defaultBase64));
    ASSERT_EQ(store.invalidSettings().size(), 1u);
    EXPECT_EQ(store.invalidSettings()[0], second.name);
    EXPECT_EQ(store.key(42), "");
}

}  // namespace
}  // namespace eng
