/*
 * Drives the engine's key-value stores through their public interface. One parameterised suite
 * puts the SQLite and in-memory stores through the same checks, so callers can use either. The
 * other tests concern the SQLite store: they close it by destroying it, then reopen the same path
 * or read the raw file to see what reached the disk. Log lines caught by Logged tell a quiet open
 * from one that had to recover or fall back.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>

#include "TempDir.h"
#include "engine/storage/KeyValueStore.h"

using engine::KeyValueStore;
using engine::MemoryKeyValueStore;
using engine::SqliteKeyValueStore;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

// The sink captures this object's address, so a Logged must stay in place and outlive every call
// to its sink. The tests declare it before the store, which is therefore destroyed first.
struct Logged {
    std::vector<std::string> lines;
    engine::LogSink sink() {
        return [this](std::string_view l) { lines.emplace_back(l); };
    }
};

// Values that break naive SQL or C-string handling.
const std::pair<std::string, std::string> kTrickyEntries[] = {
    {"plain", "1"},
    {"quote'key", "it's \"quoted\""},
    {"inject", "x'); DROP TABLE kv; --"},
    {"unicode Ω漢字", "名前 🙂 ⊙﹏⊙"},
    {"nul", std::string("a\0b", 3)},
    {"empty", ""},
    {"", "empty key"},
    {"long", std::string(100000, 'z')},
};

// The same behaviour from both implementations.
class KeyValueContract : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the backend: true opens a database file in the test's own directory,
    // false uses memory.
    void SetUp() override {
        if (GetParam())
            store_ = SqliteKeyValueStore::open(dir_ / "kv.db", [](std::string_view) {});
        else
            store_ = std::make_unique<MemoryKeyValueStore>();
    }
    // Declared before store_, so it is destroyed after it: the database is closed before its
    // directory is deleted.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueContract, SetGetDeleteAndDefaults) {
    KeyValueStore& kv = *store_;
    EXPECT_EQ(kv.getStringForKey("music", "1"), "1");
    EXPECT_FALSE(kv.hasKey("music"));
    // All entries are written before any is read, so a key that overwrote another, or a value that
    // ran as SQL, shows up in the second loop.
    for (const auto& [k, v] : kTrickyEntries) kv.setStringForKey(k, v);
    for (const auto& [k, v] : kTrickyEntries) {
        EXPECT_TRUE(kv.hasKey(k)) << k;
        EXPECT_EQ(kv.getStringForKey(k, "default"), v) << k;
    }
    kv.setStringForKey("plain", "2");
    EXPECT_EQ(kv.getStringForKey("plain"), "2");
    kv.deleteValueForKey("plain");
    EXPECT_FALSE(kv.hasKey("plain"));
    EXPECT_EQ(kv.getStringForKey("plain", "gone"), "gone");
    // An empty stored value is present, not the default.
    EXPECT_EQ(kv.getStringForKey("empty", "default"), "");
    // The value stored under this key spells out a DROP TABLE; finding it after the other writes
    // and the delete shows it was kept as plain data.
    EXPECT_TRUE(kv.hasKey("inject"));
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueContract, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteKeyValueStore, SurvivesReopen) {
    TempDir dir;
    Logged log;
    {
        auto kv = SqliteKeyValueStore::open(dir / "kv.db", log.sink());
        ASSERT_TRUE(kv->persistent());
        for (const auto& [k, v] : kTrickyEntries) kv->setStringForKey(k, v);
        // Deleted before the close, so the reopen checks that a removal lasts as well as a write.
        kv->deleteValueForKey("plain");
    }
    auto kv = SqliteKeyValueStore::open(dir / "kv.db", log.sink());
    for (const auto& [k, v] : kTrickyEntries) {
        if (k == "plain")
            EXPECT_FALSE(kv->hasKey(k));
        else
            EXPECT_EQ(kv->getStringForKey(k, "default"), v) << k;
    }
    // Both opens report to the same log, so this covers creating the file and reopening it.
    EXPECT_TRUE(log.lines.empty());
    // The file format's read and write versions: 2 is WAL.
    const std::string header = readFile(dir / "kv.db").substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// A run that only writes what the store holds already leaves its write-ahead
// log empty: nothing goes to the disk, so nothing waits for it.
TEST(SqliteKeyValueStore, WritingAValueItHoldsTouchesNothing) {
    TempDir dir;
    {
        // This store closes at the end of the block. SQLite normally folds the log into the
        // database when the last connection closes, so what is measured later comes from the
        // second store alone.
        auto kv = SqliteKeyValueStore::open(dir / "kv.db", [](std::string_view) {});
        kv->setStringForKey("hasLoginRecent", "1");
        kv->setStringForKey("empty", "");
    }
    auto kv = SqliteKeyValueStore::open(dir / "kv.db", [](std::string_view) {});
    kv->setStringForKey("hasLoginRecent", "1");
    kv->setStringForKey("empty", "");
    std::error_code ec;
    // SQLite may not have created the log file at all, which counts as size zero here.
    EXPECT_EQ(fs::exists(dir / "kv.db-wal") ? fs::file_size(dir / "kv.db-wal", ec) : 0u, 0u);
    kv->setStringForKey("absent", "");  // a new key is written, empty or not
    kv->setStringForKey("hasLoginRecent", "2");
    EXPECT_TRUE(kv->hasKey("absent"));
    EXPECT_EQ(kv->getStringForKey("hasLoginRecent"), "2");
    EXPECT_GT(fs::file_size(dir / "kv.db-wal", ec), 0u);
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each 32-bit draw
// is cut down to one char.
std::string randomBytes(std::size_t n) {
    std::mt19937 rng(42);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// A real store with enough rows to span many pages, cut in half.
std::string truncatedDatabase(const fs::path& scratch) {
    {
        // The block closes the store before the file is read, so the rows are in the main file and
        // not just in the log. The values alone come to 2000 * 200 = 400,000 bytes.
        auto kv = SqliteKeyValueStore::open(scratch, [](std::string_view) {});
        for (int i = 0; i < 2000; ++i) kv->setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = readFile(scratch);
    return bytes.substr(0, bytes.size() / 2);
}

// A sound database whose "kv" reads like the store's table but takes no writes.
std::string foreignSchemaDatabase(const fs::path& scratch) {
    // Selecting key and value from the view works, but SQLite refuses to insert into a view that
    // has no trigger for it. A check that only reads would therefore accept this file.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE VIEW kv AS SELECT 'k' AS key, 'v' AS value", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return readFile(scratch);
}

TEST(SqliteKeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<std::string()> content;
    };
    // The contents are built inside the loop, because two of them create scratch databases in dir.
    // The header-only case is 16 + 84 = 100 bytes, the full length of SQLite's database header.
    const Case cases[] = {
        {"random bytes", [] { return randomBytes(8192); }},
        {"text file", [] { return std::string("this is not a database\n"); }},
        {"truncated database", [&] { return truncatedDatabase(dir / "scratch.db"); }},
        {"header only", [] { return std::string("SQLite format 3\0", 16) + randomBytes(84); }},
        {"foreign schema", [&] { return foreignSchemaDatabase(dir / "foreign.db"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so files set aside by earlier cases don't match the
        // prefix searched for below.
        const fs::path db = dir / fmt::format("{}.db", c.name);
        const std::string damaged = c.content();
        writeFile(db, damaged);

        Logged log;
        auto kv = SqliteKeyValueStore::open(db, log.sink());
        ASSERT_TRUE(kv);
        EXPECT_TRUE(kv->persistent());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];

        // The damaged bytes are kept beside, untouched.
        int asideCount = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 is a starts-with test. Write-ahead log and shared-memory
            // companions may be moved too, but they don't hold the damaged bytes and are not
            // counted.
            if (name.rfind(db.filename().string() + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                ++asideCount;
                EXPECT_EQ(readFile(e.path()), damaged);
            }
        }
        EXPECT_EQ(asideCount, 1);

        // The truncated database was written with a key1, so the default here shows that the new
        // store starts empty.
        EXPECT_EQ(kv->getStringForKey("key1", "none"), "none");
        kv->setStringForKey("effect", "1");
        // Closes the store so that the next open reads the file. An empty second log then shows
        // that the replacement is not itself taken for damaged.
        kv.reset();
        Logged again;
        auto reopened = SqliteKeyValueStore::open(db, again.sink());
        EXPECT_EQ(reopened->getStringForKey("effect"), "1");
        EXPECT_TRUE(again.lines.empty());
    }
}

TEST(SqliteKeyValueStore, UnwritableLocationFallsBackToMemory) {
    TempDir dir;
    writeFile(dir / "file", "x");
    Logged log;
    // The parent is a regular file: nothing can be created there.
    auto kv = SqliteKeyValueStore::open(dir / "file" / "kv.db", log.sink());
    ASSERT_TRUE(kv);
    // The fallback is a working store that says it won't last, and the single log line is the
    // other sign of it.
    EXPECT_FALSE(kv->persistent());
    EXPECT_EQ(log.lines.size(), 1u);
    kv->setStringForKey("music", "0");
    EXPECT_EQ(kv->getStringForKey("music"), "0");
    EXPECT_EQ(readFile(dir / "file"), "x");
}

}  // namespace
