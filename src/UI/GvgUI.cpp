#include "src/UI/GvgUI.h"

namespace game {

void GvgUI::onCreate() { ui.label("lbl_title"); }

void GvgUI::onShow() {
    // The team state is loaded on every showing.
    send("getMygvg", json::array(), [](const json&) {});
}

}  // namespace game
