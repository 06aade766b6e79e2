#pragma once
// What the forging dialogs need of the dialog they are opened from (the
// smelting dialog, the manor's smithy): its forge info, which they copy and
// write back, a redraw of its smelt points when they close, and its close
// after an artifact forge.

#include <optional>

#include "src/Model/ForgeInfo.h"

namespace game {

class ForgeParent {
public:
    virtual ~ForgeParent() = default;

    // None until the parent's first fetch succeeded.
    std::optional<ForgeInfo> forgeInfo;

    virtual void refreshFrogePoint() = 0;
    virtual void close() = 0;

protected:
    ForgeParent() = default;
    ForgeParent(const ForgeParent&) = default;
    ForgeParent& operator=(const ForgeParent&) = default;
};

}  // namespace game
