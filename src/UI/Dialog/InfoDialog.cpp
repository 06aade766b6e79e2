/*
 * Puts rich text into a scroll view in two steps, with the caller adding its runs between them: an
 * empty report is made first, then measured and placed. The info dialog uses this pair for its own
 * text and adds a title and a close callback.
 */
#include "src/UI/Dialog/InfoDialog.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/ZOrder.h"

namespace game {

std::shared_ptr<engine::ui::RichText> newInfoReport(engine::ui::ScrollView& view) {
    engine::Size visible = view.getContentSize();
    view.removeAllChildren();
    auto report = engine::ui::RichText::create();
    report->setAnchorPoint({0, 1});
    report->setContentSize(visible);
    report->setTouchEnabled(false);
    view.addChild(report, zorder::kMessageText);
    return report;
}

void fitInfoReport(engine::ui::ScrollView& view, engine::ui::RichText& report) {
    engine::Size visible = view.getContentSize();
    report.formatText();
    // In a view 400 high, a text of 250 keeps the area at 400 and hangs from its top, while a text
    // of 900 stretches the area to 900 and scrolls.
    float top = std::max(report.getContentSize().height, visible.height);
    view.setInnerContainerSize({visible.width, top});
    report.setPosition(0, top);
}

void InfoDialog::onCreate() {
    title_ = ui.label("lbl_title");
    view_ = ui.scrollView("sv_report");
    onClick("btn_close", [this] {
        // Closing comes first, so a callback that shows this dialog again is not undone by the
        // close.
        close();
        if (callback) callback();
    });
    view_->jumpToTop();
}

void InfoDialog::onShow(const std::string& title, const RichElements& elements, std::function<void()> onClose) {
    callback = std::move(onClose);
    title_->setString(title);
    report = newInfoReport(*view_);
    for (const auto& e : elements) report->pushBackElement(e);
    fitInfoReport(*view_, *report);
    view_->jumpToTop();
}

}  // namespace game
