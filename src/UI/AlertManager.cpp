/*
 * Puts one alert at a time on the running scene, above a layer that takes the touches. The named
 * openers all go through alert<T> in the header, which gets or builds the view, has present put it
 * up and only then fills it. views_ owns the views and curAlert_ merely points at one, so
 * closeAlert takes a view off the scene without destroying it.
 */
#include "src/UI/AlertManager.h"

#include "engine/ui/Layout.h"
#include "src/Client.h"
#include "src/ScriptError.h"
#include "src/UI/Alert/Loading.h"
#include "src/UI/Alert/Message.h"
#include "src/UI/Alert/YesNoOK.h"
#include "src/UI/ZOrder.h"

namespace game {

AlertManager::AlertManager(Client& client) : client_(client) {}

AlertManager::~AlertManager() { closeAlert(); }

// Called once per view, when obtain builds it. A 560 by 400 view in a 960 by 640 window has its
// lower left corner put at (200, 120).
void AlertManager::place(AlertView& view) {
    const engine::NodePtr& root = view.root();
    engine::Size win = client_.engine().director().getWinSize();
    engine::Size size = root->getContentSize();
    root->setAnchorPoint({0, 0});
    root->setPosition((win.width - size.width) / 2, (win.height - size.height) / 2);
}

void AlertManager::present(AlertView& view) {
    auto scene = client_.engine().director().getRunningScene();
    // Checked before closeAlert, so a throw leaves the alert already up untouched.
    if (!scene) throw ScriptError("no running scene for an alert");
    // The alert shown is replaced: its actions stop and its functions are never called.
    closeAlert();
    // Made once; modal_ keeps the layer alive while it is off the scene between alerts.
    if (!modal_) {
        modal_ = engine::ui::Layout::create();
        modal_->setName("alert_modal");
        modal_->setAnchorPoint({0, 0});
        modal_->setTouchEnabled(true);
        modal_->setSwallowTouches(true);
    }
    modal_->setContentSize(client_.engine().director().getWinSize());
    // Same layer, added first: drawn and hit below the alert.
    scene->addChild(modal_, zorder::kAlert);
    curAlert_ = &view;
    scene->addChild(view.ui.nativeUI, zorder::kAlert, zorder::kAlert);
}

YesNoOK* AlertManager::ok(const std::string& title, const RichElements& message, std::function<void()> fn,
                          const std::string& button) {
    // fn goes in as the confirm function and the close function stays empty, because btn_close
    // then falls back to confirm.
    return alert<YesNoOK>(title, message, AlertMode::Ok, std::move(fn), "", "", std::function<void()>{}, button,
                          std::function<void()>{});
}

YesNoOK* AlertManager::yesno(const std::string& title, const RichElements& message, std::function<void()> yesFn,
                             const std::string& yesTitle, const std::string& noTitle, std::function<void()> noFn) {
    return alert<YesNoOK>(title, message, AlertMode::YesNo, std::move(yesFn), yesTitle, noTitle, std::move(noFn), "",
                          std::function<void()>{});
}

YesNoOK* AlertManager::yesnook(const std::string& title, const RichElements& message, std::function<void()> yesFn,
                               const std::string& yesTitle, const std::string& noTitle, std::function<void()> noFn,
                               const std::string& closeTitle, std::function<void()> closeFn) {
    return alert<YesNoOK>(title, message, AlertMode::YesNoOk, std::move(yesFn), yesTitle, noTitle, std::move(noFn),
                          closeTitle, std::move(closeFn));
}

Loading* AlertManager::loading(const std::optional<std::string>& text) { return alert<Loading>(text); }

Message* AlertManager::message(bool closeable, const RichElements& message) {
    return alert<Message>(closeable, message);
}

void AlertManager::closeAlert() {
    if (!curAlert_) return;
    // The pointer is cleared before the nodes are removed, so a further call finds no alert and
    // returns at once.
    AlertView* view = std::exchange(curAlert_, nullptr);
    if (view->ui.nativeUI) view->ui.nativeUI->removeFromParent(true);
    if (modal_) modal_->removeFromParent(true);
}

bool AlertManager::isLoadingShown() const {
    // The loading view stays in views_ after it closes, so finding it there is not enough; it must
    // also be the current alert.
    auto it = views_.find(Loading::kName);
    return curAlert_ && it != views_.end() && curAlert_ == it->second.get();
}

}  // namespace game
