#include "src/UI/Dialog/InfoDialog.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/UI/DialogManager.h"

namespace game {

std::shared_ptr<engine::ui::RichText> newInfoReport(engine::ui::ScrollView& view) {
    engine::Size visible = view.getContentSize();
    view.removeAllChildren();
    auto report = engine::ui::RichText::create();
    report->setAnchorPoint({0, 1});
    report->setContentSize(visible);
    report->setTouchEnabled(false);
    view.addChild(report, 10);
    return report;
}

void fitInfoReport(engine::ui::ScrollView& view, engine::ui::RichText& report) {
    engine::Size visible = view.getContentSize();
    report.formatText();
    float top = std::max(report.getContentSize().height, visible.height);
    view.setInnerContainerSize({visible.width, top});
    report.setPosition(0, top);
}

void InfoDialog::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/dialog-info.json"));
    ui_add_click_listener(client_, ui.button("btn_close"), [this](engine::ui::Widget&, engine::ui::TouchEventType) {
        client_.dialogManager().closeDialog(*this);
        if (callback) callback();
    });
    ui.scrollView("sv_report")->jumpToTop();
}

void InfoDialog::onShow(const std::string& title, const RichElements& elements, std::function<void()> onClose) {
    callback = std::move(onClose);
    ui.label("lbl_title")->setString(title);
    auto view = ui.scrollView("sv_report");
    report = newInfoReport(*view);
    for (const auto& e : elements) report->pushBackElement(e);
    fitInfoReport(*view, *report);
    view->jumpToTop();
}

void InfoDialog::releaseTree() {
    report.reset();
    Dialog::releaseTree();
}

}  // namespace game
