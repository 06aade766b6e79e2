/*
 * Brings a directory of files up to the version a server names. start fetches the version file,
 * onVersionFile compares it with the stored version and gets the package, and onPackage hands over
 * to install. That unpacks into a staging folder, completes it from the current files and swaps
 * the folders by renaming. A run ends in failWith or succeed, or without a callback through
 * cancel. The store holds the installed, downloaded and installing versions;
 * recoverInterruptedInstall uses the last to settle a switch that was cut short.
 */
#include "engine/storage/FileUpdater.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// ok alone does not mean success: an answer such as HTTP 404 can arrive with it set, as describe
// shows.
bool success(const HttpResponse& r) { return r.ok && r.status >= 200 && r.status < 300; }

std::string describe(const HttpResponse& r) { return r.ok ? fmt::format("HTTP {}", r.status) : r.error; }

// Without a trailing separator, so that siblings can be named from it.
fs::path normalDir(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // A trailing slash leaves the filename empty, so the parent is taken: "/data/res/" becomes
    // "/data/res". The root has no such parent and stays.
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

// "/data/res" with ".new" gives "/data/res.new". Sharing the parent folder normally means sharing
// the file system, which the renames need.
fs::path sibling(const fs::path& dir, std::string_view suffix) {
    return dir.parent_path() / (dir.filename().string() + std::string(suffix));
}

// "current-version" with "downloaded" becomes "downloaded-version", while a key without "current",
// such as "ver", becomes "ver-downloaded". Recovery derives the same names on a later start, so
// changing this rule would orphan stored records.
std::string keyWith(const std::string& versionKey, std::string_view word) {
    std::string key = versionKey;
    if (auto pos = key.find("current"); pos != std::string::npos)
        key.replace(pos, 7, word);
    else
        key += "-" + std::string(word);
    return key;
}

// Looks at the entry itself, so a link with a missing target still counts as present. A failed
// query counts as absent.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void removeAll(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);  // never follows links
}

// The temporary folders unpackZip makes beside a destination, for the storage
// directory and for its staging folder.
std::vector<fs::path> unpackTemps(const fs::path& dir) {
    std::vector<fs::path> out;
    const std::string name = dir.filename().string();
    // For a directory "res" these are ".res.unpack-" and ".res.new.unpack-". The paths are
    // collected so that the caller deletes them after the listing has ended.
    const std::string prefixes[] = {"." + name + ".unpack-", "." + name + ".new.unpack-"};
    std::error_code ec;
    for (fs::directory_iterator it(dir.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& prefix : prefixes)
            if (entry.rfind(prefix, 0) == 0) out.push_back(it->path());
    }
    return out;
}

// Where earlier builds kept the package: inside the storage directory.
constexpr const char* kLegacyPackageName = ".update-package.zip";

// The version file's content without surrounding white space; empty when it
// does not look like a version at all.
std::string versionFrom(std::string_view body) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && space(body.front())) body.remove_prefix(1);
    while (!body.empty() && space(body.back())) body.remove_suffix(1);
    // The length limit and the ban on inner blanks turn away things like an HTML page served in
    // place of the version.
    if (body.empty() || body.size() > 64) return {};
    if (!std::all_of(body.begin(), body.end(), [](char c) { return c > ' ' && c < 0x7f; })) return {};
    return std::string(body);
}

}  // namespace

FileUpdater::FileUpdater(HttpClient& http, KeyValueStore& store, Config config, Callbacks callbacks)
    : http_(http), store_(store), config_(std::move(config)), callbacks_(std::move(callbacks)) {
    // The sibling names and the default log base derive from this path, so it is normalised before
    // anything else uses it.
    config_.storagePath = normalDir(config_.storagePath);
    if (config_.logBase.empty()) config_.logBase = config_.storagePath.parent_path();
}

FileUpdater::~FileUpdater() { cancel(); }

std::string FileUpdater::downloadedVersionKey() const { return keyWith(config_.versionKey, "downloaded"); }
std::string FileUpdater::installingVersionKey() const { return keyWith(config_.versionKey, "installing"); }

fs::path FileUpdater::packagePath() const { return sibling(config_.storagePath, ".package.zip"); }
fs::path FileUpdater::stagingPath() const { return sibling(config_.storagePath, ".new"); }

// With the installed version gone, the next run takes whatever version the server names as new.
void FileUpdater::forgetRecords(KeyValueStore& store, const std::string& versionKey) {
    store.deleteValueForKey(versionKey);
    store.deleteValueForKey(keyWith(versionKey, "downloaded"));
    store.deleteValueForKey(keyWith(versionKey, "installing"));
}

