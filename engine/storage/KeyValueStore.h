#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

struct sqlite3;

namespace engine {

namespace detail {
struct KvStatements;
}

// Persistent string settings. Values are byte strings; an absent key reads as
// the given default.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::string getStringForKey(std::string_view key, std::string_view def = "") = 0;
    virtual void setStringForKey(std::string_view key, std::string_view value) = 0;
    virtual void deleteValueForKey(std::string_view key) = 0;
    virtual bool hasKey(std::string_view key) = 0;
};

// One SQLite file, one table (key TEXT PRIMARY KEY, value TEXT), autocommit,
// WAL with synchronous=NORMAL: every write is durable across an app kill and
// costs no fsync per setting.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    // Never fails. A file that is not a readable store (not a database, a
    // corrupt header, a failed quick_check, a foreign schema) is moved aside to
    // `path + ".damaged-<UTC timestamp>"` (with its -wal/-shm files) with one
    // log line, and a fresh store is created in its place. When not even a fresh
    // file can be created (unwritable directory), the store lives in memory for
    // this run; persistent() then reports false.
    static std::unique_ptr<SqliteKeyValueStore> open(const std::filesystem::path& path, LogSink log = engineLogSink());

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::string getStringForKey(std::string_view key, std::string_view def = "") override;
    void setStringForKey(std::string_view key, std::string_view value) override;
    void deleteValueForKey(std::string_view key) override;
    bool hasKey(std::string_view key) override;

    bool persistent() const { return persistent_; }

private:
    SqliteKeyValueStore(sqlite3* db, std::unique_ptr<detail::KvStatements> st, bool persistent, LogSink log);

    void logError(std::string_view what) const;
    // The stored value; nullopt when the key is absent (or the read failed).
    std::optional<std::string> read(std::string_view key);

    sqlite3* db_;
    std::unique_ptr<detail::KvStatements> st_;
    bool persistent_;
    LogSink log_;
};

// For tests and headless runs.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::string getStringForKey(std::string_view key, std::string_view def = "") override;
    void setStringForKey(std::string_view key, std::string_view value) override;
    void deleteValueForKey(std::string_view key) override;
    bool hasKey(std::string_view key) override;

    const std::map<std::string, std::string, std::less<>>& entries() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
