// The battle screen's VIP rights: each needs its own user-plus effect at 1 or more.

#include <gtest/gtest.h>

#include "game/rules/UserPlus.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Stores one user-plus record in a fresh world per case and asks all three battle rights, so an
// effect that opened a neighbour's right would show. A value of 0 opens nothing, and neither does
// an effect outside the three.
TEST(BattleRights, EachReadsItsOwnEffect) {
    struct Case {
        int64_t effect;
        int64_t val;
        bool speed2, speed4, skip;
    };
    for (const Case c : {Case{9753, 1, true, false, false}, Case{9754, 2, false, true, false},
                         Case{9755, 1, false, false, true}, Case{9753, 0, false, false, false},
                         Case{9756, 5, false, false, false}}) {
        SCOPED_TRACE(c.effect);
        // Made anew in each round, so no earlier record can grant a right.
        test::RuleWorld w;
        w.set("userPlus", c.effect,
              R"({"id": )" + std::to_string(c.effect) + R"(, "val": )" + std::to_string(c.val) + "}");
        EXPECT_EQ(isCanRpgBattleSpeed2(w.ctx), c.speed2);
        EXPECT_EQ(isCanRpgBattleSpeed4(w.ctx), c.speed4);
        EXPECT_EQ(isCanRpgBattleSkip(w.ctx), c.skip);
    }
    test::RuleWorld none;
    EXPECT_FALSE(isCanRpgBattleSpeed2(none.ctx)) << "no record reads 0";
}

}  // namespace
}  // namespace zq
