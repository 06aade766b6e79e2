#pragma once
// The battle screen and the endless battle loop it runs: the fighters'
// panels, the fight picture, the log pane with its rest countdown, the chat
// switch; the loop asks for a fight, replays its log one action a second,
// ends it (outcome, rewards, follow-ups), rests and asks again. One special
// fight can be queued in place of the next normal one.
//
// The loop's 1-second timer belongs to the screen's tree: it starts when the
// screen is built at game entry and stops when the tree is dropped.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/Model/BattleLog.h"
#include "src/UI/BattleOffline.h"
#include "src/UI/Chat.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class RichText;
class Sprite;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class BattleStatistics;

class BattleUI : public Screen {
public:
    static constexpr std::string_view kName = "battleUI";
    static constexpr std::string_view kLayout = "res/ui/battle.json";
    static constexpr std::string_view kRoleLayout = "res/ui/battle-role.json";

    explicit BattleUI(Client& c);
    ~BattleUI() override;

    void onShow();

    // --- the fight queue: each setter replaces what the queue holds and names it in `lbl_state`
    struct QueueRecord {
        std::string type;  // pvp, pvb, pvt, pva, pvf, cb, record
        long long uid = 0;
        std::string username;
        long long mapid = 0;
        long long tid = 0;
        nlohmann::json logid;
        nlohmann::json data;  // record: holds the battle log in `log`
    };
    void addPvpBattle(const nlohmann::json& entry);  // uid, uname
    void addPkBoss(long long mapid);
    void addPkTower(const nlohmann::json& tid);
    void addPkAbyss(const std::string& bossName);
    void addPkFriend(const nlohmann::json& friendEntry, const nlohmann::json& logid);
    void addCrossBattle(const nlohmann::json& logid);
    void addBattleRecord(const nlohmann::json& data);

    // --- the loop
    void startNextBattle();
    void onBattleTimer();
    void BattleHandler(const nlohmann::json& payload);
    void doRestAndFight(int seconds, const std::string& text);
    void onRestAndFightTimer(int n);
    void onDeviceActive();
    void stopAndExit();
    void init();

    // --- the replay
    void analyseBattleData(const nlohmann::json& log);
    void onBattleTurnTimer();
    void onPlayAction(const BattleAction& a);
    // --- the end of a fight
    void BattleFinish();

    // --- quick combat: asks, then buys two hours of fights for gems
    void quickBattle();
    // The price in gems of the next quick combat after `bought` today.
    static long long quickPrice(long long bought);
    // The offline and quick-combat report.
    BattleOffline battleOffline{client_};

    // --- the screen
    void switchChatMode(bool inChat);
    void showNewChatMessage();
    void changeMap(long long mapid);
    void appendText(const RichElements& runs);
    void addRichText();
    void adjustRichText();
    void showFightTime(int n);
    void showNextBattleWith();
    void showBattleTips(bool show);
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // --- loop fields
    std::string battleState;  // "", "req", "playing", "rest"
    std::optional<QueueRecord> nextUserBattle;
    int waitCount = 0;
    double battleMaxTime = 0;
    nlohmann::json BattleData;  // the last payload handled
    // The reply of the fight in play: a quick-combat report handled meanwhile
    // does not replace it.
    FightReply fight;
    BattleLogRecord BattleLog;
    nlohmann::json battleLogJson;  // as sent, for the dialogs that read it
    nlohmann::json battleStatisticsData;
    std::function<void()> onShowBattleTips;
    long long fuid = 0;  // kept by init
    // Runs first in every tick when set. No reply reaches an error inside the
    // tick, so tests make one through it to check the loop's way out.
    std::function<void()> tickProbe;

    // --- replay state
    ReplayCursor cursor;
    Sides roleListNew;

    // --- screen fields
    std::unique_ptr<Chat> chatUI;
    bool inChatMode = false;
    int type = 0;  // chat input: 0 text, 1 voice; kept by init
    std::shared_ptr<engine::ui::RichText> richtext;
    std::vector<std::shared_ptr<engine::ui::RichText>> richtextlist;
    std::shared_ptr<engine::ui::RichText> waitRichText;
    bool adjustRichTextFlag = true;
    std::shared_ptr<engine::ui::Sprite> nextBattle;
    int nextBattleCount = 0;
    int mumbattleStart = 0;
    // The statistics panel once built (its first tap).
    std::unique_ptr<BattleStatistics> battleStatisticsUI;

    // One fighter's panel and its widgets.
    struct FighterPanel {
        UiDelegate ui;
        std::shared_ptr<engine::ui::Widget> panel;
        std::shared_ptr<engine::ui::ImageView> img_icon, img_dead, img_boss, img_back;
        std::shared_ptr<engine::ui::Text> lbl_name, text_hp;
        std::shared_ptr<engine::ui::LoadingBar> bar_hp, Bar_before_hp, bar_mp;
        std::shared_ptr<engine::ui::Layout> pnl_buff;
        int side = 1;
        std::map<long long, long long> buff;  // buff id -> value
    };
    FighterPanel ui_player, ui_hire, ui_enemy1, ui_enemy2, ui_enemy3;
    FighterPanel* getRoleUIByRoleAttid(long long id);
    float getRoleUIScale(long long id);

    // The fighter panels' operations.
    void setRole(int side, int place, FighterPanel& panel, const RoleRecord& role, const std::string& iconPath);
    void showEnemy(const RoleRecord& role, int i);
    void updateRoleUI(long long id);
    void updateBuff(long long id, long long buffid, long long value);
    void showDamageTips(const std::shared_ptr<engine::ui::LoadingBar>& bar, long long amount, long long kind);
    void doAttack(const BattleAction& a);

private:
    void onCreate() override;
    void onReleaseTree() override;
    // Builds the statistics panel on the first tap, then shows or hides it.
    void toggleStatistics();
    void makePanel(FighterPanel& p, const std::string& name, int side, bool bossMark, bool mpBar);
    // Asks for a fight; its reply goes to onReply, by default the loop's handler.
    void sendFight(const std::string& func, nlohmann::json params, ReplyCallback onReply = {});
    void failedRequest();
    void _BattleHandler(const nlohmann::json& payload);
    void endOfFight();
    void lunge(long long actor, long long target, const std::string& caption);
    std::string fightKind() const;
    static const char* queuePicture(const std::string& type);
    void setState(const std::string& text);
    QueueRecord& queue(const std::string& kind);
    void showStamp(const std::string& image);
    void showHint(const RichElements& runs);

    Timer battleTimer;
    std::size_t playingTurn_ = 0;  // the turn of the action being played
    // The fight request in flight; a reply or error callback sets answered_.
    std::weak_ptr<Command> pending_;
    bool answered_ = true;
    Timer activeTimer;
    std::shared_ptr<engine::ui::Layout> battle_log_;
    std::shared_ptr<engine::ui::ImageView> img_VS_, img_stat_, img_mark_;
    std::shared_ptr<engine::ui::Layout> pnl_input_;
    std::shared_ptr<engine::ui::Text> lbl_state_, lbl_time_, lbl_map_;
    std::shared_ptr<engine::ui::Widget> image17_;
    std::shared_ptr<engine::ui::Button> btn_chat_, btn_tips_;
};

}  // namespace game
