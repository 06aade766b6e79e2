/*
 * Tests a reply's status or the player's level and shows a message when the test fails.
 */
#include "src/UI/Refusal.h"

#include <fmt/printf.h>

#include <algorithm>

#include "src/Client.h"
#include "src/Json.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

bool refused(Client& client, const nlohmann::json& reply, std::initializer_list<long long> accepted) {
    if (std::ranges::find(accepted, jint(at(reply, 1))) != accepted.end()) return false;
    client.messageManager().show(jstr(at(reply, 2)));
    return true;
}

// The format is given one argument, the reply's text, so it needs a single %s.
bool refused(Client& client, const nlohmann::json& reply, const char* format) {
    if (jint(at(reply, 1)) == 1) return false;
    client.messageManager().show(fmt::sprintf(format, jstr(at(reply, 2))));
    return true;
}

// True means passed here, the reverse of refused: for level 30, a player at 30 passes and one at
// 29 sees the refusal.
bool levelGate(Client& client, long long level, const std::string& refusal) {
    if (client.user().ulv >= level) return true;
    client.messageManager().show(refusal);
    return false;
}

}  // namespace game
