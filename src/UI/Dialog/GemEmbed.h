#pragma once
// The sockets of one gear: its four socket places, drilling the next socket
// (from player level 20), setting a picked jewel into an open empty socket
// and taking every jewel out again. The server decides each step; the dialog
// books what the reply reports and redraws.

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace engine::ui {
class ImageView;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class GemEmbed : public GearDialog {
public:
    static constexpr std::string_view kName = "GemEmbed";
    static constexpr std::string_view kLayout = "res/ui/gem-embed.json";
    // One socket place, loaded into each of the four socket panels.
    static constexpr std::string_view kSocketLayout = "res/ui/gem-embed-item.json";
    static constexpr int kSockets = 4;
    explicit GemEmbed(Client& c) : GearDialog(c, kName, kLayout) {}

    void onShow(const GearRecord& gear);

private:
    // The tap target is the socket's tile; `item`, the jewel on it, shows only while one is set.
    struct Socket {
        std::shared_ptr<engine::ui::ImageView> tap, item, select, noSock;
        std::shared_ptr<engine::ui::Text> name, add;
    };

    void onCreate() override;
    void onCheckRows() override { loadRow(kSocketLayout); }
    void draw();
    void drawSocket(int i);
    void tapSocket(int i);
    void drill(int i);
    void embed(long long gem);
    void takeOut();
    // The gear record of a reply becomes the dialog's gear.
    void take(const nlohmann::json& record);
    // Stores the changed gear, marks and redraws the bag, then this dialog.
    void stored();

    std::array<Socket, kSockets> sockets_;
    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::ImageView> tile_;
};

}  // namespace game
