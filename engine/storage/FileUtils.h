#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resource look-up and the few file operations the client needs.
//
// Names are looked up along the search path, front first; the resource root
// is always last, so a directory added at the front (the download directory)
// shadows the packaged file of the same name.
class FileUtils {
public:
    FileUtils(std::filesystem::path resourceRoot, std::filesystem::path writablePath);

    const std::filesystem::path& resourceRoot() const { return root_; }
    const std::filesystem::path& writablePath() const { return writable_; }

    // Front to back; the resource root is the last entry.
    std::vector<std::filesystem::path> searchPaths() const;
    // A relative directory is taken from the resource root. Adding a directory
    // already on the path moves it to the front.
    void addSearchPathFront(const std::filesystem::path& dir);

    // An absolute name is returned as it is. A relative name gives the first
    // search directory that holds a file of that name, or "" when none does
    // (and for a name with a ".." component, which could leave the search
    // directories).
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;
    // The whole file as bytes; nullopt when absent or unreadable.
    std::optional<std::string> getStringFromFile(std::string_view name) const;

    // A resource read by getStringFromFile could not be loaded (`why`). When
    // the copy read lies before the resource root (a download), logs it and
    // returns the packaged copy of the same name; when there is no packaged
    // copy, logs it and calls the handler of damaged downloads, so that the
    // downloads can be dropped. nullopt when there is nothing else to try
    // (also when the failing copy is the packaged one).
    std::optional<std::string> fallbackFor(std::string_view name, std::string_view why) const;
    // The handler receives the name of the damaged downloaded resource. The
    // number returned clears this handler and no later one, whichever of two
    // owners goes first.
    int setDamagedDownloadHandler(std::function<void(const std::string& name)> handler) {
        onDamagedDownload_ = std::move(handler);
        return ++damagedHandlerId_;
    }
    void clearDamagedDownloadHandler(int id) {
        if (id == damagedHandlerId_) onDamagedDownload_ = {};
    }

    // Relative paths below are taken from the writable directory.

    // Creates the directory and its missing parents; true when it exists after.
    bool createDirectory(const std::filesystem::path& path) const;
    // Recursive delete, only strictly inside the writable directory: refuses
    // (false, nothing deleted) the writable directory itself, anything outside
    // it after lexical normalisation and after resolving the writable directory
    // itself, and any path that reaches through a symbolic link. Symbolic links
    // inside are removed as links; their targets are never touched. A path that
    // does not exist counts as removed.
    bool removeDirectory(const std::filesystem::path& path) const;
    // Writes (replaces) the file; its directory must exist.
    bool writeStringToFile(std::string_view data, const std::filesystem::path& path) const;

private:
    std::filesystem::path inWritable(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    std::filesystem::path writable_;
    std::vector<std::filesystem::path> front_;  // search dirs before the root
    std::function<void(const std::string& name)> onDamagedDownload_;
    int damagedHandlerId_ = 0;
};

}  // namespace engine
