/*
 * Shows entry progress by resizing the whole bar image; text and percentage reach the controls
 * only while the view has its tree, so values set before creation or after release are dropped,
 * not kept for later.
 */
#include "src/UI/GameLoading.h"

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr double kBarMin = 18;
constexpr double kBarSpan = 505;
constexpr double kBarHeight = 23;
}  // namespace

void GameLoading::onCreate() {
    msg_ = ui.label("lbl_msg");
    bar_ = ui.loadingBar("bar_process");
    setPercent(0);
}

// At 50 percent this gives 18 + 252.5 = 270.5 points; at 0 or below an 18-point stub stays, and
// above 100 the width stops at 523.
double GameLoading::barWidth(double percent) { return kBarMin + kBarSpan * std::clamp(percent, 0.0, 100.0) / 100; }

void GameLoading::setText(const std::string& text) {
    if (hasTree()) msg_->setString(text);
}

void GameLoading::setPercent(double percent) {
    if (!hasTree()) return;
    // The bar image is drawn whole at the width of the percentage.
    bar_->setPercent(100);
    bar_->setContentSize({static_cast<float>(barWidth(percent)), static_cast<float>(kBarHeight)});
}

}  // namespace game
