#pragma once
// Settings of the build: endpoint addresses and the other values a release
// fixes. They live in settings.json at the resource root; IDLE_SETTINGS (or
// the desktop program's --settings) points at another file.

#include <cstdint>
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
    // The login screen's hidden test switch: the scrambled code it compares
    // with (empty = the switch is off), the two characters appended to the
    // typed code before scrambling, and the scrambling's constants, which the
    // code was made with. None of them is ever logged.
    std::string testSwitchCode;
    std::string testSwitchSuffix;
    struct Scramble {
        int prefixStep = 7;  // odd-position bytes are raised by position * step + offset
        int prefixOffset = 3;
        int evenFactor = 31;  // the even-position bytes accumulate as n * factor + byte
        int halfFactor = 17;  // the bytes before the middle accumulate as n * factor + byte
        int suffixStep = 5;   // bytes from the middle on are raised by position * step + offset
        int suffixOffset = 11;
    } testSwitchScramble;
    // Voice-chat service identifiers, and where recorded clips are uploaded
    // (an http(s) address; empty: clips are not sent).
    std::string voiceAppKey;
    std::string voicePackage;
    std::string voiceUploadUrl;
    // The constant every chat auth packet carries, agreed with the chat
    // server. Never logged.
    std::int32_t chatProtocolConstant = 0;

    // Reads a settings file; missing keys keep their defaults. Throws
    // std::runtime_error naming the file on unreadable or malformed input.
    static Settings load(const std::filesystem::path& file);
    // The file to use: $IDLE_SETTINGS when set, else settings.json under the root.
    static std::filesystem::path defaultFile(const std::filesystem::path& resourceRoot);
};

}  // namespace game
