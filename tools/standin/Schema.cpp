/*
 * Turns protobuf bodies into JSON and back for message types known only at run time. Schema::load
 * builds a descriptor pool and two maps, id to name and name to id; until it has succeeded,
 * lookups find nothing. A lookup takes the id's name, puts a package chosen by id range and
 * direction before it, and asks the pool for that type. decodeRequest parses into a dynamic
 * message and walks it by reflection, while encode goes through protobuf's own JSON parser.
 * Descriptors handed out belong to the pool, so they last no longer than the loaded schema.
 */
#include "tools/standin/Schema.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <sstream>

namespace standin {
namespace pb = google::protobuf;
using nlohmann::json;

namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Padded base64, the form protobuf's JSON parser reads for bytes fields, so decoded values can be
// passed to encode again. "Man" gives "TWFu" and "Ma" gives "TWE=".
std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or more would be sign-extended and
        // spill into its neighbours' bits.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    // One or two bytes are left. For "M", v is 0x4D0000: its top six bits are 19 (T), the next six
    // 16 (Q), and two = signs fill the group.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Reads one element of a repeated field, or a singular field, for which index is ignored.
// Reflection aborts when a getter does not fit the field's C++ type or repetition, so both are
// tested before the call.
json scalarToJson(const pb::Message& m, const pb::Reflection* r, const pb::FieldDescriptor* f, int index) {
    const bool rep = f->is_repeated();
    using T = pb::FieldDescriptor;
    switch (f->cpp_type()) {
        case T::CPPTYPE_INT32:
            return rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f);
        case T::CPPTYPE_INT64:
            return rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f);
        case T::CPPTYPE_UINT32:
            return rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f);
        case T::CPPTYPE_UINT64:
            return rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f);
        case T::CPPTYPE_DOUBLE:
            return rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f);
        case T::CPPTYPE_FLOAT:
            return rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f);
        case T::CPPTYPE_BOOL:
            return rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f);
        case T::CPPTYPE_ENUM:
            return rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f);
        // string and bytes fields share a C++ type, so the declared type decides. Raw bytes need
        // not be UTF-8, and dumping such a JSON string throws by default.
        case T::CPPTYPE_STRING: {
            std::string s = rep ? r->GetRepeatedString(m, f, index) : r->GetString(m, f);
            return f->type() == T::TYPE_BYTES ? json(base64(s)) : json(std::move(s));
        }
        case T::CPPTYPE_MESSAGE:
            return messageToJson(rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f));
    }
    return nullptr;
}

// today_ends and todayEnds find the same field: the proto name is tried first, then json_name.
const pb::FieldDescriptor* fieldByJsonKey(const pb::Descriptor* type, const std::string& key) {
    if (const auto* f = type->FindFieldByName(key)) return f;
    for (int i = 0; i < type->field_count(); ++i)
        if (type->field(i)->json_name() == key) return type->field(i);
    return nullptr;
}

}  // namespace

json messageToJson(const pb::Message& message) {
    json out = json::object();
    const pb::Reflection* r = message.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    // ListFields leaves out unset fields and empty lists, and also zero values of proto3 fields
    // without presence, so a missing key means the default.
    r->ListFields(message, &fields);
    for (const auto* f : fields) {
        // Map fields count as repeated too, so this test must come first or they would come out as
        // lists of key and value pairs.
        if (f->is_map()) {
            json map = json::object();
            for (int i = 0; i < r->FieldSize(message, f); ++i) {
                json entry = messageToJson(r->GetRepeatedMessage(message, f, i));
                const json& key = entry["key"];
                // JSON object keys must be strings: a key of 7 becomes "7" through dump, while a
                // string key is taken as it is, since dump would add quotes.
                map[key.is_string() ? key.get<std::string>() : key.dump()] = entry["value"];
            }
            out[f->name()] = std::move(map);
        } else if (f->is_repeated()) {
            json list = json::array();
            for (int i = 0; i < r->FieldSize(message, f); ++i) list.push_back(scalarToJson(message, r, f, i));
            out[f->name()] = std::move(list);
        } else {
            out[f->name()] = scalarToJson(message, r, f, 0);
        }
    }
    return out;
}

