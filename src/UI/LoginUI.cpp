#include "src/UI/LoginUI.h"

#include "engine/ui/Text.h"
#include "src/Log.h"

namespace game {

void LoginUI::onCreate() {
    entered = false;
    loginName_ = ui.label("lbl_loginname");
}

void LoginUI::doEnterLogin(const json& info) {
    serverInfo = info;
    entered = true;
    cclog("login screen entered");
}

void LoginUI::setLoginName(const std::string& name) {
    if (!hasTree()) return;
    loginName_->setString(name);
}

}  // namespace game
