#pragma once
// Base of every dialog (a View). Dialogs are opened through the dialog
// manager, which creates the tree on the first show, caches the dialog and
// calls its `onShow(args...)` on each show:
//
//     class HelpDialog : public Dialog {
//     public:
//         static constexpr std::string_view kName = "HelpDialog";
//         static constexpr std::string_view kLayout = "res/ui/dialog-help.json";
//         explicit HelpDialog(Client& c) : Dialog(c, kName, kLayout) {}
//         void onShow(int page);
//     private:
//         void onCreate() override { onClick("btn_close", [this] { close(); }); }
//     };
//
// registered in src/UI/Views.cpp as `dialog<HelpDialog>()`, opened with
// `client.dialogManager().showDialog<HelpDialog>(3)` (or by name, without
// arguments, `showDialog("HelpDialog")`).

#include "src/UI/View.h"

namespace game {

class Dialog : public View {
public:
    using View::View;

    // Detaches the dialog; it stays cached with its state.
    void close();
    std::string dialogName() const { return std::string(viewName()); }

protected:
    // Runs whenever a shown dialog is closed, by its own buttons or by
    // `closeAllDialog`, before it is detached.
    virtual void onClose() {}

private:
    friend class DialogManager;
};

}  // namespace game
