// Update packages: the input is written as a zip file and unpacked into a
// folder inside a private root, which is emptied after every run. Nothing may
// land outside the destination.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/storage/ZipPackage.h"

namespace fs = std::filesystem;

namespace {

// Far below the real limit, so that a package claiming much gets refused
// rather than filling the disk; the check is the same code.
constexpr std::uint64_t kLimit = 8ull * 1024 * 1024;

struct Root {
    fs::path dir;
    Root() {
        dir = fs::temp_directory_path() / ("idle-fuzz-zip-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "root");
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Root root;
    const fs::path zip = root.dir / "package.zip";
    const fs::path writable = root.dir / "root";
    const fs::path dest = writable / "update" / "res";
    {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::UnzipResult r = engine::unpackZip(zip, dest, kLimit);

    // Everything written stays under the destination, and a failed unpack
    // writes nothing at all.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root.dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path p = it->path();
        if (p == zip || p == writable || p == writable / "update") continue;
        const std::string rel = p.lexically_relative(dest).string();
        if (!r || rel.empty() || rel.rfind("..", 0) == 0) {
            std::fprintf(stderr, "unpack %s left %s behind\n", r ? "succeeded but" : "failed and",
                         p.string().c_str());
            std::abort();
        }
    }
    fs::remove_all(writable / "update", ec);
    return 0;
}
