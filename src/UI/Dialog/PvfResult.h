#pragma once
// A finished fight read as a whole: both leaders with their levels and a win
// or lose badge, the result line and every action of the log as text lines,
// printed at once by the battle screen's own line builder. After a friend
// fight its button mails the record to that friend (once a showing);
// otherwise it queues the record as a replay in the battle loop.

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/BattleLog.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class PvfResult : public Dialog {
public:
    static constexpr std::string_view kName = "PvfResult";
    static constexpr std::string_view kLayout = "res/ui/pvfResult.json";
    explicit PvfResult(Client& c) : Dialog(c, kName, kLayout) {}

    // record: {log, logid (after a friend fight)}; a friend's uid (not 0) makes the button send.
    void onShow(const nlohmann::json& record, long long friendUid = 0, const std::string& mode = "Practice Fight");

    // Fetches a record by id and shows it; uses nothing of a showing.
    static void getFriendBattleLog(Client& client, const nlohmann::json& id);

    std::string type;  // "send" or "close": what the button does
    long long fuid = 0;
    int num = 0;  // 1 once this showing mailed the record
    nlohmann::json data;
    BattleLogRecord BattleLog;
    Sides roleListNew;
    std::vector<std::shared_ptr<engine::ui::RichText>> richtextlist;
    float height = 0;

private:
    void onCreate() override;
    void printLog();
    void appendText(RichElements runs);
    void sendRecord();

    std::shared_ptr<engine::ui::ScrollView> log_;
    // Per side, the first fighter of each: head, level and name, outcome badge.
    std::array<std::shared_ptr<engine::ui::ImageView>, 2> users_, states_;
    std::array<std::shared_ptr<engine::ui::Text>, 2> names_;
    std::shared_ptr<engine::ui::Text> result_;
};

}  // namespace game
