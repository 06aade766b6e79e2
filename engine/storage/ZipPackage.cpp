/*
 * Unpacks a zip archive in three passes: check, extract, move. unpackZip first turns every entry
 * into a checked Entry, then writes them all into a temporary folder beside the destination, and
 * only then renames that folder into place or lets mergeInto move its contents. The later passes
 * rely on the paths and sizes recorded by the first, so a new check on entries belongs there,
 * before any write. ZipCloser and TempDir do the cleanup on each way out.
 */
#include "engine/storage/ZipPackage.h"

#include <fmt/format.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// File-type bits of a Unix mode, in octal. For a symbolic link with mode 0120777 the mask leaves
// 0120000, which is neither of the two accepted types.
constexpr unsigned kTypeMask = 0170000;
constexpr unsigned kTypeRegular = 0100000;
constexpr unsigned kTypeDirectory = 0040000;

// What the checking pass hands to extraction. size is the unpacked size the archive declares and
// stays 0 for a directory.
struct Entry {
    zip_uint64_t index;
    fs::path rel;  // checked: relative, no "..", no "."
    bool directory;
    zip_uint64_t size;
};

UnzipResult failure(UnzipError e, std::string message) {
    UnzipResult r;
    r.error = e;
    r.message = std::move(message);
    return r;
}

// The entry's path relative to the destination, or nullopt when the name could
// reach outside it.
bool safeRelative(std::string name, fs::path& out) {
    // Backslashes are turned first, so that a parent step written with one is split off and
    // refused like "../x".
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name.front() == '/') return false;
    out.clear();
    std::size_t start = 0;
    bool first = true;
    // The loop also runs with start equal to the size, which yields the empty part after a
    // trailing slash. "./a//b/" becomes a/b, while "a/../b" is refused although it would stay
    // inside. A refusal can leave `out` half filled.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view part(name.data() + start, end - start);
        if (part == "..") return false;
        // "C:..." names a drive on the system that made the archive.
        if (first && part.size() >= 2 && part[1] == ':') return false;
        if (!part.empty() && part != ".") out /= std::string(part);
        first = false;
        start = end + 1;
    }
    return true;
}

// zip_discard closes the archive without writing anything back, which suits a source that is only
// read.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Removes the temporary folder however the unpack ends.
struct TempDir {
    fs::path path;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

bool removeNoFollow(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);  // remove_all never follows links
    return !ec;
}

