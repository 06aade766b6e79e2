/*
 * Resolves resource names to files and creates, deletes and writes files for the client. Reads go
 * through one look-up, which tries the front directories and then the resource root, so a file in
 * a front directory hides the packaged one. When such a file proves unusable, the fallback reads
 * the root's copy directly, or reports the name to a handler if there is none. Relative paths for
 * changes start at the writable directory, and only deletion is confined to it. The path helpers
 * compare text alone; the disk is consulted separately.
 */
#include "engine/storage/FileUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compares whole components, so "a/../b" matches while a file named "a..b" does not.
bool hasDotDot(const fs::path& p) {
    return std::any_of(p.begin(), p.end(), [](const fs::path& c) { return c == ".."; });
}

// Lexically normalised, without a trailing separator.
fs::path normal(const fs::path& p) {
    // "a/b/" normalises with an empty last component; dropping it lets "a/b/" and "a/b" compare
    // equal and makes the last component a real name.
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

// What of `p` lies below `root`, or empty when `p` is not strictly inside it.
fs::path strictlyBelow(const fs::path& p, const fs::path& root) {
    // With root "/w", "/w/a/b" gives "a/b", "/w" gives "." and "/x" gives "../x"; the last two are
    // refused.
    fs::path rel = p.lexically_relative(root);
    if (rel.empty() || rel == "." || hasDotDot(rel)) return {};
    return rel;
}

// Deletes without following links: a link is unlinked, a real directory is
// emptied first.
bool removeTree(const fs::path& p) {
    std::error_code ec;
    // symlink_status describes the link itself, so a link to a directory skips the emptying below
    // and is merely unlinked.
    fs::file_status st = fs::symlink_status(p, ec);
    if (ec) return false;
    if (fs::is_directory(st)) {
        fs::directory_iterator it(p, ec), end;
        if (ec) return false;
        for (; it != end; it.increment(ec)) {
            if (ec || !removeTree(it->path())) return false;
        }
        // A failed increment turns the iterator into the end iterator, which leaves the loop, so
        // the error has to be checked again here.
        if (ec) return false;
    }
    fs::remove(p, ec);
    return !ec;
}

}  // namespace

FileUtils::FileUtils(fs::path resourceRoot, fs::path writablePath)
    : root_(normal(std::move(resourceRoot))), writable_(normal(std::move(writablePath))) {}

std::vector<fs::path> FileUtils::searchPaths() const {
    std::vector<fs::path> out = front_;
    out.push_back(root_);
    return out;
}

void FileUtils::addSearchPathFront(const fs::path& dir) {
    fs::path d = normal(dir.is_absolute() ? dir : root_ / dir);
    // Erasing before inserting keeps each directory on the path once and lets a repeated call
    // change the order.
    front_.erase(std::remove(front_.begin(), front_.end(), d), front_.end());
    if (d == root_) return;  // the root stays last
    front_.insert(front_.begin(), std::move(d));
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    fs::path p{std::string(name)};
    if (p.is_absolute()) return p.string();
    if (hasDotDot(p)) return {};
    std::error_code ec;
    for (const fs::path& dir : searchPaths()) {
        fs::path candidate = dir / p;
        // An error here counts as "not in this directory" and the search goes on.
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    // The look-up returns absolute names without checking them, so the file test is still needed.
    return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtils::fallbackFor(std::string_view name, std::string_view why) const {
    const std::string found = fullPathForFilename(name);
    if (found.empty() || fs::path(name).is_absolute()) return std::nullopt;
    const fs::path packaged = root_ / fs::path(name);
    // The look-up joins root and name the same way, so equal text means no front directory held
    // the file.
    if (found == packaged.string()) return std::nullopt;  // the packaged copy itself failed
    std::error_code ec;
    if (fs::is_regular_file(packaged, ec)) {
        logLine(
            fmt::format("downloaded {} cannot be used ({}): the packaged one is used", loggable(name), loggable(why)));
        std::ifstream in(packaged, std::ios::binary);
        std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.bad()) return data;
        return std::nullopt;
    }
    logLine(fmt::format("downloaded {} cannot be used ({}) and nothing is packaged under that name", loggable(name),
                        loggable(why)));
    if (onDamagedDownload_) {
        auto handler = onDamagedDownload_;  // it may replace itself
        handler(std::string(name));
    }
    return std::nullopt;
}

fs::path FileUtils::inWritable(const fs::path& path) const { return path.is_absolute() ? path : writable_ / path; }

bool FileUtils::createDirectory(const fs::path& path) const {
    fs::path p = inWritable(path);
    std::error_code ec;
    fs::create_directories(p, ec);
    // The result comes from this test because create_directories also returns false when the
    // directory already exists.
    return fs::is_directory(p, ec);
}

bool FileUtils::removeDirectory(const fs::path& path) const {
    const fs::path p = normal(inWritable(path));
    std::error_code ec;
    const fs::path resolvedRoot = normal(fs::weakly_canonical(writable_, ec));
    if (ec) return false;

    // Accept the path spelled from the configured root or from its resolved form.
    fs::path rel = strictlyBelow(p, writable_);
    // When the writable directory is reached through a link, callers may hold its resolved
    // spelling, which matches only here.
    if (rel.empty()) rel = strictlyBelow(p, resolvedRoot);
    if (rel.empty()) return false;

    // Walk down from the resolved root; every step but the last must be a real
    // directory, never a link.
    fs::path cur = resolvedRoot;
    // rel is not empty here, so it has a last component. For "a/b", "a" must be a real directory,
    // while "b" may be a file or a link, which removeTree unlinks.
    auto last = std::prev(rel.end());
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        if (*it == "." || it->empty()) continue;
        cur /= *it;
        fs::file_status st = fs::symlink_status(cur, ec);
        // A missing component at any depth means there is nothing to delete, which is success; any
        // other error refuses.
        if (ec || st.type() == fs::file_type::not_found) return st.type() == fs::file_type::not_found;
        if (it != last && !fs::is_directory(st)) return false;
    }
    return removeTree(cur);
}

bool FileUtils::writeStringToFile(std::string_view data, const fs::path& path) const {
    std::ofstream out(inWritable(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in fail(). The old
    // content is already gone by that point.
    out.close();
    return !out.fail();
}

}  // namespace engine