// Walks the JSON beside the descriptor. If hero is a message without lvl, {"hero":{"lvl":3}}
// yields hero.lvl. Array positions are not part of the path, so two items with the same unknown
// key list it twice.
void collectUnknownFields(const json& fields, const pb::Descriptor* type, const std::string& prefix,
                          std::vector<std::string>& out) {
    if (!fields.is_object()) return;
    for (const auto& [key, value] : fields.items()) {
        const pb::FieldDescriptor* f = fieldByJsonKey(type, key);
        if (!f) {
            out.push_back(prefix + key);
            continue;
        }
        // Scalars have no keys below them, and a map's keys are data rather than field names.
        if (f->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE || f->is_map()) continue;
        if (value.is_array()) {
            for (const auto& item : value)
                collectUnknownFields(item, f->message_type(), prefix + key + ".", out);
        } else {
            collectUnknownFields(value, f->message_type(), prefix + key + ".", out);
        }
    }
}

// Works on locals until both files are accepted, so a failed load changes no member. A malformed
// table line costs only that line, but a duplicate id or name fails the whole load.
Status Schema::load(const std::string& descriptorFile, const std::string& msgidsFile, Logger& log) {
    auto bytes = readFile(descriptorFile);
    if (!bytes) return Status::fail("cannot read the descriptor set " + descriptorFile);
    pb::FileDescriptorSet set;
    if (!set.ParseFromString(*bytes)) return Status::fail("not a descriptor set: " + descriptorFile);
    auto pool = std::make_unique<pb::DescriptorPool>();
    // BuildFile needs the imports of a file to be in the pool already, so the set must list them
    // first, as protoc does.
    for (const auto& file : set.file())
        if (!pool->BuildFile(file))
            return Status::fail("descriptor set " + descriptorFile + ": bad file " + file.name());

    auto table = readFile(msgidsFile);
    if (!table) return Status::fail("cannot read the message-id table " + msgidsFile);
    std::map<std::uint32_t, std::string> names;
    std::map<std::string, std::uint32_t, std::less<>> ids;
    // Keeps the two maps inverse to each other. Derived replies pass through here too, so a table
    // that also lists such a reply itself is refused as a duplicate.
    auto add = [&](std::uint32_t id, const std::string& name) -> Status {
        if (!names.emplace(id, name).second)
            return Status::fail(fmt::format("message id {:#x} given to both {} and {}", id, names[id], name));
        if (!ids.emplace(name, id).second) return Status::fail("message name listed twice: " + name);
        return Status::ok();
    };
    std::istringstream lines(*table);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string idText, name, extra;
        if (!(words >> idText)) continue;
        std::uint32_t id = 0;
        try {
            std::size_t used = 0;
            // stoul stops at the first character that is not a hex digit, so used exposes trailing
            // text: 12zz ends after 2 of 4 characters. unsigned long may be wider than 32 bits,
            // hence the range test before the cast.
            unsigned long value = std::stoul(idText, &used, 16);
            if (used != idText.size() || value > 0xFFFFFFFFul) throw std::out_of_range("id");
            id = static_cast<std::uint32_t>(value);
        } catch (const std::exception&) {
            log.warn("{}:{}: skipped, not a hex message id: {}", msgidsFile, number, idText);
            continue;
        }
        if (!(words >> name) || (words >> extra)) {
            log.warn("{}:{}: skipped, expected an id and one name", msgidsFile, number);
            continue;
        }
        if (auto st = add(id, name); !st) return Status::fail(msgidsFile + ": " + st.message());
        // The line "01000001 ReqUserLogin" also registers 0x01001001 as RspUserLogin.
        if (!isPush(id) && name.starts_with("Req")) {
            if (auto st = add(id + kReplyOffset, replyName(name)); !st)
                return Status::fail(msgidsFile + ": " + st.message());
        }
    }

    pool_ = std::move(pool);
    factory_ = std::make_unique<pb::DynamicMessageFactory>(pool_.get());
    names_ = std::move(names);
    ids_ = std::move(ids);
    // The direction picks the package rule. A type that is not found is logged at debug level and
    // does not fail the load.
    for (const auto& [id, name] : names_) {
        bool incoming = !isPush(id) && name.starts_with("Req");
        if (!(incoming ? requestDescriptor(id) : outgoingDescriptor(id)))
            log.debug("message {} ({:#x}) has an id but no message in the schema yet", name, id);
    }
    return Status::ok();
}

