// The build compiles the message schema into one descriptor set that the client registers at start.

#include <fstream>
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <sstream>

#include "engine/core/BuildPaths.h"

namespace {

TEST(Schema, DescriptorSetHoldsTheLoginMessages) {
    std::ifstream in((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb"), std::ios::binary);
    ASSERT_TRUE(in) << "the build did not write tbin/cmd.pb";
    std::stringstream bytes;
    bytes << in.rdbuf();
    google::protobuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(bytes.str()));
    google::protobuf::DescriptorPool pool;
    for (const auto& file : set.file()) ASSERT_NE(pool.BuildFile(file), nullptr) << file.name();
    for (const char* name : {"ProtoGame.ReqUserLogin", "ProtoGame.RspUserLogin"})
        EXPECT_NE(pool.FindMessageTypeByName(name), nullptr) << name;
}

}  // namespace
