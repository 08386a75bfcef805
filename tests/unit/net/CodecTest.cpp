// The packet codec: header bytes, package rules, id table, body encoding to and from Value, inflate.

#include <gtest/gtest.h>
#include <google/protobuf/descriptor.pb.h>
#include <zlib.h>

#include "NetFixture.h"
#include "game/net/Inflate.h"

namespace zq {
namespace {

using testing::BuiltSchema;
using testing::framePacket;

// Decodes the header as little-endian 32-bit words, so index i is the word at byte 4*i: Len at 1,
// seq at 3, Type at 4, uid at 5, OriginLen at 8. It stops at kHeaderLen, so body bytes never show
// up in the result, and a tail shorter than four bytes is dropped.
std::vector<uint32_t> words(const std::string& bytes) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 4 <= bytes.size() && i < kHeaderLen; i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        // The bytes are read as unsigned char because a plain char holding 0xEE may be negative
        // and would spread ones over the upper bits. EE EE FF FF gives 0xFFFFEEEE.
        out.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return out;
}

std::string zlibCompress(const std::string& in) {
    // n goes in as the capacity of the buffer and comes out as the number of bytes written, so the
    // worst-case buffer has to be cut to n afterwards. Without that, trailing zero bytes would
    // follow the stream, and the inflate tests care about stray bytes.
    uLongf n = compressBound(in.size());
    std::string out(n, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()), in.size()),
              Z_OK);
    out.resize(n);
    return out;
}

TEST(PacketHeader, BytesOfBodyLength10Seq7Type6) {
    PacketHeader h;
    // Len counts the whole packet while OriginLen counts the body alone: 48 header bytes plus 10
    // body bytes make 58.
    h.Len = 58;
    h.seq = 7;
    h.Type = 0x6;
    h.uid = 123456;
    h.OriginLen = 10;
    std::string bytes(kHeaderLen, '\0');
    packHeader(h, bytes.data());
    EXPECT_EQ(bytes.substr(0, 4), "\xEE\xEE\xFF\xFF");
    EXPECT_EQ(words(bytes), (std::vector<uint32_t>{0xFFFFEEEE, 58, 0, 7, 6, 123456, 0, 0, 10, 0, 0, 0}));
    auto back = unpackHeader(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Len, 58u);
    EXPECT_EQ(back->uid, 123456u);
    EXPECT_FALSE(unpackHeader(bytes.substr(0, 47))) << "47 bytes are not a header yet";
}

TEST(PacketHeader, SignBytesAreNotChecked) {
    std::string bytes = framePacket(0x1002, "");
    // Bytes 0 and 3 both lie in the first word, the sign. Type sits at byte 16 and is still read
    // correctly after they are overwritten.
    bytes[0] = 'x';
    bytes[3] = 0;
    auto h = unpackHeader(bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Type, 0x1002u);
}

