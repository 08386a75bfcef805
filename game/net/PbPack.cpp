/*
 * Turns records into protobuf bodies and back for message types named at run time. A serialized
 * descriptor set is loaded once into a descriptor pool, from which the compiled codec and the
 * dynamic message factory are both made; a non-null pool_ marks the object as ready. Packing and
 * unpacking first ask the codec for a table of the type and otherwise go through a dynamic
 * message, which toMessage fills by way of putOne and fromMessage reads by way of scalarOf and
 * repeatedOf. Both directions recurse through nested messages. Conversions report failure by an
 * empty optional or false, so a half-built result never reaches the caller of pack or unpack.
 */
#include "game/net/PbPack.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <fstream>
#include <sstream>

namespace zq {

namespace pb = google::protobuf;
using FD = pb::FieldDescriptor;

namespace {

// Reads one singular field; a nested message recurses through fromMessage. The string getter
// returns either the field's own storage or scratch, which the caller shares between fields, so
// what scratch holds lasts only until the next string read.
Value scalarOf(const pb::Message& m, const pb::Reflection& r, const FD* f, std::string& scratch) {
    switch (f->cpp_type()) {
        case FD::CPPTYPE_INT32:
            return Value(r.GetInt32(m, f));
        case FD::CPPTYPE_INT64:
            return Value(r.GetInt64(m, f));
        case FD::CPPTYPE_UINT32:
            return Value(r.GetUInt32(m, f));
        case FD::CPPTYPE_UINT64:
            // Int is signed, so values above INT64_MAX keep their bits and come out negative:
            // 18446744073709551615 reads as -1. putOne casts the same way back, so the number
            // survives a round trip.
            return Value(static_cast<int64_t>(r.GetUInt64(m, f)));
        case FD::CPPTYPE_DOUBLE:
            return Value(r.GetDouble(m, f));
        case FD::CPPTYPE_FLOAT:
            // Widening is exact: a float field set to 0.1 shows up as about 0.100000001490116, and
            // narrowing it again gives the same float.
            return Value(static_cast<double>(r.GetFloat(m, f)));
        case FD::CPPTYPE_BOOL:
            return Value(r.GetBool(m, f));
        case FD::CPPTYPE_ENUM:
            return Value(r.GetEnumValue(m, f));
        case FD::CPPTYPE_STRING:
            return Value(std::string_view(r.GetStringReference(m, f, &scratch)));
        case FD::CPPTYPE_MESSAGE:
            return pbpack::fromMessage(r.GetMessage(m, f));
    }
    // Every cpp type returns inside the switch; this only gives the function an end.
    return Value();
}

// Appends in wire order, so protobuf index 0 becomes list item 1. A map field also arrives here,
// as repeated entry messages, and yields a list of tables with the fields key and value.
Value repeatedOf(const pb::Message& m, const pb::Reflection& r, const FD* f, int n, std::string& scratch) {
    Value list = Value::newTable(static_cast<size_t>(n), 0);
    Table& t = *list.table();
    for (int i = 0; i < n; ++i) {
        switch (f->cpp_type()) {
            case FD::CPPTYPE_INT32:
                t.push(Value(r.GetRepeatedInt32(m, f, i)));
                break;
            case FD::CPPTYPE_INT64:
                t.push(Value(r.GetRepeatedInt64(m, f, i)));
                break;
            case FD::CPPTYPE_UINT32:
                t.push(Value(r.GetRepeatedUInt32(m, f, i)));
                break;
            case FD::CPPTYPE_UINT64:
                t.push(Value(static_cast<int64_t>(r.GetRepeatedUInt64(m, f, i))));
                break;
            case FD::CPPTYPE_DOUBLE:
                t.push(Value(r.GetRepeatedDouble(m, f, i)));
                break;
            case FD::CPPTYPE_FLOAT:
                t.push(Value(static_cast<double>(r.GetRepeatedFloat(m, f, i))));
                break;
            case FD::CPPTYPE_BOOL:
                t.push(Value(r.GetRepeatedBool(m, f, i)));
                break;
            case FD::CPPTYPE_ENUM:
                t.push(Value(r.GetRepeatedEnumValue(m, f, i)));
                break;
            case FD::CPPTYPE_STRING:
                t.push(Value(std::string_view(r.GetRepeatedStringReference(m, f, i, &scratch))));
                break;
            case FD::CPPTYPE_MESSAGE:
                t.push(pbpack::fromMessage(r.GetRepeatedMessage(m, f, i)));
                break;
        }
    }
    return list;
}

// One element of a field: set (single) or add (repeated).
bool putOne(const pbpack& self, pb::Message& m, const pb::Reflection& r, const FD* f, const Value& v,
            bool add) {
    // False means the value does not fit the field, by kind or by range, and the callers then give
    // up on the whole record.
    switch (f->cpp_type()) {
        case FD::CPPTYPE_INT32:
        case FD::CPPTYPE_INT64:
        case FD::CPPTYPE_UINT32:
        case FD::CPPTYPE_UINT64:
        case FD::CPPTYPE_ENUM: {
            // 3.0 passes and is stored as 3; 3.5 and NaN are refused rather than rounded.
            if (!PbCodec::isWhole(v)) return false;
            const int64_t i = v.asInt();
            switch (f->cpp_type()) {
                case FD::CPPTYPE_INT32:
                    // Tested before the cast, which would otherwise turn 2147483648 into
                    // -2147483648.
                    if (i < INT32_MIN || i > INT32_MAX) return false;
                    add ? r.AddInt32(&m, f, static_cast<int32_t>(i))
                        : r.SetInt32(&m, f, static_cast<int32_t>(i));
                    return true;
                case FD::CPPTYPE_UINT32:
                    // Without the lower bound -1 would be sent as 4294967295.
                    if (i < 0 || i > static_cast<int64_t>(UINT32_MAX)) return false;
                    add ? r.AddUInt32(&m, f, static_cast<uint32_t>(i))
                        : r.SetUInt32(&m, f, static_cast<uint32_t>(i));
                    return true;
                case FD::CPPTYPE_INT64:
                    add ? r.AddInt64(&m, f, i) : r.SetInt64(&m, f, i);
                    return true;
                case FD::CPPTYPE_UINT64:
                    // No sign test here: a negative Int stands for the upper half of the range, as
                    // scalarOf delivers it, so -1 becomes 18446744073709551615.
                    add ? r.AddUInt64(&m, f, static_cast<uint64_t>(i))
                        : r.SetUInt64(&m, f, static_cast<uint64_t>(i));
                    return true;
                default:
                    // Only enums are left for this branch, since the outer case admits just five
                    // types. The number is bounded by int32, not by the names the enum declares.
                    if (i < INT32_MIN || i > INT32_MAX) return false;
                    add ? r.AddEnumValue(&m, f, static_cast<int>(i))
                        : r.SetEnumValue(&m, f, static_cast<int>(i));
                    return true;
            }
        }
        case FD::CPPTYPE_DOUBLE:
        case FD::CPPTYPE_FLOAT: {
            // Whole and fractional numbers both fit. A float field keeps about 24 significant
            // bits, so 16777217 is stored as 16777216.
            if (!v.isNumber()) return false;
            const double d = v.asNumber();
            if (f->cpp_type() == FD::CPPTYPE_DOUBLE)
                add ? r.AddDouble(&m, f, d) : r.SetDouble(&m, f, d);
            else
                add ? r.AddFloat(&m, f, static_cast<float>(d)) : r.SetFloat(&m, f, static_cast<float>(d));
            return true;
        }
        case FD::CPPTYPE_BOOL:
            if (!v.isBool()) return false;
            add ? r.AddBool(&m, f, v.asBool()) : r.SetBool(&m, f, v.asBool());
            return true;
        // This cpp type covers string and bytes fields alike.
        case FD::CPPTYPE_STRING:
            if (!v.isString()) return false;
            add ? r.AddString(&m, f, std::string(v.str())) : r.SetString(&m, f, std::string(v.str()));
            return true;
        case FD::CPPTYPE_MESSAGE:
            if (!v.isTable()) return false;
            // The submessage exists before it is filled, so an empty table still marks the field
            // as present. If filling fails, the partial submessage stays in m.
            return self.toMessage(v, add ? *r.AddMessage(&m, f) : *r.MutableMessage(&m, f));
    }
    return false;
}

}  // namespace

pbpack::pbpack(LogHook log) : log_(std::move(log)) {}
pbpack::~pbpack() {
    // Messages made by the factory must die before it; callers own theirs, so only the order here matters.
    codec_.reset();
    // The factory's prototypes are built on descriptors the pool owns, so it goes first.
    factory_.reset();
    pool_.reset();
}

// The first successful call wins: later ones return true without looking at their argument. After
// a failure pool_ is still null, so init can be tried again.
bool pbpack::init(std::string_view descriptorSet) {
    if (pool_) return true;
    pb::FileDescriptorSet set;
    if (!set.ParseFromArray(descriptorSet.data(), static_cast<int>(descriptorSet.size()))) {
        log_.error("protobuf description does not parse");
        return false;
    }
    auto pool = std::make_unique<pb::DescriptorPool>();
    for (const auto& file : set.file()) {
        // BuildFile resolves imports against files already in the pool, so the set must list each
        // file after those it depends on.
        if (!pool->BuildFile(file)) {
            log_.error("protobuf description file does not build: " + file.name());
            return false;
        }
    }
    std::vector<const pb::FileDescriptor*> files;
    for (const auto& file : set.file()) files.push_back(pool->FindFileByName(file.name()));
    codec_ = std::make_unique<PbCodec>(files, log_);
    // Published only once every file has built. Moving the pointer leaves the descriptors where
    // they are, so those handed to the codec above are unaffected.
    pool_ = std::move(pool);
    factory_ = std::make_unique<pb::DynamicMessageFactory>(pool_.get());
    // Prototypes come from the loaded descriptors, not from message classes linked into the
    // program.
    factory_->SetDelegateToGeneratedFactory(false);
    return true;
}

bool pbpack::initFile(const std::string& path) {
    if (pool_) return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    if (in) bytes << in.rdbuf();
    // The emptiness test matters: zero bytes parse as a valid set with no files, so init would
    // succeed with no types and block a later load.
    if (!in || bytes.str().empty()) {
        log_.error("failed to load protobuf description file:" + path);
        return false;
    }
    return init(bytes.str());
}

// Null both for an unknown name and before init.
const pb::Descriptor* pbpack::find(std::string_view fullName) const {
    return pool_ ? pool_->FindMessageTypeByName(std::string(fullName)) : nullptr;
}

bool pbpack::check(std::string_view fullName) const {
    return find(fullName) != nullptr;
}

std::unique_ptr<pb::Message> pbpack::newMessage(std::string_view fullName) const {
    const pb::Descriptor* d = find(fullName);
    if (!d) return nullptr;
    // A descriptor was found, so init has finished and factory_ is set. The prototype stays with
    // the factory; the new message belongs to the caller.
    return std::unique_ptr<pb::Message>(factory_->GetPrototype(d)->New());
}

// Absent fields get no key at all, so an empty repeated field is missing rather than an empty
// list, and a message with nothing set gives an empty table.
Value pbpack::fromMessage(const pb::Message& m) {
    const pb::Reflection& r = *m.GetReflection();
    std::vector<const FD*> fields;
    r.ListFields(m, &fields);  // present fields only, by field number
    Value out = Value::newTable(0, fields.size());
    Table& t = *out.table();
    std::string scratch;
    for (const FD* f : fields) {
        if (f->is_repeated())
            t.set(KeyRef(f->name()), repeatedOf(m, r, f, r.FieldSize(m, f), scratch));
        else
            t.set(KeyRef(f->name()), scalarOf(m, r, f, scratch));
    }
    return out;
}

// Stops at the first value that does not fit and leaves m partly filled, so m is to be dropped on
// false. Missing required fields are not noticed here; packByLibrary tests for them afterwards.
bool pbpack::toMessage(const Value& record, pb::Message& m) const {
    const Table* t = record.table();
    if (!t) return false;
    const pb::Descriptor* d = m.GetDescriptor();
    const pb::Reflection& r = *m.GetReflection();
    for (const auto& [key, v] : *t) {
        if (key.isInt()) continue;  // a record's list part names no field
        const FD* f = d->FindFieldByName(std::string(key.text()));
        if (!f) {
            const std::string_view k = key.text();
            // The size test comes first because size() - 2 would wrap around for a one-letter key
            // and make substr throw.
            if (k.size() < 2 || k.substr(k.size() - 2) != "__")
                log_.debug(fmt::format("pb pack: {} has no field {}", d->full_name(), k));
            continue;
        }
        if (f->is_repeated()) {
            const Table* list = v.table();
            if (!list) {
                log_.debug(fmt::format("pb pack: {}.{} wants a list", d->full_name(), f->name()));
                return false;
            }
            const int64_t n = list->len();
            const auto& items = list->arrayPart();
            // items counts from 0 and records from 1, so a bad items[2] is logged as [3]. An empty
            // list adds nothing and the field stays absent.
            for (int64_t i = 0; i < n; ++i) {
                if (!putOne(*this, m, r, f, items[static_cast<size_t>(i)], true)) {
                    log_.debug(fmt::format("pb pack: {}.{}[{}] has the wrong kind", d->full_name(), f->name(),
                                           i + 1));
                    return false;
                }
            }
        } else if (!putOne(*this, m, r, f, v, false)) {
            // Numbers out of range end up here too. A fault in a nested record logs one line per
            // level, innermost first, the outer ones naming the field that holds the table.
            log_.debug(fmt::format("pb pack: {}.{} has the wrong kind ({})", d->full_name(), f->name(),
                                   v.typeName()));
            return false;
        }
    }
    return true;
}

std::optional<std::string> pbpack::pack(const Value& record, std::string_view fullName) const {
    if (!pool_) {
        log_.error("pbpack not init");
        return std::nullopt;
    }
    if (const PbMessage* type = codec_->find(fullName)) return codec_->encode(*type, record);
    return packByLibrary(record, fullName);
}

// Before init this falls through to the library path, where find gives null, so the result is
// empty without the error line pack writes.
std::optional<Value> pbpack::unpack(std::string_view bytes, std::string_view fullName) const {
    if (const PbMessage* type = codec_ ? codec_->find(fullName) : nullptr)
        return codec_->decode(*type, bytes);
    return unpackByLibrary(bytes, fullName);
}

std::optional<std::string> pbpack::packByLibrary(const Value& record, std::string_view fullName) const {
    if (!pool_) {
        log_.error("pbpack not init");
        return std::nullopt;
    }
    auto msg = newMessage(fullName);
    if (!msg || !toMessage(record, *msg)) return std::nullopt;
    // Has to precede serializing, which expects all required fields to be set. It covers nested
    // messages as well, and the error string lists the paths of the missing fields.
    if (!msg->IsInitialized()) {
        log_.debug(fmt::format("pb pack: {} misses {}", fullName, msg->InitializationErrorString()));
        return std::nullopt;
    }
    std::string out;
    if (!msg->SerializeToString(&out)) return std::nullopt;
    // May be an empty string: a record that sets no field is a valid body, distinct from nullopt.
    return out;
}

std::optional<Value> pbpack::unpackByLibrary(std::string_view bytes, std::string_view fullName) const {
    auto msg = newMessage(fullName);
    if (!msg) return std::nullopt;
    // Partial parse plus our own check, so a body missing a required field fails without the library's log
    // line.
    if (!msg->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) || !msg->IsInitialized())
        return std::nullopt;
    return fromMessage(*msg);
}

}  // namespace zq
