#pragma once
// The dialogs of the Smithy, the Market, Training and the Mine, which the
// manor screen's buttons open.

#include "src/UI/Dialog/PendingDialog.h"

namespace game {

using ManorSmithy = PendingDialogOf<"ManorSmithy", "res/ui/manor-smithy.json">;
using ManorMarket = PendingDialogOf<"ManorMarket", "res/ui/manor-market.json">;
using ManorTrain = PendingDialogOf<"ManorTrain", "res/ui/manor-train.json">;
using ManorMine = PendingDialogOf<"ManorMine", "res/ui/manor-mine.json">;

}  // namespace game
