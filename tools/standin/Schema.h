// What the server knows of the protocol, all read from files at start: the compiled descriptor set
// (tbin/cmd.pb) and the message-id table (tbin/msgids.txt). Bodies are decoded into JSON objects keyed by
// the proto field names and encoded back from such objects, so the server follows the schema as it grows.
//
// Sections: message ids and names; packages; bodies.
#pragma once

#include "tools/standin/Log.h"
#include "tools/standin/Status.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

inline constexpr std::uint32_t kReplyOffset = 0x1000;
inline constexpr std::uint32_t kFirstPushId = 0x10000000;

class Schema {
public:
    // Both files are required; a message id whose message the descriptor set lacks is only warned about,
    // because the schema and the id table grow at different paces.
    Status load(const std::string& descriptorFile, const std::string& msgidsFile, Logger& log);

    // ---- Message ids and names ------------------------------------------------------------------------
    // Listed requests and pushes, and every listed request's reply (id + 0x1000, Rsp for Req).
    std::optional<std::string> nameOf(std::uint32_t id) const;
    std::optional<std::uint32_t> idOf(std::string_view name) const;
    static bool isPush(std::uint32_t id) { return id >= kFirstPushId; }
    static std::string replyName(std::string_view requestName);

    // ---- Packages -------------------------------------------------------------------------------------
    // The package a request body is encoded in by the sender, and the one a received id is decoded in.
    static std::string_view sendPackage(std::uint32_t id);
    static std::string_view receivePackage(std::uint32_t id);

    // ---- Bodies ---------------------------------------------------------------------------------------
    // Decodes a request body (by the send rule) into its set fields. Bytes fields come out as base64.
    std::optional<nlohmann::json> decodeRequest(std::uint32_t id, std::string_view body,
                                                std::string* error) const;
    // Encodes a reply or push (by the receive rule) from a JSON object; keys the message does not have are
    // ignored and listed in unknown as dotted paths.
    std::optional<std::string> encode(std::uint32_t id, const nlohmann::json& fields,
                                      std::vector<std::string>* unknown, std::string* error) const;
    // The message a received id names, or null.
    const google::protobuf::Descriptor* requestDescriptor(std::uint32_t id) const;
    const google::protobuf::Descriptor* outgoingDescriptor(std::uint32_t id) const;

private:
    const google::protobuf::Descriptor* find(std::string_view package, std::uint32_t id) const;

    std::unique_ptr<google::protobuf::DescriptorPool> pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
    std::map<std::uint32_t, std::string> names_;
    std::map<std::string, std::uint32_t, std::less<>> ids_;
};

// Converts a message's set fields to JSON (int64 as numbers, enums as numbers, maps as objects).
nlohmann::json messageToJson(const google::protobuf::Message& message);
// Keys of a JSON object that the message type has no field for, as dotted paths.
void collectUnknownFields(const nlohmann::json& fields, const google::protobuf::Descriptor* type,
                          const std::string& prefix, std::vector<std::string>& out);

}  // namespace standin
