#pragma once
// Base of every dialog. The object lives for the whole run and keeps its
// fields between showings; its widget tree lives from `create` until the
// dialog manager drops it (leaving the game, `doCleanup`), after which the
// next show calls `create` again on the same object.
//
// A dialog class also has `static constexpr std::string_view kName` (its
// name in the dialog manager) and, usually, an `onShow(...)` taking the
// arguments of the show call.

#include <string>
#include <string_view>

#include "src/Functions.h"

namespace game {

class Client;

class Dialog {
public:
    explicit Dialog(Client& client) : client_(client) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Loads the layout into `ui` and binds its widgets.
    virtual void create() = 0;
    // Detaches the dialog; it stays cached with its state.
    virtual void close();
    // The widget tree is being dropped: stop whatever would call back into
    // it later. Overrides must call the base, which releases `ui`.
    virtual void releaseTree();

    // Shown while its root is attached to a parent.
    bool isShown() const;
    const std::string& dialogName() const { return name_; }

    UiDelegate ui;

protected:
    Client& client_;

private:
    friend class DialogManager;
    std::string name_;
};

}  // namespace game
