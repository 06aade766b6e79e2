/*
 * Reads event banners and answers the board's questions about them: whether a picture key is
 * usable, whether the client is new enough, which dialog opens and what the period line says. The
 * rules are free functions that depend on their arguments alone, with the time passed in by the
 * caller.
 */
#include "src/Model/EventBanner.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cctype>

#include "src/Config.h"
#include "src/Json.h"
#include "src/UI/UICommon.h"

namespace game {

namespace {
constexpr long long kWorldLevelEvent = 10031;
constexpr double kClaimLabelBelow = 3600;
}  // namespace

EventBannerRecord EventBannerRecord::from(const json& v) {
    EventBannerRecord r;
    r.said = jint(field(v, "said"));
    // An empty key fails bannerImageKeyUsable, which keeps such a banner off the list.
    r.imgs = absent(field(v, "imgs")) ? "" : jstr(field(v, "imgs"));
    r.vers = jint(field(v, "vers"));
    r.iosvers = jint(field(v, "iosvers"));
    r.note = jstr(field(v, "note"));
    r.timenote = absent(field(v, "timenote")) ? "" : jstr(field(v, "timenote"));
    r.startts = jnum(field(v, "startts"));
    r.endts = jnum(field(v, "endts"));
    r.actvalue = jnum(field(v, "actvalue"));
    return r;
}

std::vector<EventBannerRecord> EventBannerRecord::listFrom(const json& list) {
    return recordsFrom<EventBannerRecord>(list);
}

// The empty test is needed because all_of is true for an empty text. Taking unsigned char matters
// too: isalnum is undefined for negative char values.
bool bannerImageKeyUsable(const std::string& imgs) {
    return !imgs.empty() && std::all_of(imgs.begin(), imgs.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

// "1.2.3" gives 10203 and "2.5" gives 20500. Parts after the third are ignored, and the second and
// third must stay below 100 for the numbers to sort like the versions.
long long versionNumber(const std::string& version) {
    std::vector<std::string> parts = splitText(version, '.');
    auto part = [&](std::size_t i) { return i < parts.size() ? whole(textNum(parts[i])) : 0LL; };
    return 10000 * part(0) + 100 * part(1) + part(2);
}

std::optional<std::string> bannerGate(const EventBannerRecord& banner, const std::string& curVersion,
                                      const std::string& platformType, bool zolmios) {
    std::string minimum = Config::vernumToVersion(zolmios ? banner.iosvers : banner.vers);
    // An equal version passes. Both sides are compared as numbers, since as text "1.10.0" would
    // sort before "1.9.0".
    if (platformType == "local" || versionNumber(curVersion) >= versionNumber(minimum)) return std::nullopt;
    return minimum;
}

std::optional<EventTarget> eventTarget(long long said) {
    // Must be tested first, as these ids also exceed 10000. Id 20004 gives ActLevel_4 with the
    // board, 10032 gives Activity32 without it.
    if (said > 20000) return EventTarget{fmt::format("ActLevel_{}", said % 10000), true};
    if (said > 10000) return EventTarget{fmt::format("Activity{}", said % 10000), false};
    return std::nullopt;
}

std::string bannerPeriodText(const EventBannerRecord& banner, double now) {
    // This event ignores startts and endts; its line depends on actvalue alone and is empty from
    // 3600 up.
    if (banner.said == kWorldLevelEvent)
        return banner.actvalue < kClaimLabelBelow
                   ? fmt::sprintf("From last reward claim: %s", UICommon::timeFormatMin(banner.actvalue))
                   : "";
    if (now < banner.startts) return fmt::sprintf("Event opens in: %s", UICommon::timeFormatMin(banner.startts - now));
    // The start is inclusive and the end exclusive: with times 100 and 200, now = 150 leaves 50,
    // and now = 200 is closed.
    if (now < banner.endts) return fmt::sprintf("Event closes in: %s", UICommon::timeFormatMin(banner.endts - now));
    return "The event is closed.";
}

}  // namespace game
