// Every step of every guide line of the design table, run as a new player would meet it (its line's progress
// just before it) on the screen its target row names: a step either points at a control the player can tap,
// or it ends, so no mask stays up with nothing to tap and the back key answers afterwards. One failure
// message lists every failing line and step.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideRules.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/GuideTips.h"
#include "unit/app/ScreenFixture.h"
#include "unit/tutorial/StreetHands.h"

namespace zq {
namespace {

// Steps this headless run cannot bring to their own screen, with the reason.
struct GuideStepException {
    int64_t line;
    int64_t step;
    const char* reason;
};
const GuideStepException kGuideStepExceptions[] = {
    // Held on purpose by the rename popup while the player chooses a name (special type 12: the popup
    // hides its close and the back key waits); the overlay lets the popup's confirm through, and the
    // confirm ends the step. UnionLineRename plays it on its screens.
    {9013000, 6, "held by the rename popup until a name is confirmed"},
};

bool isGuideStepException(int64_t line, int64_t step) {
    for (const auto& e : kGuideStepExceptions)
        if (e.line == line && e.step == step) return true;
    return false;
}

struct EveryGuideStep : test::ScreenGame {
    EveryGuideStep() { tutorialOn = true; }

    GuideLines& lines() { return game().guideLines; }
    eng::Node* scene() { return screen().director().getRunningScene(); }
    eng::Node* overlay() { return scene() ? scene()->getChildByName("guideLayer") : nullptr; }

