#pragma once
// The voice-chat service as far as the push-to-talk button needs it. The SDK's
// native module is not wired yet: recording calls are logged and recorded, so
// that the button's behaviour can be driven and checked.

#include <string>
#include <vector>

namespace game {

class Client;

class Gotye {
public:
    explicit Gotye(Client& client);

    // true: the clip the SDK finishes next goes to the chat; false: it is dropped.
    bool doSend = false;
    // true while a clip plays.
    bool playStart = false;
    int isInited = 0;
    int stop_code = 0;

    void startTalk();
    void stopTalk();
    // Background music back on as the stored setting says: the "bg2" loop
    // when `music` reads 1, otherwise all music stops.
    void startMusic();

    // The SDK operations asked for so far, in order ("startTalk", "stopTalk").
    const std::vector<std::string>& calls() const { return calls_; }

private:
    Client& client_;
    std::vector<std::string> calls_;
};

}  // namespace game
