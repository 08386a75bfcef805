// The compiled body codec against the library's DynamicMessage path, which stays as the reference: the same
// bytes and records for a sample of every message type, the same verdict on malformed bodies, and the same
// refusals (and debug lines) for records that do not fit.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <cmath>

#include "NetFixture.h"
#include "engine/core/BuildPaths.h"
#include "tests/fuzz/CodecOracle.h"

namespace zq {
namespace {

using oracle::valueDiff;

// Sends every body or record through two paths, pack and unpack on one side, packByLibrary and
// unpackByLibrary on the other, and compares bytes, records, refusals and debug lines. The tables
// of cases also state the expected result, so two paths that agree on a wrong answer still fail.
// Bodies that no encoder would produce are put together from varint, tag, field and bytesOf. Both
// schema files are written by the build and have to exist before the tests run.
const std::string kGameSchema = (std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb");
const std::string kKindsSchema = (std::string(ZQ_GEN_DIR) + "/test/kinds.pb");

// The schema of every field kind, with the debug lines either path writes.
struct KindsSchema {
    // Declared before pb, whose hook writes into it. Both paths add to the same list, so a test
    // that compares them has to empty it between the two calls.
    std::vector<std::string> lines;
    pbpack pb{LogHook{[this](LogHook::Level, std::string_view line) { lines.emplace_back(line); }}};
    KindsSchema() { EXPECT_TRUE(pb.initFile(kKindsSchema)) << "the build did not write test/kinds.pb"; }
};

// Wire pieces, for bodies written by hand.
std::string varint(uint64_t v) {
    std::string out;
    // Writes seven bits at a time, lowest first, and sets the top bit while more bytes follow: 300
    // becomes AC 02. Zero skips the loop and still gives one byte.
    for (; v >= 0x80; v >>= 7) out += static_cast<char>((v & 0x7F) | 0x80);
    return out + static_cast<char>(v);
}
// The wire type takes the low three bits: 0 is a varint, 1 eight bytes, 2 a length with data, 3
// and 4 the start and end of a group, 5 four bytes. tag(15, 2) is 15 * 8 + 2 = 122, the single
// byte 7A.
std::string tag(uint32_t number, uint32_t wire) {
    return varint(uint64_t{number} << 3 | wire);
}
// Makes a field with a length in front, used alike for texts, nested messages and packed runs:
// field(15, "t") gives 7A 01 74.
std::string field(uint32_t number, const std::string& body) {
    return tag(number, 2) + varint(body.size()) + body;
}
// Takes numbers because a string literal added to a std::string ends at its first zero byte, so a
// body containing 00 could not be written that way.
std::string bytesOf(std::initializer_list<int> b) {
    std::string out;
    for (int c : b) out += static_cast<char>(c);
    return out;
}

// Decodes with both paths and fails the test where they differ; the codec's result.
std::optional<Value> decodeBoth(const pbpack& pb, const std::string& bytes, const std::string& name,
                                const std::string& what) {
    std::optional<Value> mine = pb.unpack(bytes, name);
    std::optional<Value> lib = pb.unpackByLibrary(bytes, name);
    EXPECT_EQ(mine.has_value(), lib.has_value())
        << what << ": the codec and the library disagree on refusing";
    // The records can be compared only when both paths accepted the body. If both refused, the
    // equal verdicts are the whole result, and the caller sees an empty optional.
    if (mine && lib) {
        EXPECT_EQ(valueDiff(*mine, *lib), "") << what;
    }
    return mine;
}

// The record with its keys set in the reverse order.
Value reversed(const Value& record) {
    // Reverses the top level alone; nested tables keep their order. Keys are turned into text, so
    // this suits records with named keys, not lists.
    std::vector<std::pair<std::string, Value>> entries;
    for (const auto& e : *record.table()) entries.emplace_back(e.key.toString(), e.value);
    Value out = Value::newTable();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) out.set(it->first, it->second);
    return out;
}

TEST(PbCodec, SampleOfEveryMessageTypeRoundTripsAsTheLibraryDoes) {
    for (const std::string& file : {kGameSchema, kKindsSchema}) {
        pbpack pb;
        ASSERT_TRUE(pb.initFile(file)) << file;
        const std::vector<std::string> names = oracle::messageNames(oracle::readFile(file));
        // Without this check an empty or wrongly read schema would let the loop below run zero
        // times and the test pass without testing anything.
        ASSERT_GT(names.size(), 5u) << file;
        std::vector<std::string> leftToLibrary;
        for (const std::string& name : names) {
            const google::protobuf::Descriptor* d = pb.find(name);
            ASSERT_NE(d, nullptr) << name;
            // Types the compiled tables do not cover are gathered here and compared with a fixed
            // list further down, so a type that silently falls back to the library makes the test
            // fail.
            if (!pb.compiled(name)) leftToLibrary.push_back(name);
            for (uint32_t seed : {0u, 1u, 2u}) {
                const Value sample = oracle::sampleOf(d, 3, seed);
                const std::string what = name + " seed " + std::to_string(seed);
                const std::optional<std::string> lib = pb.packByLibrary(sample, name);
                ASSERT_TRUE(lib) << what;
                // Checked before the branch for types left to the library, so pack has to give the
                // right bytes for those as well, by whatever path it takes.
                EXPECT_EQ(pb.pack(sample, name), lib) << what << ": the bytes differ from the library's";
                if (!pb.compiled(name)) {
                    decodeBoth(pb, *lib, name, what);  // the library's own rules, on both paths
                    continue;
                }
                EXPECT_EQ(pb.pack(reversed(sample), name), lib) << what << ": fields go out in number order";
                const std::optional<Value> back = decodeBoth(pb, *lib, name, what);
                ASSERT_TRUE(back) << what;
                // Closes the circle: record to bytes, bytes to record and back to bytes. A field
                // lost or changed in decoding would show here even if both decoders lost it.
                EXPECT_EQ(pb.pack(*back, name), lib)
                    << what << ": the decoded record encodes to the same bytes";
            }
        }
        if (file == kGameSchema) {
            EXPECT_TRUE(leftToLibrary.empty()) << "every game message takes the tables; left out: "
                                               << (leftToLibrary.empty() ? "" : leftToLibrary.front());
        } else {
            // Sorted so that the comparison does not depend on the order in which the schema lists
            // its messages.
            std::sort(leftToLibrary.begin(), leftToLibrary.end());
            EXPECT_EQ(leftToLibrary, (std::vector<std::string>{"Kinds.HoldsMap", "Kinds.WithMap",
                                                               "Kinds.WithMap.CountsEntry", "Kinds.WithOneof",
                                                               "Kinds3.Plain"}));
        }
    }
}

TEST(PbCodec, MalformedBodiesGetTheLibrarysVerdict) {
    KindsSchema k;
    // Nine bytes that each say another follows. A varint may have ten bytes at most, so one
    // closing byte after these is still valid, while an eleventh byte is not.
    const std::string ff9 = std::string(9, '\xFF');
    // A string of length one holding a zero byte. Adding the literal "\0" to a std::string would
    // add nothing, because a literal counts as ending at the zero.
    const std::string zero(1, '\0');
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
        bool accepted;
    };
    // Several cases turn on exact bits. In the five-byte tag 88 80 80 80 10 the last byte adds
    // 2^32, which does not fit 32 bits, leaving 08: field 1 as a varint. The length 80 80 80 80 08
    // is 2^31. In the packed run 01 80 the second varint lacks its end; the byte after the run
    // would complete it, so a decoder that did not stop at the run's end would accept the body.
    const Case cases[] = {
        {"empty body", "Kinds.Scalars", "", true},
        {"truncated varint", "Kinds.Scalars", tag(1, 0) + "\x80", false},
        {"ten-byte varint", "Kinds.Scalars", tag(1, 0) + ff9 + "\x01", true},
        {"eleven-byte varint", "Kinds.Scalars", tag(1, 0) + ff9 + "\xFF\x01", false},
        {"truncated tag", "Kinds.Scalars", "\x80", false},
        {"five-byte tag wraps to field 1", "Kinds.Scalars", bytesOf({0x88, 0x80, 0x80, 0x80, 0x10, 0x05}),
         true},
        {"six-byte tag", "Kinds.Scalars", bytesOf({0x88, 0x80, 0x80, 0x80, 0x80, 0x00, 0x05}), false},
        {"length past the end", "Kinds.Scalars", tag(15, 2) + "\x05" + "ab", false},
        {"length of five bytes over 2 GiB", "Kinds.Scalars",
         tag(15, 2) + bytesOf({0x80, 0x80, 0x80, 0x80, 0x08}), false},
        {"fixed32 cut short", "Kinds.Scalars", tag(7, 5) + "\x01\x02", false},
        {"fixed64 cut short", "Kinds.Scalars", tag(8, 1) + "\x01\x02\x03\x04", false},
        {"nested message past its parent", "Kinds.Node",
         field(1, tag(1, 2) + "\x05") + tag(2, 0) + "\x01\x10\x02", false},
        {"nested message past the end", "Kinds.Lists", tag(13, 2) + "\x03" + tag(1, 0), false},
        {"wrong wire type is skipped", "Kinds.Scalars", tag(1, 5) + "\x01\x02\x03\x04" + tag(15, 0) + "\x07",
         true},
        {"message field as a varint is skipped", "Kinds.Node", tag(1, 0) + "\x05" + tag(2, 0) + "\x03", true},
        {"wire type 6", "Kinds.Scalars", tag(1, 6), false},
        {"wire type 7", "Kinds.Scalars", tag(1, 7), false},
        {"tag 0", "Kinds.Scalars", tag(1, 0) + "\x01" + std::string(1, '\0'), false},
        {"field number 0", "Kinds.Scalars", tag(0, 2) + zero, false},
        {"end group at the top", "Kinds.Scalars", tag(1, 4), false},
        {"end group inside a message", "Kinds.Node", field(1, tag(3, 4)), false},
        {"unknown group is skipped", "Kinds.Scalars",
         tag(99, 3) + tag(1, 0) + "\x01" + tag(99, 4) + tag(1, 0) + "\x02", true},
        {"group closed by another number", "Kinds.Scalars", tag(99, 3) + tag(98, 4), false},
        {"group never closed", "Kinds.Scalars", tag(99, 3) + tag(1, 0) + "\x01", false},
        {"group closing outside its message", "Kinds.Node", field(1, tag(7, 3)) + tag(7, 4), false},
        {"invalid UTF-8 in a proto2 string is kept", "Kinds.Scalars", field(15, "\xC3\x28\xFF"), true},
        {"invalid UTF-8 in a proto3 string", "Kinds3.Plain", field(3, "\xC3\x28"), false},
        {"packed fixed run of a wrong length", "Kinds.Lists", field(5, "\x01\x02\x03"), false},
        {"packed varint cut by its run", "Kinds.Lists", field(1, "\x01\x80") + tag(2, 0) + "\x01", false},
        {"packed run past the end", "Kinds.Lists", tag(1, 2) + "\x04\x01", false},
        {"unknown field past the end", "Kinds.Scalars", field(50, "abc").substr(0, 4), false},
        {"number beyond the dense lookup", "Kinds.Sparse",
         tag(100000, 0) + "\x07" + tag(99999, 0) + "\x01" + field(1000, "b"), true},
        {"required field missing", "Kinds.Required", tag(1, 0) + "\x01", false},
        {"required field missing below", "Kinds.Required",
         tag(1, 0) + "\x01" + tag(4, 0) + "\x01" + field(3, tag(4, 0) + "\x02"), false},
        {"required enum with a number the enum lacks", "Kinds.Required",
         tag(1, 0) + "\x01" + tag(4, 0) + "\x09", false},
        {"required field given by a later copy of its message", "Kinds.Required",
         tag(1, 0) + "\x01" + tag(4, 0) + "\x01" + field(2, tag(4, 0) + "\x02") +
             field(2, tag(1, 0) + "\x05"),
         true},
        {"game reply with an empty record", "ProtoGame.RspUserLogin", field(1, "") + field(32, ""), true},
        {"game reply cut inside a hero", "ProtoGame.RspUserLogin",
         field(32, tag(1, 0) + "\x05" + tag(2, 0) + "\x06").substr(0, 5), false},
    };
    pbpack game;
    ASSERT_TRUE(game.initFile(kGameSchema));
    for (const Case& c : cases) {
        // The game's messages and the test kinds live in separate schemas, so the type's prefix
        // decides which pbpack can know it.
        const pbpack& pb = std::string_view(c.type).starts_with("ProtoGame.") ? game : k.pb;
        const std::optional<Value> got = decodeBoth(pb, c.bytes, c.type, c.name);
        // decodeBoth has already checked that the two paths agree; this checks that what they
        // agree on is the verdict written in the table.
        EXPECT_EQ(got.has_value(), c.accepted) << c.name;
    }
    // Guards the meaning of the UTF-8 case: the proto3 type is not handled by the compiled tables,
    // so its refusal comes from the library and says nothing about the codec's own text handling.
    EXPECT_FALSE(k.pb.compiled("Kinds3.Plain")) << "the proto3 case above went through the library";
}

TEST(PbCodec, EquivalentWireFormsDecodeAlike) {
    KindsSchema k;
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
        // The record both paths must give. Fields that were not sent are absent from it, not
        // present with a default.
        Value want;
    };
    // In the merge case the first copy of child sets value 1, the second adds an inner child with
    // value 2, and the third sets value 3, so the inner child survives and 3 replaces 1. In the
    // widths case s32 and s64 are zigzag coded, so 3 reads as -2 and 4 as 2, and an unsigned
    // 64-bit field with all bits set comes back as -1, since the record holds signed 64-bit
    // integers.
    const Case cases[] = {
        {"packed and unpacked runs both read, appended in wire order", "Kinds.Lists",
         tag(1, 0) + "\x01" + field(1, "\x02\x03") + tag(2, 0) + "\x04" + field(2, "\x05\x06"),
         Value::record({{"i32", Value::list({Value(1), Value(2), Value(3)})},
                        {"i64", Value::list({Value(4), Value(5), Value(6)})}})},
        {"an empty packed run sets nothing", "Kinds.Lists", field(1, ""), Value::newTable()},
        {"enum numbers the enum lacks are dropped", "Kinds.Lists",
         field(8, "\x01\x07\x02") + tag(9, 0) + "\x08" + field(9, "\x09"),
         Value::record({{"colours", Value::list({Value(1), Value(2)})}})},
        {"a negative enum number", "Kinds.Scalars", tag(12, 0) + varint(uint64_t(-3)),
         Value::record({{"colour", Value(-3)}})},
        {"the last of a repeated singular scalar wins", "Kinds.Scalars",
         tag(1, 0) + "\x01" + tag(1, 0) + "\x02" + field(15, "a") + field(15, "b"),
         Value::record({{"i32", Value(2)}, {"text", Value("b")}})},
        {"a repeated singular message merges", "Kinds.Node",
         field(1, tag(2, 0) + "\x01") + field(1, field(1, tag(2, 0) + "\x02")) + field(1, tag(2, 0) + "\x03"),
         Value::record({{"child", Value::record({{"child", Value::record({{"value", Value(2)}})},
                                                 {"value", Value(3)}})}})},
        {"fields out of order come back in number order", "Kinds.Scalars",
         field(16, "z") + tag(3, 0) + "\x07" + tag(1, 0) + "\x01",
         Value::record({{"i32", Value(1)}, {"u32", Value(7)}, {"blob", Value("z")}})},
        {"widths and signs", "Kinds.Scalars",
         tag(1, 0) + varint(uint64_t(-1)) + tag(2, 0) + varint(uint64_t(1) << 40) + tag(3, 0) +
             varint(0xFFFFFFFF) + tag(4, 0) + varint(~uint64_t{0}) + tag(5, 0) + "\x03" + tag(6, 0) + "\x04" +
             tag(7, 5) + "\xFF\xFF\xFF\xFF" + tag(10, 1) + std::string(8, '\xFF') + tag(11, 0) + "\x02",
         Value::record({{"i32", Value(-1)},
                        {"i64", Value(int64_t(1) << 40)},
                        {"u32", Value(int64_t(0xFFFFFFFF))},
                        {"u64", Value(-1)},
                        {"s32", Value(-2)},
                        {"s64", Value(2)},
                        {"f32", Value(int64_t(0xFFFFFFFF))},
                        {"sf64", Value(-1)},
                        {"flag", Value(true)}})},
        {"an int32 sent as a 64-bit varint keeps its low 32 bits", "Kinds.Scalars",
         tag(1, 0) + varint((uint64_t(5) << 32) | 7), Value::record({{"i32", Value(7)}})},
    };
    for (const Case& c : cases) {
        const std::optional<Value> got = decodeBoth(k.pb, c.bytes, c.type, c.name);
        // Stops the test on a refusal, as the next line reads the record inside the optional.
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(valueDiff(*got, c.want), "") << c.name;
    }
}

