#pragma once
// The loading view of the game entry: a text and a bar whose width follows
// the percentage (18 + 505 × p / 100 points, 23 high, p clamped to 0..100).

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/View.h"

namespace engine::ui {
class LoadingBar;
class Text;
}  // namespace engine::ui

namespace game {

class GameLoading : public View {
public:
    static constexpr std::string_view kName = "gameLoadingUI";
    static constexpr std::string_view kLayout = "res/ui/game-loadingNew.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit GameLoading(Client& c) : View(c, kName, kLayout) {}

    void setText(const std::string& text);
    void setPercent(double percent);
    // The bar's width at p percent.
    static double barWidth(double percent);

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Text> msg_;
    std::shared_ptr<engine::ui::LoadingBar> bar_;
};

}  // namespace game
