#include "src/UI/Dialog/InfoDialogDelay.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Scheduler.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"

namespace game {

void InfoDialogDelay::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/dialog-info.json"));
    ui_add_click_listener(client_, ui.button("btn_close"), [this](engine::ui::Widget&, engine::ui::TouchEventType) {
        client_.dialogManager().closeDialog(*this);
        // Groups not revealed yet are dropped with the timer.
        stopReveal();
        if (callback) callback();
    });
    ui.scrollView("sv_report")->jumpToTop();
}

void InfoDialogDelay::onShow(const std::string& title, const std::vector<RichElements>& groups,
                             std::function<void()> onClose, std::optional<double> interval,
                             std::optional<std::string> caption) {
    auto close = ui.button("btn_close");
    close->setVisible(true);
    contents = groups;
    callback = std::move(onClose);
    double every = interval && *interval != 0 ? *interval : 0.5;
    close->setTitleText(caption ? *caption : "Confirm");

    ui.label("lbl_title")->setString(title);
    report = newInfoReport(*ui.scrollView("sv_report"));

    // One reveal at a time: a show during a reveal starts over on its own groups.
    stopReveal();
    i = 1;
    if (contents.empty()) return;
    handle = client_.scheduler().scheduleGlobalWithTime([this](int) { revealNext(); }, every,
                                                        static_cast<int>(contents.size()), [this] { handle = 0; });
}

void InfoDialogDelay::revealNext() {
    if (i > contents.size() || !report) return;
    auto view = ui.scrollView("sv_report");
    RichElements& group = contents[i - 1];
    for (const auto& e : group) report->pushBackElement(e);
    report->formatText();
    engine::Size visible = view->getContentSize();
    float h = report->getContentSize().height;
    if (h > visible.height) view->setInnerContainerSize(report->getContentSize());
    report->setPosition(0, std::max(h, visible.height));
    view->jumpToBottom();
    // The text holds the group's elements now.
    group.clear();
    ++i;
}

void InfoDialogDelay::stopReveal() {
    if (handle != 0) client_.scheduler().unscheduleGlobal(handle);
    handle = 0;
}

void InfoDialogDelay::releaseTree() {
    stopReveal();
    report.reset();
    Dialog::releaseTree();
}

}  // namespace game
