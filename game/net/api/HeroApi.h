#pragma once
// HeroApi: training, other players' hero details, reset, dismiss and rollback, summons and the summon wish
// list, level-up, batch star-up, teams, equipping, equipment strengthening, decomposing and swapping, hero
// story rewards and the hero trial fight.
//
// Heroes and equipment are named by their seqnos (a hero's uuid is its seqno); where a field says a hero's
// configuration code instead, the comment says so.

#include <vector>

#include "game/net/api/ApiCall.h"

namespace zq {

// The summon wish: an empty record with the query.
struct InfoHeroWish {
    OptInt idx_kingdom = std::nullopt;
    OptIds hero_gid = std::nullopt;
};
Value toWire(const InfoHeroWish& v);

// One star-up: the hero raised and the material heroes it eats.
struct Gradate {
    int64_t uuid = 0;
    std::vector<int64_t> maj_uuid;
    std::vector<int64_t> min_uuid;
};
Value toWire(const Gradate& v);

// An item spent as material: its configuration id and the count.
struct MaterialItem {
    int64_t gid = 0;
    int64_t cur = 0;
};
Value toWire(const MaterialItem& v);

class HeroApi {
public:
    static constexpr ApiLabels kLabels{"hero", "_hero"};

    explicit HeroApi(const ApiCall& call) : call_(call) {}

    void HeroTrain(RpcCallback cb, OptInt action = {}, OptInt slot = {}, OptInt uuid = {}) const;
    // action 0 from the player card; target_uid the other player, uuid that player's hero.
    void GetHeroDetail(RpcCallback cb, OptInt action = {}, OptInt target_uid = {}, OptInt uuid = {}) const;
    void HeroReset(RpcCallback cb, OptIds uuid = {}) const;
    void HeroDecompose(RpcCallback cb, OptIds uuid = {}) const;
    void HeroRollback(RpcCallback cb, OptInt uuid = {}) const;
    // The progress comes before the faction among the arguments, as the summon screens pass them.
    void HeroRecruit(RpcCallback cb, OptInt action = {}, OptInt method = {}, OptInt counts = {},
                     OptKeyValue key_value = {}, OptInt kingdom = {}) const;
    // action 0 query (with an empty wish), 1 set. The schema keeps the wish as a list, so it goes as a
    // list of this one record.
    void HeroWishAction(RpcCallback cb, OptInt action = {}, std::optional<InfoHeroWish> hero_wish = {}) const;
    void HeroLevelUp(RpcCallback cb, OptInt uuid = {}, OptInt to_level = {},
                     OptKeyValue key_value = {}) const;
    void BatchHeroGradate(RpcCallback cb, std::optional<std::vector<Gradate>> gradate = {}) const;
    void TeamSet(RpcCallback cb, OptInt team = {}, OptTeam team_heros = {}, OptKeyValue key_value = {}) const;
    // equip: the four equipment seqnos of slots 1 to 4 in order; 0 leaves a slot empty or takes it off.
    void HeroSetEquips(RpcCallback cb, OptInt uuid = {}, OptIds equip = {}, OptKeyValue key_value = {}) const;
    // action absent when strengthening with materials, 1 for the legendary advance (no materials).
    void EquipUpgrade(RpcCallback cb, OptInt seqno = {},
                      std::optional<std::vector<MaterialItem>> material_item = {}, OptIds material_equip = {},
                      OptInt action = {}) const;
    void EquipDecompose(RpcCallback cb, OptIds seqno = {}) const;
    void HeroExchangeEquip(RpcCallback cb, OptInt uuid_a = {}, OptInt uuid_b = {}, OptInt slot = {}) const;
    // hero_gain: the hero's configuration code.
    void TakeHeroGainBonus(RpcCallback cb, OptInt hero_gain = {}) const;
    // uuid: the hero's configuration code; the reply carries the trial fight's report.
    void ReqHeroTrial(RpcCallback cb, OptInt uuid = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
