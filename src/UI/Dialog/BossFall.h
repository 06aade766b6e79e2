#pragma once
// The short popup after every boss fight: the outcome and, for a win, what
// the fight brought. It only shows; the battle end books the rewards. The
// dialog manager's auto-close takes it away; a tap on it closes it at once.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class ImageView;
class RichText;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

struct BattleLogRecord;
struct FightReply;

class BossFall : public Dialog {
public:
    static constexpr std::string_view kName = "BossFall";
    static constexpr std::string_view kLayout = "res/ui/Boss_fall.json";
    explicit BossFall(Client& c) : Dialog(c, kName, kLayout) {}

    // The fight's log and the reply that carried it (its chest).
    void onShow(const BattleLogRecord& log, const FightReply& reply);

    // The popup's height for what it shows.
    static float heightFor(const BattleLogRecord& log, bool chest);

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::ImageView> picture_;
    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::Widget> text_;
};

}  // namespace game
