#pragma once
// Where this build tree found its sources and wrote what it generates. The paths are read at run time from
// one generated unit of the tree, so no other compile carries the clone's own folder and a clone elsewhere
// on the machine reuses the compiler cache.

namespace eng {

const char* buildSourceDir();  // the checked-out tree
const char* buildResDir();     // its res/ folder
const char* buildGenDir();     // what the build generates (schema, tables' code, sample art)

}  // namespace eng

#define ZQ_SOURCE_DIR (::eng::buildSourceDir())
#define ZQ_RES_DIR (::eng::buildResDir())
#define ZQ_GEN_DIR (::eng::buildGenDir())
