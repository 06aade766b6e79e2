#pragma once
// The batch dialog of cultivation: filter boxes and batches of 1, 10 or 50.
// Mode 1 (ordinary) costs gold; mode 2 (special) costs gold and 20 gems per
// locked growth and run, and a locked growth cannot be a filter. The whole
// batch is charged when its request succeeds; the parent replays the results.

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PartnerEnforceBatch : public Dialog {
public:
    // What receives a batch: the reply's payload ([2] the results, [3] the
    // runs left) with the batch count and the filter string.
    class Parent {
    public:
        virtual void batchEnforce(long long count, const nlohmann::json& payload, const std::string& selects) = 0;

    protected:
        ~Parent() = default;
    };
    // Lock flags of special cultivation, growth order: 0 locked, 1 free.
    using Locks = std::array<int, 5>;

    static constexpr std::string_view kName = "PartnerEnforceBatch";
    static constexpr std::string_view kLayout = "res/ui/partner_enforce_batch.json";
    static constexpr std::array<long long, 3> ENFORCE = {1, 10, 50};
    static constexpr int MAX = 5;
    explicit PartnerEnforceBatch(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(Parent& parent, long long partnerid, int mode, const Locks& locks = {1, 1, 1, 1, 1});

    int showType = 1;
    long long partnerid = 0;
    Locks lock{1, 1, 1, 1, 1};
    long long use = 0;  // locked growths
    long long num = 0;  // the batch count chosen
    std::string selects;

private:
    void onCreate() override;
    void start(long long n);

    Parent* parent_ = nullptr;
};

}  // namespace game