std::optional<std::string> Schema::nameOf(std::uint32_t id) const {
    auto it = names_.find(id);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

// The map's std::less<> lets find compare a string_view without building a string.
std::optional<std::uint32_t> Schema::idOf(std::string_view name) const {
    auto it = ids_.find(name);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::string Schema::replyName(std::string_view requestName) {
    std::string name(requestName);
    if (name.starts_with("Req")) name.replace(0, 3, "Rsp");
    return name;
}

// Both ends of a range are exclusive, so 0x0A000000 and 0x0A000100 fall through to the last line.
// The trailing dot is needed because find appends the bare name.
std::string_view Schema::sendPackage(std::uint32_t id) {
    if (id > 0x01000000 && id < 0x0A000000) return "ProtoGame.";
    if (id > 0x00000D00 && id < 0x00000E00) return "ProtoTran.";
    if (id > 0x0A000000 && id < 0x0A000100) return "ProtoSNS.";
    if (id > 0x0A000100) return "ProtoRpt.";
    return "ProtoGame.";
}

// The reply to 0x00000D01 is 0x00001D01, which stays in ProtoTran. An id such as 0x0A001001 also
// lies in the ProtoRpt range, so the ProtoSNS test has to come before it.
std::string_view Schema::receivePackage(std::uint32_t id) {
    if (id > 0x10000000 && id < 0x1A00F000) return "ProtoGame.";
    if (id == 0x00001D01) return "ProtoTran.";
    if ((id > 0x0A001000 && id < 0x0A001100) || (id > 0x1A00F000 && id < 0x1A00F100)) return "ProtoSNS.";
    if ((id > 0x0A000100 && id < 0x0A00F100) || id > 0x1A00F100) return "ProtoRpt.";
    return "ProtoGame.";
}

// Null before the first load, for an id without a name, and for a name the pool does not hold in
// that package.
const pb::Descriptor* Schema::find(std::string_view package, std::uint32_t id) const {
    if (!pool_) return nullptr;
    auto name = nameOf(id);
    if (!name) return nullptr;
    return pool_->FindMessageTypeByName(std::string(package) + *name);
}

const pb::Descriptor* Schema::requestDescriptor(std::uint32_t id) const {
    return find(sendPackage(id), id);
}

const pb::Descriptor* Schema::outgoingDescriptor(std::uint32_t id) const {
    return find(receivePackage(id), id);
}

// error must not be null, since each failure writes to it.
std::optional<json> Schema::decodeRequest(std::uint32_t id, std::string_view body, std::string* error) const {
    const pb::Descriptor* type = requestDescriptor(id);
    if (!type) {
        *error = fmt::format("no message {}{} in the schema", sendPackage(id), nameOf(id).value_or("?"));
        return std::nullopt;
    }
    std::unique_ptr<pb::Message> message(factory_->GetPrototype(type)->New());
    // Fails on malformed bytes and also when a proto2 required field is absent.
    if (!message->ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        *error = fmt::format("body of {} does not decode ({} bytes)", type->full_name(), body.size());
        return std::nullopt;
    }
    return messageToJson(*message);
}

// unknown may be null but error may not. Unknown keys are gathered before the conversion, so they
// are reported even if a later step fails.
std::optional<std::string> Schema::encode(std::uint32_t id, const json& fields,
                                          std::vector<std::string>* unknown, std::string* error) const {
    const pb::Descriptor* type = outgoingDescriptor(id);
    if (!type) {
        *error = fmt::format("no message {}{} in the schema", receivePackage(id), nameOf(id).value_or("?"));
        return std::nullopt;
    }
    // Null stands for no fields. The conditional yields a temporary, which the const reference
    // keeps alive to the end of the function.
    const json& object = fields.is_null() ? json::object() : fields;
    if (!object.is_object()) {
        *error = fmt::format("fields of {} are not a JSON object", type->full_name());
        return std::nullopt;
    }
    if (unknown) collectUnknownFields(object, type, "", *unknown);
    std::unique_ptr<pb::Message> message(factory_->GetPrototype(type)->New());
    pb::util::JsonParseOptions options;
    options.ignore_unknown_fields = true;
    // Invalid UTF-8 in a string is replaced instead of making dump throw.
    auto status = pb::util::JsonStringToMessage(object.dump(-1, ' ', false, json::error_handler_t::replace),
                                                message.get(), options);
    if (!status.ok()) {
        *error = fmt::format("{} from JSON: {}", type->full_name(), status.ToString());
        return std::nullopt;
    }
    // JSON can convert cleanly and still leave required fields unset; testing here lets the error
    // name them.
    if (!message->IsInitialized()) {
        *error = fmt::format("{} lacks required fields: {}", type->full_name(),
                             message->InitializationErrorString());
        return std::nullopt;
    }
    return message->SerializeAsString();
}

}  // namespace standin
