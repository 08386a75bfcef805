// The hint beside every tutorial hand says what its step's target does: each hand step of the design table
// shows the hint written for its target control (the table below, by panel and control), each street step
// the building's hint, and a step with no hand shows none. A hint dealt out by position, or a target changed
// without its hint, shows here as one line per step.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "game/tutorial/GuideRules.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/GuideTips.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// The views point at string literals, so an entry owns nothing and stays valid for the whole run.
struct HintOfControl {
    std::string_view panel;
    std::string_view control;
    std::string_view hint;
};
constexpr std::string_view kFightHint = "Tap to start the fight";
constexpr std::string_view kTileHint = "Tap to go in";
constexpr std::string_view kBackHint = "Go back";
constexpr std::string_view kCityHint = "Go to the city";
constexpr std::string_view kStreetHint = "Tap the building";
// Panel and control together make the key, because names repeat across panels: "item1" asks for a
// drag in battleTeamSet but for a tap on the card in summonResult2. The search stops at the first
// match, so a second entry for the same pair would never be read.
const HintOfControl kHintsOfControls[] = {
    {"street2", "attack", "Tap the node to attack"},
    {"battleTeamSet", "item1", "Drag a hero into the line-up"},
    {"battleTeamSet", "item2", "Drag another hero into the line-up"},
    {"battleTeamSet", "team3", "Drag the hero to the next slot"},
    {"battleTeamSet", "btnBattle", kFightHint},
    {"blockBattleRpg", "btnBattle", kFightHint},
    {"tower", "btnBattle", kFightHint},
    {"arena", "btnAttack", kFightHint},
    {"street2", "ckMenu5_b", "Open your heroes"},
    {"heroList", "item", "Choose this hero"},
    {"heroInfo", "btnLevelUp", "Level up your hero"},
    {"heroInfo", "btnEquipAction02", "Put on equipment"},
    {"heroInfo", "btnClose", kBackHint},
    {"street2", "nodeBack", kBackHint},
    {"heroList", "ckMenu3_b", "Go back to the map"},
    {"city_main", "nodeMenuManor", "Go to the campaign"},
    {"street2", "ckMenu1_b", kCityHint},
    {"heroList", "ckMenu1_b", kCityHint},
    {"summon2", "btnOne", "Summon a hero"},
    {"summonResult2", "item1", "Tap the card"},
    {"menuLayer1", "imgContent1", kTileHint},
    {"menuLayer2", "imgContent1", kTileHint},
    {"menuLayer2", "imgContent2", kTileHint},
    {"menuLayer2", "imgContent3", kTileHint},
    {"menuLayer3", "imgContent1", kTileHint},
    {"menuLayer3", "imgContent2", kTileHint},
    {"decompose", "btmM2", "Open this page"},
    {"battle", "speed", "Speed up the fight"},
    {"heroList", "ckMenu4_b", "Open your bag"},
    {"package", "item", "Use this item"},
    {"heroInfo", "btnTest", "Try the hero in a fight"},
    {"blockBattleRpg", "btnVideo", "Watch the fight again"},
};

// Scans the table in order and returns an empty view when the pair isn't listed. The test reads
// empty as "no hint written", so an entry must not carry an empty hint.
std::string_view hintOfControl(std::string_view panel, std::string_view control) {
    for (const HintOfControl& h : kHintsOfControls)
        if (h.panel == panel && h.control == control) return h.hint;
    return {};
}

struct GuideHints : test::ScreenGame {};

// Mismatches are gathered in one stream instead of failing on the spot, so a single run lists
// every wrong step of the table.
TEST_F(GuideHints, EveryHandAndStreetStepShowsTheHintOfItsTarget) {
    std::ostringstream failures;
    int hinted = 0;
    for (const auto& row : game().cfgMgr.t_kd_cfg_guide()) {
        std::ostringstream step;
        step << "line " << row.Line << " step " << row.Order;
        const bool hand = row.Type == kGuideTypeHand || row.Type == kGuideTypeTwoHands;
        // Only a StreetId above 1 makes a street step; 0 and 1 both count as no street. A row that
        // is both a hand and a street step is held to the street hint, since street is tested
        // first below.
        const bool street = row.StreetId > 1;
        if (!hand && !street) {
            if (row.Tips != 0) failures << step.str() << ": a hint with no hand to stand by\n";
            continue;
        }
        const std::string panel = guideTargetPanel(row.Line, row.Order);
        const std::string control = guideTargetControl(row.Line, row.Order);
        const std::string_view want = street ? kStreetHint : hintOfControl(panel, control);
        if (want.empty()) {
            // The step is reported and left out of the count, as there is nothing to compare its
            // text with.
            failures << step.str() << ": no hint is written for its target " << panel << "/" << control
                     << "\n";
            continue;
        }
        // Tips 0 becomes an empty string without a text lookup. The wanted hint is not empty here,
        // so a step lacking its hint always lands in the report, as shows "".
        const std::string shown = row.Tips != 0 ? game().text.lan(row.Tips) : std::string();
        if (shown != want)
            failures << step.str() << " (" << (street ? std::string("a building") : panel + "/" + control)
                     << "): shows \"" << shown << "\", its target's hint is \"" << want << "\"\n";
        ++hinted;
    }
    // Without this floor an empty or unloaded table would pass, because no rows also means no
    // failures. At least 51 steps must have reached the comparison, whether their hint matched or
    // not.
    EXPECT_GT(hinted, 50) << "the table's hand and street steps";
    EXPECT_EQ(failures.str(), "");
}

}  // namespace
}  // namespace zq
