/*
 * Reads the manor's building record and gives bounds-checked access to its levels. Building types
 * run from 1 while the array runs from 0, so each access subtracts 1.
 */
#include "src/Model/ManorBuild.h"

#include <string>

#include "src/Json.h"

namespace game {

long long ManorBuildRecord::level(int type) const { return hasLevel(type) ? *builds[type - 1] : 0; }

bool ManorBuildRecord::hasLevel(int type) const {
    // The range tests must come first: they keep type 0 or 6 from indexing outside the array.
    return type >= 1 && type <= kManorBuildings && builds[type - 1].has_value();
}

ManorBuildRecord ManorBuildRecord::from(const json& v) {
    ManorBuildRecord r;
    r.bname = jstr(field(v, "bname"));
    for (int type = 1; type <= kManorBuildings; ++type) {
        const json& level = field(v, "build" + std::to_string(type));
        // A null field stays unset, which hasLevel tells apart from a level of 0.
        if (!level.is_null()) r.builds[type - 1] = jint(level);
    }
    r.building = jint(field(v, "building"));
    r.ts = jnum(field(v, "ts"));
    r.build4id = jint(field(v, "build4id"));
    r.build4ts = jnum(field(v, "build4ts"));
    r.build5type = jint(field(v, "build5type"));
    r.build5ts = jnum(field(v, "build5ts"));
    return r;
}

}  // namespace game
