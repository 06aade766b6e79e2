#pragma once
// The skills of the hero selected in the roster, each with a lock box, the
// price of the next refresh and the refresh, which the server answers with
// a new set that keeps the locked skills. The locks are kept on the device
// per hero and main attribute; ticking a box without a refresh stores nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/HeroSkillLocks.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class CheckBox;
class Widget;
}  // namespace engine::ui

namespace game {

struct SkillRow;

class PartnerSkill : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerSkill";
    static constexpr std::string_view kLayout = "res/ui/skill_partner.json";
    static constexpr std::string_view kRowLayout = "res/ui/skill_item_partner.json";
    static constexpr std::string_view kEmptyRowLayout = "res/ui/skill_item_empty.json";
    explicit PartnerSkill(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(long long heroType);

    // The hero's main attribute, as opened.
    long long type = 0;
    // The hero the dialog was shown for.
    long long partnerid = 0;
    std::vector<std::string> skills;
    SkillLocks lock{};
    long long skillNum = 0;
    long long strlock = 0;

private:
    void onCreate() override;
    void onCheckRows() override;
    void initParnterSkillView();
    std::shared_ptr<engine::ui::Widget> skillRow(const SkillRow& skill, std::size_t slot);
    std::shared_ptr<engine::ui::Widget> emptyRow(int unlockLevel);
    void setPartnerSkillCost();
    void getLockSkill();
    void storeLocks();
    void refresh();
    long long price() const;

    // The lock box of each shown skill row, by slot (null for an empty row).
    std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes_;
    // The ids the rows show, by slot.
    std::vector<long long> shown_;
};

}  // namespace game
