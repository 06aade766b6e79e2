#pragma once
// The advanced class's one dialog of three faces: the advance quests (with
// the quest record), the class medal (stars, learned class skills, level-up
// and mastery) and the preview of a class's medal (with a record holding the
// class alone). A showing without a record keeps the last record and its
// class skills.

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "src/Model/Senior.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class SeniorMission : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorMission";
    static constexpr std::string_view kLayout = "res/ui/senior-mission.json";
    static constexpr std::string_view kQuestRowLayout = "res/ui/senior-misson-item.json";
    static constexpr std::string_view kSkillRowLayout = "res/ui/senior-skill-select-item.json";
    static constexpr int kQuests = 1;
    static constexpr int kMedal = 2;
    static constexpr int kPreview = 3;
    explicit SeniorMission(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(int type, const std::optional<SeniorTaskRecord>& record = std::nullopt);

    int type = 0;
    // The last record received and the sids of its class's skills.
    SeniorTaskRecord task;
    std::vector<long long> skills;
    // The class skills under their mastery ids, as the medal view last read them.
    std::vector<long long> masteryIds;

private:
    void onCreate() override;
    void onCheckRows() override;
    void onClose() override { hideTips(); }

    // Hides what no face shares and shows the panels of `type`.
    void build();
    void buildQuests();
    void buildPreview();
    void buildMedal();
    // The class picture and medal title of a class.
    void showClass(long long senior);
    void showSkillIcons();
    void showStars(long long lit);
    std::shared_ptr<engine::ui::Widget> questRow(std::size_t quest);
    // A medal row: the runs of the i-th star's skill, or the unlock line, or nothing.
    std::shared_ptr<engine::ui::Widget> skillRow(int star, long long sid);
    std::shared_ptr<engine::ui::Widget> unlockRow(int star);
    void goQuest(std::size_t quest);
    void claim();
    void reselect();
    void award();
    void showTips(std::size_t i);
    void hideTips();

    std::shared_ptr<engine::ui::Text> title_, classTitle_, selected_, exp_, des_, des1_, des2_;
    std::shared_ptr<engine::ui::ImageView> classImage_;
    std::array<std::shared_ptr<engine::ui::ImageView>, 5> icons_, stars_;
    std::shared_ptr<engine::ui::Layout> state1_, state1Quest_, state2_, state2Rows_, mission_, tips_;
    std::shared_ptr<engine::ui::Button> award_, upgrade_;
    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::LoadingBar> bar_;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
