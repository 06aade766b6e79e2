#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

enum class UnzipError {
    None,
    OpenFailed,   // missing file, not a zip, damaged central directory
    UnsafeEntry,  // absolute path, ".." component, symbolic link or device entry
    TooLarge,     // the entries add up to more than the limit
    ReadFailed,   // an entry cannot be read whole (bad data, CRC, encryption)
    WriteFailed,  // the files cannot be written or moved into place
};

struct UnzipResult {
    UnzipError error = UnzipError::None;
    std::string message;  // for logs: which entry and why; paths only relative to the destination
    std::size_t files = 0;

    explicit operator bool() const { return error == UnzipError::None; }
};

inline constexpr std::uint64_t kMaxUnpackedBytes = 512ull * 1024 * 1024;

// Unpacks a package all or nothing: every entry is checked before anything is
// written, the entries are extracted into a temporary folder beside destDir
// (in its parent, so the final renames stay on one file system), and only
// when all of them came out whole are they moved into destDir, merging with
// what is there and replacing files of the same name. On any error destDir is
// untouched and the temporary folder is removed. When destDir does not exist,
// the temporary folder becomes it with one rename.
//
// beforeEachStep, when given, runs before every file written and every move
// (fault-injection tests stop the process there).
UnzipResult unpackZip(const std::filesystem::path& zipPath, const std::filesystem::path& destDir,
                      std::uint64_t maxTotalBytes = kMaxUnpackedBytes,
                      const std::function<void()>& beforeEachStep = {});

}  // namespace engine
