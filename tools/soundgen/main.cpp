// Synthesises the sound set: `soundgen ROOT` writes every sound of the table
// under the resource root ROOT.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/soundgen/Sound.h"

namespace fs = std::filesystem;

namespace {

// Returns an empty string on success, else the reason. The bytes go to a sibling .tmp first, so a
// failed write leaves an existing sound as it was.
std::string write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A failure here is not checked: without the directory the stream cannot open, and the flush
    // below reports it.
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return "cannot write";
    }
    fs::rename(tmp, file, ec);
    return ec ? ec.message() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: soundgen ROOT\n", stderr);
        return 2;
    }
    const fs::path root = argv[1];
    int failed = 0;
    for (const soundgen::SoundRow& row : soundgen::soundTable()) {
        std::string error;
        auto bytes = soundgen::encodeMp3(soundgen::synthesize(row), error);
        // A row that failed to encode is never written, and the loop still goes on to the next
        // row.
        if (error.empty()) error = write(root / row.path, bytes);
        if (!error.empty()) {
            std::fprintf(stderr, "soundgen: %s: %s\n", row.path.c_str(), error.c_str());
            ++failed;
        }
    }
    // With six rows and one failure this prints 5.
    std::printf("soundgen: %zu sounds under %s\n", soundgen::soundTable().size() - failed, root.c_str());
    return failed ? 1 : 0;
}
