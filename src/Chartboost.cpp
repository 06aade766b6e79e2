#include "src/Chartboost.h"

#include "src/Log.h"

namespace game {

Chartboost::Chartboost(Client& client) : client_(client) {}

void Chartboost::init() {
    // The plug-in's own settings live in the native part of the app.
    (void)client_;
    if (initialised_) return;
    initialised_ = true;
    cclog("Chartboost init");
}

}  // namespace game
