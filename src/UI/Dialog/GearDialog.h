#pragma once
// Bases of dialogs that stand with their layout and close button while their
// own content is still to come: `ClosingDialog` closes on `btn_close`, and
// `GearDialog` also keeps the gear record it was opened with (the gear
// operations the gear detail opens).

#include "src/Model/Gear.h"
#include "src/UI/Dialog.h"

namespace game {

class ClosingDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    // Each layout of a closing dialog holds it; building every registered view checks that.
    static constexpr const char* kCloseButton = "btn_close";

    void onCreate() override {
        onClick(kCloseButton, [this] { close(); });
    }
};

class GearDialog : public ClosingDialog {
public:
    using ClosingDialog::ClosingDialog;

    void onShow(const GearRecord& gear) { equip = gear; }

    // The gear the dialog works on.
    GearRecord equip;
};

}  // namespace game
