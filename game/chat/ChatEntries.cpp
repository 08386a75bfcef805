// The mail's way in: its function type.

#include "game/chat/ChatFeature.h"
#include "game/core/Define.h"

namespace zq {

void registerChatEntries(FeatureRegistry& registry) {
    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Mail),
                            .run = [](const FuncTypeSteps& s) { s.panel("mailList", Value()); }});
}

}  // namespace zq
