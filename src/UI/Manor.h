#pragma once
// The manor screen, created at game entry and shown from level 40. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class Manor : public Screen {
public:
    static constexpr std::string_view kName = "Manor";
    static constexpr std::string_view kLayout = "res/ui/manor.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit Manor(Client& c) : Screen(c, kName, kLayout) {}

    // The 1-second construction countdown while it runs (one starts only while
    // none does); leaving the game stops it.
    Timer schedulerM;

    // The building record; unset until the manor's state is first loaded.
    std::optional<nlohmann::json> buildInfo;
    // The smithy's level (`build2`), 0 while no building record is loaded.
    static long long smithyLevel(Client& client);

private:
    void onCreate() override;
};

}  // namespace game
