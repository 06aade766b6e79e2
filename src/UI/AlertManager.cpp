#include "src/UI/AlertManager.h"

#include "src/Client.h"
#include "src/ScriptError.h"

namespace game {

namespace {
constexpr int kAlertZ = 50;
constexpr int kAlertTag = 50;
}  // namespace

AlertManager::AlertManager(Client& client) : client_(client) {}

AlertManager::~AlertManager() { closeAlert(); }

void AlertManager::place(AlertView& view) {
    engine::NodePtr root = view.create();
    if (!root) throw ScriptError("alert view made no widget tree");
    engine::Size win = client_.engine().director().getWinSize();
    engine::Size size = root->getContentSize();
    root->setAnchorPoint({0, 0});
    root->setPosition((win.width - size.width) / 2, (win.height - size.height) / 2);
}

void AlertManager::present(AlertView& view) {
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for an alert");
    // The alert shown is replaced: its actions stop and its functions are never called.
    closeAlert();
    curAlert_ = &view;
    scene->addChild(view.ui.nativeUI, kAlertZ, kAlertTag);
}

YesNoOK* AlertManager::ok(const std::string& title, const RichElements& message, std::function<void()> fn,
                          const std::string& button) {
    return alert<YesNoOK>(title, message, "ok", std::move(fn), "", "", std::function<void()>{}, button,
                          std::function<void()>{});
}

YesNoOK* AlertManager::yesno(const std::string& title, const RichElements& message, std::function<void()> yesFn,
                             const std::string& yesTitle, const std::string& noTitle, std::function<void()> noFn) {
    return alert<YesNoOK>(title, message, "yesno", std::move(yesFn), yesTitle, noTitle, std::move(noFn), "",
                          std::function<void()>{});
}

YesNoOK* AlertManager::yesnook(const std::string& title, const RichElements& message, std::function<void()> yesFn,
                               const std::string& yesTitle, const std::string& noTitle, std::function<void()> noFn,
                               const std::string& closeTitle, std::function<void()> closeFn) {
    return alert<YesNoOK>(title, message, "yesnook", std::move(yesFn), yesTitle, noTitle, std::move(noFn), closeTitle,
                          std::move(closeFn));
}

Loading* AlertManager::loading(const std::optional<std::string>& text) { return alert<Loading>(text); }

Message* AlertManager::message(bool closeable, const RichElements& message) {
    return alert<Message>(closeable, message);
}

void AlertManager::closeAlert() {
    if (!curAlert_) return;
    AlertView* view = std::exchange(curAlert_, nullptr);
    if (view->ui.nativeUI) view->ui.nativeUI->removeFromParent(true);
}

bool AlertManager::isLoadingShown() const {
    auto it = views_.find(Loading::kName);
    return curAlert_ && it != views_.end() && curAlert_ == it->second.get();
}

}  // namespace game
