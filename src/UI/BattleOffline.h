#pragma once
// The report of many fights fought at once by the server (the player's time
// away, or a bought quick combat): books what it brought into the player
// record and the bag, then shows it in its own scrolling dialog.

#include <nlohmann/json.hpp>

#include "src/Functions.h"

namespace game {

class Client;
struct OfflineReportRecord;
struct ChestEntry;

class BattleOffline {
public:
    explicit BattleOffline(Client& client) : client_(client) {}

    // quick: a quick-combat report, else an offline one; record: the reply's
    // `log`; chests: its `boxs`; text: its `msg`, absent or a closing run.
    void show(bool quick, const nlohmann::json& record, const nlohmann::json& chests, const nlohmann::json& text);

    // Whether the last report was a quick combat.
    bool quickpve = false;

private:
    // The report's text, in its order; nothing is booked here.
    RichElements reportRuns(bool quick, const OfflineReportRecord& r, const std::vector<ChestEntry>& chests);

    Client& client_;
};

}  // namespace game
