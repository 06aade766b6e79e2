#include "src/UI/NewGuide.h"

#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"

namespace game {

namespace {
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kHeading{255, 38, 38};
constexpr engine::Color3B kGreen{0, 255, 38};
constexpr engine::Color3B kRed{255, 38, 38};
constexpr engine::Color3B kPink{255, 0, 216};
}  // namespace

RichElements NewGuide::text() {
    return {
        RTE("Welcome, hero!\n", 40, kHeading),
        RTE("From the moment your character exists it ", 25, kWhite),
        RTE("fights by itself", 25, kGreen),
        RTE(" for experience, gold and gear.\n", 25, kWhite),
        RTE("The fighting goes on while you are ", 25, kWhite),
        RTE("logged out", 25, kGreen),
        RTE("; log in again to collect what it won.\n", 25, kWhite),
        RTE("Your part is to choose the ", 25, kWhite),
        RTE("best gear", 25, kRed),
        RTE(" for your character and your heroes.\n", 25, kWhite),
        RTE("Then take on bosses and other players in the ", 25, kWhite),
        RTE("arena.\n", 25, kPink),
        RTE("Pick a class and give it a try!\n", 25, kWhite),
    };
}

void NewGuide::show(Client& client, std::function<void()> callback) {
    client.dialogManager().showDialog<InfoDialog>("Game Tips", text(), std::move(callback));
}

}  // namespace game
