/*
 * Gives cells their shared lookups and keeps each cell's bound children on the cell. The row
 * readers return null for a missing row after reporting it, so callers must test the result. The
 * first bindCell on a cell searches its tree, and later calls and boundFields read the kept
 * result.
 */
#include "game/ui/CellEnv.h"

#include "game/ui/ResLoaders.h"
#include "game/ui/widget/NodeComponent.h"

namespace zq {

namespace {

// The bound children of a cell, kept on the cell.
class CellFields final : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "cellFields";
    BoundChildren fields;
};

}  // namespace

CellEnv::CellEnv(const CfgMgr& cfg, dataMgr& store, const TextLookup& text, const eng::LayoutReader& layouts,
                 BindEnv bind, LogHook log)
    : cfg(cfg),
      store(store),
      text(text),
      layouts(layouts),
      bind(std::move(bind)),
      log(log),
      items_(cfg, log),
      equips_(cfg, log),
      missing_(log) {}

const conf::t_kd_cfg_hero_row* CellEnv::hero(int64_t gid) const {
    const auto* row = cfg.get_t_kd_cfg_hero_by(gid);
    if (!row) missing_.report("t_kd_cfg_hero", gid);
    return row;
}

const conf::t_kd_cfg_skill_row* CellEnv::skill(int64_t id) const {
    const auto* row = cfg.get_t_kd_cfg_skill_by(id);
    if (!row) missing_.report("t_kd_cfg_skill", id);
    return row;
}

HeroView CellEnv::heroBySeqno(int64_t seqno) const {
    // When `answers` is set its record is final, even an empty one; the store is searched only
    // without it.
    if (answers) return answers->getOneHeroDataBySeqno(seqno);
    if (auto own = findHero(store, seqno)) return *own;
    return HeroView(Value::newTable());
}

std::shared_ptr<eng::Timeline> CellEnv::timeline(std::string_view name) const {
    auto made = createTimeline(layouts, name);
    if (!made) logOnce("cells: the layout \"" + std::string(name) + "\" has no timeline");
    return made;
}

void CellEnv::logOnce(std::string_view line) const {
    // The whole text is the key, so lines that differ in a name or number are each written once.
    if (logged_.contains(line)) return;
    logged_.emplace(line);
    log.warn(line);
}

const BoundChildren& bindCell(eng::Node& cell, const CellEnv& env) {
    // Must be read before attachComponent, after which the component is there in either case.
    const bool fresh = findComponent<CellFields>(cell) == nullptr;
    CellFields& kept = attachComponent<CellFields>(cell);
    if (fresh) iterChild(kept.fields, cell, env.bind);
    return kept.fields;
}

// Never binds: a cell that bindCell has not seen gives null.
const BoundChildren* boundFields(const eng::Node& cell) {
    const CellFields* kept = findComponent<CellFields>(cell);
    return kept ? &kept->fields : nullptr;
}

}  // namespace zq
