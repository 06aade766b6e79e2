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
// downloads the package (a zip), unpacks it into the storage directory and
// records the new version.
//
// Records in the key-value store:
//   versionKey                       (default "current-version-code") the
//                                    installed package version;
//   versionKey, "current" replaced   (default "downloaded-version-code") a
//   by "downloaded"                  package downloaded but not yet unpacked:
//                                    a later start() with the same remote
//                                    version unpacks it without downloading.
// The package is kept as `<storage>/.update-package.zip` between download and
// unpacking.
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
        std::string versionKey = "current-version-code";
        std::uint64_t maxUnpackedBytes = kMaxUnpackedBytes;
    };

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
    std::filesystem::path packagePath() const;

    // What the latest run did, one line per step, for error reports; holds
    // addresses, versions, sizes and reasons, nothing secret.
    const std::vector<std::string>& log() const { return log_; }
    nlohmann::json logJson() const { return nlohmann::json(log_); }

private:
    void onVersionFile(const HttpResponse& r);
    void onPackage(const HttpResponse& r);
    void onPackageProgress(std::uint64_t now, std::uint64_t total);
    void unpack();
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
