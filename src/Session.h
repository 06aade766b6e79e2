#pragma once
// The session record: what a sign-in takes from the server for the rest of
// the run, the server's clock. It is taken again at every sign-in and not
// reset when the player leaves the game. Every clock and countdown that
// shows the server's time reads `serverNow`.

#include <nlohmann/json.hpp>

namespace game {

class Client;

struct Session {
    // Device clock minus server clock, in seconds; 0 until the first
    // `getServerTime` reply of the run.
    double timeDiff = 0;
    // The server's time zone in hours; 8 until the first reply that names one.
    double serverTimeZone = 8;

    // A `getServerTime` reply ([2] the server time, [3] its zone) to a
    // request sent at device second t0 and answered at t1: the offset is
    // taken against the moment halfway between. A reply without a time
    // keeps the last offset, one without a zone the last zone.
    void takeServerTime(const nlohmann::json& reply, double t0, double t1);
};

// Server now: the device clock in whole seconds minus timeDiff.
double serverNow(const Client& client);

}  // namespace game
