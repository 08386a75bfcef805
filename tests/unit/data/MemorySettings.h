#pragma once
// The per-user settings kept in memory, for rule tests that read and write them.

#include <map>
#include <string>
#include <string_view>

#include "game/data/NewHeroMarks.h"

namespace zq::test {

class MemorySettings final : public UserSettings {
public:
    std::string getStringForKey(std::string_view key, std::string_view defaultValue) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::string(defaultValue) : it->second;
    }
    void setStringForKey(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
    }
    void flush() override { ++flushes; }
    std::map<std::string, std::string> values;
    int flushes = 0;
};

}  // namespace zq::test
