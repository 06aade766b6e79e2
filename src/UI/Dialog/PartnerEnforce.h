#pragma once
// Ordinary cultivation of the hero selected in the roster: one run for gems
// (behind VIP gates) or a gold batch through the batch dialog, each result
// replayed every half second; the player accepts or cancels each offer.
// The runs a batch has left continue after each answer, already paid for.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Props.h"
#include "src/UI/Dialog.h"
#include "src/UI/Dialog/PartnerEnforceBatch.h"

namespace game {

struct PartnerRecord;

class PartnerEnforce : public Dialog, public PartnerEnforceBatch::Parent {
public:
    static constexpr std::string_view kName = "PartnerEnforce";
    static constexpr std::string_view kLayout = "res/ui/partner_enforce.json";
    explicit PartnerEnforce(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    // Replays a batch's results, one each 0.5 s, and offers the last.
    void batchEnforce(long long count, const nlohmann::json& payload, const std::string& selects) override;

    int enforceType = 1;  // 1 single run, 2 batch
    // The gem price has been confirmed; asked once per run of the client.
    int num = 0;
    long long count = 0;
    long long left = 0;
    std::string selects;
    // The hero the dialog was shown for.
    long long partnerid = 0;

private:
    void onCreate() override;
    void onClose() override;
    PartnerRecord* hero();
    void kind(int k);
    void gemRun(int k);
    // The first panel: the accepted bonus, the kinds.
    void ready();
    void showOffer();
    void drawAttributes();
    void drawComparison();
    void setAnswerEnabled(bool enabled);
    void accept();
    void cancel();
    // After an answer in batch mode: the rest of the batch, or ready.
    void continueBatch();
    void replayTick();

    std::vector<PropsTable> results_;
    std::size_t shown_ = 0;
    // The offer was answered, and the rest of the batch is still to come.
    bool answered_ = false;
    Timer replay_;
};

}  // namespace game
