#pragma once
// What the picture generator draws: every picture the picture rules name over the sample world, plus the
// named pictures of the description file, each with its size and its drawing.
//
// A name is claimed once: the scenery's places come first (Scenery.h), then the description's pictures,
// so a registry picture keeps its look where a design row names the same file. Names whose stem is "0" are
// what the rules give for a value outside their tables ("no such picture"); they are left out on purpose.

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"

namespace zq {
class CfgMgr;
}

namespace artgen {

struct Job {
    std::string name;  // the resource name (load kind 0) or the sprite frame's name (load kind 1)
    int loadType = 0;
    Size2 size;
    std::function<void(Canvas&)> draw;
};

struct Plan {
    std::vector<Job> jobs;  // in name order
    std::vector<std::string> warnings;
};

Plan planArt(const zq::CfgMgr& cfg, const Look& look);

// The English short name a hero's pictures carry: the last word of its name ("Marcus Reed" -> "Reed").
std::string heroShortName(std::string_view fullName);

}  // namespace artgen
