#include "src/UI/LoginUI.h"

#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Log.h"

namespace game {

LoginUI::LoginUI(Client& client) : client_(client) {}

engine::NodePtr LoginUI::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/login.json"));
    entered = false;
    return ui.nativeUI;
}

void LoginUI::doEnterLogin(const json& info) {
    serverInfo = info;
    entered = true;
    cclog("login screen entered");
}

void LoginUI::setLoginName(const std::string& name) {
    if (!ui.nativeUI) return;
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(ui.find("lbl_loginname"))) label->setString(name);
}

}  // namespace game
