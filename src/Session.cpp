#include "src/Session.h"

#include <cmath>

#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"

namespace game {

void Session::takeServerTime(const nlohmann::json& reply, double t0, double t1) {
    // Read as 0, a missing time would put the server's clock at 1970.
    if (const auto serverTime = numberIn(at(reply, 2)))
        timeDiff = (t0 + t1) / 2 - *serverTime;
    else
        cclog("getServerTime: no server time in the reply; the clock keeps its offset");
    if (const auto zone = numberIn(at(reply, 3))) serverTimeZone = *zone;
}

double serverNow(const Client& client) {
    return std::floor(client.engine().clock().wallTime()) - client.session().timeDiff;
}

}  // namespace game
