/*
 * Picks the server-configuration address for the running platform and test flag, and settles which
 * script version counts as current. The version lives in two places, the memory field and the
 * key-value store; getCurVersion reconciles the two, while the setter and getter for the
 * downloaded version touch the store alone.
 */
#include "src/Config.h"

#include <fmt/format.h>

#include "src/Client.h"
#include "src/Log.h"
#include "src/Platform.h"

namespace game {

namespace {
constexpr const char* kDownloadedVersionKey = "downloadedVersion";
}

Config::Config(Client& client)
    : serverUrl_dev_dn(client.settings().serverUrl_dev_dn),
      serverUrl_rel_dn(client.settings().serverUrl_rel_dn),
      serverUrl_dev_en(client.settings().serverUrl_dev_en),
      serverUrl_rel_en(client.settings().serverUrl_rel_en),
      serverUrl_rel(client.settings().serverUrl_rel),
      client_(client) {}

std::string Config::getServerUrl() const {
    const Platform& p = client_.platform();
    const std::string& ch = p.platformType;
    cclog("platformType: %s", ch);
    if (ch == Platform::platform_asianen || ch == Platform::platform_asianenios)
        return isTest ? serverUrl_dev_dn : serverUrl_rel_dn;
    if (ch == Platform::platform_gangtaien || ch == Platform::platform_gangtaien2 ||
        ch == Platform::platform_gangtaiiosen)
        return isTest ? serverUrl_dev_en : serverUrl_rel_en;
    return isTest ? serverUrl_dev_en : serverUrl_rel;
}

// Memory wins over the store, and the packaged gameVersion answers when both are empty. Once a
// version is in memory, a later setDownloadedVersion changes the store but not this result.
std::string Config::getCurVersion() {
    auto& store = client_.engine().store();
    if (downloadedVersion.empty()) downloadedVersion = store.getStringForKey(kDownloadedVersionKey);
    if (!downloadedVersion.empty()) {
        if (store.getStringForKey(kDownloadedVersionKey).empty())
            store.setStringForKey(kDownloadedVersionKey, downloadedVersion);
        return downloadedVersion;
    }
    return gameVersion;
}

void Config::setDownloadedVersion(const std::string& version) {
    client_.engine().store().setStringForKey(kDownloadedVersionKey, version);
}

std::string Config::getDownloadedVersion() const {
    return client_.engine().store().getStringForKey(kDownloadedVersionKey);
}

// The last two parts take two decimal digits each: 30400 gives 3.4.0, and -1 gives -1.99.99.
std::string Config::vernumToVersion(long long n) {
    // Floored division and modulo, so that a negative number gives in-range digits.
    auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && (a < 0)); };
    auto floorMod = [&](long long a, long long b) { return a - floorDiv(a, b) * b; };
    return fmt::format("{}.{}.{}", floorDiv(n, 10000), floorMod(n, 10000) / 100, floorMod(n, 100));
}

}  // namespace game
