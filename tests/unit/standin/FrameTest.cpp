// The server's own framing: header layout, cutting a stream by Len, zlib bodies.

#include "tests/unit/standin/TestSupport.h"
#include "tools/standin/Frame.h"

#include <gtest/gtest.h>

namespace standin_test {
namespace {

TEST(StandinFrame, HeaderIsTwelveLittleEndianWords) {
    standin::PacketHeader h{.seq = 7, .type = 0x6, .uid = 9};
    std::string bytes = standin::buildPacket(h, std::string(10, 'x'));
    ASSERT_EQ(bytes.size(), 58u);
    // The helper leaves uid at zero, so 9 is patched into the sixth word, bytes 20 to 23. The
    // explicit length 4 matters: without it the literal would end at its first NUL and the
    // replacement would shorten the header to 45 bytes.
    EXPECT_EQ(bytes.substr(0, 48), header(58, 7, 6, 0, 10).replace(20, 4, std::string("\x09\0\0\0", 4)));
    auto back = standin::decodeHeader(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->len, 58u);
    EXPECT_EQ(back->originLen, 10u);
    EXPECT_EQ(back->uid, 9u);
    EXPECT_FALSE(standin::decodeHeader(bytes.substr(0, 47))) << "47 bytes are not a header yet";
}

TEST(StandinFrame, CompressedBodyCarriesCryptAndOriginalLength) {
    std::string plain(5000, 'a');
    std::string bytes = standin::buildPacket({.type = 0x1001}, plain, true);
    auto h = standin::decodeHeader(bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->crypt, 2u);
    EXPECT_EQ(h->originLen, 5000u);
    // Len counts the bytes on the wire, header and compressed body together, while originLen keeps
    // the 5000 bytes from before compression.
    EXPECT_EQ(h->len, bytes.size());
    EXPECT_EQ(unzlib(bytes.substr(48)), plain);
}

TEST(StandinFrame, InflateRefusesGarbageTruncationAndOversize) {
    std::string packed = zlib(std::string(100000, 'z'));
    // A failed inflate becomes an empty string here, so it shows up as size 0 instead of
    // dereferencing an empty optional.
    EXPECT_EQ(standin::inflateBody(packed).value_or("").size(), 100000u);
    EXPECT_FALSE(standin::inflateBody("not zlib at all"));
    EXPECT_FALSE(standin::inflateBody(packed.substr(0, packed.size() / 2))) << "a truncated stream";
    EXPECT_FALSE(standin::inflateBody(packed, 50000)) << "inflating beyond the cap";
}

struct Chunking {
    const char* name;
    // Offsets must ascend and stay within the stream, because the test subtracts each from the
    // next as unsigned numbers. The end of the stream is added by the test.
    std::vector<std::size_t> cuts;  // offsets where the stream is split
};

void PrintTo(const Chunking& c, std::ostream* os) {
    *os << c.name;
}

class StandinFrameChunks : public ::testing::TestWithParam<Chunking> {};

TEST_P(StandinFrameChunks, SamePacketsWhateverTheChunks) {
    std::string stream =
        packet(1, 0x1, "first-body") + packet(2, 0x2, "") + packet(3, 0x1, std::string(300, 'q'));
    standin::FrameReader reader;
    std::vector<standin::Packet> got;
    std::size_t from = 0;
    // This is a copy, so adding the end does not touch the shared parameter.
    auto cuts = GetParam().cuts;
    cuts.push_back(stream.size());
    for (std::size_t cut : cuts) {
        // The reader is drained after each chunk, which may complete no packet or several. With
        // cuts 20 and 55 the first two chunks yield none, as packet one ends at 58, and the last
        // yields all three.
        reader.append(std::string_view(stream).substr(from, cut - from));
        from = cut;
        while (auto p = reader.next()) got.push_back(std::move(*p));
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, "first-body");
    EXPECT_EQ(got[1].header.seq, 2u);
    EXPECT_EQ(got[1].body, "") << "a 48-byte packet has an empty body";
    EXPECT_EQ(got[2].body, std::string(300, 'q'));
    EXPECT_EQ(reader.buffered(), 0u);
}

INSTANTIATE_TEST_SUITE_P(, StandinFrameChunks,
                         ::testing::Values(Chunking{"OneChunk", {}}, Chunking{"HeaderSplitAt20", {20, 55}},
                                           Chunking{"EveryByte",
                                                    [] {
                                                        std::vector<std::size_t> all;
                                                        // The packets take 58, 48 and 348 bytes, 454 in all,
                                                        // so the cuts run from 1 to 453.
                                                        for (std::size_t i = 1; i < 454; ++i)
                                                            all.push_back(i);
                                                        return all;
                                                    }()},
                                           Chunking{"AtPacketEdges", {58, 106}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandinFrame, LengthOutOfBoundsStopsTheStream) {
    for (std::uint32_t len : {0u, 47u, standin::kMaxPacketSize + 1}) {
        standin::FrameReader reader;
        reader.append(header(len, 1, 1));
        EXPECT_FALSE(reader.next());
        // An empty next() also means that more bytes are needed, so the state is what tells a bad
        // length from a wait.
        EXPECT_EQ(reader.state(), standin::FrameReader::State::BadLength) << "Len " << len;
        EXPECT_EQ(reader.badLength(), len);
    }
}

}  // namespace
}  // namespace standin_test
