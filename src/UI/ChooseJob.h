#pragma once
// The character creation of a new account, over the login screen: three
// jobs in two sexes, a typed or drawn name, and the server's creation of the
// character, after which the game is entered. One object per creation.

#include <memory>
#include <random>
#include <string_view>

#include "src/UI/Screen.h"

namespace engine::ui {
class EditBox;
}

namespace game {

class ChooseJob : public Screen {
public:
    static constexpr std::string_view kName = "ChooseJob";
    static constexpr std::string_view kLayout = "res/ui/choose-job.json";
    static constexpr bool kNoShow = true;  // a show fills nothing

    explicit ChooseJob(Client& c) : Screen(c, kName, kLayout) {}

    // Builds the screen and starts it on a random job and sex; returns its root.
    engine::NodePtr init();
    // Selects portrait n (1 to 6): jobs 1 to 3 with sex 1, then with sex 2.
    void choose(int n);
    void setDescText(long long job);
    // Leaves the creation after an account switch: `logout`, then back to the login screen.
    void exitGame();

    long long job = 1;
    long long sex = 1;
    int last_img = 1;
    std::shared_ptr<engine::ui::RichText> rt;

private:
    void onCreate() override;
    void start();
    void randomName();

    std::shared_ptr<engine::ui::Widget> desc_;
    std::shared_ptr<engine::ui::EditBox> name_;
    std::mt19937 random_;
};

}  // namespace game
