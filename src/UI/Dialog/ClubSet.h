#pragma once
// The guild's one-line input: the search by guild id (from the guild list)
// and the master's minimum power to join (from the guild's management). Each
// showing clears the text and shows the mode's panel.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class EditBox;
class Layout;
}  // namespace engine::ui

namespace game {

class ClubSet : public Dialog {
public:
    static constexpr std::string_view kName = "ClubSet";
    static constexpr std::string_view kLayout = "res/ui/club-set.json";
    explicit ClubSet(Client& c) : Dialog(c, kName, kLayout) {}

    static constexpr int kSearch = 2;
    static constexpr int kMinPower = 3;

    // The guild id is the one the minimum power is set for (0: none).
    void onShow(int mode, const std::string& placeholder, long long guild = 0);

    int mode = 0;
    long long cid = 0;

private:
    void onCreate() override;
    void search();
    void setMinPower();

    std::shared_ptr<engine::ui::EditBox> editBox_;
    std::shared_ptr<engine::ui::Layout> searchPanel_, powerPanel_;
};

}  // namespace game
