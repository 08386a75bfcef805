#pragma once
// newHeroMgr: the per-user marks of heroes that arrived during play ("NewHero") and of heroes looked at or
// gone since ("OldHero"), kept in the device's local settings.
//
// Each key holds its seqnos as ":" followed by the decimal number, in the order added; a seqno may stand
// in it more than once and reads back as one member. The settings given to the constructor apply the
// per-user key prefix, so every account on a device keeps its own pair. Every add is flushed at once.

#include <charconv>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace zq {

// The local settings as the data model uses them (get, set and flush of text values, under the per-user
// prefix once the login reply has set it). The settings object must outlive its users.
class UserSettings {
public:
    virtual ~UserSettings() = default;
    virtual std::string getStringForKey(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setStringForKey(std::string_view key, std::string_view value) = 0;
    // A whole number as the settings keep it; a stored text that is no whole number reads as the default.
    virtual int64_t getIntegerForKey(std::string_view key, int64_t defaultValue) {
        const std::string text = getStringForKey(key, "");
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : defaultValue;
    }
    virtual void flush() = 0;
};

inline constexpr std::string_view kNewHeroKey = "NewHero";
inline constexpr std::string_view kOldHeroKey = "OldHero";

class newHeroMgr {
public:
    explicit newHeroMgr(UserSettings& settings) : settings_(settings) {}

    // The seqnos stored under the key; pieces that are not whole numbers are skipped.
    std::set<int64_t> getHeroTable(std::string_view key) const;
    std::set<int64_t> getNewHeroTable() const { return getHeroTable(kNewHeroKey); }
    std::set<int64_t> getOldHeroTable() const { return getHeroTable(kOldHeroKey); }

    // Append ":<seqno>" and flush; a seqno of 0 or below is ignored.
    void addNewHero(int64_t seqno) { add(kNewHeroKey, seqno); }
    void addOldHero(int64_t seqno) { add(kOldHeroKey, seqno); }
    // Empties both keys, then flushes once.
    void clearData();

private:
    void add(std::string_view key, int64_t seqno);

    UserSettings& settings_;
};

}  // namespace zq