// Both functions are asked about every id, whichever way its message travels. A reply id is the
// request id plus 0x1000, so the request 0xD01 is sent in ProtoTran and its reply 0x1D01 is
// received in ProtoTran, while 0x1D02 already falls back to ProtoGame.
TEST(PackageRules, SendAndReceiveRanges) {
    struct Case {
        const char* name;
        uint32_t id;
        std::string_view send, recv;
    };
    // The rows sit on either side of each boundary. The social and report ranges begin one past
    // their bound: 0x0A000000 still selects ProtoGame for sending and 0x0A000001 is the first to
    // select ProtoSNS.
    const Case cases[] = {
        {"login request", 0x1, "ProtoGame.", "ProtoGame."},
        {"login reply", 0x1001, "ProtoGame.", "ProtoGame."},
        {"last game request", 0xD00, "ProtoGame.", "ProtoGame."},
        {"first tran request", 0xD01, "ProtoTran.", "ProtoGame."},
        {"first tran reply", 0x1D01, "ProtoGame.", "ProtoTran."},
        {"next tran reply", 0x1D02, "ProtoGame.", "ProtoGame."},
        {"sns lower bound", 0x0A000000, "ProtoGame.", "ProtoGame."},
        {"sns request", 0x0A000001, "ProtoSNS.", "ProtoGame."},
        {"sns reply", 0x0A001001, "ProtoRpt.", "ProtoSNS."},
        {"rpt bound", 0x0A000100, "ProtoGame.", "ProtoGame."},
        {"rpt request", 0x0A000101, "ProtoRpt.", "ProtoRpt."},
        {"rpt reply", 0x0A001101, "ProtoRpt.", "ProtoRpt."},
        {"push base", 0x10000000, "ProtoRpt.", "ProtoGame."},
        {"game push", 0x10000001, "ProtoRpt.", "ProtoGame."},
        {"sns push bound", 0x1A00F000, "ProtoRpt.", "ProtoGame."},
        {"sns push", 0x1A00F001, "ProtoRpt.", "ProtoSNS."},
        {"rpt push bound", 0x1A00F100, "ProtoRpt.", "ProtoGame."},
        {"rpt push", 0x1A00F101, "ProtoRpt.", "ProtoRpt."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendPackage(c.id), c.send) << c.name;
        EXPECT_EQ(recvPackage(c.id), c.recv) << c.name;
    }
    // Unlike the social and report bounds, the push bound is inclusive: 0x10000000 itself is a
    // push.
    EXPECT_TRUE(isPushId(0x10000000));
    EXPECT_FALSE(isPushId(0x0FFFFFFF));
}

TEST(MessageIds, TableHoldsFixedIdsRepliesAndPackagesThatExist) {
    BuiltSchema s;
    EXPECT_EQ(s.ids.id("ReqUserLogin"), 0x1u);
    // One table line for a request yields two entries, the Req name at its id and the Rsp name
    // 0x1000 higher, here 0x17 and 0x1017.
    EXPECT_EQ(s.ids.id("ReqKingdomPlusAction"), 0x17u);
    EXPECT_EQ(s.ids.id("RspKingdomPlusAction"), 0x1017u);
    ASSERT_NE(s.ids.name(0x1001), nullptr);
    EXPECT_EQ(*s.ids.name(0x1001), "RspUserLogin");
    // An unknown id gives a null pointer and an unknown name an empty result, so callers have to
    // test either one before dereferencing it.
    EXPECT_EQ(s.ids.name(0x0FFFFFFF), nullptr);
    EXPECT_FALSE(s.ids.id("ReqNoSuchThing"));
    // Every entry names a message of the schema in the package its id selects, in the direction it travels;
    // the social and report replies land in the range that keeps them out of the data store.
    for (const auto& [name, id] : s.ids.entries()) {
        // With a start position of 0, rfind can only match at the beginning of the name, which
        // makes this a prefix test.
        const bool reply = name.rfind("Rsp", 0) == 0;
        const bool push = isPushId(id);
        // Replies and pushes come from the server and take the receive rule; the rest are requests
        // and take the send rule. The package strings end in a dot, so joining gives a full name
        // such as ProtoGame.ReqUserLogin.
        const std::string full = std::string(reply || push ? recvPackage(id) : sendPackage(id)) + name;
        EXPECT_TRUE(s.pb.check(full)) << full << " (" << std::hex << id << ")";
    }
    for (const char* social : {"RspChat", "RspGetFriends", "RspBlackListAction", "RspGetRpt", "RspTranslate",
                               "RspChannelMessage", "RspSnsGroupAction"}) {
        auto id = s.ids.id(social);
        ASSERT_TRUE(id) << social;
        EXPECT_TRUE(*id > 0x0A000000 && *id < 0x10000000) << social;
    }
}

