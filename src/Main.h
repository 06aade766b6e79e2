#pragma once
// The client's entry: start-up (file search order, screen geometry, the
// version wipe, the channel, the splash, the updater), the audio helpers and
// the entry points the native side calls. Free functions on the client.

#include <string>

namespace game {

class Client;

// Runs start-up inside the error trap; called once by the host after it built the client.
void start(Client& client);
// The splash, then the updater (after `delay` seconds and a 0.2 s fade).
void showIconThenStartAutoUpdate(Client& client, double delay = 0.8);
// Puts the updater view on the running scene and asks for the server configuration.
void doStartAutoUpdate(Client& client);

// Loops "res/sound/<name>.mp3" when the music setting is on.
void playGameMusic(Client& client, const std::string& name);
void stopAllGameMusic(Client& client);
void stopAllGameEffect(Client& client);

// --- entry points of the native side
void escapeKeyPressed(Client& client);
void applicationOnActive(Client& client);
void applicationOnDeactive(Client& client);

}  // namespace game
