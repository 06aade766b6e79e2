#pragma once
// Founding a guild: one name box, kept between showings; the server decides
// the cost and checks the name.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class EditBox;
}

namespace game {

class ClubFound : public Dialog {
public:
    static constexpr std::string_view kName = "ClubFound";
    static constexpr std::string_view kLayout = "res/ui/Club_Found.json";
    static constexpr bool kNoShow = true;  // a show keeps the last name typed
    explicit ClubFound(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
    void found();

    std::shared_ptr<engine::ui::EditBox> editBox_;
};

}  // namespace game
