#include "src/UI/Alert/AlertView.h"

namespace game {

std::shared_ptr<engine::ui::RichText> layoutAlertMessage(const std::shared_ptr<engine::ui::Widget>& panel,
                                                         const std::shared_ptr<engine::ui::RichText>& previous,
                                                         const RichElements& message) {
    if (previous) previous->removeFromParent(true);
    engine::Size box = panel->getContentSize();
    auto text = engine::ui::RichText::create();
    text->setAnchorPoint({0, 1});
    text->setContentSize(box);
    text->setTouchEnabled(false);
    for (const auto& e : message) text->pushBackElement(e);
    text->formatText();
    float h = text->getContentSize().height;
    if (h > box.height && h > 0) {
        // Too long for the panel: shrunk until it fits, top-aligned, so it
        // never runs over the title or the buttons. Rewrapped at the wider
        // width the scale allows, so the block still fills the panel's width.
        float scale = box.height / h;
        text->setContentSize({box.width / scale, box.height / scale});
        text->formatText();
        text->setScale(scale);
        text->setPosition(0, box.height);
    } else {
        text->setPosition(0, (box.height + h) / 2);
    }
    panel->addChild(text, 10);
    return text;
}

}  // namespace game
