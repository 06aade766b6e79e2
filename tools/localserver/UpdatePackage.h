#pragma once

#include <filesystem>
#include <string>

namespace localserver {

// Packs every regular file under `dir` into an in-memory zip archive whose
// entry names are the paths relative to `dir` with '/' separators. Symbolic
// links are left out. Throws std::runtime_error on failure.
std::string buildZip(const std::filesystem::path& dir);

}  // namespace localserver