TEST(MessageIds, LoadRefusesBrokenTables) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks one rule. In the second, ReqA at 0x1 already claims 0x1001 for its reply,
    // so ReqB cannot have that id. In the last, an id in the request range needs a Req name,
    // although the same NtfA is accepted at a push id below.
    const Case cases[] = {
        {"id twice", "0x1 ReqA\n0x1 ReqB\n"},
        {"reply id taken", "0x1 ReqA\n0x1001 ReqB\n"},
        {"name twice", "0x1 ReqA\n0x2 ReqA\n"},
        {"no hex", "12 ReqA\n"},
        {"no name", "0x12\n"},
        {"request not Req", "0x3 NtfA\n"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh table, so a refusal can only come from its own text and not from
        // entries left by an earlier case.
        WPBCONST ids;
        EXPECT_FALSE(ids.load(c.text).ok()) << c.name;
    }
    WPBCONST ids;
    ASSERT_TRUE(ids.load("# comment\n\n0x10000000 NtfA\r\n 0x5 ReqB \n").ok());
    // The three entries are NtfA, which as a push has no reply, then ReqB and the RspB derived
    // from it. The comment, the blank line, the carriage return and the outer spaces leave no
    // entry behind.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.id("RspB"), 0x1005u);
}

// A guarded table turns a missing key into an error instead of an empty value, and it refuses
// writes even to a key that exists.
TEST(ResultCodes, GuardedTables) {
    Value w = makeWCODE();
    auto ok = w.index("OK");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value().asInt(-1), 0);
    auto missing = w.index("NOPE");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "index non-exist key <NOPE>");
    Status write = w.assign("OK", Value(1));
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().message, "attempt to modify a read-only table");
    EXPECT_EQ(makeWTIPS().getInt("SYSTEM_BUSY"), 1000);
}

TEST(Codec, EmptyRequestPacksTo48Bytes) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids);
    PacketHeader h;
    h.Type = 0x1;
    h.seq = 3;
    // No field is set, so the body encodes to zero bytes and the packet is the header alone: Len
    // is 48 and OriginLen is 0.
    auto packet = codec.pkg_pack(h, msgpack::newmsg("ReqUserLogin"));
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->size(), 48u);
    auto w = words(*packet);
    EXPECT_EQ(w[1], 48u) << "Len";
    EXPECT_EQ(w[3], 3u) << "seq";
    EXPECT_EQ(w[8], 0u) << "OriginLen";
}

TEST(Codec, PackRefusesUnknownIdsAndMisfitRecords) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids);
    PacketHeader h;
    // The id in the header selects the message to encode. The name given to newmsg does not make
    // up for an id that the table lacks.
    h.Type = 0x0FFFFFFF;
    EXPECT_FALSE(codec.pkg_pack(h, msgpack::newmsg("ReqUserLogin"))) << "an id without a name";
    h.Type = 0x1;
    struct Case {
        const char* name;
        Value record;
    };
    // Each record holds a single misfit field, and one misfit is enough to make the whole pack
    // fail. The width is judged per field: 1 << 40 is refused for server here but accepted for
    // account in the round trip below.
    const Case cases[] = {
        {"text into an int", Value::record({{"server", Value("one")}})},
        {"number into a text", Value::record({{"login_key", Value(5)}})},
        {"fraction into an int", Value::record({{"server", Value(1.5)}})},
        {"too large for int32", Value::record({{"server", Value(int64_t(1) << 40)}})},
        {"scalar into a record", Value::record({{"device", Value(1)}})},
    };
    for (const Case& c : cases) EXPECT_FALSE(codec.pkg_pack(h, c.record)) << c.name;
    // A required field left out fails as well.
    h.Type = *s.ids.id("ReqSnsGroupAction");
    EXPECT_FALSE(codec.pkg_pack(h, Value::record({{"action", Value(1)}})));
    // Presence is what counts for a required field, not its value: group_id set to 0 satisfies the
    // rule that the call above fails.
    EXPECT_TRUE(codec.pkg_pack(h, Value::record({{"action", Value(1)}, {"group_id", Value(0)}})));
}

