#pragma once
// The local server's recorded replies (tools/localserver/data/), read as the
// server sends them to one of its characters: the character's own fields
// filled in.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// The uid of the `solo` account's character.
inline constexpr long long kSoloUid = 100001;

// A character's record as the local server holds it; null when it has none.
nlohmann::json recordedCharacter(long long uid);

// The whole file of a game function (game/<func>.json) with the fields of
// the character `uid` filled in; throws when the file is missing or broken,
// or names a field the character lacks.
nlohmann::json recordedReplies(const std::string& func, long long uid = kSoloUid);

// The one envelope the server answers that character with, the `turn`-th
// (from 0) of replies answered in turn; a reply chosen by a parameter is its
// default.
nlohmann::json recordedReply(const std::string& func, long long uid = kSoloUid, std::size_t turn = 0);

}  // namespace testing_support
