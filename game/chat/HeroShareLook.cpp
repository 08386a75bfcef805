/*
 * Builds what the chat screens show for a hero share and opens the hero page on a tap. The
 * picker's parameters become a HeroShare that the other writeHeroShare overload turns into text.
 * On a tap openHeroShare goes the other way: it parses the text, has the rules compute attributes
 * and passes both to heroShareOpenParams.
 */
#include "game/chat/HeroShareLook.h"

#include <fmt/format.h>

#include "game/chat/ChatRules.h"
#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

constexpr eng::Color3B kShareNameColor{230, 40, 40};
constexpr eng::Color3B kShareLinkColor{0, 159, 218};
constexpr eng::Color3B kSharePlainColor{40, 40, 40};

// A value that is no number counts as 0, and so does a negative one, since the share text has no
// sign.
int64_t written(const Value& v) {
    const int64_t n = v.asInt(0);
    return n < 0 ? 0 : n;
}

}  // namespace

std::string writeHeroShare(const Value& params) {
    if (params.getInt("type") != kChatCategoryHeroShare) return "";
    HeroShare share{.gid = written(params.get("gid")), .level = written(params.get("level"))};
    for (size_t i = 0; i < kHeroShareSlots; ++i) {
        // Slots count from 0 here and from 1 in the keys: i = 0 reads "equip1Info".
        const Value piece = params.get(fmt::format("equip{}Info", i + 1));
        share.equip[i] = {written(piece.get("gid")), written(piece.get("level"))};
    }
    return writeHeroShare(share);
}

// The spaces belong to the lead and link runs, so the name run holds the name alone. Change them
// together with heroShareBubbleText, or the bubble is measured by a different text than it draws.
std::vector<RichRun> heroShareRuns(const HeroShareLook& look, const std::string& heroName, float fontSize) {
    return {RichRun{.str = look.lead + " ", .size = fontSize, .color = kSharePlainColor},
            RichRun{.str = plainUtf8(heroName), .size = fontSize, .color = kShareNameColor},
            RichRun{.str = "  " + look.details, .size = fontSize, .color = kShareLinkColor}};
}

std::string heroShareBubbleText(const HeroShareLook& look, const std::string& heroName) {
    return look.lead + " " + plainUtf8(heroName) + "  " + look.details;
}

std::string heroSharePreview(std::string_view lead, const std::string& heroName) {
    return std::string(lead) + " " + plainUtf8(heroName);
}

Value heroShareOpenParams(const HeroShare& share, const Value& heroAttribute) {
    Value equip = Value::newTable();
    // Empty slots are pushed too, as gid 0 and level 0, so an entry's position still tells its
    // slot.
    for (const auto& [gid, level] : share.equip)
        equip.push(Value::record({{"gid", Value(gid)}, {"level", Value(level)}}));
    const Value entry = Value::record({{"gid", Value(share.gid)},
                                       {"otherData", Value::record({{"level", Value(share.level)},
                                                                    {"equipTable", equip},
                                                                    {"heroAttribute", heroAttribute}})}});
    return Value::record({{"heroMode", Value(num(HeroMode::HeroModeMercenary))},
                          {"showList", Value::list({entry})},
                          {"showIndex", Value(1)}});
}

// ctx.cfg and ctx.rules may be null, and the share then does not open; ctx.panels must be set.
bool openHeroShare(PanelContext& ctx, std::string_view text) {
    const auto share = parseHeroShare(
        text, [&ctx](int64_t gid) { return ctx.cfg && ctx.cfg->get_t_kd_cfg_hero_by(gid) != nullptr; });
    if (!share) {
        ctx.log.info("chat: the hero share " + logEscape(text) + " is not read");
        return false;
    }
    Value attr;
    if (ctx.rules) {
        PnlInfoParams request{.gid = share->gid, .numLevel = share->level, .equipTable = {}};
        for (const auto& [gid, level] : share->equip)
            request.equipTable.push_back(HeroEquipEntry{.gid = gid, .level = level});
        if (const auto info = getPnlInfo_hero(*ctx.rules, request)) attr = heroAttributeValue(info->attr);
    }
    // Catches both ways to have no attributes: no rules in the context, or rules that return
    // nothing for this hero and level.
    if (!attr.isTable()) {
        ctx.log.info(
            fmt::format("chat: the shared hero {} at level {} has no attributes", share->gid, share->level));
        return false;
    }
    ctx.panels->open("heroInfo", PanelParams(heroShareOpenParams(*share, attr)));
    return true;
}

}  // namespace zq
