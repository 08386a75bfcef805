/*
 * Finds the hero's config row and passes its Name text id through the language lookup.
 */
#include "game/rules/HeroNames.h"

#include "game/config/HeroCfg.h"

namespace zq {

std::optional<std::string> heroShownName(const RuleContext& rules, int64_t heroId) {
    const auto* row = heroRow(rules.cfg, rules.log, heroId);
    if (!row) return std::nullopt;
    return rules.text.lan(row->Name);
}

}  // namespace zq
