/*
 * Reads the account part of a login reply into typed values. UidKey::from picks one of two
 * alternatives by the JSON shape, reading each list entry by position, and the two accessors
 * return an empty value for the alternative not held, so callers may use either without checking
 * first.
 */
#include "src/Model/Account.h"

#include "src/Json.h"

namespace game {

CharacterSummary CharacterSummary::from(const json& v) {
    CharacterSummary s;
    s.ujob = jint(field(v, "ujob"));
    s.sex = jint(field(v, "sex"));
    s.senior = jint(field(v, "senior"));
    s.ulv = jint(field(v, "ulv"));
    s.uname = jstr(field(v, "uname"));
    s.zhanli = jnum(field(v, "zhanli"));
    s.vip = jint(field(v, "vip"));
    return s;
}

CharacterEntry CharacterEntry::from(const json& v) {
    CharacterEntry e;
    e.uid = jstr(at(v, 1));
    e.key = jstr(at(v, 2));
    e.summary = CharacterSummary::from(at(v, 3));
    return e;
}

UidKey UidKey::from(const json& v) {
    if (v.is_array() || v.is_object()) {
        std::vector<CharacterEntry> list;
        std::size_t n = count(v);
        list.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) list.push_back(CharacterEntry::from(at(v, i)));
        return UidKey(std::move(list));
    }
    return UidKey(jstr(v));
}

const std::string& UidKey::key() const {
    // A reference is returned, so the fallback has to be static; a local string would be gone on
    // return.
    static const std::string none;
    const auto* k = std::get_if<std::string>(&value_);
    return k ? *k : none;
}

const std::vector<CharacterEntry>& UidKey::characters() const {
    static const std::vector<CharacterEntry> none;
    const auto* l = std::get_if<std::vector<CharacterEntry>>(&value_);
    return l ? *l : none;
}

}  // namespace game
