#pragma once
// One banner of the events board as `getGiftActivity` and `getGiftActivity2`
// list them, and the board's rules on it: the client-version gate, which
// dialog an event id opens and the period line under the banner.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct EventBannerRecord {
    long long said = 0;
    std::string imgs;  // "" when absent
    long long vers = 0;
    long long iosvers = 0;
    std::string note;
    std::string timenote;  // "" when absent: a tap on an informational banner shows nothing
    double startts = 0;
    double endts = 0;
    double actvalue = 0;  // event 10031 only

    static EventBannerRecord from(const nlohmann::json& v);
    static std::vector<EventBannerRecord> listFrom(const nlohmann::json& list);
};

// The banner picture's key is used only when it is letters, digits and '_'
// (it becomes part of a file path); an empty one means the banner is not listed.
bool bannerImageKeyUsable(const std::string& imgs);

// "a.b.c" as 10000*a + 100*b + c; missing parts count as 0.
long long versionNumber(const std::string& version);

// The lowest version text that may open the banner when the running version is
// below it, or nothing when the banner is open to this client. `zolmios`: the
// maker's own iOS channel, which reads `iosvers`; the "local" channel is never gated.
std::optional<std::string> bannerGate(const EventBannerRecord& banner, const std::string& curVersion,
                                      const std::string& platformType, bool zolmios);

// What a tap on a banner opens after the server's open check.
struct EventTarget {
    std::string dialog;      // "ActLevel_4", "Activity32"
    bool withBoard = false;  // the special events get the board
};
// Nothing for an informational banner (id 10000 or less).
std::optional<EventTarget> eventTarget(long long said);

// The line under a banner, fixed when its row is built.
std::string bannerPeriodText(const EventBannerRecord& banner, double now);

}  // namespace game
