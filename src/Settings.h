#pragma once
// Settings of the build: endpoint addresses and the other values a release
// fixes. They live in settings.json at the resource root; IDLE_SETTINGS (or
// the desktop program's --settings) points at another file.

#include <filesystem>
#include <string>

namespace game {

struct Settings {
    // Server-configuration endpoints (full address without a query part).
    std::string serverUrl_dev_dn;
    std::string serverUrl_rel_dn;
    std::string serverUrl_dev_en;
    std::string serverUrl_rel_en;
    std::string serverUrl_rel;
    // Customer-service page opened with the player's ids in the query.
    std::string customerServiceUrl;
    // The exit dialog's forum page of the "yxq" channel.
    std::string forumUrl;
    // The login screen's hidden test switch: empty code = disabled.
    std::string testSwitchCode;
    std::string testSwitchSuffix;
    // Voice-chat SDK identifiers.
    std::string voiceAppKey;
    std::string voicePackage;

    // Reads a settings file; missing keys keep their defaults. Throws
    // std::runtime_error naming the file on unreadable or malformed input.
    static Settings load(const std::filesystem::path& file);
    // The file to use: $IDLE_SETTINGS when set, else settings.json under the root.
    static std::filesystem::path defaultFile(const std::filesystem::path& resourceRoot);
};

}  // namespace game
