#include "game/battle/MainTeam.h"

#include <algorithm>
#include <set>
#include <vector>

#include "game/battle/TeamPos.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroSort.h"
#include "game/ui/PanelFactory.h"

namespace zq {

MainTeam getMyMainTeam(dataMgr& store) {
    MainTeam team;
    std::set<int64_t> used;
    const auto stored = getTeamPosDataByTeamType(store, static_cast<int64_t>(TeamType::TeamTypeMain));
    for (int64_t pos = 1; pos <= TeamPosMaxNum; ++pos) {
        MainTeamSlot& slot = team.team_heros[static_cast<size_t>(pos - 1)];
        slot.position = pos;
        auto it = stored.find(pos);
        if (it != stored.end() && findHero(store, it->second)) {
            slot.seqno = it->second;
            used.insert(it->second);
        }
    }
    std::vector<HeroView> others;
    forEachHero(store, [&](const HeroView& h) {
        if (!used.contains(h.seqno())) others.push_back(h);
    });
    std::stable_sort(others.begin(), others.end(), [](const HeroView& a, const HeroView& b) {
        return a.hero_power() != b.hero_power() ? a.hero_power() > b.hero_power() : a.seqno() < b.seqno();
    });
    size_t next = 0;
    for (MainTeamSlot& slot : team.team_heros)
        if (slot.seqno == 0 && next < others.size()) slot.seqno = others[next++].seqno();
    return team;
}

bool isCanEditMyMainTeam(const RuleContext& ctx) {
    std::set<int64_t> codes;
    forEachHero(ctx.store, [&](const HeroView& h) {
        if (auto code = getCodeByGid(ctx, h.gid())) codes.insert(*code);
    });
    return codes.size() >= static_cast<size_t>(TeamPosMaxNum);
}

void openMainTeamSet(pnlMgr& panels, const LogHook& log) {
    if (!panels.factories().find("battleTeamSet")) {
        log.warn("battleTeamSet: no formation screen yet");
        return;
    }
    panels.open(
        "battleTeamSet",
        PanelParams(Value::record({{"teamType", Value(static_cast<int64_t>(TeamType::TeamTypeMain))}})));
}

}  // namespace zq
