#pragma once
// The friends: opened with a tab (0 the list, 1 the requests, 2 the search) and a parent dialog. For now the dialog
// with its layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Friend : public Dialog {
public:
    static constexpr std::string_view kName = "Friend";
    static constexpr std::string_view kLayout = "res/ui/friend.json";
    explicit Friend(Client& c) : Dialog(c, kName, kLayout) {}

    // The tab and the parent of the last showing.
    int tab = 0;
    Dialog* parent = nullptr;

    void onShow(int which, Dialog* opener = nullptr);

private:
    void onCreate() override;
};

}  // namespace game
