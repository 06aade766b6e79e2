#pragma once
// The introduction a new account reads before it creates its character.

#include <functional>

#include "src/Functions.h"

namespace game {

class Client;

class NewGuide {
public:
    // Opens the introduction in the info dialog titled "Game Tips"; callback
    // runs once the player has closed it.
    static void show(Client& client, std::function<void()> callback);
    // The introduction's runs.
    static RichElements text();
};

}  // namespace game
