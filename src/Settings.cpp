/*
 * Reads the client's settings from a JSON file into a Settings record and picks which file that
 * is. A key that is absent leaves the field's default, while a key of the wrong type or range
 * throws an error naming the file and the key. The record is returned only after every check has
 * passed, so callers never get a half-read one.
 */
#include "src/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace game {

Settings Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("settings: cannot read " + file.string());
    std::stringstream buf;
    buf << in.rdbuf();
    // Parsing runs with exceptions off, so broken JSON comes back as a discarded value and gets
    // the same error as a file whose top level is not an object.
    auto j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error("settings: " + file.string() + " is not a JSON object");
    Settings s;
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string()) throw std::runtime_error("settings: " + file.string() + ": " + key + " must be a text");
        field = it->get<std::string>();
    };
    take("serverUrl_dev_dn", s.serverUrl_dev_dn);
    take("serverUrl_rel_dn", s.serverUrl_rel_dn);
    take("serverUrl_dev_en", s.serverUrl_dev_en);
    take("serverUrl_rel_en", s.serverUrl_rel_en);
    take("serverUrl_rel", s.serverUrl_rel);
    take("customerServiceUrl", s.customerServiceUrl);
    take("forumUrl", s.forumUrl);
    take("testSwitchCode", s.testSwitchCode);
    take("testSwitchSuffix", s.testSwitchSuffix);
    if (auto it = j.find("testSwitchScramble"); it != j.end()) {
        if (!it->is_object())
            throw std::runtime_error("settings: " + file.string() + ": testSwitchScramble must be a record");
        auto number = [&](const char* key, int& field) {
            auto f = it->find(key);
            if (f == it->end()) return;
            // The type is tested before the value is read, and the range before it is narrowed to
            // int. 0 and 1000000 pass; -1, 1000001 and 2.0 are refused.
            if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > 1000000)
                throw std::runtime_error("settings: " + file.string() + ": testSwitchScramble." + key +
                                         " must be a whole number from 0 to 1000000");
            field = f->get<int>();
        };
        // Filled in place, so a record naming only some of these keys keeps the defaults of the
        // others.
        auto& c = s.testSwitchScramble;
        number("prefixStep", c.prefixStep);
        number("prefixOffset", c.prefixOffset);
        number("evenFactor", c.evenFactor);
        number("halfFactor", c.halfFactor);
        number("suffixStep", c.suffixStep);
        number("suffixOffset", c.suffixOffset);
    }
    take("voiceAppKey", s.voiceAppKey);
    take("voicePackage", s.voicePackage);
    take("voiceUploadUrl", s.voiceUploadUrl);
    if (auto it = j.find("chatProtocolConstant"); it != j.end()) {
        // Compared as a wider integer, so that 2147483648 is refused here instead of changing its
        // value in the cast below.
        if (!it->is_number_integer() || it->get<long long>() < INT32_MIN || it->get<long long>() > INT32_MAX)
            throw std::runtime_error("settings: " + file.string() +
                                     ": chatProtocolConstant must be a 32-bit whole number");
        s.chatProtocolConstant = static_cast<std::int32_t>(it->get<long long>());
    }
    return s;
}

std::filesystem::path Settings::defaultFile(const std::filesystem::path& resourceRoot) {
    // A non-empty variable is used as the whole path and resourceRoot is ignored; an empty one
    // counts as unset. Whether the file exists shows only in load.
    if (const char* env = std::getenv("IDLE_SETTINGS"); env && *env) return env;
    return resourceRoot / "settings.json";
}

}  // namespace game
