#include "engine/storage/FileUpdater.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool success(const HttpResponse& r) { return r.ok && r.status >= 200 && r.status < 300; }

std::string describe(const HttpResponse& r) { return r.ok ? fmt::format("HTTP {}", r.status) : r.error; }

// The version file's content without surrounding white space; empty when it
// does not look like a version at all.
std::string versionFrom(std::string_view body) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && space(body.front())) body.remove_prefix(1);
    while (!body.empty() && space(body.back())) body.remove_suffix(1);
    if (body.empty() || body.size() > 64) return {};
    if (!std::all_of(body.begin(), body.end(), [](char c) { return c > ' ' && c < 0x7f; })) return {};
    return std::string(body);
}

}  // namespace

FileUpdater::FileUpdater(HttpClient& http, KeyValueStore& store, Config config, Callbacks callbacks)
    : http_(http), store_(store), config_(std::move(config)), callbacks_(std::move(callbacks)) {}

FileUpdater::~FileUpdater() { cancel(); }

std::string FileUpdater::downloadedVersionKey() const {
    std::string key = config_.versionKey;
    if (auto pos = key.find("current"); pos != std::string::npos)
        key.replace(pos, 7, "downloaded");
    else
        key += "-downloaded";
    return key;
}

fs::path FileUpdater::packagePath() const { return config_.storagePath / ".update-package.zip"; }

std::string FileUpdater::getVersion() const { return store_.getStringForKey(config_.versionKey); }
void FileUpdater::setVersion(std::string_view v) { store_.setStringForKey(config_.versionKey, v); }
void FileUpdater::deleteVersion() { store_.deleteValueForKey(config_.versionKey); }
std::string FileUpdater::getDownloadedVersion() const { return store_.getStringForKey(downloadedVersionKey()); }
void FileUpdater::deleteDownloadedVersion() { store_.deleteValueForKey(downloadedVersionKey()); }

void FileUpdater::note(std::string line) { log_.push_back(std::move(line)); }

bool FileUpdater::start() {
    if (running()) return false;
    log_.clear();
    remoteVersion_.clear();
    lastPercent_ = -1;
    note(fmt::format("version file {}", config_.versionFileUrl));
    request_ = http_.get(config_.versionFileUrl, [this](const HttpResponse& r) { onVersionFile(r); });
    return true;
}

void FileUpdater::cancel() {
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    busy_ = false;
}

void FileUpdater::onVersionFile(const HttpResponse& r) {
    request_ = 0;
    if (!success(r)) return failWith(ErrorCode::Network, "version file: " + describe(r));
    remoteVersion_ = versionFrom(r.body);
    if (remoteVersion_.empty()) return failWith(ErrorCode::Network, "version file does not hold a version");
    const std::string installed = getVersion();
    note(fmt::format("remote version {}, installed {}", remoteVersion_, installed.empty() ? "(none)" : installed));
    if (remoteVersion_ == installed) return failWith(ErrorCode::NoNewVersion, "no new version");

    std::error_code ec;
    fs::create_directories(config_.storagePath, ec);
    if (!fs::is_directory(config_.storagePath, ec))
        return failWith(ErrorCode::CreateFile, fmt::format("cannot create {}", config_.storagePath.string()));

    if (getDownloadedVersion() == remoteVersion_ && fs::is_regular_file(packagePath(), ec)) {
        note("package of this version already downloaded");
        return unpack();
    }
    note(fmt::format("package {}", config_.packageUrl));
    request_ = http_.get(
        config_.packageUrl, [this](const HttpResponse& resp) { onPackage(resp); },
        [this](std::uint64_t now, std::uint64_t total) { onPackageProgress(now, total); });
}

void FileUpdater::onPackageProgress(std::uint64_t now, std::uint64_t total) {
    if (total == 0) return;
    reportProgress(static_cast<int>(std::min<std::uint64_t>(now, total) * 100 / total));
}

void FileUpdater::reportProgress(int percent) {
    if (percent <= lastPercent_) return;
    lastPercent_ = percent;
    if (auto cb = callbacks_.onProgress) cb(percent);
}

void FileUpdater::onPackage(const HttpResponse& r) {
    request_ = 0;
    if (!success(r)) return failWith(ErrorCode::Network, "package: " + describe(r));
    note(fmt::format("package received, {} bytes", r.body.size()));
    {
        std::ofstream out(packagePath(), std::ios::binary | std::ios::trunc);
        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(packagePath(), ec);
            return failWith(ErrorCode::CreateFile, fmt::format("cannot write {}", packagePath().string()));
        }
    }
    store_.setStringForKey(downloadedVersionKey(), remoteVersion_);
    busy_ = true;
    std::weak_ptr<int> alive = alive_;
    reportProgress(100);
    if (alive.expired() || !busy_) return;  // destroyed or cancelled by the callback
    busy_ = false;
    unpack();
}

void FileUpdater::unpack() {
    UnzipResult result = unpackZip(packagePath(), config_.storagePath, config_.maxUnpackedBytes);
    std::error_code ec;
    fs::remove(packagePath(), ec);
    if (!result) {
        deleteDownloadedVersion();
        return failWith(ErrorCode::Uncompress, "unpack: " + result.message);
    }
    note(fmt::format("unpacked {} files", result.files));
    setVersion(remoteVersion_);
    deleteDownloadedVersion();
    succeed();
}

void FileUpdater::failWith(ErrorCode code, std::string why) {
    note(fmt::format("error {}: {}", static_cast<int>(code), why));
    busy_ = false;
    // Last statement: the callback may restart or destroy this updater.
    if (auto cb = callbacks_.onError) cb(code);
}

void FileUpdater::succeed() {
    note("success");
    busy_ = false;
    if (auto cb = callbacks_.onSuccess) cb();
}

}  // namespace engine
