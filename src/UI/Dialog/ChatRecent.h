#pragma once
// The recent senders of a chat channel: a grid of player tiles, four to a
// row, filled from `getChatRecent`; a tile opens the player's card from the
// chat, where the player can be blocked. The close button or a tap beside
// the frame closes it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/PlayerCard.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ScrollView;
}

namespace game {

class ChatRecent : public Dialog {
public:
    static constexpr std::string_view kName = "ChatRecent";
    static constexpr std::string_view kLayout = "res/ui/chat-recent.json";
    static constexpr std::string_view kTileLayout = "res/ui/chat-recent-item.json";
    // Tiles stand this far apart, both ways.
    static constexpr float kTileStep = 120;
    static constexpr int kPerRow = 4;
    explicit ChatRecent(Client& c) : Dialog(c, kName, kLayout) {}

    // The senders' uids, newest first, repeats included.
    void onShow(const std::vector<std::string>& uids);

private:
    void onCreate() override;
    void onCheckRows() override;
    void fill(const std::vector<PlayerSummary>& players);
    UiDelegate newTile(const PlayerSummary& player);

    std::shared_ptr<engine::ui::ScrollView> list_;
};

}  // namespace game
