#pragma once
// The rigs of the sample art: one skeleton, atlas and page for every timing description under the rigs
// folder (tools/artgen/rigs, laid out as the resource names: spine/fight/440100.skel ...).
//
// A description holds what the game times itself by: animation names, durations and events, the size and
// the skins. The rig keeps all of that as it stands and adds bones, slots, pictures and timelines, chosen by
// what the skeleton is:
// - figures (a hero's cast animation, which the hero pages, the trainers, the bosses and the fight all
//   play, and the dialogue figures): the hero's parts on bones, in the look of its head and card;
// - fight effects: slashes, bursts, projectiles, auras, dust and veils, coloured by the caster's faction or
//   by the kind of strike, glowing ones additive;
// - interface, city and map pieces: light bursts, banners, chests, markers, vehicles and the like.
// Every animation moves something between its start and its middle, so no two of its frames look alike.
//
// The design data also names skeletons (skill and staging animations, dialogue figures, street pieces,
// district roads, the layouts' skeletons); a name that has no description is reported.

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Look.h"
#include "tools/artgen/Rig.h"

namespace zq {
class CfgMgr;
}

namespace artgen {

struct RigJob {
    std::string path;  // "spine/fight/440100": the files are path + ".skel", ".atlas" and "_page.png"
    std::function<Rig()> build;
};

struct RigPlan {
    std::vector<RigJob> jobs;  // in path order
    std::vector<std::string> warnings;
};

// `rigsDir` holds the descriptions; `resDir` the layouts whose skeletons are checked for a description.
RigPlan planRigs(const zq::CfgMgr& cfg, const Look& look, const std::string& rigsDir,
                 const std::string& resDir);

}  // namespace artgen
