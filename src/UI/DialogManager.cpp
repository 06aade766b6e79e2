#include "src/UI/DialogManager.h"

#include "engine/core/Action.h"
#include "src/Client.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/InfoDialogDelay.h"

namespace game {

namespace {
constexpr int kDialogZ = 10;
constexpr int kDialogTag = 10;
constexpr float kAutoCloseStay = 2.0f;
constexpr float kAutoCloseFade = 0.5f;
}  // namespace

void Dialog::close() { client_.dialogManager().closeDialog(*this); }

void Dialog::releaseTree() { ui = UiDelegate(); }

bool Dialog::isShown() const { return ui.nativeUI && ui.nativeUI->getParent() != nullptr; }

DialogManager::DialogManager(Client& client) : client_(client) { registerBuiltins(); }

DialogManager::~DialogManager() {
    for (auto& [name, e] : dialogs_) {
        if (!e.created) continue;
        if (auto root = e.dialog->ui.nativeUI) root->removeFromParent(true);
        e.dialog->releaseTree();
    }
}

void DialogManager::registerBuiltins() {
    registerDialog<InfoDialog>();
    registerDialog<InfoDialogDelay>();
}

void DialogManager::addRegistration(std::string name, Factory make, std::function<void(Dialog&)> show) {
    registry_[std::move(name)] = Registration{std::move(make), std::move(show)};
}

void DialogManager::wrongClass(std::string_view name) {
    throw ScriptError("dialog " + std::string(name) + " is cached with another class");
}

Dialog& DialogManager::obtain(std::string_view name, const Factory& make) {
    auto it = dialogs_.find(name);
    if (it == dialogs_.end()) {
        Entry e;
        e.dialog = make(client_);
        e.dialog->name_ = std::string(name);
        it = dialogs_.emplace(std::string(name), std::move(e)).first;
    }
    Entry& e = it->second;
    if (!e.created) {
        e.dialog->create();
        if (!e.dialog->ui.nativeUI) throw ScriptError("dialog " + std::string(name) + " made no widget tree");
        e.created = true;
    }
    return *e.dialog;
}

Dialog& DialogManager::showDialog(std::string_view name, const engine::NodePtr& parent) {
    auto reg = registry_.find(name);
    if (reg == registry_.end()) throw ScriptError("unknown dialog " + std::string(name));
    // Copy: showing may register further dialogs.
    Registration r = reg->second;
    Dialog& d = obtain(name, r.make);
    attach(d, parent);
    if (r.show) r.show(d);
    return d;
}

void DialogManager::attach(Dialog& d, const engine::NodePtr& parent) {
    if (parent) {
        attachTo(d, parent, {0, 0});
        return;
    }
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for dialog " + d.name_);
    attachTo(d, scene, client_.globalOrigin);
}

void DialogManager::attachAutoClose(Dialog& d) {
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for dialog " + d.name_);
    engine::Size win = client_.engine().director().getWinSize();
    attachTo(d, scene, {(win.width - 640) / 2, win.height / 2 - 100});
}

void DialogManager::attachTo(Dialog& d, const engine::NodePtr& target, engine::Vec2 position) {
    const engine::NodePtr& root = d.ui.nativeUI;
    if (root->getParent()) {
        cclog("WARN: dialog %s showed twice!", d.name_);
        // Moved, not stopped: its actions and timers carry on at the new place.
        root->removeFromParent(false);
    }
    root->setPosition(position);
    target->addChild(root, kDialogZ, kDialogTag);
}

void DialogManager::startAutoClose(Dialog& d) {
    const engine::NodePtr& root = d.ui.nativeUI;
    std::weak_ptr<engine::Node> weak = root;
    root->runAction(
        engine::sequence(engine::delayTime(kAutoCloseStay), engine::fadeOut(kAutoCloseFade), engine::callFunc([weak] {
                             auto node = weak.lock();
                             if (!node) return;
                             node->removeFromParent(true);
                             node->setOpacity(255);
                         })));
}

void DialogManager::closeDialog(Dialog& dialog) {
    if (dialog.ui.nativeUI) dialog.ui.nativeUI->removeFromParent(false);
}

void DialogManager::closeAllDialog() {
    for (auto& [name, e] : dialogs_)
        if (e.created && e.dialog->isShown()) closeDialog(*e.dialog);
}

void DialogManager::doCleanup() {
    for (auto& [name, e] : dialogs_) {
        if (!e.created) continue;
        if (e.dialog->isShown()) e.dialog->ui.nativeUI->removeFromParent(true);
        e.dialog->releaseTree();
        e.created = false;
    }
}

std::vector<std::string> DialogManager::getVisibleDialogs() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : dialogs_) {
        if (!e.created || !e.dialog->isShown()) continue;
        cclog("visible dialog: %s", name);
        names.push_back(name);
    }
    return names;
}

Dialog* DialogManager::findDialog(std::string_view name) const {
    auto it = dialogs_.find(name);
    if (it == dialogs_.end() || !it->second.created) return nullptr;
    return it->second.dialog.get();
}

}  // namespace game