// Moves everything under `src` into `dst`: directories merge, anything else
// replaces what stands at the same name (a link there is replaced, not
// followed).
bool mergeInto(const fs::path& src, const fs::path& dst, const fs::path& rel, std::string& why,
               const std::function<void()>& step) {
    std::error_code ec;
    fs::directory_iterator it(src, ec), end;
    if (ec) {
        why = fmt::format("cannot list {}: {}", rel.string(), ec.message());
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path from = it->path();
        const fs::path to = dst / from.filename();
        const fs::path toRel = rel / from.filename();
        const bool fromDir = fs::is_directory(fs::symlink_status(from, ec));
        const fs::file_status toSt = fs::symlink_status(to, ec);
        const bool toExists = fs::exists(toSt);
        // Where both sides are folders only the contents move. The source folder stays behind, for
        // TempDir to delete at the end.
        if (fromDir && fs::is_directory(toSt)) {
            if (!mergeInto(from, to, toRel, why, step)) return false;
            continue;
        }
        // rename replaces a file with a file by itself, but not a file with a folder or the
        // reverse, so in those cases the old item is removed first.
        if (toExists && (fromDir || fs::is_directory(toSt)) && !removeNoFollow(to)) {
            why = fmt::format("cannot replace {}", toRel.string());
            return false;
        }
        if (step) step();
        fs::rename(from, to, ec);
        if (ec) {
            why = fmt::format("cannot move {} into place: {}", toRel.string(), ec.message());
            return false;
        }
    }
    // A failed increment turns the iterator into end, so the loop can finish with ec set. Without
    // this test a listing cut short would pass as complete.
    if (ec) {
        why = fmt::format("cannot list {}: {}", rel.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace

UnzipResult unpackZip(const fs::path& zipPath, const fs::path& destDir, std::uint64_t maxTotalBytes,
                      const std::function<void()>& step) {
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        // The text belongs to ze, so it is copied before zip_error_fini releases it.
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return failure(UnzipError::OpenFailed, fmt::format("cannot open the package: {}", why));
    }

    // Check every entry before writing anything.
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return failure(UnzipError::ReadFailed, fmt::format("entry {} unreadable", i));
        const std::string name = st.name;
        // A trailing slash of either kind marks a directory. For archives made on Unix the mode
        // below can mark one as well.
        Entry e{index, {}, !name.empty() && (name.back() == '/' || name.back() == '\\'), 0};
        if (!safeRelative(name, e.rel))
            return failure(UnzipError::UnsafeEntry, fmt::format("entry \"{}\" leaves the folder", name));

        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(za.get(), index, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode. Type 0 means none was recorded, so the name
            // alone decides. A link must not be unpacked, because a later entry could then be
            // written through it to a place outside the folder.
            const unsigned type = (attr >> 16) & kTypeMask;
            if (type == kTypeDirectory)
                e.directory = true;
            else if (type != 0 && type != kTypeRegular)
                return failure(UnzipError::UnsafeEntry, fmt::format("entry \"{}\" is a link or special file", name));
        }
        if (!e.directory) {
            if (!(st.valid & ZIP_STAT_SIZE))
                return failure(UnzipError::ReadFailed, fmt::format("entry \"{}\" has no size", name));
            e.size = st.size;
            // The first test keeps a huge size from wrapping the sum: with total 10 and a size of
            // 2^64 - 5 the sum would be 5 and pass. Once an entry is accepted, total is at most
            // maxTotalBytes.
            if (e.size > maxTotalBytes || total + e.size > maxTotalBytes)
                return failure(UnzipError::TooLarge,
                               fmt::format("package unpacks to more than {} bytes", maxTotalBytes));
            total += e.size;
            // A name such as "." passes safeRelative but leaves an empty path, which for a file
            // would mean the temporary folder itself.
            if (e.rel.empty())
                return failure(UnzipError::UnsafeEntry, fmt::format("file entry \"{}\" has no name", name));
        }
        entries.push_back(std::move(e));
    }

    std::error_code ec;
    const fs::path dest = fs::absolute(destDir, ec);
    if (ec) return failure(UnzipError::WriteFailed, "cannot resolve the destination");
    fs::path parent = dest.parent_path();
    fs::create_directories(parent, ec);
    // mkdtemp needs the six X at the end and overwrites them in place, so afterwards pattern holds
    // the real folder name.
    std::string pattern = (parent / fmt::format(".{}.unpack-XXXXXX", dest.filename().string())).string();
    if (!::mkdtemp(pattern.data()))
        return failure(UnzipError::WriteFailed, "cannot create a temporary folder beside the destination");
    TempDir tmp{pattern};

    std::vector<char> buf(64 * 1024);
    UnzipResult result;
    for (const Entry& e : entries) {
        const fs::path out = tmp.path / e.rel;
        if (e.directory) {
            fs::create_directories(out, ec);
            if (ec) return failure(UnzipError::WriteFailed, fmt::format("cannot create {}", e.rel.string()));
            continue;
        }
        // An archive need not list a folder before its files, or at all, so the parent is created
        // here.
        fs::create_directories(out.parent_path(), ec);
        if (ec) return failure(UnzipError::WriteFailed, fmt::format("cannot create {}", e.rel.parent_path().string()));

        zip_file_t* zf = zip_fopen_index(za.get(), e.index, 0);
        if (!zf)
            return failure(UnzipError::ReadFailed,
                           fmt::format("cannot read \"{}\": {}", e.rel.string(), zip_strerror(za.get())));
        if (step) step();
        // A second entry with the same path truncates the first one's file, and result.files
        // counts both.
        std::FILE* f = std::fopen(out.c_str(), "wb");
        if (!f) {
            zip_fclose(zf);
            return failure(UnzipError::WriteFailed, fmt::format("cannot write {}", e.rel.string()));
        }
        zip_uint64_t written = 0;
        bool readOk = true, writeOk = true;
        for (;;) {
            zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
            if (n < 0) {
                readOk = false;
                break;
            }
            if (n == 0) break;
            // Counting comes before writing, so no block that passes the declared size reaches the
            // disk. The total limit was checked against declared sizes and holds only because of
            // this.
            written += static_cast<zip_uint64_t>(n);
            if (written > e.size) {
                readOk = false;
                break;
            }
            if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(n), f) != static_cast<std::size_t>(n)) {
                writeOk = false;
                break;
            }
        }
        // The message is read from zf, so it has to be fetched before zip_fclose frees it.
        std::string readError = readOk ? "" : zip_file_strerror(zf);
        if (zip_fclose(zf) != 0 && readOk) {
            readOk = false;
            readError = "checksum or data error";
        }
        // fclose flushes what is still buffered, so a full disk may show up only here.
        if (std::fclose(f) != 0) writeOk = false;
        // An entry that ends early gives no read error by itself; comparing the byte count with
        // the declared size catches it.
        if (!readOk || written != e.size)
            return failure(UnzipError::ReadFailed,
                           fmt::format("entry \"{}\" is damaged: {}", e.rel.string(), readError));
        if (!writeOk) return failure(UnzipError::WriteFailed, fmt::format("cannot write {}", e.rel.string()));
        ++result.files;
    }

    // Everything is whole: move it into place.
    const fs::file_status destSt = fs::symlink_status(dest, ec);
    // Links are not followed here, so a dangling link at the destination counts as present.
    // fs::status below does follow: it accepts a link to a folder and turns the dangling one down.
    if (!fs::exists(destSt)) {
        if (step) step();
        fs::rename(tmp.path, dest, ec);
        if (ec)
            return failure(UnzipError::WriteFailed,
                           fmt::format("cannot move the package into place: {}", ec.message()));
        // The temporary name no longer exists, so TempDir is left with nothing to remove.
        tmp.path.clear();
        return result;
    }
    if (!fs::is_directory(fs::status(dest, ec)))
        return failure(UnzipError::WriteFailed, "the destination is not a folder");
    std::string why;
    if (!mergeInto(tmp.path, dest, {}, why, step)) return failure(UnzipError::WriteFailed, why);
    return result;
}

}  // namespace engine
