#pragma once
// The local server's recorded replies (tools/localserver/data/), read as the
// server sends them to one of its characters: the character's own fields
// filled in.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Clock.h"

namespace testing_support {

// The uid of the `solo` account's character.
inline constexpr long long kSoloUid = 100001;
// The server's clock the replies are stamped with ("{{NOW}}", "{{NOW+N}}"):
// by default the test client's wall clock as it starts.
inline constexpr long long kRecordedNow = static_cast<long long>(engine::ManualClock::kWallStart);

// A character's record as the local server holds it; null when it has none.
nlohmann::json recordedCharacter(long long uid);

// The whole file of a game function (game/<func>.json) with the fields of
// the character `uid` filled in and the server's clock read as `now`; throws
// when the file is missing or broken, or names a field the character lacks.
nlohmann::json recordedReplies(const std::string& func, long long uid = kSoloUid, long long now = kRecordedNow);

// The one envelope the server answers that character with, the `turn`-th
// (from 0) of replies answered in turn; a reply chosen by a parameter is its
// default.
nlohmann::json recordedReply(const std::string& func, long long uid = kSoloUid, std::size_t turn = 0,
                             long long now = kRecordedNow);

}  // namespace testing_support
