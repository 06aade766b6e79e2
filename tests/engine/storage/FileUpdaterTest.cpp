/*
 * Runs FileUpdater against a fake HTTP client, an in-memory key-value store and a temporary
 * directory, so a whole update happens without a network. A run asks for the version file,
 * compares its text with the recorded version, then fetches the package and unpacks it into the
 * storage directory. A test has to answer each request and poll the client, and that poll is what
 * moves the updater forward and fires its callbacks. The fixture's callbacks collect error codes,
 * percentages and a success count for the tests to compare.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZipTestUtil.h"
#include "engine/storage/FileUpdater.h"

using engine::FakeHttpClient;
using engine::FileUpdater;
using engine::MemoryKeyValueStore;
using enginetest::makeZip;
using enginetest::readFile;
using enginetest::TempDir;
namespace fs = std::filesystem;
using Code = FileUpdater::ErrorCode;

namespace {

constexpr const char* kVersionUrl = "https://cfg.example/version.txt";
constexpr const char* kPackageUrl = "https://cfg.example/update.zip";

class FileUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeZip(tmp_ / "pkg.zip", {{"src/main.lua", "print(1)"}, {"res/ui/a.json", "{}"}});
        package_ = readFile(tmp_ / "pkg.zip");
        FileUpdater::Config cfg;
        cfg.packageUrl = kPackageUrl;
        cfg.versionFileUrl = kVersionUrl;
        cfg.storagePath = storage();
        updater_ = std::make_unique<FileUpdater>(
            http_, kv_, cfg,
            FileUpdater::Callbacks{[this](Code c) { errors_.push_back(c); }, [this](int p) { progress_.push_back(p); },
                                   [this] { ++successes_; }});
    }
    fs::path storage() const { return tmp_ / "dl"; }
    // Replies to the oldest pending request and lets the completion run.
    void reply(long status, std::string body) {
        // A failed ASSERT returns from this helper but not from the test that called it, so later
        // checks still run.
        auto pending = http_.pendingRequests();
        ASSERT_FALSE(pending.empty());
        ASSERT_TRUE(http_.respond(pending.front().id, status, std::move(body)));
        http_.poll();
    }

    TempDir tmp_;
    FakeHttpClient http_;
    MemoryKeyValueStore kv_;
    std::string package_;
    // Declared after http_ and kv_, which it works on, so that it is destroyed before them.
    std::unique_ptr<FileUpdater> updater_;
    std::vector<Code> errors_;
    std::vector<int> progress_;
    int successes_ = 0;
};

TEST_F(FileUpdaterTest, VersionFileThenPackageToSuccess) {
    updater_->setVersion("3.4.0");
    ASSERT_TRUE(updater_->start());
    EXPECT_FALSE(updater_->start());  // one run at a time
    ASSERT_EQ(http_.requests().size(), 1u);
    EXPECT_EQ(http_.requests()[0].method, "GET");
    EXPECT_EQ(http_.requests()[0].url, kVersionUrl);

    // The line ending is stripped before the version is used: plain 3.4.1 is what ends up recorded
    // below.
    reply(200, "3.4.1\r\n");
    ASSERT_EQ(http_.requests().size(), 2u);
    EXPECT_EQ(http_.requests()[1].url, kPackageUrl);
    http_.reportProgress(http_.requests()[1].id, 25, 100);
    http_.reportProgress(http_.requests()[1].id, 20, 100);  // never goes back
    http_.reportProgress(http_.requests()[1].id, 60, 0);    // unknown total: nothing
    http_.poll();
    // 25 of 100 gives 25, the drop to 20 is swallowed and a total of 0 gives no percentage, so one
    // value is left.
    EXPECT_EQ(progress_, std::vector<int>{25});
    EXPECT_EQ(successes_, 0);

    reply(200, package_);
    EXPECT_EQ(progress_, (std::vector<int>{25, 100}));
    EXPECT_EQ(successes_, 1);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(updater_->running());
    EXPECT_EQ(readFile(storage() / "src/main.lua"), "print(1)");
    EXPECT_EQ(updater_->getVersion(), "3.4.1");
    EXPECT_EQ(kv_.getStringForKey("current-version-code"), "3.4.1");
    EXPECT_EQ(updater_->downloadedVersionKey(), "downloaded-version-code");
    // The record of a waiting package is cleared along with the package file, so a later start
    // does not look for a zip that is gone.
    EXPECT_EQ(updater_->getDownloadedVersion(), "");
    EXPECT_FALSE(fs::exists(updater_->packagePath()));
    EXPECT_FALSE(updater_->logJson().empty());
}

// The newline is removed before the comparison, so the body equals the recorded 3.4.0 and the run
// ends without a package request.
TEST_F(FileUpdaterTest, SameVersionIsNoNewVersion) {
    updater_->setVersion("3.4.0");
    updater_->start();
    reply(200, "3.4.0\n");
    EXPECT_EQ(errors_, std::vector<Code>{Code::NoNewVersion});
    EXPECT_EQ(http_.requests().size(), 1u);
    EXPECT_EQ(static_cast<int>(Code::NoNewVersion), 2);
}

TEST_F(FileUpdaterTest, NetworkErrors) {
    struct Case {
        const char* what;
        bool atPackage;
        bool fail;  // transport failure rather than a status
        long status;
        std::string body;
    };
    // Status 200 is not enough for a version file: a body of blanks or control bytes is a Network
    // error, just like a refused connection or a 404.
    const Case cases[] = {
        {"version refused", false, true, 0, ""},
        {"version 404", false, false, 404, "3.4.1"},
        {"version file empty", false, false, 200, " \n"},
        {"version file binary", false, false, 200, std::string("\x01\x02", 2)},
        {"package refused", true, true, 0, ""},
        {"package 500", true, false, 500, "oops"},
    };
    // One updater serves all the cases, so each later start also shows that the failure before it
    // left the updater free to run again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        ASSERT_TRUE(updater_->start());
        if (c.atPackage) reply(200, "3.4.1");
        auto pending = http_.pendingRequests();
        ASSERT_EQ(pending.size(), 1u);
        if (c.fail)
            http_.fail(pending[0].id, "connection refused");
        else
            http_.respond(pending[0].id, c.status, c.body);
        http_.poll();
        EXPECT_EQ(errors_, std::vector<Code>{Code::Network});
        EXPECT_EQ(updater_->getVersion(), "");
        EXPECT_FALSE(updater_->running());
    }
    EXPECT_EQ(successes_, 0);
}

TEST_F(FileUpdaterTest, BadPackageIsUncompressErrorAndLeavesNothingBehind) {
    updater_->setVersion("3.4.0");
    updater_->start();
    reply(200, "3.4.1");
    reply(200, "this is not a zip");
    EXPECT_EQ(errors_, std::vector<Code>{Code::Uncompress});
    // A failed unpack leaves the recorded version at 3.4.0, so a later start would still see 3.4.1
    // as new.
    EXPECT_EQ(updater_->getVersion(), "3.4.0");
    EXPECT_EQ(updater_->getDownloadedVersion(), "");
    EXPECT_FALSE(fs::exists(updater_->packagePath()));
    EXPECT_FALSE(fs::exists(storage() / "src"));
    EXPECT_NE(updater_->logJson().dump().find("unpack"), std::string::npos);
}

TEST_F(FileUpdaterTest, AlreadyDownloadedPackageIsUnpackedWithoutDownloading) {
    fs::create_directories(storage());
    std::ofstream(updater_->packagePath(), std::ios::binary) << package_;
    // The zip on disk is reused because this record equals the version the server names; the
    // version request is still made, the package request is not.
    kv_.setStringForKey(updater_->downloadedVersionKey(), "3.4.1");
    updater_->start();
    reply(200, "3.4.1");
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(http_.requests().size(), 1u);
    EXPECT_EQ(readFile(storage() / "res/ui/a.json"), "{}");
}

TEST_F(FileUpdaterTest, CallbacksMayRestartOrDestroyTheUpdater) {
    // No new version -> clear the record and start again, from inside onError;
    // then release the updater from inside onSuccess.
    updater_->setVersion("3.4.1");
    updater_->setCallbacks({[this](Code c) {
                                errors_.push_back(c);
                                // Clearing the record first matters: with 3.4.1 still recorded,
                                // the second run would again end in NoNewVersion and call this
                                // handler once more.
                                updater_->deleteVersion();
                                EXPECT_TRUE(updater_->start());
                            },
                            {},
                            [this] {
                                ++successes_;
                                // The updater is destroyed while its own callback is still on the
                                // stack, so its code may not touch a member once this returns.
                                updater_.reset();
                            }});
    updater_->start();
    reply(200, "3.4.1");
    ASSERT_EQ(errors_, std::vector<Code>{Code::NoNewVersion});
    reply(200, "3.4.1");
    reply(200, package_);
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(updater_, nullptr);
    EXPECT_EQ(kv_.getStringForKey("current-version-code"), "3.4.1");
    EXPECT_EQ(http_.pending(), 0u);
}

// The version request is still waiting when the updater goes. Destroying the updater withdraws it,
// so the poll has no completion left to run into a dead object.
TEST_F(FileUpdaterTest, DestroyingARunningUpdaterCancelsIt) {
    updater_->start();
    updater_.reset();
    EXPECT_EQ(http_.pending(), 0u);
    http_.poll();
    EXPECT_TRUE(errors_.empty());
}

}  // namespace

namespace {

TEST_F(FileUpdaterTest, PackageGoesToDiskWithinTheUnpackLimit) {
    FileUpdater::Config cfg;
    cfg.packageUrl = kPackageUrl;
    cfg.versionFileUrl = kVersionUrl;
    cfg.storagePath = storage();
    // One byte less than the package itself, so the limit already stops the download, before any
    // unpacking; that is why the code is Network and not Uncompress.
    cfg.maxUnpackedBytes = package_.size() - 1;
    FileUpdater small(http_, kv_, cfg, {[this](Code c) { errors_.push_back(c); }, {}, [this] { ++successes_; }});
    small.start();
    reply(200, "3.4.1");
    reply(200, package_);
    EXPECT_EQ(errors_, std::vector<Code>{Code::Network});
    EXPECT_FALSE(fs::exists(small.packagePath()));
    EXPECT_NE(small.logJson().dump().find("larger than"), std::string::npos);
}

TEST_F(FileUpdaterTest, LogNamesNoAbsolutePath) {
    // The storage directory cannot be made (a file stands there), then a
    // package that is no zip: both logs go to the server as they are.
    enginetest::writeFile(storage(), "a file");
    updater_->start();
    reply(200, "3.4.1");
    EXPECT_EQ(errors_, std::vector<Code>{Code::CreateFile});
    std::string logs = updater_->logJson().dump();
    fs::remove(storage());
    errors_.clear();
    updater_->start();
    reply(200, "3.4.1");
    reply(200, "not a zip");
    EXPECT_EQ(errors_, std::vector<Code>{Code::Uncompress});
    logs += updater_->logJson().dump();
    EXPECT_NE(logs.find("cannot create dl"), std::string::npos) << logs;
    EXPECT_EQ(logs.find(tmp_.path().string()), std::string::npos) << logs;
    // The temporary directory may itself be reached through a link, so its resolved spelling must
    // be absent from the logs as well.
    EXPECT_EQ(logs.find(fs::weakly_canonical(tmp_.path()).string()), std::string::npos) << logs;
}

}  // namespace
