#pragma once
// What `loginAccount` answers about an account: the session key, or the
// characters of an account that has several to choose from.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// The summary shown for one character in the choice.
struct CharacterSummary {
    long long ujob = 0;
    long long sex = 0;
    long long senior = 0;
    long long ulv = 0;
    std::string uname;
    double zhanli = 0;
    long long vip = 0;

    static CharacterSummary from(const nlohmann::json& v);
};

// One entry of the character list: [account id, session key, summary].
struct CharacterEntry {
    std::string uid;
    std::string key;
    CharacterSummary summary;

    static CharacterEntry from(const nlohmann::json& v);
};

// `uidkey` of the player record: the session key sent with every command or,
// while the player picks one of several characters, their list. Readers of
// the key get "" while it holds the list, so a list never goes out as a key.
class UidKey {
public:
    UidKey() = default;
    UidKey(std::string key) : value_(std::move(key)) {}  // NOLINT: assigned from a key everywhere
    UidKey(const char* key) : value_(std::string(key)) {}
    explicit UidKey(std::vector<CharacterEntry> characters) : value_(std::move(characters)) {}

    // Reply element [3] of `loginAccount`: a list (array or object keyed
    // "1", "2", ...) is the character list; anything else is read as the key.
    static UidKey from(const nlohmann::json& v);

    bool isList() const { return std::holds_alternative<std::vector<CharacterEntry>>(value_); }
    // The session key; "" while the list is held.
    const std::string& key() const;
    // The characters; empty while a key is held.
    const std::vector<CharacterEntry>& characters() const;

    friend bool operator==(const UidKey& a, std::string_view key) { return !a.isList() && a.key() == key; }

private:
    std::variant<std::string, std::vector<CharacterEntry>> value_;
};

}  // namespace game
