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
    void onCreate() override {
        onClick("btn_close", [this] { close(); });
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
