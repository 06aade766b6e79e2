#pragma once
// Analytics wrappers. TalkingData reports account, server, level and orders
// through the native bridge; UMeng is a set of hooks the game calls at fixed
// moments, which do nothing. Neither changes game state or reads a reply.

#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace game {

class Client;

class TalkingData {
public:
    static constexpr const char* defaultTypeInt = "(I)V";
    static constexpr const char* defaultTypeString = "(S)V";

    explicit TalkingData(Client& client);

    void setAccount(const std::string& account);
    void setGameServer(const std::string& name);
    void setLevel(long long level);
    void doChargeRequest(const std::string& orderId, const std::string& productName, long long price, long long gems,
                         const std::string& channel);

    // One analytics call: Android with a signature, iPhone/iPad as a table
    // keyed "1", "2", ...; nothing on other systems.
    void doLogger(const std::string& method, const std::vector<engine::NativeArg>& args, const std::string& signature);

private:
    Client& client_;
};

class UMeng {
public:
    void setPlayerLevel(long long) {}
    void startLevel(const std::string&) {}
    void finishLevel(const std::string&) {}
    void pay(double, double, int) {}
};

}  // namespace game
