// The friends' ways in: their function type and the investment goal that runs it.

#include "game/core/Define.h"
#include "game/friends/FriendsFeature.h"

namespace zq {

void registerFriendsEntries(FeatureRegistry& registry) {
    const int64_t friends = num(FuncType::FuncType_SocialFriend);
    registry.funcTypes.add({.funcType = friends, .run = [](const FuncTypeSteps& s) {
                                s.music("33014");
                                s.panel("friendList", Value());
                            }});
    registry.investJumps.add({.type = 312, .act = InvestJumpAct::Run, .func = friends});
}

}  // namespace zq
