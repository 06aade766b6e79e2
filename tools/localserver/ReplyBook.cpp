/*
 * Finds the reply to a game command in a JSON file named after its function. reply() reads the
 * file, chooses a case by uid or parameter if the file asks for it, and hands the result to
 * pick(), which returns a single envelope or the next of a list. Call counters live in memory
 * under a mutex, so rotation starts over with a new ReplyBook.
 */
#include "tools/localserver/ReplyBook.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace localserver {

// Binary mode keeps the bytes unchanged. An empty file gives an empty string, not nullopt.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

ReplyBook::ReplyBook(std::filesystem::path dir) : dir_(std::move(dir)) {}

nlohmann::json ReplyBook::reply(const std::string& func) {
    GameCommand command;
    command.func = func;
    return reply(command);
}

nlohmann::json ReplyBook::reply(const GameCommand& command) {
    const std::string& func = command.func;
    std::filesystem::path path = dir_ / (func + ".json");
    auto text = readFile(path);
    if (!text) return nlohmann::json::array({1, nlohmann::json::array({0, "Unknown function: " + func})});

    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) throw ReplyFileError(fmt::format("{}: not JSON", path.string()));
    if (!data.is_object() || !data.contains("by")) return pick(func, data, path.string());

    const nlohmann::json& by = data["by"];
    std::string key;
    if (by == "uid") {
        key = command.uid ? std::to_string(*command.uid) : "";
    } else if (by.is_string() && by.get<std::string>().rfind("param", 0) == 0) {
        // Skips the 5 letters of "param": "param2" gives 2. Without digits the result is 0, which
        // fails the test below and leaves the key empty.
        std::size_t n = std::strtoul(by.get<std::string>().c_str() + 5, nullptr, 10);
        const nlohmann::json& p = command.param;
        if (n >= 1 && p.is_array() && n <= p.size())
            key = p[n - 1].is_string() ? p[n - 1].get<std::string>() : p[n - 1].dump();
    } else {
        throw ReplyFileError(fmt::format("{}: \"by\" must be \"uid\" or \"param<N>\"", path.string()));
    }
    // A case for the key wins over "default"; with neither, the caller gets a refusal and no
    // exception.
    const nlohmann::json* chosen = nullptr;
    if (data.contains("cases") && data["cases"].is_object() && data["cases"].contains(key))
        chosen = &data["cases"][key];
    else if (data.contains("default"))
        chosen = &data["default"];
    if (!chosen)
        return nlohmann::json::array(
            {1, nlohmann::json::array({0, "No recorded reply of " + func + " for this caller"})});
    // The key is part of the counter name, so callers with different values go through their lists
    // independently, even when they share the default.
    return pick(func + "/" + key, *chosen, path.string());
}

nlohmann::json ReplyBook::pick(const std::string& counter, const nlohmann::json& data, const std::string& path) {
    if (data.is_array()) return data;
    if (data.is_object() && data.contains("replies")) {
        const nlohmann::json& replies = data["replies"];
        if (replies.is_array() && !replies.empty()) {
            std::size_t call;
            {
                std::lock_guard lock(mutex_);
                // With three replies, calls 0, 1, 2, 3 pick 0, 1, 2, 0. The modulo uses the
                // current list size, so the index stays in range after the file is edited.
                call = calls_[counter]++;
            }
            const nlohmann::json& envelope = replies[call % replies.size()];
            if (envelope.is_array()) return envelope;
        }
    }
    throw ReplyFileError(fmt::format("{}: expected an envelope array or {{\"replies\": [arrays...]}}", path));
}

}  // namespace localserver
