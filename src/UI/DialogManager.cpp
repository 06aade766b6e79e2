/*
 * Keeps one object per dialog name and builds its widget tree whenever that is missing. A show
 * obtains the dialog, attaches its root to a parent or the running scene, and only then runs its
 * show code. Closing merely detaches the root, so the next show reuses the same tree, while
 * doCleanup releases the trees and leaves the objects in the map.
 */
#include "src/UI/DialogManager.h"

#include "engine/core/Action.h"
#include "src/Client.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/Views.h"
#include "src/UI/ZOrder.h"

namespace game {

namespace {
constexpr float kAutoCloseStay = 2.0f;
constexpr float kAutoCloseFade = 0.5f;
}  // namespace

DialogManager::DialogManager(Client& client) : client_(client) {}

DialogManager::~DialogManager() {
    for (auto& [name, d] : dialogs_) d->releaseTree();
}

void DialogManager::wrongClass(std::string_view name) {
    throw ScriptError("dialog " + std::string(name) + " is cached with another class");
}

Dialog& DialogManager::obtain(std::string_view name, const Factory& make) {
    auto it = dialogs_.find(name);
    if (it == dialogs_.end()) it = dialogs_.emplace(std::string(name), make(client_)).first;
    Dialog& d = *it->second;
    // After a clean-up the object is still in the map without a tree, so create runs again on the
    // same object and its fields keep their values.
    if (!d.hasTree()) d.create();
    return d;
}

Dialog& DialogManager::obtainRegistered(std::string_view name) {
    // Asking for the Dialog kind is what the unchecked cast below relies on.
    const ViewEntry& entry = requireView(name, ViewKind::Dialog);
    return obtain(name,
                  [&entry](Client& c) { return std::unique_ptr<Dialog>(static_cast<Dialog*>(entry.make(c).release())); });
}

Dialog& DialogManager::showDialog(std::string_view name, const engine::NodePtr& parent) {
    Dialog& d = obtainRegistered(name);
    attach(d, parent);
    requireView(name, ViewKind::Dialog).showPlain(d);
    return d;
}

void DialogManager::attach(Dialog& d, const engine::NodePtr& parent) {
    if (parent) {
        attachTo(d, parent, {0, 0});
        return;
    }
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for dialog " + d.dialogName());
    attachTo(d, scene, client_.globalOrigin);
}

void DialogManager::attachAutoClose(Dialog& d) {
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) throw ScriptError("no running scene for dialog " + d.dialogName());
    engine::Size win = client_.engine().director().getWinSize();
    // A window of 960 by 1136 gives the position (160, 468).
    attachTo(d, scene, {(win.width - 640) / 2, win.height / 2 - 100});
}

void DialogManager::attachTo(Dialog& d, const engine::NodePtr& target, engine::Vec2 position) {
    const engine::NodePtr& root = d.ui.nativeUI;
    // A node can have only one parent, so a root that is still attached must come off before
    // addChild.
    if (root->getParent()) {
        cclog("WARN: dialog %s showed twice!", d.dialogName());
        // Moved, not stopped: its actions and timers carry on at the new place.
        root->removeFromParent(false);
    }
    root->setPosition(position);
    target->addChild(root, zorder::kDialog, zorder::kDialog);
}

void DialogManager::startAutoClose(Dialog& d) {
    const engine::NodePtr& root = d.ui.nativeUI;
    // The root owns the action and the action owns the callback; a strong pointer here would make
    // a cycle.
    std::weak_ptr<engine::Node> weak = root;
    root->runAction(
        engine::sequence(engine::delayTime(kAutoCloseStay), engine::fadeOut(kAutoCloseFade), engine::callFunc([weak] {
                             auto node = weak.lock();
                             if (!node) return;
                             node->removeFromParent(true);
                             // The tree is cached, so without this the next show would start fully
                             // faded out.
                             node->setOpacity(255);
                         })));
}

void Dialog::close() { client_.dialogManager().closeDialog(*this); }

void DialogManager::closeDialog(Dialog& dialog) {
    // onClose runs while the root is still attached, and is skipped for a dialog that is not
    // shown.
    if (dialog.isShown()) dialog.onClose();
    if (dialog.ui.nativeUI) dialog.ui.nativeUI->removeFromParent(false);
}

void DialogManager::closeAllDialog() {
    for (auto& [name, d] : dialogs_)
        if (d->isShown()) closeDialog(*d);
}

void DialogManager::doCleanup() {
    // A dialog inside another is detached with its parent's tree; each one
    // still releases its own timers and requests.
    for (auto& [name, d] : dialogs_) d->releaseTree();
}

std::vector<std::string> DialogManager::getVisibleDialogs() const {
    std::vector<std::string> names;
    for (const auto& [name, d] : dialogs_) {
        if (!d->isShown()) continue;
        cclog("visible dialog: %s", name);
        names.push_back(name);
    }
    return names;
}

Dialog* DialogManager::findDialog(std::string_view name) const {
    auto it = dialogs_.find(name);
    // An entry without a tree is left over from a clean-up and counts as not found.
    if (it == dialogs_.end() || !it->second->hasTree()) return nullptr;
    return it->second.get();
}

}  // namespace game
