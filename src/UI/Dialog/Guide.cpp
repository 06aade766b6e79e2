/*
 * Fills the tutorial dialog with one topic and fits its frame to the text. The widgets are looked
 * up once at creation; each show then swaps in a new rich text, lays it out and derives the panel,
 * frame and header positions from the measured height.
 */
#include "src/UI/Dialog/Guide.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/UI/GuideText.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

void Guide::onCreate() {
    title_ = ui.label("lbl_title");
    message_ = ui.layout("pnl_message");
    inner_ = ui.layout("Panel_5");
    frame_ = ui.layout("Panel_3_0");
    header_ = ui.image("Image_4");
    ui.button("btn_cancel")->setVisible(false);
    ui.button("btn_yes")->setVisible(false);
    onClick("btn_close", [this] { close(); });
}

std::string Guide::getGuideTitleByType(const std::string& id) { return guide_text::title(id); }

RichElements Guide::getGuideTextByType(const std::string& id) const {
    const auto& guide = client_.user().guide;
    auto step = guide.find("boss");
    // A record without a boss entry passes -1 as the step.
    return guide_text::tip(id, step == guide.end() ? -1 : step->second);
}

void Guide::onShow(const std::string& id) {
    title_->setString(getGuideTitleByType(id));
    // The width carries over between shows; the height is still the previous topic's and is
    // replaced below once the new text is measured.
    const engine::Size panel = message_->getContentSize();
    if (rt) rt->removeFromParent(true);
    rt = engine::ui::RichText::create();
    rt->setAnchorPoint({0, 1});
    rt->setContentSize(panel);
    rt->setTouchEnabled(false);
    message_->addChild(rt, zorder::kMessageText);
    for (const auto& run : getGuideTextByType(id)) rt->pushBackElement(run);
    rt->formatText();

    // The frame grows with the text: 5 points above and below it in the
    // message panel, the header riding on the outer frame's top.
    const float h = rt->getContentSize().height;
    // A text 100 high gives an inner panel of 126, a message panel of 110 with the text's top at
    // 105, a frame of 305 and the header at 300.
    inner_->setContentSize({inner_->getContentSize().width, h + 26});
    message_->setContentSize({panel.width, h + 10});
    rt->setPosition(0, h + 5);
    frame_->setContentSize({frame_->getContentSize().width, h + 205});
    header_->setPosition(frame_->getContentSize().width / 2, h + 200);
}

}  // namespace game