// A chain of Kinds.Node `levels` messages below the top one, the innermost ending in `tail`.
std::string nodeChain(int levels, const std::string& tail = {}) {
    // The innermost message holds value 1, the bytes 10 01, followed by the tail. Each turn of the
    // loop wraps the body as field 1 of a further message, so nodeChain(1) is 0A 02 10 01 and
    // there are levels + 1 messages in all.
    std::string body = tag(2, 0) + "\x01" + tail;
    for (int i = 0; i < levels; ++i) body = field(1, body);
    return body;
}

// Unknown groups `levels` deep inside a Kinds.Scalars.
std::string groupChain(int levels) {
    std::string body;
    // Each turn puts a start and an end tag of the same number around what is there. Field 40 is
    // not in the schema, so the decoder has to follow the nesting merely to find where the unknown
    // field ends.
    for (int i = 0; i < levels; ++i) body = tag(40, 3) + body + tag(40, 4);
    return body;
}

TEST(PbCodec, NestingStopsBelowAHundredLevels) {
    KindsSchema k;
    // The top message does not count, so 100 levels below it are the most that pass. The mixed
    // chains further down show that messages and groups share one count: 60 + 40 is accepted and
    // 60 + 41 is not.
    EXPECT_TRUE(decodeBoth(k.pb, nodeChain(100), "Kinds.Node", "100 nested messages"));
    EXPECT_FALSE(decodeBoth(k.pb, nodeChain(101), "Kinds.Node", "101 nested messages"));
    EXPECT_TRUE(decodeBoth(k.pb, groupChain(100), "Kinds.Scalars", "100 nested groups"));
    EXPECT_FALSE(decodeBoth(k.pb, groupChain(101), "Kinds.Scalars", "101 nested groups"));
    EXPECT_TRUE(
        decodeBoth(k.pb, nodeChain(60, groupChain(40)), "Kinds.Node", "60 messages around 40 groups"));
    EXPECT_FALSE(
        decodeBoth(k.pb, nodeChain(60, groupChain(41)), "Kinds.Node", "60 messages around 41 groups"));

    // What decodes encodes again; a record nested deeper than anything can decode is refused, and so is a
    // record that holds itself, where the reflection path would recurse until the stack ran out.
    const Value deepest = *k.pb.unpack(nodeChain(100), "Kinds.Node");
    EXPECT_EQ(k.pb.pack(deepest, "Kinds.Node"), nodeChain(100));
    // One more record around the deepest makes 101 levels. Packing it would give bytes that unpack
    // refuses, so pack turns it down itself.
    EXPECT_FALSE(k.pb.pack(Value::record({{"child", deepest}}), "Kinds.Node"));
    Value loop = Value::record({{"value", Value(1)}});
    // Tables are shared, not copied, so after this the record contains itself and following child
    // never ends. The depth limit is what stops pack here. packByLibrary is left out, as it has no
    // such stop.
    loop.set("child", loop);
    EXPECT_FALSE(k.pb.pack(loop, "Kinds.Node"));
    loop.erase("child");  // break the cycle so the table is freed
}

