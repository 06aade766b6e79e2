#include "src/UI/Alert/Loading.h"

#include "engine/core/Action.h"
#include "engine/ui/Text.h"
#include "src/Client.h"

namespace game {

engine::NodePtr Loading::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/alert-loading.json"));
    return ui.nativeUI;
}

void Loading::onShow(const std::optional<std::string>& text) {
    if (text) ui.label("lbl_msg")->setString(*text);
    // Removing the alert stops the turn; each showing starts its own.
    ui.widget("img_circle")->runAction(engine::repeatForever(engine::rotateBy(1, 360)));
}

}  // namespace game
