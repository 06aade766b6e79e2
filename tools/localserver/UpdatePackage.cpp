/*
 * Packs the regular files below a directory into a zip archive built in memory and returns its
 * bytes. buildZip() collects and sorts the paths, adds each file to a libzip archive backed by a
 * buffer source, closes the archive to write it, then reads the buffer back. The extra reference
 * on that source keeps it alive after zip_close(). Failures are thrown as std::runtime_error.
 */
#include "tools/localserver/UpdatePackage.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/localserver/ReplyBook.h"

namespace localserver {

namespace {

struct SourceDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceDeleter>;

std::runtime_error zipError(const std::string& what, zip_error_t* error) {
    return std::runtime_error(fmt::format("update package: {}: {}", what, zip_error_strerror(error)));
}

}  // namespace

std::string buildZip(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting gives the archive a stable one.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error(fmt::format("update package: no files in {}", dir.string()));

    zip_error_t error;
    zip_error_init(&error);
    SourcePtr archiveSource(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!archiveSource) throw zipError("buffer", &error);
    zip_source_keep(archiveSource.get());  // outlives zip_close below
    zip_t* archive = zip_open_from_source(archiveSource.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(archiveSource.get());  // drop the extra reference of zip_source_keep
        throw zipError("open", &error);
    }

    // libzip reads the file data at zip_close, so the contents live until then.
    std::vector<std::string> contents;
    // libzip keeps pointers into these strings. Growing the vector would move them, and a short
    // string stores its characters inside the object, so its pointer would go stale.
    contents.reserve(files.size());
    auto fail = [&](const std::string& what) {
        // The message is copied before zip_discard(), which frees the archive that owns the error
        // text.
        std::string message = fmt::format("update package: {}: {}", what, zip_strerror(archive));
        zip_discard(archive);
        return std::runtime_error(message);
    };
    for (const fs::path& file : files) {
        auto data = readFile(file);
        if (!data) {
            zip_discard(archive);
            throw std::runtime_error(fmt::format("update package: cannot read {}", file.string()));
        }
        contents.push_back(std::move(*data));
        // Entry names are relative with forward slashes: sub/a.txt inside `dir` is stored as
        // "sub/a.txt".
        std::string name = file.lexically_relative(dir).generic_string();
        zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        if (!source) throw fail(name);
        // On success the archive owns `source`; on failure it is still ours to free.
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            throw fail(name);
        }
    }
    // A failed close leaves the archive open, so fail() can still read its error and discard it.
    if (zip_close(archive) < 0) throw fail("close");

    zip_source_t* src = archiveSource.get();
    if (zip_source_open(src) < 0) throw zipError("reopen", zip_source_error(src));
    zip_source_seek(src, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    // A negative size from zip_source_tell() is clamped to 0 for the allocation; `read` is then 0,
    // differs from `size`, and the check below throws.
    std::string bytes(static_cast<std::size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    zip_int64_t read = size > 0 ? zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) : 0;
    zip_source_close(src);
    if (read != size) throw std::runtime_error("update package: short read of the archive");
    return bytes;
}

}  // namespace localserver