TEST(PbCodec, RecordsThatDoNotFitAreRefusedAsTheLibraryRefusesThem) {
    KindsSchema k;
    const double nan = std::nan("");
    struct Case {
        const char* name;
        const char* type;
        Value record;
        bool packs;
    };
    // The numbers sit at the edges of their types: 9223372036854775808.0 is 2^63, one above the
    // largest int64, 2^31 is one above the largest int32, and 2^32 is one above the largest
    // uint32. Whole doubles such as 3.0 are accepted for integers and fractions are not. Negative
    // numbers are refused for 32-bit unsigned fields but wrap for 64-bit ones, because a record
    // has no other way to hold values above the int64 range.
    const Case cases[] = {
        {"text into an int", "Kinds.Scalars", Value::record({{"i32", Value("1")}}), false},
        {"fraction into an int", "Kinds.Scalars", Value::record({{"i64", Value(0.5)}}), false},
        {"NaN into an int", "Kinds.Scalars", Value::record({{"i64", Value(nan)}}), false},
        {"2^63 into an int64", "Kinds.Scalars", Value::record({{"i64", Value(9223372036854775808.0)}}), false},
        {"over int32", "Kinds.Scalars", Value::record({{"sf32", Value(int64_t(1) << 31)}}), false},
        {"negative into uint32", "Kinds.Scalars", Value::record({{"u32", Value(-1)}}), false},
        {"over uint32", "Kinds.Scalars", Value::record({{"f32", Value(int64_t(1) << 32)}}), false},
        {"enum over int32", "Kinds.Scalars", Value::record({{"colour", Value(int64_t(1) << 40)}}), false},
        {"number into a bool", "Kinds.Scalars", Value::record({{"flag", Value(1)}}), false},
        {"bool into a double", "Kinds.Scalars", Value::record({{"dbl", Value(true)}}), false},
        {"number into a text", "Kinds.Scalars", Value::record({{"text", Value(5)}}), false},
        {"scalar where a list goes", "Kinds.Lists", Value::record({{"i32", Value(5)}}), false},
        {"a list with a hole", "Kinds.Lists",
         [] {
             Value list = Value::list({Value(1), Value(2), Value(3)});
             // Setting the middle entry to an empty value leaves entries 1 and 3 with a gap
             // between them, which is no longer a list that can be sent.
             list.set(2, Value());
             return Value::record({{"i32", list}});
         }(),
         false},
        {"scalar in a list of messages", "Kinds.Lists", Value::record({{"items", Value::list({Value(1)})}}), false},
        {"table into a text", "Kinds.Scalars", Value::record({{"text", Value::newTable()}}), false},
        {"wrong kind one level down", "Kinds.Outer",
         Value::record({{"inner", Value::record({{"v", Value("x")}})}}), false},
        {"required field missing below", "Kinds.Required",
         Value::record({{"id", Value(1)}, {"colour", Value(0)}, {"more", Value::list({Value::record({{"id", Value(2)}})})}}),
         false},
        {"required enum given a number the enum lacks", "Kinds.Required",
         Value::record({{"id", Value(1)}, {"colour", Value(9)}}), false},
        {"whole double into an int", "Kinds.Scalars", Value::record({{"i32", Value(3.0)}, {"u64", Value(-0.0)}}),
         true},
        {"negative into uint64 wraps", "Kinds.Scalars", Value::record({{"u64", Value(-1)}, {"f64", Value(-2)}}), true},
        {"int into a float, double past float range", "Kinds.Scalars",
         Value::record({{"real", Value(2)}, {"dbl", Value(7)}}), true},
        {"enum numbers the enum lacks go out after every field", "Kinds.Lists",
         Value::record({{"plain_colours", Value::list({Value(8), Value(1), Value(-7)})},
                        {"colours", Value::list({Value(1), Value(9), Value(2)})},
                        {"i32", Value::list({Value(4)})}}),
         true},
        {"a singular enum number the enum lacks", "Kinds.Scalars",
         Value::record({{"colour", Value(-9)}, {"i32", Value(1)}, {"text", Value("t")}}), true},
        {"lists only of such numbers", "Kinds.Lists", Value::record({{"colours", Value::list({Value(5)})}}), true},
        {"an empty list and an empty message", "Kinds.Outer",
         Value::record({{"inners", Value::newTable()}, {"inner", Value::newTable()}}), true},
        {"a list part and other numbered keys name nothing", "Kinds.Scalars",
         [] {
             Value v = Value::record({{"i32", Value(1)}});
             // A numbered key cannot be a field's name. Entry 1 lands in the list part and entry 7
             // beyond it, so both places a table may keep such keys are covered.
             v.set(1, Value("x"));
             v.set(7, Value("y"));
             return v;
         }(),
         true},
        {"the request tags are not sent", "ProtoGame.ReqUserLogin",
         Value::record({{"enctype__", Value("pb")}, {"msgtype__", Value("ReqUserLogin")}, {"server", Value(3)}}),
         true},
    };
    // This pbpack logs into the same list as the one in k, so the comparison of lines below works
    // for either schema.
    pbpack game{LogHook{[&](LogHook::Level, std::string_view line) { k.lines.emplace_back(line); }}};
    ASSERT_TRUE(game.initFile(kGameSchema));
    for (const Case& c : cases) {
        const pbpack& pb = std::string_view(c.type).starts_with("ProtoGame.") ? game : k.pb;
        k.lines.clear();
        const std::optional<std::string> mine = pb.pack(c.record, c.type);
        // Copied before the list is emptied for the library's run; otherwise both sides of the
        // last check would be the same lines.
        const std::vector<std::string> myLines = k.lines;
        k.lines.clear();
        const std::optional<std::string> lib = pb.packByLibrary(c.record, c.type);
        EXPECT_EQ(mine.has_value(), c.packs) << c.name;
        // Compares the optionals, not just the bytes, so the check covers both outcomes: both
        // paths refuse, or both give identical bytes.
        EXPECT_EQ(mine, lib) << c.name << ": the codec and the library differ";
        EXPECT_EQ(myLines, k.lines) << c.name << ": the debug lines differ";
    }
}

