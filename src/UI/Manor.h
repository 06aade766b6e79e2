#pragma once
// The manor screen (the Domain): the five buildings with their levels, the
// locks of Training and the Mine, and the construction countdown. It owns
// the building record every manor dialog and the forging dialogs read.

#include <optional>
#include <string_view>

#include "src/Model/ManorBuild.h"
#include "src/UI/Screen.h"

namespace game {

class Manor : public Screen {
public:
    static constexpr std::string_view kName = "Manor";
    static constexpr std::string_view kLayout = "res/ui/manor.json";
    explicit Manor(Client& c) : Screen(c, kName, kLayout) {}

    // Absent until the first fetch of the run; leaving the game keeps it.
    std::optional<ManorBuildRecord> buildInfo;
    // Seconds left of the construction, the research and the mining, set by
    // each fetch and lowered by the countdowns that count them.
    double leftTime = 0;
    double build4ts = 0;
    double build5ts = 0;
    // 1 while the research levels must be reloaded before Training shows them.
    int refreshManorSkill = 0;
    // The 1-second construction countdown while it runs (one starts only while
    // none does); leaving the game stops it.
    Timer schedulerM;

    // The Smithy's level from the record of this run, 0 before the first fetch
    // (or outside the game).
    static long long smithyLevel(Client& client);

    // Fetches the record and draws it: every show, and every manor dialog after a change.
    void onShow();
    void refresh();
    void refreshTimeM();

    // The guide marker "build2" is on btn_1; other ids mark nothing.
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

private:
    void onCreate() override;
    void openCity();
    // Opens the dialog from that City level; below it (or before the first record) the lock's text.
    template <class T>
    void openFromCity(long long cityLevel, const char* lockedText);
    std::shared_ptr<engine::ui::Text> levelLabel(int type);
};

}  // namespace game
