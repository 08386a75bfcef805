/*
 * Keeps settings in a SQLite table through three statements prepared once and reused for each
 * call. Readers share the select statement through find() and must reset it when done. The first
 * write after a flush opens a transaction that later writes join, and flush() commits it; readers
 * use the same connection, so they see those writes before the commit.
 */
#include "engine/platform/KeyValueStore.h"

#include <filesystem>
#include <sqlite3.h>

namespace eng {
namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The length is passed explicitly, so the view needs no terminator, and SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the view need not outlive the call.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path, std::string* error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message, so it
        // is read before the close.
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);
    // From here the store owns the connection, and a failed prepare() releases it through the
    // destructor.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db));
    if (!store->prepare(error)) return nullptr;
    return store;
}

// Each step runs only if the previous ones succeeded, so the message read at the end belongs to
// the step that failed. The value column has no declared type, so integers, doubles and text are
// stored as they were bound.
bool KeyValueStore::prepare(std::string* error) {
    bool ok = exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=FULL") &&
              exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    ok = ok && sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_,
                                  "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                  -1, &upsert_, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr) == SQLITE_OK;
    if (!ok && error) *error = sqlite3_errmsg(db_);
    return ok;
}

KeyValueStore::~KeyValueStore() {
    // Commits first, because closing with an open transaction would roll it back. The statements
    // are finalized before the close, since sqlite3_close() refuses a connection that still has
    // some.
    flush();
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

// Returns select_ itself, not a copy, so the row is valid only until the next reset or find(). A
// stored NULL or a failed step counts as a missing key.
sqlite3_stmt* KeyValueStore::find(std::string_view key) const {
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    bindText(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return nullptr;
    if (sqlite3_column_type(select_, 0) == SQLITE_NULL) return nullptr;
    return select_;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    bool found = find(key) != nullptr;
    sqlite3_reset(select_);
    return found;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    sqlite3_stmt* row = find(key);
    // SQLite converts the stored value to an integer first: text "7" reads as true, text "yes"
    // becomes 0 and reads as false.
    bool value = row ? sqlite3_column_int64(row, 0) != 0 : defaultValue;
    sqlite3_reset(select_);
    return value;
}

int64_t KeyValueStore::getIntegerForKey(std::string_view key, int64_t defaultValue) const {
    sqlite3_stmt* row = find(key);
    int64_t value = row ? sqlite3_column_int64(row, 0) : defaultValue;
    sqlite3_reset(select_);
    return value;
}

double KeyValueStore::getFloatForKey(std::string_view key, double defaultValue) const {
    sqlite3_stmt* row = find(key);
    double value = row ? sqlite3_column_double(row, 0) : defaultValue;
    sqlite3_reset(select_);
    return value;
}

std::string KeyValueStore::getStringForKey(std::string_view key, std::string_view defaultValue) const {
    sqlite3_stmt* row = find(key);
    std::string value;
    if (row) {
        // The text is fetched before its byte count because the fetch may convert a number to
        // text, and the count must describe the converted form. The copy is made before the reset,
        // which invalidates the pointer.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    } else {
        value.assign(defaultValue);
    }
    sqlite3_reset(select_);
    return value;
}

bool KeyValueStore::beginIfNeeded() {
    if (inTransaction_) return true;
    // IMMEDIATE takes the write lock now, so a competing writer shows up here, after the busy
    // timeout of 1000 ms. On failure the flag stays false and the next write tries again.
    inTransaction_ = exec(db_, "BEGIN IMMEDIATE");
    return inTransaction_;
}

namespace {

// Binds the key as parameter 1 and leaves parameter 2 to the caller's bind, which lets the typed
// setters share one statement. Setting a key to 1 and then to 2 leaves one row holding 2.
template <typename Bind>
bool upsert(sqlite3_stmt* stmt, std::string_view key, Bind bind) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bindText(stmt, 1, key);
    bind(stmt);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    return ok;
}

}  // namespace

bool KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    return beginIfNeeded() && upsert(upsert_, key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value ? 1 : 0); });
}

bool KeyValueStore::setIntegerForKey(std::string_view key, int64_t value) {
    return beginIfNeeded() && upsert(upsert_, key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

bool KeyValueStore::setFloatForKey(std::string_view key, double value) {
    return beginIfNeeded() && upsert(upsert_, key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

bool KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    return beginIfNeeded() && upsert(upsert_, key, [&](sqlite3_stmt* s) { bindText(s, 2, value); });
}

bool KeyValueStore::deleteValueForKey(std::string_view key) {
    if (!beginIfNeeded()) return false;
    sqlite3_reset(remove_);
    sqlite3_clear_bindings(remove_);
    bindText(remove_, 1, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it returns true.
    bool ok = sqlite3_step(remove_) == SQLITE_DONE;
    sqlite3_reset(remove_);
    return ok;
}

bool KeyValueStore::flush() {
    if (!inTransaction_) return true;
    // A failed commit leaves the flag set, so a later flush() tries the commit again instead of
    // reporting success.
    if (!exec(db_, "COMMIT")) return false;
    inTransaction_ = false;
    return true;
}

}  // namespace eng
