/*
 * Keeps string settings in a SQLite table, or in a plain map for the second class. Opening goes
 * through openDatabase, which checks the file, creates the table and prepares four statements; if
 * that fails on an existing file, moveAside renames the file and the open is tried again, with a
 * database in memory as the last resort. Later reads, writes and deletes bind and step those
 * shared statements under a StatementUse guard, so two threads must not use one store at the same
 * time. The statements have to be finalised before the connection is closed.
 */
#include "engine/storage/KeyValueStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace detail {

// Owns the prepared statements of one connection. A slot stays null until its prepare succeeds,
// and sqlite3_finalize accepts null, so a half-filled set can be destroyed too.
struct KvStatements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* has = nullptr;

    ~KvStatements() {
        for (sqlite3_stmt* s : {get, set, del, has}) sqlite3_finalize(s);
    }
};

}  // namespace detail

namespace {

// Resets a prepared statement after use, whichever way the use ended.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        // The reset ends the read that a SELECT stopped at a row still holds open. Clearing the
        // bindings then releases the copies of key and value instead of keeping them until the
        // next use.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// Binds text to parameter `index`, counted from 1. SQLite takes the length as an int, so longer
// text is refused rather than cut. SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need
// not outlive this call.
bool bindText(sqlite3_stmt* s, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // A null pointer would bind SQL NULL, so an empty view gets a real "".
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text(s, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Outcome of one open attempt: either db and st are set, or both are null and error holds the
// reason. db is a bare pointer that the receiver has to close.
struct Opened {
    sqlite3* db = nullptr;
    std::unique_ptr<detail::KvStatements> st;
    std::string error;
};

Opened openDatabase(const std::string& name, bool wal) {
    Opened out;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is built before anything is released, because sqlite3_errmsg reads from the
    // connection. A failed open can still leave a handle that must be closed; without one, the
    // text comes from the result code.
    auto fail = [&](std::string_view what) {
        out.error = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // Statements first: a connection with unfinalised statements does not close.
        out.st.reset();
        sqlite3_close(db);
        out.db = nullptr;
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail("open");
    // Wait up to 250 ms for a lock held by another connection before a call gives up as busy.
    sqlite3_busy_timeout(db, 250);

    {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail("quick_check");
        // An intact database answers with a single row, "ok", while damage is reported as other
        // text. Hence the second step, which must find no further row.
        bool ok = sqlite3_step(check) == SQLITE_ROW;
        if (ok) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            ok = t && std::string_view(reinterpret_cast<const char*>(t)) == "ok" && sqlite3_step(check) == SQLITE_DONE;
        }
        sqlite3_finalize(check);
        if (!ok) return fail("quick_check failed");
    }

    // IF NOT EXISTS leaves a kv table of another shape as it is. One without a value column is
    // caught below, where the SELECT cannot be prepared.
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, "
                     "value TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("create table");

    out.st = std::make_unique<detail::KvStatements>();
    // Each slot points at the member that will own the statement, so when a later prepare fails,
    // fail() finalises the earlier ones through out.st.
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } const statements[] = {
        {&out.st->get, "SELECT value FROM kv WHERE key = ?1"},
        {&out.st->set, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"},
        {&out.st->del, "DELETE FROM kv WHERE key = ?1"},
        {&out.st->has, "SELECT 1 FROM kv WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
            return fail("prepare");
    }
    // Only a file that passed the checks is switched to WAL: a damaged one is moved aside as it was.
    if (wal && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("journal_mode");
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("synchronous");
    out.db = db;
    return out;
}

std::string utcStamp() { return fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr))); }

// Moves the damaged file (and the journal files that belong to it) out of the
// way so that the fresh store does not replay a stale WAL.
bool moveAside(const fs::path& path, fs::path& aside) {
    std::error_code ec;
    const std::string base = path.string() + ".damaged-" + utcStamp();
    aside = base;
    // symlink_status looks at the name itself, so a dangling link counts as taken too. If the
    // stamped name is in use, the next tries end in -1, -2 and so on.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = fmt::format("{}-{}", base, n);
    fs::rename(path, aside, ec);
    // A failed rename still passes when nothing is left at the path, since the way is then clear
    // for a new file.
    if (ec && fs::exists(fs::symlink_status(path, ec))) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path.string() + suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const fs::path& path, LogSink log) {
    if (!log) log = [](std::string_view) {};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    Opened db = openDatabase(path.string(), true);
    // With nothing at the path, as when its folder could not be created, there is no file to move
    // and control falls through to the in-memory store.
    if (!db.db && fs::exists(fs::symlink_status(path, ec))) {
        fs::path aside;
        if (moveAside(path, aside)) {
            log(fmt::format("key-value store {} is damaged ({}); moved aside to {}, starting empty", path, db.error,
                            aside));
            db = openDatabase(path.string(), true);
        }
    }
    if (db.db)
        return std::unique_ptr<SqliteKeyValueStore>(
            new SqliteKeyValueStore(db.db, std::move(db.st), true, std::move(log)));

    log(fmt::format("key-value store {} cannot be opened ({}); settings kept in memory for this run", path, db.error));
    // An in-memory database only fails when memory itself is gone; the store
    // then answers every read with the default and drops writes.
    Opened mem = openDatabase(":memory:", false);
    // If even this open failed, db and st are both null; the methods test st_ before they use a
    // statement.
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(mem.db, std::move(mem.st), false, std::move(log)));
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::unique_ptr<detail::KvStatements> st, bool persistent,
                                         LogSink log)
    : db_(db), st_(std::move(st)), persistent_(persistent), log_(std::move(log)) {}

// Members are destroyed only after this body, so st_ is emptied by hand to finalise the statements
// before the close. sqlite3_close does nothing for a null db_.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    st_.reset();
    sqlite3_close(db_);
}

