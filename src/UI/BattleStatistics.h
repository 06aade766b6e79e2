#pragma once
// The statistics panel of the battle screen: how farming goes on the current
// map (win rate, fights, gold and experience per hour, the map's drop rate,
// the time of a fight and the time to the next level), each figure coloured
// by whether it rose or fell since the record shown before. Built on the
// first tap of the screen's statistics button and kept with the screen;
// hidden, it still takes every record.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "src/Model/BattleStat.h"
#include "src/UI/View.h"

namespace engine::ui {
class Text;
}

namespace game {

class BattleStatistics : public View {
public:
    static constexpr std::string_view kName = "BattleStatistics";
    static constexpr std::string_view kLayout = "res/ui/battle-statistics.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit BattleStatistics(Client& c) : View(c, kName, kLayout) {}

    // Adds the built panel to the battle screen's root, over its fight area.
    void attachTo(const engine::NodePtr& screenRoot);
    // Shows or hides the panel, its touches with it.
    void setShown(bool shown);
    bool shown() const;

    // Shows a record (the `stat` list of a fight reply).
    void setBattleStaticData(const nlohmann::json& stat);
    void setBattleStaticData(const BattleStatRecord& s);
    // Back to no figures; the next record is shown in white.
    void setInitData();

    // The record shown last; none at first and after a reset.
    std::optional<BattleStatRecord> curStatData;

private:
    void onCreate() override;
    // White, or against the previous figure: red when it fell, green when it rose.
    engine::Color3B trend(int n, double now) const;
    void write(const std::shared_ptr<engine::ui::Text>& label, const std::string& text, engine::Color3B colour);

    std::shared_ptr<engine::ui::Text> rows_[5];
    std::shared_ptr<engine::ui::Text> avgTime_, lvup_;
};

}  // namespace game
