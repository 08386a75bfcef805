#pragma once
// The device's key-value settings store, kept in one SQLite table.
//
// Writes go into an open transaction and reach the file at flush(); what was flushed survives the
// process being killed at any moment (WAL journal, full sync on commit). Closing the store also commits.
// Keys and values are always bound as parameters, so no key can change what a statement does.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
public:
    // Opens (creating when missing) the store at path; nullptr with a reason in *error when it cannot.
    static std::unique_ptr<KeyValueStore> open(const std::string& path, std::string* error = nullptr);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Readers: the stored value, or the default for a missing key.
    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int64_t getIntegerForKey(std::string_view key, int64_t defaultValue = 0) const;
    double getFloatForKey(std::string_view key, double defaultValue = 0.0) const;
    std::string getStringForKey(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    // Writers: visible to readers at once, on the device after flush(). False when the write failed.
    bool setBoolForKey(std::string_view key, bool value);
    bool setIntegerForKey(std::string_view key, int64_t value);
    bool setFloatForKey(std::string_view key, double value);
    bool setStringForKey(std::string_view key, std::string_view value);
    bool deleteValueForKey(std::string_view key);

    // Commits every write since the last flush; true when it reached the file.
    bool flush();

private:
    explicit KeyValueStore(sqlite3* db) : db_(db) {}
    bool prepare(std::string* error);
    bool beginIfNeeded();
    sqlite3_stmt* find(std::string_view key) const;  // the select statement positioned on the row, or null

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    bool inTransaction_ = false;
};

}  // namespace eng
