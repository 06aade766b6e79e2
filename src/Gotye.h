#pragma once
// The voice-chat wrapper: every operation forwards to one call of the voice
// service (engine::VoiceService), whose events come back from the frame loop
// to the handlers bound by init. Callers test `useGotye` of Platform first.

#include <string>

namespace game {

class Client;

class Gotye {
public:
    explicit Gotye(Client& client);
    // The service outlives this client (a soft restart keeps the engine): its
    // handlers are unbound here.
    ~Gotye();
    Gotye(const Gotye&) = delete;
    Gotye& operator=(const Gotye&) = delete;

    // true: the clip the service finishes next goes to the chat; false: it is dropped.
    bool doSend = false;
    // true while a clip plays.
    bool playStart = false;
    int isInited = 0;
    int stop_code = 0;

    // First call of a run only: starts the service and binds its events.
    void init();
    // Every game entry: signs in as the player, drops cached clips.
    void login();
    void logout();
    void startTalk();
    void stopTalk();
    void stopPlay();
    // Fetches a clip; it plays when it has arrived (index is not used).
    void downLoadMedia(const std::string& url, int index = 0);
    // Background music back on as the stored setting says: the "bg2" loop
    // when `music` reads 1, otherwise all music stops.
    void startMusic();

private:
    void bindEvents();

    Client& client_;
};

}  // namespace game
