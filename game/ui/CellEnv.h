#pragma once
// CellEnv: what the cell fillers and the picture setters of the standard cells read (the catalogue, the
// store, the words, the layouts for the star timelines, the binding's services), the services of the
// feature subsystems above the toolkit that a cell asks about (hooks, filled in by the game), and the row
// readers whose missing-row lines are written once per (table, id) for the life of the environment, so
// that a list scrolling over a broken row logs one line and not one a fill.
//
// A cell is bound once (bindCell): its named children are kept on the cell itself, in a component child
// that draws nothing, and later fills look them up there. A cell built from a template by cloning carries
// no such component and is bound at its first fill.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/LayoutReader.h"
#include "engine/assets/Timeline.h"
#include "engine/core/Node.h"
#include "game/config/CfgMgr.h"
#include "game/config/EquipCfg.h"
#include "game/config/ItemCfg.h"
#include "game/config/MissingRows.h"
#include "game/core/ColorEffects.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/data/DataViews.h"
#include "game/data/dataMgr.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/ResPaths.h"

namespace eng {
class Widget;
}  // namespace eng

namespace zq {

// What the item cell shows for a gift through the shared gift check: an icon and its load kind.
struct GiftIcon {
    std::string icon;
    int loadType = kLoadFile;
};

// A star tier's quality name in the player's language (without the plus mark) and its colour.
struct HeroQualityText {
    std::string name;
    Rgb color{31, 178, 6};
};

// The neighbours' answers, given by the shared rules' registration (game/popups). Without them a cell
// hears "no": not a trainee, no record, no reward, no icon, the default quality text, blood off.
class CellAnswers {
public:
    virtual ~CellAnswers() = default;
    // Whether the hero of this number trains as a student.
    virtual bool isHeroTrainStudent(int64_t seqno) const = 0;
    // The record behind a team place's number (own, borrowed or labyrinth hero); an empty record for none.
    virtual HeroView getOneHeroDataBySeqno(int64_t seqno) const = 0;
    // Whether the gallery's reward of this hero was taken.
    virtual bool isHaveBonusedFromHeroGain(int64_t gid) const = 0;
    // The icon the shared gift check gives for the gift; none for a category without a record.
    virtual std::optional<GiftIcon> checkGiftIcon(Gift& gift) const = 0;
    // A star tier's quality name and colour.
    virtual HeroQualityText heroQuality(int64_t star) const = 0;
    // The device-wide blood setting "showBood" (0 when never set).
    virtual int64_t showBood() const = 0;
};

class CellEnv {
public:
    CellEnv(const CfgMgr& cfg, dataMgr& store, const TextLookup& text, const eng::LayoutReader& layouts,
            BindEnv bind = {}, LogHook log = {});
    CellEnv(const CellEnv&) = delete;
    CellEnv& operator=(const CellEnv&) = delete;

    const CfgMgr& cfg;
    dataMgr& store;
    const TextLookup& text;
    const eng::LayoutReader& layouts;
    BindEnv bind;
    LogHook log;
    // Null: every answer is "no".
    std::shared_ptr<const CellAnswers> answers;

    // Rows, each missing one logged once.
    const conf::t_kd_cfg_hero_row* hero(int64_t gid) const;
    const conf::t_kd_cfg_props_row* item(int64_t id) const { return items_.item(id); }
    const conf::t_kd_cfg_equip_row* equip(int64_t id) const { return equips_.equip(id); }
    const conf::t_kd_cfg_skill_row* skill(int64_t id) const;

    bool isHeroTrainStudent(int64_t seqno) const { return answers && answers->isHeroTrainStudent(seqno); }
    HeroView heroBySeqno(int64_t seqno) const;
    bool isHaveBonusedFromHeroGain(int64_t gid) const {
        return answers && answers->isHaveBonusedFromHeroGain(gid);
    }
    std::optional<GiftIcon> checkGiftIcon(Gift& gift) const {
        return answers ? answers->checkGiftIcon(gift) : std::nullopt;
    }
    HeroQualityText heroQuality(int64_t star) const {
        return answers ? answers->heroQuality(star) : HeroQualityText{};
    }
    int64_t showBood() const { return answers ? answers->showBood() : 0; }

    ColorUtils& colors() const { return colors_; }

    // A fresh timeline of the layout `name`; null (logged once per name) when the layout has none.
    std::shared_ptr<eng::Timeline> timeline(std::string_view name) const;
    // A line written once per text for the life of the environment.
    void logOnce(std::string_view line) const;
    void debug(std::string_view line) const { log.debug(line); }

private:
    ItemCfg items_;
    EquipCfg equips_;
    MissingRows missing_;
    mutable NodeColorAccess access_;
    mutable ColorUtils colors_{access_};
    mutable std::set<std::string, std::less<>> logged_;
};

// Binds the cell's children onto the cell, once; later calls give what the first found.
const BoundChildren& bindCell(eng::Node& cell, const CellEnv& env);
// The children of a cell bound already, or null.
const BoundChildren* boundFields(const eng::Node& cell);

// A bound child of the cell, as T; null when the cell has no such child (or not of that kind).
template <class T = eng::Node>
T* cellChild(const BoundChildren& fields, std::string_view name) {
    return dynamic_cast<T*>(fields.get(name));
}
// The same as a widget unless T says otherwise: what the cell setters mostly look up.
template <class T = eng::Widget>
T* cellWidget(const BoundChildren& fields, std::string_view name) {
    return cellChild<T>(fields, name);
}

}  // namespace zq
