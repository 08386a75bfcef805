// libFuzzer target of the body codec against the library: every input is decoded by the compiled tables and
// by the DynamicMessage path, which must agree on refusing it and on the record it gives; what both accept
// must encode to the same bytes either way, and those bytes must decode to the same record again.
//
// The encoder also meets records that do not fit: a copy of the decoded record, changed by choices drawn
// from the input (keys dropped, reordered or added, values of other kinds, holes in lists), must get the same
// bytes or the same refusal from both paths.
//
// Input: the first two bytes pick a message type of the game schema or of the codec test schema, the rest is
// its body. Built and run by tools/fuzz.sh; ZQ_FUZZ_GEN names the folder holding tbin/cmd.pb and
// test/kinds.pb, and with ZQ_FUZZ_SEEDS naming a folder, start-up first writes a sample body of every type
// there, so that the run starts from bodies that parse.

#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/net/PbPack.h"
#include "tests/fuzz/CodecOracle.h"

namespace {

struct Schemas {
    zq::pbpack game, kinds;
    std::vector<std::pair<const zq::pbpack*, std::string>> types;
    Schemas() {
        const char* gen = std::getenv("ZQ_FUZZ_GEN");
        const std::string dir = gen ? gen : "build-fuzz/gen";
        for (auto [pb, file] :
             {std::pair{&game, dir + "/tbin/cmd.pb"}, std::pair{&kinds, dir + "/test/kinds.pb"}}) {
            if (!pb->initFile(file)) std::abort();
            for (const std::string& name : zq::oracle::messageNames(zq::oracle::readFile(file)))
                types.emplace_back(pb, name);
        }
    }
};

Schemas& schemas() {
    static Schemas s;
    return s;
}

// Choices drawn from the input's bytes, so that a run is repeatable.
class Draws {
public:
    explicit Draws(std::string_view bytes) {
        for (unsigned char c : bytes) state_ = (state_ ^ c) * 1099511628211ull;
    }
    uint32_t next(uint32_t n) {
        state_ ^= state_ >> 29;
        state_ *= 0xBF58476D1CE4E5B9ull;
        state_ ^= state_ >> 32;
        return static_cast<uint32_t>(state_ % n);
    }

private:
    uint64_t state_ = 1469598103934665603ull;
};

zq::Value otherKind(Draws& d) {
    switch (d.next(10)) {
        case 0:
            return zq::Value(1.5);
        case 1:
            return zq::Value(2.0);
        case 2:
            return zq::Value("text");
        case 3:
            return zq::Value(true);
        case 4:
            return zq::Value(int64_t{1} << 40);
        case 5:
            return zq::Value(-1);
        case 6:
            return zq::Value::newTable();
        case 7:
            return zq::Value(1e300);
        case 8:
            return zq::Value::list({zq::Value(3), zq::Value("x")});
        default:
            return zq::Value(INT64_MIN);
    }
}

// A copy of a record with a few changes; most of it stays as it was.
zq::Value perturbed(const zq::Value& v, Draws& d) {
    const zq::Table* t = v.table();
    if (!t) return d.next(12) == 0 ? otherKind(d) : v;
    std::vector<std::pair<zq::Value, zq::Value>> entries;
    for (const auto& e : *t) {
        if (d.next(16) == 0) continue;
        entries.emplace_back(e.key.toValue(), perturbed(e.value, d));
    }
    if (d.next(4) == 0) std::reverse(entries.begin(), entries.end());
    zq::Value out = zq::Value::newTable();
    for (auto& [key, value] : entries) out.set(key, value);
    if (d.next(16) == 0) out.set(d.next(2) ? "no_such_field" : "tag__", zq::Value(1));
    if (out.len() > 2 && d.next(8) == 0) out.set(out.len() / 2, zq::Value());  // a hole
    return out;
}

[[noreturn]] void differ(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "codec and library differ on %s: %s\n", name.c_str(), what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    google::protobuf::SetLogHandler(nullptr);  // its invalid UTF-8 complaints would flood the run
    Schemas& s = schemas();
    if (const char* dir = std::getenv("ZQ_FUZZ_SEEDS")) {
        for (size_t i = 0; i < s.types.size(); ++i) {
            const auto& [pb, name] = s.types[i];
            for (uint32_t seed : {0u, 1u}) {
                const std::optional<std::string> body =
                    pb->packByLibrary(zq::oracle::sampleOf(pb->find(name), 2, seed), name);
                if (!body) continue;
                std::ofstream out(
                    std::string(dir) + "/sample-" + std::to_string(i) + "-" + std::to_string(seed),
                    std::ios::binary);
                out << static_cast<char>(i & 0xFF) << static_cast<char>(i >> 8) << *body;
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const Schemas& s = schemas();
    const auto& [pb, name] = s.types[(data[0] | size_t{data[1]} << 8) % s.types.size()];
    const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::optional<zq::Value> mine = pb->unpack(body, name);
    const std::optional<zq::Value> lib = pb->unpackByLibrary(body, name);
    if (mine.has_value() != lib.has_value())
        differ(name, mine ? "only the codec accepts" : "only the library accepts");
    if (!mine) return 0;
    if (std::string d = zq::oracle::valueDiff(*mine, *lib); !d.empty()) differ(name, d);

    const std::optional<std::string> bytes = pb->pack(*mine, name);
    if (bytes != pb->packByLibrary(*lib, name)) differ(name, "the encoded bytes");
    // The types left to the library keep its own habits here (map entries in hash order), so only the
    // compiled ones are held to an exact return.
    if (!pb->compiled(name)) return 0;
    if (!bytes) differ(name, "a decoded record does not encode");
    const std::optional<zq::Value> again = pb->unpack(*bytes, name);
    if (!again || !zq::oracle::valueDiff(*again, *mine).empty()) differ(name, "decoding its own bytes");

    Draws draws(body);
    const zq::Value changed = perturbed(*mine, draws);
    if (pb->pack(changed, name) != pb->packByLibrary(changed, name))
        differ(name, "encoding a changed record");
    return 0;
}
