#pragma once
// The worn sword both gear-tooltip tests read: grade 2, +3, two secondary props.

#include "src/Model/Gear.h"

namespace testing_support {

inline game::GearRecord sampleSword() {
    game::GearRecord g;
    g.eid = 1;
    g.ceid = 10101;
    g.etype = 1;
    g.ejob = 1;
    g.star = 2;
    g.uplv = 3;
    g.p1 = 26;
    g.p1value = 200;
    g.pstr = "1|30,4|12";
    g.ptable = {{1, 30}, {4, 12}};
    g.score = 120;
    g.oldscore = 100;
    g.encp = 16;
    return g;
}

}  // namespace testing_support
