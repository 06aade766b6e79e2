/*
 * Turns account, server, level and order reports into calls on the native analytics class. The
 * setters pack their values into one ordered list, and doLogger alone decides which form of call
 * the running system gets.
 */
#include "src/TalkingData.h"

#include <nlohmann/json.hpp>

#include "src/Client.h"
#include "src/Platform.h"

namespace game {

namespace {
// The analytics class of the app's native part.
constexpr const char* kAnalyticsClass = "TalkingDataLog";
}  // namespace

TalkingData::TalkingData(Client& client) : client_(client) {}

void TalkingData::setAccount(const std::string& account) { doLogger("setAccount", {account}, defaultTypeString); }

void TalkingData::setGameServer(const std::string& name) { doLogger("setGameServer", {name}, defaultTypeString); }

void TalkingData::setLevel(long long level) {
    doLogger("setLevel", {static_cast<std::int64_t>(level)}, defaultTypeInt);
}

void TalkingData::doChargeRequest(const std::string& orderId, const std::string& productName, long long price,
                                  long long gems, const std::string& channel) {
    doLogger("doChargeRequest",
             {orderId, productName, static_cast<std::int64_t>(price), static_cast<std::int64_t>(gems), channel},
             "(SSIIS)V");
}

void TalkingData::doLogger(const std::string& method, const std::vector<engine::NativeArg>& args,
                           const std::string& signature) {
    Platform& p = client_.platform();
    if (client_.targetPlatform == engine::TargetPlatform::Android) {
        p.callNativeFunc(kAnalyticsClass, method, args, signature);
    } else if (client_.isPhone()) {
        nlohmann::json table = nlohmann::json::object();
        nlohmann::json list = engine::nativeArgsToJson(args);
        // Keys count from 1, so setLevel(12) sends {"1": 12} and an order fills "1" to "5". The
        // signature is not used on this path.
        for (std::size_t i = 0; i < list.size(); ++i) table[std::to_string(i + 1)] = list[i];
        p.callNativeFuncTable(kAnalyticsClass, method, table);
    }
}

}  // namespace game
