#include "src/UI/MainHeader.h"

#include "engine/ui/Widget.h"

namespace game {

namespace {
// The header's bottom edge sits this far below the top of the screen.
constexpr float kHeaderDepth = 90;
}  // namespace

void MainHeader::onCreate() {
    for (const char* name : {"lbm_coin", "lbm_ug", "lbm_lv", "bmf_vip"}) ui.widget(name);
    engine::Size win = client_.engine().director().getWinSize();
    root()->setPosition(0, win.height - kHeaderDepth);
}

void MainHeader::setVisible(bool visible) {
    if (!hasTree()) return;
    root()->setVisible(visible);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(root())) w->setTouchEnabled(visible);
}

bool MainHeader::visible() const { return hasTree() && root()->isVisible(); }

}  // namespace game
