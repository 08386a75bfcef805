#pragma once
// pbpack: the protobuf front end. It registers the compiled schema (a FileDescriptorSet, tbin/cmd.pb) once
// with the protobuf library and encodes and decodes message bodies by full name; no generated classes. The
// bodies go through PbCodec, tables compiled from the registered schema that turn bytes straight into
// Value and back. The library's DynamicMessage path stays beside it, with the same results: it serves the
// few types the tables leave out, and it is the reference the tables are tested against.
//
// A decoded body is a Value table holding only the fields the body carries: integers of every width as
// Int (64-bit stay 64-bit), floats as Double, texts and bytes as String, bools as Bool, enums as their
// number, nested messages as tables and repeated fields as 1-based lists. Encoding takes the same shape;
// keys that name no field are skipped, keys ending in "__" (the request tags) silently.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/PbCodec.h"

namespace google::protobuf {
class DescriptorPool;
class Descriptor;
class DynamicMessageFactory;
class Message;
}  // namespace google::protobuf

namespace zq {

class pbpack {
public:
    explicit pbpack(LogHook log = {});
    ~pbpack();
    pbpack(const pbpack&) = delete;
    pbpack& operator=(const pbpack&) = delete;

    // Registers a serialized FileDescriptorSet. Once registered, later calls do nothing and answer true.
    // Bytes that do not form a schema leave the front end unregistered (a later init tries again).
    bool init(std::string_view descriptorSet);
    // Reads the schema file first; a missing file logs "failed to load protobuf description file:<path>".
    bool initFile(const std::string& path);
    bool registered() const { return pool_ != nullptr; }

    // Whether the schema defines the full name ("ProtoGame.ReqUserLogin"); false before registration.
    bool check(std::string_view fullName) const;
    const google::protobuf::Descriptor* find(std::string_view fullName) const;

    // The encoded body, or nothing when the record does not fit the message (wrong kinds, missing required
    // fields) or the schema is not registered ("pbpack not init" is logged).
    std::optional<std::string> pack(const Value& record, std::string_view fullName) const;
    // The decoded body, or nothing when it does not parse or the name is unknown.
    std::optional<Value> unpack(std::string_view bytes, std::string_view fullName) const;
    // Whether pack and unpack take the compiled tables for the full name (else the library path).
    bool compiled(std::string_view fullName) const { return codec_ && codec_->find(fullName); }

    // The same two through DynamicMessage and reflection.
    std::optional<std::string> packByLibrary(const Value& record, std::string_view fullName) const;
    std::optional<Value> unpackByLibrary(std::string_view bytes, std::string_view fullName) const;

    // The two halves of the library path, for callers that hold a message already.
    bool toMessage(const Value& record, google::protobuf::Message& out) const;
    static Value fromMessage(const google::protobuf::Message& msg);
    // A new empty message of the full name (owned by the caller), or nullptr.
    std::unique_ptr<google::protobuf::Message> newMessage(std::string_view fullName) const;

private:
    LogHook log_;
    std::unique_ptr<google::protobuf::DescriptorPool> pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
    std::unique_ptr<PbCodec> codec_;
};

}  // namespace zq
