#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/ZipPackage.h"

namespace engine {

// Brings a directory up to the version a server names: fetches a version
// file (its whole content, trimmed, is the version), compares it with the
// stored record of the installed package version, and when they differ
// downloads the package (a zip) and installs it over the storage directory.
//
// An install is all or nothing, even when the process is killed at any
// moment: the complete new set (the current files with the package's over
// them) is staged beside the storage directory as `<storage>.new`, then the
// sets are switched by renaming the storage directory to `<storage>.old` and
// the staging folder into its place. The switch is recorded in the store
// before it begins; recoverInterruptedInstall(), run at start-up before
// anything is read from the directory, finishes a switch it finds begun and
// removes whatever an interrupted install left (staging, the old set, the
// package). So after any kill the next start finds the whole old set with the
// old record or the whole new set with the new record.
//
// Records in the key-value store:
//   versionKey                       (default "current-version-code") the
//                                    installed package version;
//   versionKey, "current" replaced   (default "downloaded-version-code") a
//   by "downloaded"                  package downloaded but not yet unpacked:
//                                    a later start() with the same remote
//                                    version unpacks it without downloading;
//   versionKey, "current" replaced   (default "installing-version-code") the
//   by "installing"                  version whose staged set is being
//                                    switched in.
// The package is written, as it arrives, to `<storage>.package.zip`, beside
// the storage directory, and removed once unpacked.
//
// Event driven: start() sends the first request; everything else happens in
// the HTTP client's completions during its poll(). Exactly one of onSuccess or
// onError ends each run. A callback may start() again or destroy the updater.
class FileUpdater {
public:
    enum class ErrorCode : int {
        CreateFile = 0,    // the storage directory or the package file cannot be written
        Network = 1,       // a request failed, had a non-2xx status, or the version file is unusable
        NoNewVersion = 2,  // the version file equals the installed record
        Uncompress = 3,    // the package is not a whole, safe zip
    };

    struct Config {
        std::string packageUrl;
        std::string versionFileUrl;
        std::filesystem::path storagePath;
        std::string versionKey = kDefaultVersionKey;
        std::uint64_t maxUnpackedBytes = kMaxUnpackedBytes;  // also the largest package accepted
        // Paths in the log are written relative to this (the app's writable
        // directory), so that a report names no user folder; empty: relative
        // to the storage directory's parent.
        std::filesystem::path logBase;
        // Runs before every change an install makes to files or records;
        // fault-injection tests stop the process there.
        std::function<void()> beforeEachStep;
    };

    static constexpr const char* kDefaultVersionKey = "current-version-code";

    struct Recovery {
        std::string log;        // one line saying what was done; "" when nothing was found
        std::string installed;  // the version whose install was finished; "" when none was
    };
    // Run at start-up, before the storage directory is read or written: ends
    // what an interrupted install left. A switch recorded as begun is finished
    // (its staged set is complete) and its version recorded; staging folders,
    // the old set and a downloaded package are removed (with the record of a
    // downloaded version). An install counts as begun until its onSuccess has
    // returned, so that what the caller records then is made good too: a
    // finished install is reported in `installed`.
    static Recovery recoverInterruptedInstall(KeyValueStore& store, const std::filesystem::path& storagePath,
                                              const std::string& versionKey = kDefaultVersionKey);
    // Forgets every record (installed, downloaded, installing), for a storage
    // directory that was emptied.
    static void forgetRecords(KeyValueStore& store, const std::string& versionKey = kDefaultVersionKey);

    struct Callbacks {
        std::function<void(ErrorCode)> onError;
        std::function<void(int percent)> onProgress;  // package download, 0..100, rising
        std::function<void()> onSuccess;
    };

    // The connect timeout is the HTTP client's: give the updater a client made
    // with the timeout it needs.
    FileUpdater(HttpClient& http, KeyValueStore& store, Config config, Callbacks callbacks = {});
    ~FileUpdater();  // cancels a running update; no callback fires
    FileUpdater(const FileUpdater&) = delete;
    FileUpdater& operator=(const FileUpdater&) = delete;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

    // False (and nothing happens) while a run is in progress.
    bool start();
    void cancel();
    bool running() const { return request_ != 0 || busy_; }

    std::string getVersion() const;
    void setVersion(std::string_view version);
    void deleteVersion();
    std::string getDownloadedVersion() const;
    void deleteDownloadedVersion();
    const std::string& versionKey() const { return config_.versionKey; }
    std::string downloadedVersionKey() const;
    std::string installingVersionKey() const;
    std::filesystem::path packagePath() const;
    std::filesystem::path stagingPath() const;

    // What the latest run did, one line per step, for error reports; holds
    // addresses, versions, sizes and reasons, nothing secret.
    const std::vector<std::string>& log() const { return log_; }
    nlohmann::json logJson() const { return nlohmann::json(log_); }

private:
    void onVersionFile(const HttpResponse& r);
    void onPackage(const HttpResponse& r);
    void onPackageProgress(std::uint64_t now, std::uint64_t total);
    void install();
    bool fillFromCurrent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why);
    bool switchSets(std::string& why);
    void step();
    std::string shown(const std::filesystem::path& p) const;
    void note(std::string line);
    void reportProgress(int percent);
    void failWith(ErrorCode code, std::string why);
    void succeed();

    HttpClient& http_;
    KeyValueStore& store_;
    Config config_;
    Callbacks callbacks_;
    HttpClient::RequestId request_ = 0;
    bool busy_ = false;
    std::string remoteVersion_;
    int lastPercent_ = -1;
    std::vector<std::string> log_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
