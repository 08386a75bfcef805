#pragma once
// What the labyrinth's node panels share: the request that hands every OK reply to the map's
// "pillage_refresh" (also once the sender has closed; only the sender's own follow-up needs it shown), the
// treasure card, the run head with its bars, and small label helpers.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/core/Value.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/Panel.h"

namespace zq {

// Fills a treasure card (the "nodePeBuffBg" of layout "pillageBuffItem") from the treasure's design row:
// camp icon (the job's icon for a treasure of every camp), name in its grade's colour, grade icon, picture
// and the explanation with its values. False (logged, the card left as it was) for an id without a row.
bool fillLabyrinthTreasureCard(const CellEnv& env, eng::Node* card, int64_t id);

// A run head: the hero cell under "nodeHead" of a "pillageHeroItem" item, its health and fury bars and the
// dead shade.
void setRunHeadBars(eng::Node& item, bool dead, float health, float fury);

class LabyrinthPanel : public Panel {
public:
    LabyrinthPanel(PanelContext& ctx, LabyrinthHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

protected:
    // Sends one LabyrinthAction. An OK reply goes to "pillage_refresh" when the key is set, then to `then`
    // while this panel is still shown.
    void send(int64_t action, std::optional<int64_t> path, std::optional<int64_t> pos,
              std::function<void(const Value&)> then);
    void toast(std::string_view source) const;
    void openPanel(std::string_view name, PanelParams params) const;
    static void setTextIn(eng::Node* parent, std::string_view name, const std::string& text);
    // The child `cell` of layout `layout`, taken out of the layout and put under holder at the first call.
    eng::Node* cellUnder(eng::Node* holder, std::string_view layout, std::string_view cell) const;
    // The child `cell` of a fresh copy of `layout`, out of its layout; null (reported) without it. The
    // layout is built once per panel and copied after, so a list taking a cell per slot pays no build.
    eng::NodePtr takeCell(std::string_view layout, std::string_view cell) const;
    // The hero cell of a run head item ("pillageHeroItem"), made at the first call.
    eng::Node* runHead(eng::Node* item) const;
    // Opens the hero page for a hero the player does not own, at `level`, with made-up equipment and the
    // given power text (none: the computed one).
    void openHeroDetail(int64_t gid, int64_t level, int64_t sumColor, int64_t sumLevel,
                        std::optional<int64_t> power) const;

    LabyrinthHooksPtr hooks_;

private:
    mutable std::map<std::string, CellPrototype, std::less<>> layouts_;
};

}  // namespace zq
