// Requests over a real loopback connection: framing over chunked writes, compressed bodies, bad streams,
// and the answers the server gives to what it cannot or will not handle.

#include "tests/unit/standin/ServerFixture.h"

#include <thread>

namespace standin_test {
namespace {

using StandinRequests = StandinServer;

// Talks to a running server through raw packets and checks framing, body decoding and result
// codes. One parameterised test sends the same two logins cut at different offsets; the others
// send odd or broken packets, and several then log in normally to show that the connection or the
// server still works. Replies are read in the order they arrive, so an unexpected frame would be
// taken for the next reply and show up in its checks.
struct WireChunks {
    const char* name;
    // Offsets from the start of the stream, not piece lengths. They must not decrease, or the
    // unsigned subtraction that gives a piece's length would wrap.
    std::vector<std::size_t> cuts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WireChunks; without it a failure would not print the case's name.
void PrintTo(const WireChunks& c, std::ostream* os) {
    *os << c.name;
}

class StandinWireChunks : public StandinServer, public ::testing::WithParamInterface<WireChunks> {};

// The server answers each packet once, in order, however the client's writes cut them.
TEST_P(StandinWireChunks, AnswersEveryPacketInOrder) {
    startServer();
    RawClient client(server->port());
    ASSERT_TRUE(client.connected());
    std::string body = loginBody(1001, "key-1001");
    std::string stream = packet(11, kLoginId, body) + packet(12, kLoginId, body);
    std::size_t from = 0;
    auto cuts = GetParam().cuts;
    // The end of the stream is the last cut, so an empty list means one write. Cuts {20, 60} give
    // bytes 0 to 19, 20 to 59, then the rest.
    cuts.push_back(stream.size());
    for (std::size_t cut : cuts) {
        client.send(stream.substr(from, std::min(cut, stream.size()) - from));
        from = std::min(cut, stream.size());
        // Give the server time to read each piece on its own, so the cuts reach it as cut.
        std::this_thread::sleep_for(20ms);
    }
    for (std::uint32_t seq : {11u, 12u}) {
        auto reply = client.read();
        ASSERT_TRUE(reply) << "no reply for seq " << seq;
        EXPECT_EQ(reply->seq, seq);
        EXPECT_EQ(reply->type, kLoginId + kReply);
        EXPECT_EQ(reply->result, 0u);
    }
    // Waits a short while for a third frame, which would mean that a packet was handled twice.
    EXPECT_FALSE(client.read(100ms)) << "each packet is answered once";
}

// The header is 48 bytes, so a cut at 20 splits it and one at 60 falls 12 bytes past it. The cut
// at 83 lands inside the second header as long as the login body is shorter than 35 bytes. The
// empty first argument leaves the suite name without a prefix.
INSTANTIATE_TEST_SUITE_P(, StandinWireChunks,
                         ::testing::Values(WireChunks{"OneWrite", {}},
                                           WireChunks{"HeaderThenBodyInThreeWrites", {20, 60}},
                                           WireChunks{"SecondHeaderSplit", {48 + 30 + 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandinRequests, InflatesCompressedBodiesAndLeavesOtherCryptsAlone) {
    startServer();
    RawClient client(server->port());
    std::string body = loginBody(1001, "key-1001");
    client.send(packet(1, kLoginId, body, 2));
    auto zipped = client.read();
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->result, 0u) << "a Crypt 2 body is inflated before decoding";
    // The body goes out uncompressed under these values, so a successful login shows that the
    // server did not try to inflate it.
    for (std::uint32_t crypt : {1u, 3u}) {
        client.send(packet(2, kLoginId, body, crypt));
        auto plain = client.read();
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->result, 0u) << "Crypt " << crypt << " leaves the body as it is";
    }
}

TEST_F(StandinRequests, BodiesThatDoNotDecodeAreAnsweredBadRequest) {
    startServer();
    RawClient client(server->port());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Five 0xff bytes are a varint whose continuation bit never ends. The second packet is built
    // plain, then the four bytes of its Crypt field at offset 28 are overwritten with a
    // little-endian 2. The explicit length 4 keeps the zero bytes, at which a plain C string would
    // stop.
    const Case cases[] = {
        {"NotProtobuf", packet(1, kLoginId, "\xff\xff\xff\xff\xff")},
        {"CryptTwoButNotZlib",
         packet(2, kLoginId, "plain bytes").replace(28, 4, std::string("\x02\0\0\0", 4))},
    };
    for (const auto& c : cases) {
        client.send(c.bytes);
        auto reply = client.read();
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->result, standin::result::kBadRequest) << c.name;
        EXPECT_EQ(reply->len, 48u) << c.name << ": an error reply has no body";
    }
    auto after = login(client);
    EXPECT_EQ(after.result, 0u) << "the connection goes on after a bad body";
}

TEST_F(StandinRequests, PacketsThatNameNoRequestAreDroppedAndTheStreamGoesOn) {
    startServer();
    RawClient client(server->port());
    // An unknown id, a reply's id and a push's id. They carry seq 5 and the login carries 6, so an
    // answer to one of them would be read first and fail the check below.
    for (std::uint32_t type : {0x7FFFFu, kLoginId + kReply, kProbePushId}) client.send(packet(5, type, ""));
    auto reply = login(client, 1001, "key-1001", 6);
    EXPECT_EQ(reply.seq, 6u) << "only the login is answered";
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(StandinRequests, LengthOutOfBoundsClosesTheConnection) {
    startServer();
    // Two lengths shorter than the 48-byte header and one enormous. No body follows, so the server
    // has to decide from the header alone. Each length needs its own client, since the connection
    // ends with it.
    for (std::uint32_t len : {12u, 47u, 0x7FFFFFFFu}) {
        RawClient client(server->port());
        client.send(header(len, 1, kLoginId));
        EXPECT_TRUE(client.closedByServer()) << "Len " << len;
    }
    RawClient healthy(server->port());
    EXPECT_EQ(login(healthy).result, 0u) << "other connections are unaffected";
}

TEST_F(StandinRequests, UnhandledAndNotLoggedInRequestsGetClearResults) {
    startServer();
    RawClient client(server->port());
    client.send(packet(1, kKeepAliveId, codec->encode("ProtoGame.ReqClientKeepAlive", {{"action", 0}})));
    auto early = client.read();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->result, standin::result::kNeedLogin) << "a keep-alive needs a login first";

    login(client);
    // This request is in the schema but has no handler, so it gets a result code with its seq and
    // reply type, unlike an unknown id, which is dropped.
    client.send(packet(3, kProbeId, codec->encode("ProtoGame.ReqStandinProbe", {{"n", 4}})));
    auto probe = client.read();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->result, standin::result::kNotHandled);
    EXPECT_EQ(probe->seq, 3u);
    EXPECT_EQ(probe->type, kProbeId + kReply);
}

TEST_F(StandinRequests, ServesSeveralClientsAtOnce) {
    startServer();
    RawClient a(server->port()), b(server->port());
    // Both logins are sent before either reply is read, so the two connections are in use
    // together.
    a.send(packet(1, kLoginId, loginBody(1001, "key-1001")));
    b.send(packet(1, kLoginId, loginBody(1002, "key-1002")));
    auto ra = a.read(), rb = b.read();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->uid, 501u);
    EXPECT_NE(rb->uid, 0u);
    EXPECT_NE(rb->uid, 501u) << "each connection is its own player";
    EXPECT_EQ(server->connections().size(), 2u);
}

TEST_F(StandinRequests, LargeBodiesGoOutCompressedWhenAsked) {
    // With the threshold at 1000, the text of 4000 characters is compressed and "short" is not.
    startServer(smallWorld(), [](standin::Options& o) { o.compressFrom = 1000; });
    RawClient client(server->port());
    login(client);
    ASSERT_TRUE(server->push("NtfStandinProbe", {{"text", std::string(4000, 'n')}}));
    ASSERT_TRUE(server->push("NtfStandinProbe", {{"text", "short"}}));
    auto big = client.read();
    auto small = client.read();
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->crypt, 2u);
    std::string plain = unzlib(big->body);
    // originLen gives the size after inflating, not the number of bytes sent.
    EXPECT_EQ(big->originLen, plain.size());
    EXPECT_EQ(codec->decode("ProtoGame.NtfStandinProbe", plain)["text"], std::string(4000, 'n'));
    EXPECT_EQ(small->crypt, 0u) << "bodies below the threshold go out plain";
}

}  // namespace
}  // namespace standin_test