void SqliteKeyValueStore::logError(std::string_view what) const {
    // Keys and values are never logged: only the operation and SQLite's reason.
    log_(fmt::format("key-value store: {} failed: {}", what, db_ ? sqlite3_errmsg(db_) : "no database"));
}

std::optional<std::string> SqliteKeyValueStore::read(std::string_view key) {
    if (!st_) return std::nullopt;
    StatementUse use(st_->get);
    if (!bindText(st_->get, 1, key)) return std::nullopt;
    int rc = sqlite3_step(st_->get);
    if (rc == SQLITE_ROW) {
        // The byte count is used for the copy, so a value with a NUL inside comes back whole. The
        // copy is made before the guard resets the statement, which would invalidate the pointer.
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st_->get, 0));
        int size = sqlite3_column_bytes(st_->get, 0);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    if (rc != SQLITE_DONE) logError("read");
    return std::nullopt;
}

std::string SqliteKeyValueStore::getStringForKey(std::string_view key, std::string_view def) {
    return read(key).value_or(std::string(def));
}

// An absent key reads as nullopt, which equals no string, so storing "" under a new key still
// creates the row.
void SqliteKeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    if (!st_) return logError("write");
    // A value the store holds already is not written again: the write would
    // touch the disk for nothing (and the first one of a run syncs the log).
    if (read(key) == value) return;
    StatementUse use(st_->set);
    if (!bindText(st_->set, 1, key) || !bindText(st_->set, 2, value) || sqlite3_step(st_->set) != SQLITE_DONE)
        logError("write");
}

// Deleting an absent key is no error: the DELETE matches no row and still ends with SQLITE_DONE.
void SqliteKeyValueStore::deleteValueForKey(std::string_view key) {
    if (!st_) return logError("delete");
    StatementUse use(st_->del);
    if (!bindText(st_->del, 1, key) || sqlite3_step(st_->del) != SQLITE_DONE) logError("delete");
}

bool SqliteKeyValueStore::hasKey(std::string_view key) {
    if (!st_) return false;
    StatementUse use(st_->has);
    if (!bindText(st_->has, 1, key)) return false;
    // A row means the key exists and SQLITE_DONE that it does not; other codes are logged and
    // answered as absent.
    int rc = sqlite3_step(st_->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logError("read");
    return rc == SQLITE_ROW;
}

std::string MemoryKeyValueStore::getStringForKey(std::string_view key, std::string_view def) {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

void MemoryKeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    // The map's std::less<> lets find compare the view directly, so a key string is built only
    // when a new entry is added.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
}

void MemoryKeyValueStore::deleteValueForKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemoryKeyValueStore::hasKey(std::string_view key) { return values_.find(key) != values_.end(); }

}  // namespace engine
