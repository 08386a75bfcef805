// libFuzzer target of the body codec against the library: every input is decoded by the compiled tables and
// by the DynamicMessage path, which must agree on refusing it and on the record it gives; what both accept
// must encode to the same bytes either way, and those bytes must decode to the same record again.
//
// Input: the first two bytes pick a message type of the game schema or of the codec test schema, the rest is
// its body. Built and run by tools/fuzz.sh; ZQ_FUZZ_GEN names the folder holding tbin/cmd.pb and
// test/kinds.pb, and with ZQ_FUZZ_SEEDS naming a folder, start-up first writes a sample body of every type
// there, so that the run starts from bodies that parse.

#include <google/protobuf/stubs/logging.h>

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
    return 0;
}