TEST(Codec, BodyRoundTripKeepsShapeAndWidth) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids);
    Value req = msgpack::newmsg("ReqUserLogin");
    // 1 << 40 has its low 32 bits all zero, so any narrowing to 32 bits on the way would bring
    // back 0.
    req.set("account", Value(int64_t(1) << 40));
    req.set("login_key", Value("k-123"));
    req.set("device", Value::record({{"sn", Value("abc")}, {"market", Value("google")}}));
    req.set("server", Value(7));
    PacketHeader h;
    h.Type = 0x1;
    auto packet = codec.pkg_pack(h, req);
    ASSERT_TRUE(packet);

    auto msg = msgpack::unpack_head(*packet);
    ASSERT_TRUE(msg);
    // unpack_head handles the header, and the body is attached by hand before unpack_body.
    // Decoding a request this way works because the receive rule also maps id 0x1 to ProtoGame.
    msg->body = packet->substr(kHeaderLen);
    ASSERT_EQ(codec.unpack_body(*msg), WCODE::OK);
    EXPECT_EQ(msg->pbtype, "ReqUserLogin");
    // The value is 1 for a message outside the push range and 2 for a push, as the receive-rule
    // test below shows.
    EXPECT_EQ(msg->isNotify, 1);
    const Value& p = msg->param;
    EXPECT_EQ(p.getInt("account"), int64_t(1) << 40);
    EXPECT_EQ(p.getString("login_key"), "k-123");
    EXPECT_EQ(p.getTable("device").getString("market"), "google");
    EXPECT_EQ(p.size(), 4u) << "only the fields that were set come back; the tags are not encoded";
    EXPECT_FALSE(p.has("platform"));

    // Lists come back 1-based, nested records as tables, bools as bools, present zeros as zeros.
    Value hero = Value::record({{"uuid", Value(11)}, {"level", Value(0)}, {"equip_1", Value(5)}});
    Value body = Value::record({{"user", Value::record({{"user_id", Value(int64_t(5000000000))}})},
                                {"my_hero", Value::list({hero, Value::record({{"uuid", Value(12)}})})},
                                {"power", Value::list({Value(int64_t(1) << 35), Value(2)})},
                                {"hero_gain", Value::newTable()}});
    // This goes straight to the schema layer with a full message name, so neither the id table nor
    // a header takes part.
    auto bytes = s.pb.pack(body, "ProtoGame.RspUserLogin");
    ASSERT_TRUE(bytes);
    auto back = s.pb.unpack(*bytes, "ProtoGame.RspUserLogin");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getTable("user").getInt("user_id"), 5000000000);
    Value heroes = back->getTable("my_hero");
    ASSERT_EQ(heroes.len(), 2);
    EXPECT_EQ(heroes.getTable(1).getInt("uuid"), 11);
    ASSERT_TRUE(heroes.getTable(1).has("level")) << "a zero that was sent is present";
    EXPECT_EQ(heroes.getTable(2).size(), 1u);
    EXPECT_EQ(back->getTable("power").getInt(1), int64_t(1) << 35);
    EXPECT_FALSE(back->has("hero_gain")) << "an empty list is not on the wire";

    auto chat = s.pb.pack(Value::record({{"message", Value::record({{"seqno", Value(9)}})}}), "ProtoSNS.NtfChat");
    ASSERT_TRUE(chat);
}