// Settles a recorded switch first, then clears leftovers. Which folders exist tells how far
// switchSets got: a staged set means its second rename did not happen, and a live set without a
// staged one means it did. Since this deletes the staging folder and the package, it must not run
// while an updater works on the same path.
FileUpdater::Recovery FileUpdater::recoverInterruptedInstall(KeyValueStore& store, const fs::path& storagePath,
                                                             const std::string& versionKey) {
    Recovery out;
    const fs::path live = normalDir(storagePath);
    const fs::path staging = sibling(live, ".new"), old = sibling(live, ".old");
    const std::string installingKey = keyWith(versionKey, "installing");
    std::vector<std::string> done;

    const std::string pending = store.getStringForKey(installingKey);
    if (!pending.empty()) {
        std::error_code ec;
        if (present(staging)) {
            // The staged set was complete before the switch was recorded.
            if (present(live)) {
                removeAll(old);  // a stale old set; the current one is `live`
                fs::rename(live, old, ec);
            }
            // The live name is free here: its set was either moved just now or had been moved
            // before the interruption.
            if (!ec) fs::rename(staging, live, ec);
            if (!ec) {
                store.setStringForKey(versionKey, pending);
                out.installed = pending;
                done.push_back("finished the switch to " + pending);
            } else {
                // When only the second rename failed, the old set goes back to the live name.
                if (!present(live) && present(old)) fs::rename(old, live, ec);
                done.push_back("could not finish the switch to " + pending + ", kept the old set");
            }
        } else if (present(live)) {
            // Switched; only the record was not written yet.
            store.setStringForKey(versionKey, pending);
            out.installed = pending;
            done.push_back("recorded the switch to " + pending);
        } else if (present(old)) {
            fs::rename(old, live, ec);
            done.push_back("undid the switch to " + pending);
        }
        // The version is written before the record goes, so a kill in between merely repeats the
        // recording at the next start. The record goes after a failure too, because the staged set
        // is deleted below and leaves nothing to retry with.
        store.deleteValueForKey(installingKey);
    }

    std::error_code ec;
    if (!present(live) && present(old)) fs::rename(old, live, ec);  // never left with no set at all
    // The old set is deleted only beside a live one, so the last remaining set is not lost.
    if (present(old) && present(live)) {
        removeAll(old);
        done.push_back("removed the old set");
    }
    if (present(staging)) {
        removeAll(staging);
        done.push_back("removed a staged set");
    }
    for (const fs::path& temp : unpackTemps(live)) {
        removeAll(temp);
        done.push_back("removed an unpacking folder");
    }
    bool package = false;
    for (const fs::path& p : {sibling(live, ".package.zip"), live / kLegacyPackageName}) {
        if (!present(p)) continue;
        removeAll(p);
        package = true;
    }
    // Whatever package the record named is gone now.
    store.deleteValueForKey(keyWith(versionKey, "downloaded"));
    if (package) done.push_back("removed a downloaded package");
    if (done.empty()) return out;
    out.log = "interrupted install: ";
    for (std::size_t i = 0; i < done.size(); ++i) out.log += (i ? ", " : "") + done[i];
    return out;
}

std::string FileUpdater::getVersion() const { return store_.getStringForKey(config_.versionKey); }
void FileUpdater::setVersion(std::string_view v) { store_.setStringForKey(config_.versionKey, v); }
void FileUpdater::deleteVersion() { store_.deleteValueForKey(config_.versionKey); }
std::string FileUpdater::getDownloadedVersion() const { return store_.getStringForKey(downloadedVersionKey()); }
void FileUpdater::deleteDownloadedVersion() { store_.deleteValueForKey(downloadedVersionKey()); }

// With the base "/data", "/data/res/a.png" is shown as "res/a.png". A path outside the base is cut
// to its file name.
std::string FileUpdater::shown(const fs::path& p) const {
    fs::path rel = p.lexically_relative(config_.logBase);
    if (rel.empty() || *rel.begin() == "..") return p.filename().string();
    return rel.string();
}

void FileUpdater::note(std::string line) {
    // The log goes to the server: no absolute path, which would name the
    // user's folders, even inside a system's error text.
    std::error_code ec;
    // The resolved form is searched for as well, since an error text may carry the path with its
    // links followed.
    for (const fs::path& base : {config_.logBase, fs::weakly_canonical(config_.logBase, ec)}) {
        const std::string b = base.string();
        // An empty base would be found forever, and "/" would strip every slash from the line.
        if (b.empty() || b == "/") continue;
        for (std::size_t pos; (pos = line.find(b)) != std::string::npos;) {
            // The slash after the base goes too: "cannot open /data/res/x" becomes "cannot open
            // res/x".
            std::size_t len = b.size();
            if (pos + len < line.size() && line[pos + len] == '/') ++len;
            line.replace(pos, len, "");
        }
    }
    log_.push_back(std::move(line));
}

void FileUpdater::step() {
    if (config_.beforeEachStep) config_.beforeEachStep();
}

