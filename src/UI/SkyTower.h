#pragma once
// The Sky Tower: boss floors in three difficulties, fought once a day each,
// with a cooldown between fights that gems end, a sweep of the beaten floors
// and, from VIP 5, one reset a day once every reachable floor was fought.
// The floor and difficulty shown survive showings; the state, ranking and
// cooldown are read again on each showing and after each tower fight.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Tower.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

namespace game {

class SkyTower : public Screen {
public:
    static constexpr std::string_view kName = "SkyTower";
    static constexpr std::string_view kLayout = "res/ui/sky-tower.json";
    explicit SkyTower(Client& c) : Screen(c, kName, kLayout) {}

    // The one way in, from the main page and from dialogs alike: asks
    // `getSysPvtOpen`; a success at level 40 or more switches here with the
    // whole reply, a refusal shows the server's text, a lower level "Unlocks at Lv.40".
    static void open(Client& client);

    // The `getSysPvtOpen` reply that opened the screen.
    void onShow(const nlohmann::json& reply);
    // Reads the ranking and the state again (the battle end calls it after a tower fight).
    void getTowerInfo();

    void init();
    void getMyInfo();
    void getRank();
    void setBossInfo(long long t);
    void leftSkyBoss();
    void rightSkyBoss();
    void switchDifficulty(long long d);
    void beganSkyBoss();
    void saodangAll();
    void onSaodangAll(const SweepResult& result, std::vector<RichElements> groups);
    long long getSaodangCost() const;
    bool checkCanSaodang(long long t) const;
    bool checkIsOver(long long t) const;
    void resetSkyBoss();

    long long maxtid = kTowerFloors;
    long long type = 1;  // highest difficulty open to the player
    std::string warm;    // shown when a closed difficulty is tapped
    long long tid = 0;
    long long tlv = 0;
    long long pvtleft = -1;
    long long refreshNum = 0;
    int mark = 0;
    std::optional<TowerStateRecord> myinfo;
    std::vector<long long> overlist;
    std::map<long long, std::string> rank;
    std::map<long long, std::vector<long long>> cfg;  // tower ids by difficulty
    std::map<long long, long long> cfgmax;            // highest tower id by difficulty

private:
    void onCreate() override;
    void onMyInfo(const TowerStateRecord& s);
    void saodang();
    void tick();
    bool hasRows(long long d) const;

    std::shared_ptr<engine::ui::Text> Label_name_, lbl_bossname_, lbl_char_, lbl_skill_, lbl_award_, lbl_name_,
        lbl_flood_, lbl_time_, lbl_over_;
    std::shared_ptr<engine::ui::ImageView> img_boss_;
    std::shared_ptr<engine::ui::Widget> locks_[3];
    std::shared_ptr<engine::ui::Button> btn_began_, btn_saodang_, btn_reset_, btn_left_, btn_right_;
    Timer cooldown_;
    Timer sweepReply_;
};

// "Normal", "Difficult" or "Nightmare" by difficulty (anything else "Normal").
std::string towerDifficultyName(long long tlv);

}  // namespace game
