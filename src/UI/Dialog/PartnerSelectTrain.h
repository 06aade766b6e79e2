#pragma once
// Special cultivation of the hero selected in the roster, from level 25:
// five growths drawn against a cap that follows the player's level, locks
// that keep a growth through a run for 20 gems each, batches through the
// batch dialog in its special mode, replayed every half second, then the
// offer compared with the current growths, accepted or discarded.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Partner.h"
#include "src/UI/Dialog.h"
#include "src/UI/Dialog/PartnerEnforceBatch.h"

namespace game {

class PartnerSelectTrain : public Dialog, public PartnerEnforceBatch::Parent {
public:
    static constexpr std::string_view kName = "PartnerSelectTrain";
    static constexpr std::string_view kLayout = "res/ui/partner_select_train.json";
    // The growths' names in their widgets' names, growth order.
    static constexpr std::array<const char*, 5> str_type = {"power", "agility", "intelligence", "endurance", "magic"};
    static constexpr long long kLockGems = 20;
    static constexpr float kBarWidth = 336;
    static constexpr float kBarHeight = 42;
    explicit PartnerSelectTrain(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    void batchEnforce(long long count, const nlohmann::json& payload, const std::string& selects) override;

    double Max_Growth = 0;
    // The lock price has been confirmed; asked once per run of the client.
    int num = 0;
    PartnerEnforceBatch::Locks lock{1, 1, 1, 1, 1};
    // The lock flags of the batch: its free growths get a comparison.
    PartnerEnforceBatch::Locks TrainType{1, 1, 1, 1, 1};
    Growths Nowdb_Growth{};
    Growths NowpBr_Growth{};
    long long count = 0;
    long long left = 0;
    std::string selects;
    // The hero the dialog was shown for.
    long long partnerid = 0;

private:
    void onCreate() override;
    void onClose() override;
    void train();
    // Reads the current growths; `then` runs on success.
    void readCurrent(std::function<void()> then, std::function<void()> onRefused = {});
    // Bars, value labels and effect lines of the current growths.
    void drawCurrent(bool wholeHp);
    void drawBar(std::size_t i, double share, double styleShare);
    void drawEffects(const Growths& g, bool replaying, bool wholeHp);
    void compare(std::size_t i);
    void hideOverlays();
    void ready();
    void replayTick();
    void offer();
    void accept();
    void discard();
    // After an answer: the rest of the batch, or ready.
    void afterAnswer();

    std::vector<Growths> results_;
    std::size_t shown_ = 0;
    Timer replay_;
    Timer read_;
};

}  // namespace game