bool FileUpdater::start() {
    if (running()) return false;
    log_.clear();
    remoteVersion_.clear();
    // Starting below zero lets a first report of 0 percent through.
    lastPercent_ = -1;
    note(fmt::format("version file {}", config_.versionFileUrl));
    // The callback holds this object, which is why the destructor cancels the request.
    request_ = http_.get(config_.versionFileUrl, [this](const HttpResponse& r) { onVersionFile(r); });
    return true;
}

// Calls no callback. Clearing busy_ is also how onPackage learns that its progress callback
// cancelled the run.
void FileUpdater::cancel() {
    if (request_ != 0) http_.cancel(request_);
    request_ = 0;
    busy_ = false;
}

void FileUpdater::onVersionFile(const HttpResponse& r) {
    // This request is over, so a cancel from a later callback must not refer to it.
    request_ = 0;
    if (!success(r)) return failWith(ErrorCode::Network, "version file: " + describe(r));
    remoteVersion_ = versionFrom(r.body);
    if (remoteVersion_.empty()) return failWith(ErrorCode::Network, "version file does not hold a version");
    const std::string installed = getVersion();
    note(fmt::format("remote version {}, installed {}", remoteVersion_, installed.empty() ? "(none)" : installed));
    // Versions are compared for equality only: with 1.3 installed, a remote 1.2 is fetched as
    // well.
    if (remoteVersion_ == installed) return failWith(ErrorCode::NoNewVersion, "no new version");

    std::error_code ec;
    fs::create_directories(config_.storagePath, ec);
    // The directory check decides, not the error of the creation before it.
    if (!fs::is_directory(config_.storagePath, ec))
        return failWith(ErrorCode::CreateFile, fmt::format("cannot create {}", shown(config_.storagePath)));

    // Both the record and the file are needed. The record is written only after a complete
    // download, so a file without it may be partial or of another version.
    if (getDownloadedVersion() == remoteVersion_ && fs::is_regular_file(packagePath(), ec)) {
        note("package of this version already downloaded");
        return install();
    }
    note(fmt::format("package {}", config_.packageUrl));
    request_ = http_.download(
        config_.packageUrl, packagePath(), config_.maxUnpackedBytes,
        [this](const HttpResponse& resp) { onPackage(resp); },
        [this](std::uint64_t now, std::uint64_t total) { onPackageProgress(now, total); });
}

void FileUpdater::onPackageProgress(std::uint64_t now, std::uint64_t total) {
    // The total is the divisor below, so nothing is reported while it is 0.
    if (total == 0) return;
    reportProgress(static_cast<int>(std::min<std::uint64_t>(now, total) * 100 / total));
}

void FileUpdater::reportProgress(int percent) {
    // Progress only rises: 41, 41, 40, 42 reaches the callback as 41 and 42.
    if (percent <= lastPercent_) return;
    lastPercent_ = percent;
    // The function is copied first, so it stays intact if the callback destroys the updater that
    // holds it.
    if (auto cb = callbacks_.onProgress) cb(percent);
}

void FileUpdater::onPackage(const HttpResponse& r) {
    request_ = 0;
    std::error_code ec;
    if (!success(r)) {
        // Otherwise the body of an error answer would be left lying under the package's name.
        fs::remove(packagePath(), ec);  // what a refused status carried
        return failWith(ErrorCode::Network, "package: " + describe(r));
    }
    const auto size = fs::file_size(packagePath(), ec);
    if (ec) return failWith(ErrorCode::CreateFile, fmt::format("cannot read {}", shown(packagePath())));
    note(fmt::format("package received, {} bytes", size));
    // Recorded before the progress callback, so that after a cancel there the next run can reuse
    // the package.
    store_.setStringForKey(downloadedVersionKey(), remoteVersion_);
    busy_ = true;
    // The weak pointer expires together with the updater. It has to be checked before busy_,
    // because members may no longer be read after destruction.
    std::weak_ptr<int> alive = alive_;
    reportProgress(100);
    if (alive.expired() || !busy_) return;  // destroyed or cancelled by the callback
    busy_ = false;
    install();
}

// The live set stays untouched until switchSets. A failure before or during the switch removes the
// staged set and the download record, so the next run fetches the package again.
void FileUpdater::install() {
    const fs::path staging = stagingPath();
    std::error_code ec;
    step();
    removeAll(staging);  // left by an earlier failed attempt of this run
    UnzipResult result = unpackZip(packagePath(), staging, config_.maxUnpackedBytes, config_.beforeEachStep);
    step();
    // The package goes whether or not it unpacked, so a damaged one is not tried twice.
    fs::remove(packagePath(), ec);
    if (!result) {
        removeAll(staging);
        deleteDownloadedVersion();
        return failWith(ErrorCode::Uncompress, "unpack: " + result.message);
    }
    note(fmt::format("unpacked {} files", result.files));

    std::string why;
    // Without a current directory there is nothing to carry over, and the staged set counts as
    // complete.
    const bool filled =
        !fs::is_directory(config_.storagePath, ec) || fillFromCurrent(config_.storagePath, staging, why);
    if (!filled || !switchSets(why)) {
        removeAll(staging);
        deleteDownloadedVersion();
        return failWith(ErrorCode::CreateFile, "install: " + why);
    }
    deleteDownloadedVersion();
    succeed();
}

