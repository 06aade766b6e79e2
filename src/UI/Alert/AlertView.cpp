/*
 * Lays out an alert's message in its panel and adds a scroll view only when the text is taller
 * than the panel. The caller keeps the returned text and hands it back as previous on the next
 * showing.
 */
#include "src/UI/Alert/AlertView.h"

#include <algorithm>

#include "engine/ui/ScrollView.h"
#include "src/UI/ZOrder.h"

namespace game {

namespace {
constexpr const char* kMessageScroll = "sv_alert_message";
}

std::shared_ptr<engine::ui::RichText> layoutAlertMessage(const std::shared_ptr<engine::ui::Widget>& panel,
                                                         const std::shared_ptr<engine::ui::RichText>& previous,
                                                         const RichElements& message) {
    if (previous) previous->removeFromParent(true);
    // The caller holds only the text, so the scroll view is found by name; otherwise an empty one
    // would stay in the panel.
    if (auto scroll = panel->getChildByName(kMessageScroll)) scroll->removeFromParent(true);
    engine::Size box = panel->getContentSize();
    auto text = engine::ui::RichText::create();
    text->setAnchorPoint({0, 1});
    text->setContentSize(box);
    text->setTouchEnabled(false);
    for (const auto& e : message) text->pushBackElement(onDarkGround(e));
    text->formatText();
    // The height is known only after formatText has wrapped the text at the box width.
    float h = text->getContentSize().height;
    if (h <= box.height) {
        // The anchor is the top edge: a text 100 high in a box of 200 goes to y 150, leaving 50
        // above and below.
        text->setPosition(0, (box.height + h) / 2);
        panel->addChild(text, zorder::kMessageText);
        return text;
    }
    // Too long for the panel: it scrolls inside it, from its first line, so
    // it never runs over the title or the buttons.
    auto scroll = engine::ui::ScrollView::create();
    scroll->setName(kMessageScroll);
    scroll->setAnchorPoint({0, 0});
    scroll->setContentSize(box);
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize({box.width, h});
    text->setPosition(0, h);
    scroll->addChild(text, zorder::kMessageText);
    scroll->jumpToTop();
    panel->addChild(scroll, zorder::kMessageText);
    return text;
}

}  // namespace game