    // The line's stored progress: the step before `step` is done, and no other line begun (a row's
    // progress left behind would let its screen run that line's step in place of the one under test).
    void setProgressBefore(int64_t line, int64_t step) {
        game().data.del("userKeyValue");
        if (isSoftGuideLine(line)) return;
        if (line <= 500000)
            game().data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                                    Value(line * 1000 + step - 1));
        else
            game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(line)}, Value(step - 1));
    }

    // The seeded player's saved tutorial progress and campaign place, as the stand-in's world holds them.
    void setSeededProgress() {
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/standin/world/default.json");
        const nlohmann::json world = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(world.is_discarded()) << "the stand-in's world reads";
        const nlohmann::json& me = world["players"]["10010001"];
        game().data.del("userKeyValue");
        for (const auto& kv : me["key_value"])
            game().data.setOneValue("userKeyValue",
                                    {KeyRef(kv["cat"].get<int64_t>()), KeyRef(kv["key"].get<int64_t>())},
                                    Value(kv["val"].get<int64_t>()));
        for (const char* field : {"clr_node", "cur_node"})
            game().data.set("block", KeyRef(field), Value(me["block"][field].get<int64_t>()));
    }

    // Every row of the table on the screen its target row names, with the progress `prepare` sets before
    // it. Whatever step plays then (the one asked for, or one the screen itself checks) must be due for
    // that progress and point at a tappable control, or end; nothing may hold the back key with nothing
    // to tap. Gives one line per failure; counts into `counts`.
    struct TableCounts {
        int checked = 0, pointed = 0, ended = 0;
    };
    std::string runTable(const std::function<void(int64_t line, int64_t step)>& prepare,
                         TableCounts& counts) {
        // Dialogue steps end at once: the story player is tested on its own, here only the hands matter.
        lines().story = {};
        StreetHands streetHands;
        lines().streetMap = &streetHands;
        std::ostringstream failures;
        for (const auto& row : game().cfgMgr.t_kd_cfg_guide()) {
            const int64_t line = row.Line, step = row.Order;
            if (isGuideStepException(line, step)) continue;
            lines().resetForRestart();
            prepare(line, step);
            const std::string panel = guideTargetPanel(line, step);
            streetHands.hands.clear();
            std::optional<std::pair<int64_t, int64_t>> started;
            if (!panel.empty()) {
                screen().open(panel);
                started = lines().shownStep();
                screen().wait(0.5);
            }
            bool due = false;
            if (!started) {
                if (row.StreetId != 0) {
                    lines().execStreetGuide(game().rules, line, step);
                    due = lines().shownStep().has_value();
                } else {
                    const auto check = lines().checkGuideLine(GuideStepParams{line, step});
                    due = check && check->due;
                }
                if (due) started = std::make_pair(line, step);
            }
            const bool validWhenStarted =
                !started ||
                isValidGuideStep(game().rules, GuideGates{.isOpenGuide = true, .softLineFlag = true},
                                 started->first, started->second);
            screen().wait(0.3);
            ++counts.checked;
            const auto shown = lines().shownStep();
            if (shown && !validWhenStarted)
                failures << "line " << shown->first << " step " << shown->second << " on '" << panel
                         << "': plays though not due\n";
            if (lines().isPlayingGuideAnim() && shown) {
                const auto* playing = guideStepRow(game().rules, shown->first, shown->second);
                const bool hand =
                    playing && (playing->Type == kGuideTypeHand || playing->Type == kGuideTypeTwoHands);
                if (!playing) {
                    failures << "line " << shown->first << " step " << shown->second
                             << ": plays with no row\n";
                } else if (isGuideStepException(shown->first, shown->second)) {
                    ++counts.pointed;
                } else if (playing->StreetId != 0) {
                    // The city map owns a street step's hand; it was asked to show it.
                    if (streetHands.hands.empty())
                        failures << "line " << shown->first << " step " << shown->second
                                 << ": street step runs with no hand\n";
                    else
                        ++counts.pointed;
                } else if (hand) {
                    const auto targets = getTargetNode(game().pnlMgr, shown->first, shown->second);
                    if (!targets || targets->empty() || !guideTargetUsable((*targets)[0].targetNode))
                        failures << "line " << shown->first << " step " << shown->second << " on '" << panel
                                 << "': the mask is up with no tappable target\n";
                    else
                        ++counts.pointed;
                } else if (playing->Force == 1 && playing->Type != kGuideTypeDialog) {
                    failures << "line " << shown->first << " step " << shown->second
                             << ": a forced step of type " << playing->Type << " holds with nothing to tap\n";
                }
            } else {
                if (started) ++counts.ended;
                if (lines().isPlayingGuideAnim())
                    failures << "line " << line << " step " << step
                             << ": the playing flag outlived the step\n";
                if (row.StreetId == 0 && overlay() && !lines().isPlayingGuideAnim())
                    failures << "line " << line << " step " << step
                             << ": the overlay stayed after the step\n";
            }
            lines().resetForRestart();
            if (eng::Node* o = overlay()) o->removeFromParent();
            if (!panel.empty()) {
                screen().close(panel);
                screen().wait(0.3);
            }
        }
        lines().streetMap = nullptr;
        return failures.str();
    }
};

TEST_F(EveryGuideStep, ANewPlayersStepsPointAtATappableControlOrEnd) {
    TableCounts counts;
    const std::string failures =
        runTable([this](int64_t line, int64_t step) { setProgressBefore(line, step); }, counts);
    EXPECT_GT(counts.checked, 0) << "the design table has guide rows";
    EXPECT_GT(counts.pointed, 0) << "some steps found their targets";
    EXPECT_EQ(failures, "") << counts.checked << " steps checked, " << counts.pointed << " pointed, "
                            << counts.ended << " ended";
}

// The seeded player, its first hour done, meets every screen a step names: only a step due for its saved
// progress may play, and none may hold with nothing to tap.
TEST_F(EveryGuideStep, TheSeededPlayersDueStepsPointAtATappableControlOrEnd) {
    TableCounts counts;
    const std::string failures = runTable([this](int64_t, int64_t) { setSeededProgress(); }, counts);
    EXPECT_GT(counts.checked, 0);
    EXPECT_EQ(failures, "") << counts.checked << " screens checked, " << counts.pointed << " pointed, "
                            << counts.ended << " ended";
}

}  // namespace
}  // namespace zq
