#include "tools/localserver/ReplyBook.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace localserver {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

ReplyBook::ReplyBook(std::filesystem::path dir) : dir_(std::move(dir)) {}

nlohmann::json ReplyBook::reply(const std::string& func) {
    std::filesystem::path path = dir_ / (func + ".json");
    auto text = readFile(path);
    if (!text) return nlohmann::json::array({1, nlohmann::json::array({0, "Unknown function: " + func})});

    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) throw ReplyFileError(fmt::format("{}: not JSON", path.string()));
    if (data.is_array()) return data;

    if (data.is_object() && data.contains("replies")) {
        const nlohmann::json& replies = data["replies"];
        if (replies.is_array() && !replies.empty()) {
            std::size_t call;
            {
                std::lock_guard lock(mutex_);
                call = calls_[func]++;
            }
            const nlohmann::json& envelope = replies[call % replies.size()];
            if (envelope.is_array()) return envelope;
        }
    }
    throw ReplyFileError(fmt::format("{}: expected an envelope array or {{\"replies\": [arrays...]}}", path.string()));
}

}  // namespace localserver
