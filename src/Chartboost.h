#pragma once
// The advertising plug-in, started once at start-up on the channel that uses
// it. The game shows no advertisement, so starting it is all there is.

namespace game {

class Client;

class Chartboost {
public:
    explicit Chartboost(Client& client);

    void init();
    bool initialised() const { return initialised_; }

private:
    Client& client_;
    bool initialised_ = false;
};

}  // namespace game
