#pragma once
// Sockets and jewels of one gear. For now the dialog with its layout, opened with the gear.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class GemEmbed : public GearDialog {
public:
    static constexpr std::string_view kName = "GemEmbed";
    static constexpr std::string_view kLayout = "res/ui/gem-embed.json";
    explicit GemEmbed(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
