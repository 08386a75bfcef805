#pragma once
// GameApis: every request-builder table over one shared ApiCall, so the game context owns and wires them
// in one place. Each member is named as its table (`HeroApi`, `UserApi` ...), as screens call them.

#include "game/net/api/ActivityApi.h"
#include "game/net/api/ApiCall.h"
#include "game/net/api/ArenaApi.h"
#include "game/net/api/BlockApi.h"
#include "game/net/api/ChatApi.h"
#include "game/net/api/HeroApi.h"
#include "game/net/api/ItemApi.h"
#include "game/net/api/LabyrinthApi.h"
#include "game/net/api/MailApi.h"
#include "game/net/api/MercenaryApi.h"
#include "game/net/api/PlayerApi.h"
#include "game/net/api/ShopApi.h"
#include "game/net/api/TowerApi.h"
#include "game/net/api/UnionApi.h"
#include "game/net/api/UserApi.h"
#include "game/net/api/VipApi.h"

namespace zq {

struct GameApis {
    explicit GameApis(RequestSink sink, const ApiReads* reads = nullptr) : call(std::move(sink), reads) {}
    // The tables hold the shared call by reference.
    GameApis(const GameApis&) = delete;
    GameApis& operator=(const GameApis&) = delete;

    ApiCall call;
    zq::PlayerApi PlayerApi{call};
    zq::UserApi UserApi{call};
    zq::HeroApi HeroApi{call};
    zq::ItemApi ItemApi{call};
    zq::BlockApi BlockApi{call};
    zq::TowerApi TowerApi{call};
    zq::ArenaApi ArenaApi{call};
    zq::LabyrinthApi LabyrinthApi{call};
    zq::ChatApi ChatApi{call};
    zq::MailApi MailApi{call};
    zq::MercenaryApi MercenaryApi{call};
    zq::UnionApi UnionApi{call};
    zq::ActivityApi ActivityApi{call};
    zq::ShopApi ShopApi{call};
    zq::VipApi VipApi{call};
};

}  // namespace zq
