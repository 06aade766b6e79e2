/*
 * Turns the result of a batch of fights, quick or offline, into booked rewards and a report
 * dialog. show parses the record and chest list, books the gains, re-reads the player if a level
 * was gained, and then has reportRuns compose the text. It adds its own closing lines after that
 * and opens the dialog. reportRuns only reads its arguments and the config tables, so composing a
 * report books nothing; calling show twice with one record would ask for the rewards to be booked
 * twice.
 */
#include "src/UI/BattleOffline.h"

#include <fmt/printf.h>

#include <map>

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/OfflineReport.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Rewards.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kFigure{51, 255, 102};
constexpr engine::Color3B kLevelUp{234, 133, 234};

engine::ui::RichElementPtr label(const std::string& text) { return RTE(text, 25, UICommon::White); }
engine::ui::RichElementPtr figure(const std::string& text) { return RTE(text, 25, kFigure); }
engine::ui::RichElementPtr figure(double v) { return figure(numText(v)); }

}  // namespace

void BattleOffline::show(bool quick, const json& record, const json& chests, const json& text) {
    quickpve = quick;
    const std::string title = quick ? "Quick Combat Report" : "Offline Combat Report";
    const OfflineReportRecord r = OfflineReportRecord::from(record);
    const std::vector<ChestEntry> found = ChestEntry::list(chests);
    // This flag decides both whether experience is booked here and whether the player record is
    // loaded, so the two uses have to stay in step or experience would be lost or counted twice.
    const bool levelled = r.oldlv < r.newlv;
    // The gear gets no line of its own; a level gained comes with the re-read
    // player record, which brings its experience too.
    bookRewards(client_, {.exp = levelled ? 0 : r.addexp,
                          .gold = r.addcoin,
                          .essence = r.adds1,
                          .medalExp = r.addseniorexp,
                          .gear = r.equips,
                          .items = r.additem,
                          .chests = found});
    if (levelled) {
        client_.gameUI().loadUinfo();
        client_.user().refreshSaleInfo();
    }
    RichElements runs = reportRuns(quick, r, found);
    // The bag is marked stale before the refresh, after the rewards have been booked, so that it
    // is redrawn with the new items.
    client_.bagUI().setNeedRefresh();
    client_.bagUI().refreshUI();
    if (!absent(text)) runs.push_back(label(jstr(text)));
    bool looted = false;
    // One grade with a count above 0 is enough to leave out the line about no gear.
    for (double n : r.dropequip) looted = looted || n > 0;
    if (!looted) runs.push_back(label("It's not your lucky day. No gear is looted!\n"));
    client_.dialogManager().showDialog<InfoDialogBattleOffline>(title, runs);
}

RichElements BattleOffline::reportRuns(bool quick, const OfflineReportRecord& r,
                                       const std::vector<ChestEntry>& chests) {
    const ConfigData& cfg = client_.configData();
    // An id without a table row gives an empty name, so an unknown item leaves a gap in the text
    // instead of stopping the report. The map name is treated the same way.
    auto itemName = [&cfg](long long id) {
        const ItemRow* row = findRow(cfg.cfg_item, id);
        return row ? row->name : std::string();
    };
    const MapRow* map = findRow(cfg.cfg_map, r.mapid);

    RichElements runs = {label("Calculating combat result…\n"),
                         label(quick ? "Within " : "Offline Time: "),
                         figure(UICommon::timeFormat(r.offlinetime)),
                         label(",\n"),
                         label("On the map "),
                         figure(map ? map->mname : ""),
                         label(", you fought for "),
                         figure(r.battletime),
                         label(" times.\n"),
                         label("Victory: "),
                         figure(r.win),
                         label("\n"),
                         label("Defeated: "),
                         figure(r.battletime - r.win),
                         label("\n"),
                         label("Exp obtained: "),
                         figure(r.addexp)};
    // Runs are appended in reading order, so the level text has to come before the line break that
    // closes the experience line.
    if (r.oldlv < r.newlv) {
        runs.push_back(RTE(" The character has leveled from ", 25, kLevelUp));
        runs.push_back(figure(static_cast<double>(r.oldlv)));
        runs.push_back(RTE("to", 25, kLevelUp));
        runs.push_back(figure(static_cast<double>(r.newlv)));
    }
    runs.push_back(label("\n"));
    runs.insert(runs.end(), {label("Gold obtained: "), figure(r.addcoin), label("\n")});
    if (r.adds1 != 0) runs.insert(runs.end(), {label("Essence obtained:"), figure(r.adds1), label("\n")});
    runs.push_back(label("\n"));
    if (r.addseniorexp != 0)
        runs.insert(runs.end(), {label("Advanced Medal Exp:"), figure(r.addseniorexp), label("\n")});
    if (!r.additem.empty()) {
        runs.push_back(label("Get:"));
        for (const ItemGain& g : r.additem)
            runs.push_back(figure(fmt::sprintf("%s*%s\n", itemName(g.itemid), numText(g.count))));
    }
    // The index is the gear grade, 0 to 4, and both arrays are read at it. Grades with no drop are
    // skipped, and the sold count is added only when above 0: 6 dropped and 2 sold prints *6 and
    // then [Auto Sell*2].
    for (long long g = 0; g < 5; ++g) {
        const double dropped = r.dropequip[g], sold = r.sellequip[g];
        if (dropped <= 0) continue;
        runs.push_back(label("Loot: "));
        const std::string grade = User::starToText(g);
        runs.push_back(RTE(sold > 0
                               ? fmt::sprintf("%s Gear*%s [Auto Sell*%s]\n", grade, numText(dropped), numText(sold))
                               : fmt::sprintf("%s Gear*%s\n", grade, numText(dropped)),
                           25, User::starToColor(g)));
    }
    // Chests left shut are tallied by chest id and reported after the opened ones.
    std::map<long long, double> shut;
    for (const ChestEntry& c : chests) {
        if (c.box == 0) continue;
        // A chest counts as opened only if it has both an item and a count; otherwise it goes to
        // the tally, so three unopened chests of one id become a single line with *3.
        if (c.boxitem == 0 || c.boxcount == 0) {
            shut[c.box] += 1;
            continue;
        }
        // A chest's key has the chest id less 10, and the colour comes from the last digit plus 1:
        // chest 33 uses key 23 and colour 4.
        const long long key = c.box - 10;
        const engine::Color3B colour = User::starToColor(c.box % 10 + 1);
        runs.insert(runs.end(),
                    {label("Discovered: "), RTE(itemName(c.box), 25, colour), label(" Use "),
                     RTE(itemName(key), 25, colour), label("You got: "),
                     RTE(itemName(c.boxitem) + "*" + numText(c.boxcount), 25, User::starToColor(1)), label("\n")});
    }
    auto tally = [&](long long box, double n) {
        const engine::Color3B colour = User::starToColor(box % 10 + 1);
        runs.insert(runs.end(),
                    {label("Discovered: "), RTE(itemName(box) + "*" + numText(n), 25, colour), label(", but no "),
                     RTE(itemName(box - 10), 25, colour), label(" at hand. Be prepared next time."), label("\n")});
    };
    // The three chests of the game from the best down; a chest of any other id
    // is reported the same way after them, by id.
    for (long long box : {33, 32, 31}) {
        auto it = shut.find(box);
        if (it == shut.end()) continue;
        tally(box, it->second);
        // Erasing a reported chest keeps the last loop from printing it again; what remains there
        // comes out in rising id order, as the map is sorted.
        shut.erase(it);
    }
    for (const auto& [box, n] : shut) tally(box, n);
    return runs;
}

}  // namespace game
