/*
 * Gives the display tests one shared set of static tables in JSON and a fixture that hands them to
 * Inventory. Tests then reach the player and the client through what Inventory provides. Several
 * numbers are written as text, so the tests also cover reading both forms.
 */
#pragma once
// A signed-in player whose static tables hold what gear names, prop texts,
// titles and tiles read.

#include "tests/game/logic/InventoryTestUtil.h"

namespace logictest {

// Tests use gear 4242, prop 77 and title 99 as unknown ids, so those must stay out of these
// tables. Title 4 has type 5 to fall outside the known grades.
inline const char* kDisplayTables = R"({
  "cfg_equip": [
    {"eid": 5001, "lv": 57, "ename": "Blade", "etype": 1, "picindex": 101},
    {"eid": 5002, "lv": 60, "ename": "Dawn Helm", "etype": 3, "picindex": "302"},
    {"eid": 5003, "lv": "55", "ename": "Dusk Helm", "etype": 3, "picindex": 303},
    {"eid": 5005, "lv": 3, "ename": "Blade", "etype": 1, "picindex": 100}
  ],
  "cfg_propname": [
    {"nid": 1, "name": "STR", "ntype": "1", "nvalue": 0},
    {"nid": 14, "name": "DMG Bonus", "ntype": 2, "nvalue": 0},
    {"nid": 26, "name": "Weapon Min DMG", "ntype": 1, "nvalue": 0}
  ],
  "cfg_chenghao": [
    {"chid": 1, "name": "King of Kings", "type": 2}, {"chid": 2, "name": "Kingslayer", "type": "3"},
    {"chid": 3, "name": "Duke", "type": 4}, {"chid": 4, "name": "Odd", "type": 5}
  ],
  "cfg_item": [
    {"itemid": 11, "name": "Boss Ticket", "type": 1, "imgs": 11},
    {"itemid": 201, "name": "Topaz Lv5", "type": 2, "imgs": 201},
    {"itemid": 202, "name": "Topaz: 12", "type": 2, "imgs": "202"},
    {"itemid": 301, "name": "Ruby: 4", "type": 2, "imgs": 301},
    {"itemid": 302, "name": "12级 Power Jewel", "type": 2, "imgs": 302},
    {"itemid": 1013, "name": "Cleave Rune", "type": 3, "imgs": 101},
    {"itemid": 2015, "name": "Aimed Shot Rune", "type": "3", "imgs": 201}
  ]
})";

// Adds no state of its own; it differs from a plain Inventory in the tables passed at
// construction.
struct Display : Inventory {
    Display() : Inventory(kDisplayTables) {}
};

}  // namespace logictest
