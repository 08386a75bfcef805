/*
 * Turns a halo state into looping skeletal animations on a bound bar. haloLook is the pure half
 * that picks the animation names; fillHaloBar binds the bar, then applies them through spineOf and
 * loop.
 */
#include "game/ui/HaloBar.h"

#include "engine/assets/Skeleton.h"

namespace zq {

namespace {

eng::SkeletonNode* spineOf(eng::Node* holder) {
    return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName(kSpineChildName)) : nullptr;
}

void loop(eng::SkeletonNode& spine, const std::string& name) {
    // Tracks are dropped first, so nothing from an earlier state plays on beside track 0.
    spine.clearTracks();
    spine.setAnimation(0, name, true);
}

}  // namespace

HaloLook haloLook(const std::optional<HaloLights>& state) {
    HaloLook look;
    bool anySilver = false;
    bool anyOn = false;
    for (size_t i = 0; i < 5; ++i) {
        // An absent state or a short list reads as 0, and entries past the fifth are ignored: {1,
        // 0, 7} gives "21", none, "22" and background "2".
        const int64_t v = state && i < state->size() ? (*state)[i] : 0;
        if (v == 0) continue;
        anyOn = true;
        anySilver = anySilver || v == 1;
        look.lights[i] = "2" + std::to_string(v >= 1 && v <= 3 ? v : 2);
    }
    look.background = anySilver ? "2" : anyOn ? "3" : "1";
    return look;
}

void fillHaloBar(const CellEnv& env, eng::Node* bar, const std::optional<HaloLights>&,
                 const std::optional<HaloLights>& state) {
    if (!bar) {
        env.debug("fillHaloBar: no bar");
        return;
    }
    const BoundChildren& f = bindCell(*bar, env);
    const HaloLook look = haloLook(state);
    if (auto* bg = spineOf(f.get("spBg")))
        loop(*bg, look.background);
    else
        env.logOnce("fillHaloBar: the bar's background has no animation");
    for (int i = 0; i < 5; ++i) {
        auto* light = spineOf(f.get("sp" + std::to_string(i + 1)));
        if (!light) continue;
        // Hiding first covers the unlit case, which leaves the loop early.
        light->setVisible(false);
        if (!look.lights[i]) continue;
        light->setVisible(true);
        loop(*light, *look.lights[i]);
    }
}

}  // namespace zq