// Completes the staged set with the current files the package does not
// replace. Hard links where the file system has them: files are only ever
// replaced by renames, never written in place, so a link shares nothing that
// changes.
bool FileUpdater::fillFromCurrent(const fs::path& from, const fs::path& to, std::string& why) {
    std::error_code ec;
    fs::directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path src = it->path();
        const fs::path dst = to / src.filename();
        std::error_code stEc;
        // The status is that of the entry itself, so a link to a folder is not walked into.
        const fs::file_status st = fs::symlink_status(src, stEc);
        const fs::file_status dstSt = fs::symlink_status(dst, stEc);
        if (fs::is_directory(st)) {
            if (fs::exists(dstSt) && !fs::is_directory(dstSt)) continue;  // the package put a file there
            if (!fs::exists(dstSt)) {
                step();
                if (!fs::create_directory(dst, stEc) || stEc) {
                    why = fmt::format("cannot create {}", shown(dst));
                    return false;
                }
            }
            if (!fillFromCurrent(src, dst, why)) return false;
        } else if (fs::is_regular_file(st) && !fs::exists(dstSt)) {
            // Reached only when the staged set has nothing under this name: whatever the package
            // brought wins over the current file.
            step();
            fs::create_hard_link(src, dst, stEc);
            if (stEc) {
                stEc.clear();
                // A plain copy stands in when the link cannot be made; only a failure of the copy
                // ends the install.
                fs::copy_file(src, dst, stEc);
            }
            if (stEc) {
                why = fmt::format("cannot copy {} into the new set: {}", shown(src), stEc.message());
                return false;
            }
        }
        // Links and special files are never installed: nothing to carry over.
    }
    // A listing that breaks off also ends the loop. Without this check an incomplete set would be
    // switched in.
    if (ec) {
        why = fmt::format("cannot list {}: {}", shown(from), ec.message());
        return false;
    }
    return true;
}

// The switch itself; the record of it lets a start finish it after a kill.
bool FileUpdater::switchSets(std::string& why) {
    const fs::path& live = config_.storagePath;
    const fs::path staging = stagingPath(), old = sibling(live, ".old");
    std::error_code ec;
    step();
    // A folder cannot be renamed onto one that still has content, so a leftover old set has to go
    // first.
    removeAll(old);
    step();
    // Written once the staged set is complete and before the first rename: a kill from here on is
    // settled by recoverInterruptedInstall.
    store_.setStringForKey(installingVersionKey(), remoteVersion_);
    const bool hadLive = present(live);
    if (hadLive) {
        step();
        fs::rename(live, old, ec);
    }
    if (!ec) {
        step();
        fs::rename(staging, live, ec);
        if (ec && hadLive) {
            // The undo has its own error code, so the message below still gives the reason for the
            // failed switch.
            std::error_code undo;
            fs::rename(old, live, undo);
        }
    }
    if (ec) {
        why = fmt::format("cannot switch {} to the new set: {}", shown(live), ec.message());
        // If the record stayed, recovery would find a live set and no staged one, and store the
        // new version although the old files are in place.
        store_.deleteValueForKey(installingVersionKey());
        return false;
    }
    step();
    // Stored only after the renames. A kill just before this leaves the record and the live set,
    // from which recovery writes the version.
    setVersion(remoteVersion_);
    step();
    removeAll(old);
    return true;  // the record of the switch goes once onSuccess has returned
}

void FileUpdater::failWith(ErrorCode code, std::string why) {
    note(fmt::format("error {}: {}", static_cast<int>(code), why));
    // Cleared before the callback, which may begin a new run.
    busy_ = false;
    // Last statement: the callback may restart or destroy this updater.
    if (auto cb = callbacks_.onError) cb(code);
}

void FileUpdater::succeed() {
    note("success");
    busy_ = false;
    // The callback may destroy this updater.
    KeyValueStore& store = store_;
    // Key and hook are copied and the store is bound to a local reference, because no member may
    // be read once the callback has destroyed the updater.
    const std::string key = installingVersionKey();
    const std::function<void()> hook = config_.beforeEachStep;
    if (auto cb = callbacks_.onSuccess) cb();
    if (hook) hook();
    // Removed only after onSuccess returns: a kill during the callback leaves the record, and
    // recovery then reports the version as installed once more.
    store.deleteValueForKey(key);
}

}  // namespace engine
