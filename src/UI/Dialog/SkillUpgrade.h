#pragma once
// Skill mastery (from level 50): where runes are drawn for gems, fused into
// the next grade and exchanged for rune pieces. Runes in the fusion slots are
// out of the bag on the client only: the tabs and the close buttons put them
// back, a fill by grade puts the previous ones back, a fusion spends them.

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "src/Model/BattleLog.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class SkillUpgrade : public Dialog {
public:
    static constexpr std::string_view kName = "SkillUpgrade";
    static constexpr std::string_view kLayout = "res/ui/skill-upgrade.json";
    static constexpr std::string_view kExchangeRowLayout = "res/ui/skill_exchange_item.json";
    static constexpr int kSlots = 5;
    explicit SkillUpgrade(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

    // --- draw
    long long buyOne = 0;  // single draws made (0: the next is free)
    long long buyTen = 0;  // ten-draws made (0: the next is the first)
    int againType = 1;     // the kind the again button repeats: 1 or 10
    std::vector<ItemGain> buyList;
    double skillPiece = 0;

    // --- fusion: slot 1..5 (index 0..4) -> rune id, 0 empty
    std::array<long long, kSlots> fuWenList{};
    std::vector<long long> newFuWenList;
    int selectFuWenLv = 0;
    int putFuwen = 0;
    // 0 empty, 1 fusing grades 1-4, 2 breaking up grade 5, 3 a result shows
    int upgradeState = 0;
    long long rongheSuccess = 0;
    std::vector<ItemGain> rongheResult;

    // --- exchange: grade 2..5 -> the skill ids offered, and which lists are built
    std::map<int, std::vector<long long>> exchangeList;
    std::array<bool, 6> exchangeInit{};

    void refreshBuy();
    void buy(int kind);
    void refreshUpgrade();
    void putUpgrade(int grade);
    // A tap on slot 1..5: a filled one gives its rune back, an empty one opens the picker.
    void equipFuwen(int slot);
    // The picker's choice for an empty slot.
    void pickFuwen(int slot, long long itemid);
    void UpgradeSkill();
    void refreshExchange(int grade);

private:
    void onCreate() override;
    void onCheckRows() override;
    void selectTab(int tab);
    // Every rune in the slots back into the bag; the slots empty.
    void returnRunes();
    // The state the slots' grade gives: 2 for grade 5, 1 otherwise, 0 when empty.
    void stateFromSlots();
    void fuse();
    void applyFusion(const std::vector<long long>& sent, const nlohmann::json& payload);
    void hideResult();
    void animateDraw();
    void dropRune(const ItemGain& entry, engine::Vec2 to, double delay);
    std::shared_ptr<engine::ui::Widget> exchangeRow(long long sid);
    void exchange(long long sid, int grade);
    bool hasUnlearnt() const;

    std::array<std::shared_ptr<engine::ui::Button>, 3> tabs_;
    std::array<std::shared_ptr<engine::ui::ImageView>, kSlots> slots_;
    std::array<std::shared_ptr<engine::ui::Text>, kSlots> slotNames_;
    std::array<std::shared_ptr<engine::ui::Button>, kSlots> gradeButtons_;
    std::shared_ptr<engine::ui::Layout> buyPanel_, offer_, result_, best_, runeArea_, upgradePanel_, ronghe_, success_,
        fail_, exchangePanel_;
    std::shared_ptr<engine::ui::Text> rongheLabel_;
    int tab_ = 1;
    Timer bestShow_, bestHide_, resultHide_;
};

}  // namespace game
