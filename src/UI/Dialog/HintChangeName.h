#pragma once
// The last confirmation of the player's own rename: it sends the name as
// typed and closes with its input dialog at once; the reply tells.

#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ChangeName;

class HintChangeName : public Dialog {
public:
    static constexpr std::string_view kName = "HintChangeName";
    static constexpr std::string_view kLayout = "res/ui/Hint_Change_name.json";
    explicit HintChangeName(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(ChangeName& input, const std::string& name, const std::string& kind);

    std::string newName;
    std::string type;  // what is renamed: "changeName"

private:
    void onCreate() override;
    void rename();

    ChangeName* input_ = nullptr;
};

}  // namespace game
