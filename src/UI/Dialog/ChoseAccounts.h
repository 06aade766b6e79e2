#pragma once
// The choice among the characters of one account: up to four slots, each
// with the character's portrait, level and name, class, power and VIP level.
// A tap on a slot closes the dialog and hands that character to the callback,
// which signs in with it.

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "src/Model/Account.h"
#include "src/UI/Dialog.h"

namespace game {

class ChoseAccounts : public Dialog {
public:
    static constexpr std::string_view kName = "ChoseAccounts";
    static constexpr std::string_view kLayout = "res/ui/Chose_accounts.json";
    static constexpr int kSlots = 4;

    explicit ChoseAccounts(Client& c) : Dialog(c, kName, kLayout) {}

    using Chosen = std::function<void(const CharacterEntry&)>;
    // Fills the slots from the character list in `uidkey` of the player;
    // callback takes the character chosen.
    void onShow(Chosen callback);

    Chosen callback;

private:
    struct Slot {
        std::shared_ptr<engine::ui::ImageView> under;
        std::shared_ptr<engine::ui::Widget> holder;
        std::shared_ptr<engine::ui::Text> jobname, job, zhanli, vip;
    };

    void onCreate() override;
    void choose(int slot);

    std::array<Slot, kSlots> slots_;
};

}  // namespace game
