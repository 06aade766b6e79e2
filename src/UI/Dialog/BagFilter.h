#pragma once
// The bag's gear filter: one button per slot and per grade, artifacts and
// all, each titled with the number of unworn gear it would list.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class BagFilter : public Dialog {
public:
    static constexpr std::string_view kName = "BagFilter";
    static constexpr std::string_view kLayout = "res/ui/bag-filter.json";
    explicit BagFilter(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
