// The end of a fight: the outcome line and stamp, the rewards of a won fight
// booked into the player record and the bag, the follow-ups of the fight's
// kind, and the re-read of the player record.

#include <fmt/printf.h>

#include "engine/core/Action.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/TalkingData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Battle/ActionLine.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/BossFall.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainUI.h"
#include "src/UI/Map.h"
#include "src/UI/PvpUI.h"
#include "src/UI/Rewards.h"
#include "src/UI/SkyTower.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

// The stamp starts at a fifth of its size and springs up to full size. It stays until
// onRestAndFightTimer hides it on the first rest tick that has time left.
void BattleUI::showStamp(const std::string& image) {
    img_stat_->loadTexture(image);
    img_stat_->setVisible(true);
    img_stat_->setScale(0.2f);
    img_stat_->runAction(engine::easeBackOut(engine::scaleTo(0.6f, 1)));
}

// Settles the fight held in `fight` and BattleLog. endOfFight calls it when the playback is over,
// and onDeviceActive calls it to cut a playing fight short, so it must not rely on the playback
// having reached its end. It neither changes battleState nor starts a rest; both callers do that
// afterwards.
void BattleUI::BattleFinish() {
    const BattleLogRecord& log = BattleLog;
    const std::string& t = fight.type;
    User& user = client_.user();
    const ConfigData& cfg = client_.configData();
    auto br = [] { return engine::ui::RichElementNewLine::create(); };
    auto itemName = [&cfg](long long id) {
        const ItemRow* row = findRow(cfg.cfg_item, id);
        return row ? row->name : std::string();
    };

    // Shown for a boss fight whatever its result, before anything is booked.
    if (t == "pvb") client_.dialogManager().showDialogAutoClose<BossFall>(nullptr, log, fight);

    RichElements runs;
    // A replay prints only its outcome: this branch comes before the test for a win, so a recorded
    // victory books no rewards a second time.
    if (t == "record") {
        runs = {RTE(replayOutcome(log)), br()};
    } else if (log.result == 1) {
        // The same list is booked and later printed, so the lines name the items that were handed
        // to bookRewards.
        const std::vector<ItemGain> items = knownItems(cfg, log.items);
        // Experience and gold are booked only when their whole() value is above 0, the same test
        // that decides whether their lines are printed below. Change both together, or the text
        // and the booking drift apart.
        bookRewards(client_, {.exp = whole(log.exp) > 0 ? log.exp : 0,
                              .gold = whole(log.gold) > 0 ? log.gold : 0,
                              .essence = log.essence,
                              .gems = log.gems,
                              .medalExp = log.medalExp,
                              .gear = keptGear(log.drops),
                              .items = items,
                              .chests = {ChestEntry{fight.box, fight.boxitem, fight.boxcount}}});

        runs = {RTE("Victory"), br()};
        showStamp("res/ui/images/img_191.png");
        if (whole(log.exp) > 0) {
            runs.push_back(RTE("Exp obtained: " + numText(log.exp), 25, UICommon::Purple));
            runs.push_back(br());
        }
        if (whole(log.gold) > 0) {
            runs.push_back(RTE("Gold obtained: " + numText(log.gold), 25, UICommon::Purple2));
            runs.push_back(br());
        }
        if (auto* page = client_.gameUI().mainUI()) page->battleFinish(log.gold, log.exp);
        if (log.essence != 0) {
            runs.push_back(RTE("Essence obtained:" + numText(log.essence), 25, UICommon::Blue2));
            runs.push_back(br());
        }
        if (log.gems != 0) {
            runs.push_back(RTE("Gems obtained:" + numText(log.gems), 25, UICommon::Blue2));
            runs.push_back(br());
        }
        if (log.medalExp != 0) {
            runs.push_back(RTE("Medal Exp" + numText(log.medalExp), 25, UICommon::Blue2));
            runs.push_back(br());
        }
        for (const DropEntry& d : log.drops) {
            // Kind 1 is gear the player keeps, and its gear pointer must be set because it is read
            // unchecked. Other kinds are printed as sold, with the gold and, when not zero, the
            // essence they brought.
            if (d.kind == 1) {
                runs.push_back(RTE("You got:"));
                runs.push_back(RTE("[" + user.getEquipName(*d.gear) + "]", 25, User::starToColor(d.gear->star)));
                runs.push_back(br());
            } else {
                runs.push_back(RTE("Sell "));
                runs.push_back(RTE(User::starToText(d.star) + "gears", 25, User::starToColor(d.star)));
                runs.push_back(br());
                runs.push_back(RTE("Gold obtained: " + numText(d.gold), 25, UICommon::Purple2));
                runs.push_back(br());
                if (d.essence != 0) {
                    runs.push_back(RTE("Essence obtained:" + numText(d.essence), 25, UICommon::Blue2));
                    runs.push_back(br());
                }
            }
        }
        for (const ItemGain& g : items) {
            runs.push_back(
                RTE(fmt::sprintf("You got: %s*%s", itemName(g.itemid), numText(g.count)), 25, UICommon::Blue2));
            runs.push_back(br());
        }
        if (fight.box != 0) {
            // The key's item id is the chest's less 10, and the colour comes from the last digit
            // plus 1: box 23 gives key 13 and the colour of star 4.
            const long long box = fight.box, key = box - 10;
            const engine::Color3B colour = User::starToColor(box % 10 + 1);
            runs.push_back(RTE("Discovered: "));
            runs.push_back(RTE(itemName(box), 25, colour));
            // Both an item and a count mean that the chest was opened; if either is 0, the text
            // says that the key was lacking.
            if (fight.boxitem != 0 && fight.boxcount != 0) {
                runs.push_back(RTE(" Use "));
                runs.push_back(RTE(itemName(key), 25, colour));
                runs.push_back(RTE("You got: "));
                runs.push_back(RTE(itemName(fight.boxitem) + "*" + numText(fight.boxcount)));
                runs.push_back(br());
            } else {
                runs.push_back(RTE(", but no "));
                runs.push_back(RTE(itemName(key), 25, colour));
                runs.push_back(RTE(" at hand. Be prepared next time."));
                runs.push_back(br());
            }
        }
    } else if (log.result == 0) {
        runs = {RTE("Defeated"), br()};
        showStamp("res/ui/images/img_192.png");
    } else {
        runs = {RTE("Enemy Retreat"), br()};
    }
    appendText(runs);

    // Follow-ups by kind.
    if (t == "pvp") {
        // The count drops by one whatever the result, ahead of the server's figures; an arena
        // screen that exists then asks for its own data again.
        user.pvp -= 1;
        if (auto* arena = client_.gameUI().findScreen<PvpUI>()) arena->getPvp();
    }
    if (t == "pvf")
        client_.dialogManager().showDialog<PvfResult>(json{{"log", fight.log}, {"logid", fight.logid}}, fuid);
    if (t == "pvb" && log.result == 1) {
        // The hint is not opened here: the tip is shown and the closure kept for later. The same
        // member also serves the winning-rate tip in _BattleHandler, so the later of the two
        // replaces the other.
        showBattleTips(true);
        onShowBattleTips = [this] {
            showBattleTips(false);
            showHint({RTE("You have defeated", 25, {255, 255, 255}), RTE("BOSS", 25, {234, 133, 234}),
                      RTE(" of the map, and you can proceed to the next map now!\n", 25, {255, 255, 255})});
        };
        Map& map = client_.map();
        // Moves on only from the map directly below the new one, and not past the size of the map
        // table. With nowmid 5, a player on map 4 goes to 5, while one on map 2 stays there.
        if (fight.nowmid && map.mapid == *fight.nowmid - 1 && map.mapid < static_cast<long long>(cfg.cfg_map.size())) {
            map.mapid = *fight.nowmid;
            changeMap(map.mapid);
            if (battleStatisticsUI) battleStatisticsUI->setInitData();
        }
    }
    // The boss tutorial moves on after a boss fight that was not won.
    if (t == "pvb" && log.result != 1) user.setGuide("boss");
    if (t == "pvt") {
        // Done after a win or a loss alike, but only when the tower screen exists.
        if (auto* tower = client_.gameUI().findScreen<SkyTower>()) tower->getTowerInfo();
    }
    // The furthest map only ever rises here, and it does so apart from the map being played. With
    // umid 4 and nowmid 5, level "map4" is finished and "map5" started; finishLevel must run
    // before the assignment, because its text is made from the old umid.
    if (fight.nowmid && *fight.nowmid > user.umid) {
        client_.uMeng().finishLevel(fmt::sprintf("map%d", user.umid));
        user.umid = *fight.nowmid;
        client_.uMeng().startLevel(fmt::sprintf("map%d", user.umid));
    }
    // Comes last, after the local bookings and for replays too, so the record is read again once
    // all follow-ups have run.
    client_.gameUI().loadUinfo();
}

}  // namespace game
