#pragma once
// A fresh scratch folder per test under ZQ_TEST_TMP.

#include "engine/assets/FileUtils.h"

#include <cstdlib>
#include <string>

namespace eng::test {

inline std::string freshDir(const std::string& name) {
    const char* base = std::getenv("ZQ_TEST_TMP");
    std::string dir = std::string(base ? base : "/tmp") + "/platform-" + name;
    FileUtils::removeDirectory(dir);
    FileUtils::createDirectory(dir);
    return dir;
}

}  // namespace eng::test
