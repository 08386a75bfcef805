// The rewind after a login, over the shipped guide table: the main line's step 6 of line 11000 resumes at
// its row's Step 7; records whose row has Step 0, or no row, stay as the server gave them.

#include <gtest/gtest.h>

#include "game/tutorial/GuideResume.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct GuideResume : test::HostedGame {
    GuideResume() : HostedGame("guide-resume-") {}
};

TEST_F(GuideResume, RewindsToTheRowsResumeStep) {
    start({});
    dataMgr& data = game().data;
    auto value = [&](int64_t cat, int64_t key) {
        const Value* c = data.peek("userKeyValue", KeyRef(cat));
        const Value* v = c ? c->find(KeyRef(key)) : nullptr;
        return v ? v->asInt() : -1;
    };
    data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})}, Value(int64_t{11000006}));
    data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(int64_t{9013000})}, Value(int64_t{5}));
    data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(int64_t{777})}, Value(int64_t{3}));
    restartGameGuideData(game().cfgMgr, data);
    EXPECT_EQ(value(0, 1), 11000007);
    EXPECT_EQ(value(1, 9013000), 5) << "a row whose Step is 0 leaves the record";
    EXPECT_EQ(value(1, 777), 3) << "a line without rows leaves the record";

    data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})}, Value(int64_t{11000099}));
    restartGameGuideData(game().cfgMgr, data);
    EXPECT_EQ(value(0, 1), 11000099) << "a step without a row stays";
}

}  // namespace
}  // namespace zq
