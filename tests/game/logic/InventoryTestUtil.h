/*
 * Takes a test client through login and sign-in, then loads small static tables into its
 * configData. Tests read and change the player through the accessors of Inventory, and build gear
 * from JSON fields through GearRecord::from, so a record goes through the game's own parsing.
 */
#pragma once
// A signed-in player whose static tables hold a few rows of every kind the
// bag and the stat formulas read.

#include "src/ConfigData.h"
#include "src/Model/Gear.h"
#include "src/UI/BagUI.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "tests/game/logic/LogicTestUtil.h"

namespace logictest {

// Some numbers are written as text, and some values have fractions or repeated props, which the
// readers must cope with: the 250.9 of buff 7 is expected as 250, and prop 10 of element row 10003
// as 35. The formula tests compute their expected values from these rows.
inline const char* kInventoryTables = R"({
  "cfg_item": [
    {"itemid": 1, "name": "Gold", "type": 0}, {"itemid": 2, "name": "Gems", "type": 0},
    {"itemid": 3, "name": "Essence", "type": "0"}, {"itemid": 5, "name": "Exp", "type": 0},
    {"itemid": 6, "name": "Gear", "type": 0}, {"itemid": 11, "name": "Boss Ticket", "type": 1},
    {"itemid": 18, "name": "Smelting Points", "type": 0}, {"itemid": "101", "name": "STR Jewel", "type": 2},
    {"itemid": 1031, "name": "Rune", "type": "3"}, {"itemid": 301, "name": "Speed Buff", "type": 4}
  ],
  "cfg_equip": [
    {"eid": 5001, "lv": 37, "ename": "Blade", "etype": 1}, {"eid": 5002, "lv": 60, "ename": "Dawn Helm", "etype": 3},
    {"eid": 5003, "lv": "55", "ename": "Dusk Helm", "etype": 3}, {"eid": 5004, "lv": 120, "ename": "Twin Edge", "etype": 1}
  ],
  "cfg_gem": [{"itemid": 101, "type": 1, "value": "4"}, {"itemid": 402, "type": 4, "value": 9}],
  "cfg_element": [
    {"eid": 10003, "svalue": "10|30,11|60,10|35"}, {"eid": 20001, "svalue": "5|12"},
    {"eid": 30002, "svalue": "34|150"}, {"eid": 40001, "svalue": "39|80,5|1"}
  ],
  "cfg_skill": [
    {"sid": 2081, "buffid": 7}, {"sid": 2086, "buffid": 7}, {"sid": 103, "buffid": 8},
    {"sid": 401, "seniorvalue": "41|500"}, {"sid": 402, "seniorvalue": "33|250.7"}, {"sid": 9999, "buffid": 7}
  ],
  "cfg_buff": [
    {"bid": 7, "bvalue": "1,2", "bvalue1": "100,250.9,300"},
    {"bid": 8, "bvalue": "5,640", "bvalue1": ""}
  ],
  "cfg_research": [{"id": 101, "value": "33|20"}, {"id": 102, "value": "48|7.8"}],
  "cfg_club_skill": [{"sid": 3, "svalue": 150}],
  "cfg_exp": [
    {"lv": 1, "allexp": 0, "maxexp": 100}, {"lv": 2, "allexp": 100, "maxexp": 300},
    {"lv": 15, "allexp": 9000, "maxexp": 11000}, {"lv": 120, "allexp": 900000, "maxexp": 900000}
  ],
  "cfg_chenghao": [{"chid": 1, "name": "King of Kings", "type": 2}, {"chid": 2, "name": "Kingslayer", "type": 3},
                   {"chid": 3, "name": "Duke", "type": 4}]
})";

// The accessors hand out references into tc's client, so these must not outlive this object. The
// tables are loaded after sign-in, and ujob is set last, on the user that is then signed in.
struct Inventory {
    TestClient tc;
    Inventory() {
        toLogin(tc);
        signIn(tc);
        tc.client().configData().loadCfgText(kInventoryTables);
        tc.client().user().ujob = 1;
    }
    game::User& user() { return tc.client().user(); }
    game::BagUI& bag() { return tc.client().bagUI(); }
    game::EquipUI& equip() { return tc.client().equipUI(); }
};

inline game::GearRecord gear(const json& fields) { return game::GearRecord::from(fields); }

}  // namespace logictest
