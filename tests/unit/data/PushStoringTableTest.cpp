// Every push of the message schema against the store: the body fields its storing row applies, and for
// each field of the player's own data it leaves out, why. A new push that carries player data, or a
// player-data field added to one, fails here until it has a storing row or a reason.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "game/data/Descriptors.h"
#include "game/data/StoreSpecialCases.h"

namespace zq {
namespace {

struct PushStoring {
    const char* push;
    std::set<std::string> stored;               // the body fields of its descriptor row
    bool special = false;                       // stored by its own code (StoreSpecialCases)
    std::map<std::string, std::string> others;  // player-data fields the row leaves out, with the reason
};

const std::vector<PushStoring> kPushes = {
    {"NtfAllyAllyRemind", {}, false, {{"ally_remind", "a counter of the union manager, set by its handler"}}},
    {"NtfAllyBoss", {}, false, {}},
    {"NtfAllyMember", {}, false, {{"member", "other players, kept by the union manager"}}},
    {"NtfAsyncData", {"drops"}, false, {}},
    {"NtfChannel", {}, false, {}},
    {"NtfChat", {}, false, {}},
    {"NtfDispatchHero", {"dispatch_hero_list"}, false, {}},
    {"NtfDrop", {"drops"}, false, {}},
    {"NtfEquip", {"my_equip"}, false, {}},
    {"NtfEvtInvest", {"evt_invest_user"}, false, {}},
    {"NtfFriendApply", {}, false, {}},
    {"NtfFriendOnlineStatus", {}, false, {}},
    {"NtfFriendPoint", {}, false, {}},
    {"NtfFriendRemove", {}, false, {}},
    {"NtfHeroTrain", {"hero_train"}, false, {}},
    {"NtfKingdomPlus", {}, false, {}},
    {"NtfLeaderBoard", {}, false, {}},
    {"NtfMercenary", {}, true, {}},
    {"NtfMyAlly", {"my_ally"}, false, {}},
    {"NtfNewDay", {}, false, {}},
    {"NtfRecycle", {}, false, {{"my_hero", "announces heroes the recycle replies store themselves"}}},
    {"NtfRpt", {}, false, {}},
    {"NtfSnsGroup", {}, false, {{"member", "other players of a chat group, kept by the chat manager"}}},
    {"NtfStore", {"store_hero", "store_labyrinth", "store_equip", "store_market"}, false, {}},
    {"NtfTaskDaily", {"task_daily"}, false, {}},
    {"NtfTaskGuide", {"task_guide"}, false, {}},
    {"NtfTaskWeekly", {"task_weekly"}, false, {}},
    {"NtfThemeEvents",
     {},
     false,
     {{"topup", "an event window of that name, put in activity by its handler"}}},
    {"NtfTipsEvent", {"tips_event"}, false, {}},
    {"NtfTopup", {}, true, {}},
    {"NtfTopupLists", {"topup"}, false, {}},
    {"NtfUserAllyRemind", {}, false, {{"user_remind", "a counter of the union manager, set by its handler"}}},
    {"NtfUserLevel",
     {},
     false,
     {{"usr_point", "the drop detail of the reply that raised it carries it too"}}},
};

// The pool of the compiled schema and the names of its files.
std::vector<std::string> schemaFileNames;

const google::protobuf::DescriptorPool& schema() {
    static google::protobuf::DescriptorPool pool;
    static const bool built = [] {
        std::ifstream in((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        google::protobuf::FileDescriptorSet set;
        if (!set.ParseFromString(bytes.str())) return false;
        for (const auto& file : set.file()) {
            if (!pool.BuildFile(file)) return false;
            schemaFileNames.push_back(file.name());
        }
        return true;
    }();
    EXPECT_TRUE(built) << "the message schema cannot be read";
    return pool;
}

const MessageDescriptors* rowOf(std::span<const MessageDescriptors> index, std::string_view name) {
    for (const MessageDescriptors& row : index)
        if (row.message == name) return &row;
    return nullptr;
}

// The player's own data: a field of a wire record of the Info family in the game's own package (other
// packages carry chat and mail), or a field the login reply stores.
bool isPlayerData(const google::protobuf::FieldDescriptor& field, const std::set<std::string>& loginFields) {
    if (loginFields.contains(field.name())) return true;
    const google::protobuf::Descriptor* type = field.message_type();
    return type && type->name().starts_with("Info") && type->file()->package() == "ProtoGame";
}

TEST(PushStoringTable, EveryPushOfTheSchemaStoresItsPlayerDataOrSaysWhyNot) {
    const google::protobuf::DescriptorPool& pool = schema();
    std::set<std::string> loginFields;
    if (const MessageDescriptors* login = rowOf(descriptorIndex(), "ReqUserLogin"))
        for (const FieldDescriptor& f : login->fields) loginFields.emplace(f.field);
    ASSERT_FALSE(loginFields.empty());

    std::vector<const google::protobuf::FileDescriptor*> files;
    for (const std::string& name : schemaFileNames)
        if (const auto* file = pool.FindFileByName(name)) files.push_back(file);
    ASSERT_FALSE(files.empty()) << "no schema file found by name";
    std::map<std::string, const google::protobuf::Descriptor*> pushes;
    for (const auto* file : files)
        for (int i = 0; i < file->message_type_count(); ++i)
            if (const auto* m = file->message_type(i); m->name().starts_with("Ntf")) pushes[m->name()] = m;
    ASSERT_GE(pushes.size(), 30u);

    std::set<std::string> listed;
    for (const PushStoring& p : kPushes) listed.emplace(p.push);
    for (const auto& [name, message] : pushes) EXPECT_TRUE(listed.contains(name)) << name << " is not listed";

    for (const PushStoring& p : kPushes) {
        const auto it = pushes.find(p.push);
        if (it == pushes.end()) {
            ADD_FAILURE() << p.push << " is not in the schema";
            continue;
        }
        const MessageDescriptors* row = rowOf(descriptorIndex(), p.push);
        std::set<std::string> byRow;
        if (row)
            for (const FieldDescriptor& f : row->fields) byRow.emplace(f.field);
        EXPECT_EQ(byRow, p.stored) << p.push;
        bool special = false;
        for (const StoreStep& s : storeSpecialCases()) special |= s.message == p.push;
        EXPECT_EQ(special, p.special) << p.push;
        for (const std::string& f : byRow)
            EXPECT_NE(it->second->FindFieldByName(f), nullptr) << p.push << " has no field " << f;
        for (int i = 0; i < it->second->field_count(); ++i) {
            const google::protobuf::FieldDescriptor& field = *it->second->field(i);
            if (!isPlayerData(field, loginFields) || special) continue;
            EXPECT_TRUE(byRow.contains(field.name()) || p.others.contains(field.name()))
                << p.push << "." << field.name() << " is player data without a storing row";
        }
    }
}

}  // namespace
}  // namespace zq
