#include "src/Platform/PlatformLocal.h"

#include "src/Log.h"

namespace game {

PlatformLocal::PlatformLocal(Client& client) : PlatformAdapter(client) { platformPrefix = "local"; }

void PlatformLocal::doLogin() {
    // The account dialog opens here once it exists.
    cclog("local login requested");
}

void PlatformLocal::doLogout() { doLogin(); }

}  // namespace game
