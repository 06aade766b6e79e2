#include "src/UI/Dialog/InfoDialogDelay.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/UI/Dialog/InfoDialog.h"

namespace game {

void InfoDialogDelay::onCreate() {
    title_ = ui.label("lbl_title");
    view_ = ui.scrollView("sv_report");
    // The sweep reports its loot in the grades' colours.
    darkenPage(*view_);
    close_ = ui.button("btn_close");
    onClick(close_, [this] {
        close();
        // Groups not revealed yet are dropped with the timer.
        handle.reset();
        if (callback) callback();
    });
    view_->jumpToTop();
}

void InfoDialogDelay::onShow(const std::string& title, const std::vector<RichElements>& groups,
                             std::function<void()> onClose, std::optional<double> interval,
                             std::optional<std::string> caption) {
    close_->setVisible(true);
    contents = groups;
    callback = std::move(onClose);
    double every = interval && *interval != 0 ? *interval : 0.5;
    // An empty caption is as good as none: the button never goes blank.
    close_->setTitleText(caption && !caption->empty() ? *caption : "Confirm");

    title_->setString(title);
    report = newInfoReport(*view_);

    // One reveal at a time: a show during a reveal starts over on its own groups.
    handle.reset();
    i = 1;
    if (contents.empty()) return;
    handle = countdown(every, static_cast<int>(contents.size()), [this](int) { revealNext(); });
}

void InfoDialogDelay::revealNext() {
    if (i > contents.size() || !hasTree()) return;
    RichElements& group = contents[i - 1];
    for (const auto& e : group) report->pushBackElement(onDarkGround(e));
    report->formatText();
    engine::Size visible = view_->getContentSize();
    float h = report->getContentSize().height;
    if (h > visible.height) view_->setInnerContainerSize(report->getContentSize());
    report->setPosition(0, std::max(h, visible.height));
    view_->jumpToBottom();
    // The text holds the group's elements now.
    group.clear();
    ++i;
}

}  // namespace game