// A body named by `Type` in a package chosen by the receive rule; the tran reply needs a schema of its own
// since no message of the game uses that package.
TEST(Codec, ReceiveRuleChoosesPackageAndPushFlag) {
    google::protobuf::FileDescriptorSet set;
    for (const char* pkgName : {"ProtoTran", "ProtoGame"}) {
        auto* file = set.add_file();
        file->set_name(std::string(pkgName) + ".proto");
        file->set_package(pkgName);
        file->set_syntax("proto2");
        for (const char* msgName : {"RspT1", "RspT2", "NtfP"}) {
            auto* m = file->add_message_type();
            m->set_name(msgName);
            auto* f = m->add_field();
            // Both packages hold the same message names with the same field number and type. Only
            // the field's name differs, so the name found after decoding reveals which package was
            // chosen.
            f->set_name(std::string(pkgName) == "ProtoTran" ? "tran" : "game");
            f->set_number(1);
            f->set_type(google::protobuf::FieldDescriptorProto::TYPE_INT32);
            f->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        }
    }
    pbpack pb;
    ASSERT_TRUE(pb.init(set.SerializeAsString()));
    WPBCONST ids;
    // The replies come from the request lines: RspT1 lands at 0x1D01 and RspT2 at 0x1D02, one on
    // each side of the package rule.
    ASSERT_TRUE(ids.load("0xD01 ReqT1\n0xD02 ReqT2\n0x10000000 NtfP\n").ok());
    msgpack codec(pb, ids);
    // The first byte is the tag, field number 1 shifted left by three with wire type 0 for a
    // varint; the second is the value 0x2A.
    const std::string body = "\x08\x2A";  // field 1 = 42
    struct Case {
        const char* name;
        uint32_t type;
        const char* field;
        int isNotify;
    };
    const Case cases[] = {{"0x1D01 in ProtoTran", 0x1D01, "tran", 1},
                          {"0x1D02 in ProtoGame", 0x1D02, "game", 1},
                          {"0x10000000 is a push in ProtoGame", 0x10000000, "game", 2}};
    for (const Case& c : cases) {
        auto msg = msgpack::unpack_head(framePacket(c.type, body));
        ASSERT_TRUE(msg);
        msg->body = body;
        ASSERT_EQ(codec.unpack_body(*msg), WCODE::OK) << c.name;
        EXPECT_EQ(msg->param.getInt(c.field), 42) << c.name;
        EXPECT_EQ(msg->isNotify, c.isNotify) << c.name;
    }
}

TEST(Codec, CryptTwoInflatesOthersPassThrough) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids, {}, 1024);
    const uint32_t type = *s.ids.id("RspClientKeepAlive");
    const std::string plain = *s.pb.pack(Value::record({{"keep_avlie", Value(60)}}), "ProtoGame.RspClientKeepAlive");
    struct Case {
        const char* name;
        uint32_t crypt;
        std::string body;
        int64_t want;
    };
    // The result tells the failing step apart. A failed inflate gives ERR, while compressed bytes
    // that are passed on untouched fail in decoding and give ERR_RPC_NO_MOD.
    const Case cases[] = {
        {"zlib body", 2, zlibCompress(plain), WCODE::OK},
        {"crypt 1 untouched", 1, plain, WCODE::OK},
        {"crypt 3 untouched", 3, plain, WCODE::OK},
        {"crypt 1 does not inflate", 1, zlibCompress(plain), WCODE::ERR_RPC_NO_MOD},
        {"crypt 2 on a plain body", 2, plain, WCODE::ERR},
        {"crypt 2 cut short", 2, zlibCompress(plain).substr(0, 4), WCODE::ERR},
    };
    for (const Case& c : cases) {
        ReceivedMessage m;
        m.head.Type = type;
        m.head.Crypt = c.crypt;
        m.body = c.body;
        EXPECT_EQ(codec.unpack_body(m), c.want) << c.name;
        if (c.want == WCODE::OK) {
            EXPECT_EQ(m.param.getInt("keep_avlie"), 60) << c.name;
        }
    }
}

TEST(Inflate, CapIsExact) {
    const std::string data(4096, 'a');
    const std::string z = zlibCompress(data);
    // The cap limits the inflated size, not the compressed one: z is far shorter than 4096 bytes,
    // yet a cap of 4095 refuses it.
    EXPECT_TRUE(inflateCapped(z, 4096)) << "exactly at the cap";
    EXPECT_FALSE(inflateCapped(z, 4095)) << "one byte over the cap";
    // The cap of 8192 leaves ample room for the 4096 bytes, so only the extra byte can cause this
    // refusal.
    EXPECT_FALSE(inflateCapped(z + "x", 8192)) << "stray bytes after the stream";
    // An empty stream is a success that holds an empty string, which differs from the empty result
    // that stands for failure.
    auto empty = inflateCapped(zlibCompress(""), 16);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace zq
