#pragma once
// What the player is refused shows as a floating message: a server reply
// whose status is not a success, or a level the player has not reached. For
// modules that are no view (a view has `sendOk` and `refused` of its own).

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class Client;

// A reply whose [1] is none of `accepted` is refused: its [2] shows as a
// floating message. True when refused.
bool refused(Client& client, const nlohmann::json& reply, std::initializer_list<long long> accepted = {1});
// The same for a reply that counts only when its [1] is 1, its [2] shown
// through `format` ("Failed: %s").
bool refused(Client& client, const nlohmann::json& reply, const char* format);
// The player's level is `level` or more; else false, with `refusal` shown.
bool levelGate(Client& client, long long level, const std::string& refusal);

}  // namespace game
