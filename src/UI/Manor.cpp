#include "src/UI/Manor.h"

#include "src/Json.h"
#include "src/UI/GameUI.h"

namespace game {

void Manor::onCreate() { ui.label("lbl_title"); }

long long Manor::smithyLevel(Client& client) {
    const Manor* manor = client.gameUI().findScreen<Manor>();
    return manor && manor->buildInfo ? jint(field(*manor->buildInfo, "build2")) : 0;
}

}  // namespace game
