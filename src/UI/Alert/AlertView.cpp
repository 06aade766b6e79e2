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
    text->setPosition(0, (box.height + h) / 2);
    panel->addChild(text, 10);
    return text;
}

}  // namespace game
