#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "tools/localserver/GameCommand.h"

namespace localserver {

// A reply file that is not JSON or has neither shape below.
class ReplyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replies of the game command endpoint, one file per server function:
// <dir>/<func>.json holds either one reply envelope (a JSON array) or
// {"replies": [envelope, ...]}, answered in turn and then from the start
// again; or, for replies that differ by account or character,
// {"by": "uid" | "param<N>", "cases": {"<value>": reply, ...}, "default": reply}
// choosing by the command's uid or its N-th parameter (from 1), each reply in
// one of the first two forms. Files are read on every call, so edits take
// effect at once.
class ReplyBook {
public:
    explicit ReplyBook(std::filesystem::path dir);

    // The envelope for `func` (a name checked by isValidFuncName); a game-level
    // refusal when there is no file. Throws ReplyFileError for a broken file.
    nlohmann::json reply(const std::string& func);
    nlohmann::json reply(const GameCommand& command);

private:
    nlohmann::json pick(const std::string& counter, const nlohmann::json& data, const std::string& path);

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::map<std::string, std::size_t> calls_;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace localserver
