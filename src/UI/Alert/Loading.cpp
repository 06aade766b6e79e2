#include "src/UI/Alert/Loading.h"

#include "engine/core/Action.h"
#include "engine/ui/Text.h"

namespace game {

void Loading::onCreate() {
    msg_ = ui.label("lbl_msg");
    circle_ = ui.widget("img_circle");
}

void Loading::onShow(const std::optional<std::string>& text) {
    if (text) msg_->setString(*text);
    // Removing the alert stops the turn; each showing starts its own.
    circle_->runAction(engine::repeatForever(engine::rotateBy(1, 360)));
}

}  // namespace game
