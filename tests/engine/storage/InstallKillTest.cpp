#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>

#include "TempDir.h"
#include "ZipTestUtil.h"
#include "engine/storage/FileUpdater.h"

using engine::FakeHttpClient;
using engine::FileUpdater;
using engine::SqliteKeyValueStore;
using enginetest::makeZip;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;  // relative path -> content

Tree readTree(const fs::path& root) {
    Tree t;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return t;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) t[it->path().lexically_relative(root).string()] = readFile(it->path());
    return t;
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

const Tree kOldSet = {
    {"res/ui/a.json", "old a"},  {"res/ui/b.json", "old b"},  {"res/ui/c.json", "old c"}, {"src/main.lua", "old main"},
    {"src/util/x.lua", "old x"}, {"src/util/y.lua", "old y"}, {"res/img/p.png", "old p"}, {"top.txt", "old top"},
};
// The package replaces some files, adds others and a new folder.
const std::vector<enginetest::ZipEntry> kPackage = {
    {"res/ui/a.json", "new a"},    {"src/main.lua", "new main"},  {"src/util/y.lua", "new y"},
    {"res/new/n1.json", "new n1"}, {"res/new/n2.json", "new n2"}, {"added.txt", "new added"},
};

Tree newSet() {
    Tree t = kOldSet;
    for (const auto& e : kPackage) t[e.name] = e.data;
    return t;
}

// One writable directory as a start of the client finds it: the download
// directory with the old set, the store recording it, and a downloaded
// package of the next version waiting to be installed.
struct Machine {
    TempDir tmp;
    fs::path live() const { return tmp / "download"; }
    fs::path storeFile() const { return tmp / "store.sqlite"; }

    Machine() {
        for (const auto& [rel, data] : kOldSet) writeFile(live() / rel, data);
        auto store = SqliteKeyValueStore::open(storeFile(), [](std::string_view) {});
        store->setStringForKey(FileUpdater::kDefaultVersionKey, "1.0");
        store->setStringForKey("running", "1.0");  // what the caller records on success
        store->setStringForKey("downloaded-version-code", "2.0");
        makeZip(tmp / "download.package.zip", kPackage);
    }

    // Installs the package; beforeEachStep may stop the process.
    bool install(std::function<void()> beforeEachStep) {
        auto store = SqliteKeyValueStore::open(storeFile(), [](std::string_view) {});
        FakeHttpClient http;
        FileUpdater::Config cfg;
        cfg.packageUrl = "https://cfg.example/update.zip";
        cfg.versionFileUrl = "https://cfg.example/version.txt";
        cfg.storagePath = live();
        cfg.beforeEachStep = std::move(beforeEachStep);
        bool ok = false;
        FileUpdater updater(http, *store, cfg, {{}, {}, [&] {
                                                    store->setStringForKey("running", "2.0");
                                                    ok = true;
                                                }});
        updater.start();
        http.respond(http.requests().back().id, 200, "2.0");
        http.poll();
        return ok;
    }
};

// The client is killed after N changes of an install, for every N; a fresh
// start on the same writable directory then finds the old set or the new
// one, never a mix, with the store naming the set on disk and nothing left
// beside it.
TEST(InstallKill, AKillAtAnyStepLeavesTheWholeOldOrTheWholeNewSet) {
    int steps = 0;
    {
        Machine m;
        ASSERT_TRUE(m.install([&steps] { ++steps; }));
        EXPECT_EQ(readTree(m.live()), newSet());
    }
    ASSERT_GT(steps, 20);

    int sawOld = 0, sawNew = 0;
    for (int killAt = 0; killAt < steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        Machine m;
        EXPECT_EXIT(
            {
                int n = 0;
                m.install([&n, killAt] {
                    if (n++ == killAt) ::_exit(0);  // no clean-up runs, as with a real kill
                });
                ::_exit(3);
            },
            ::testing::ExitedWithCode(0), "");

        auto store = SqliteKeyValueStore::open(m.storeFile(), [](std::string_view) {});
        auto recovery = FileUpdater::recoverInterruptedInstall(*store, m.live());
        if (!recovery.installed.empty()) store->setStringForKey("running", recovery.installed);
        const Tree onDisk = readTree(m.live());
        const std::string record = store->getStringForKey(FileUpdater::kDefaultVersionKey);
        if (record == "1.0") {
            EXPECT_EQ(onDisk, kOldSet);
            ++sawOld;
        } else {
            EXPECT_EQ(record, "2.0");
            EXPECT_EQ(onDisk, newSet());
            ++sawNew;
        }
        EXPECT_EQ(namesIn(m.tmp.path()),
                  (std::set<std::string>{"download", "store.sqlite", "store.sqlite-shm", "store.sqlite-wal"}))
            << "staging, old set or package left behind";
        EXPECT_EQ(store->getStringForKey("running"), record);
        EXPECT_FALSE(store->hasKey("installing-version-code"));
        EXPECT_FALSE(store->hasKey("downloaded-version-code"));
        // A second start finds nothing more to do.
        EXPECT_EQ(FileUpdater::recoverInterruptedInstall(*store, m.live()).log, "");
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