TEST(PbCodec, KeysNamingNoFieldAreSkippedWithOneDebugLine) {
    KindsSchema k;
    // Two keys name real fields and three do not. Of those three, tag__ is skipped without a line,
    // while nope and items_of are each reported once; items_of also shows that a table under an
    // unknown key is not looked into.
    const Value record = Value::record({{"i32", Value(1)},
                                        {"nope", Value(2)},
                                        {"tag__", Value("x")},
                                        {"items_of", Value::newTable()},
                                        {"text", Value("t")}});
    const std::optional<std::string> bytes = k.pb.pack(record, "Kinds.Scalars");
    ASSERT_TRUE(bytes);
    // What remains is 08 01 7A 01 74: i32 with 1 and text with "t". The unknown keys leave no
    // bytes and do not make pack fail.
    EXPECT_EQ(*bytes, tag(1, 0) + "\x01" + field(15, "t"));
    EXPECT_EQ(k.lines, (std::vector<std::string>{"pb pack: Kinds.Scalars has no field nope",
                                                 "pb pack: Kinds.Scalars has no field items_of"}));
}

TEST(PbCodec, DecodedRecordsShareTheirKeysAndHoldOnlyWhatWasSent) {
    KindsSchema k;
    const std::string zero(1, '\0');
    // Sends one zero in list field 1, then two entries of field 13: the first has a text of length
    // 0, the second has no fields at all.
    const std::string body = tag(1, 0) + zero + field(13, tag(15, 2) + zero) + field(13, "");
    const std::optional<Value> a = k.pb.unpack(body, "Kinds.Lists");
    ASSERT_TRUE(a);
    // The two keys are i32 and items. A field counts as present because it was on the wire, not
    // because its value differs from the default.
    EXPECT_EQ(a->size(), 2u) << "a zero that was sent is there; the fields not sent are not, defaults or not";
    const Value items = a->getTable("items");
    ASSERT_EQ(items.len(), 2);
    // The first entry keeps its empty text, because a length of 0 was sent for it; the second
    // gives a table without keys. The list is read from index 1.
    EXPECT_EQ(valueDiff(items.getTable(1), Value::record({{"text", Value("")}})), "");
    EXPECT_EQ(items.getTable(2).size(), 0u);
}

}  // namespace
}  // namespace zq
