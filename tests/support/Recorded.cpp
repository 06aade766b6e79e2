/*
 * Reads the local server's data files anew at each call and turns them into what one character
 * receives. A function's file is loaded, filled with the character's fields and stamped with the
 * clock; recordedReply then narrows it to one envelope, first by case and then by turn.
 */
#include "tests/support/Recorded.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/localserver/CharacterFill.h"

namespace testing_support {

namespace {

const std::filesystem::path kData = std::filesystem::path(IDLE_RESOURCE_ROOT) / "tools/localserver/data";

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(in);
}

}  // namespace

nlohmann::json recordedCharacter(long long uid) {
    const nlohmann::json all = readJson(kData / "characters.json");
    auto it = all.find(std::to_string(uid));
    // An unknown uid gives JSON null, which recordedReplies passes on as a null pointer.
    return it == all.end() ? nlohmann::json() : *it;
}

nlohmann::json recordedReplies(const std::string& func, long long uid, long long now) {
    nlohmann::json replies = readJson(kData / "game" / (func + ".json"));
    const nlohmann::json character = recordedCharacter(uid);
    if (!localserver::fillCharacter(replies, character.is_null() ? nullptr : &character))
        throw std::runtime_error(func + " names a field that character " + std::to_string(uid) + " lacks");
    localserver::stampNow(replies, now);
    return replies;
}

nlohmann::json recordedReply(const std::string& func, long long uid, std::size_t turn, long long now) {
    nlohmann::json reply = recordedReplies(func, uid, now);
    if (reply.is_object() && reply.contains("by")) {
        const std::string key = std::to_string(uid);
        const nlohmann::json& cases = reply["cases"];
        // A uid without a case of its own gets the default too.
        reply = reply["by"] == "uid" && cases.contains(key) ? cases[key] : reply["default"];
    }
    // This follows the choice of a case because the chosen case may itself hold a list. The turn
    // wraps around: with 3 replies, turn 4 gives index 1.
    if (reply.is_object() && reply.contains("replies")) reply = reply["replies"].at(turn % reply["replies"].size());
    return reply;
}

}  // namespace testing_support
