#pragma once
// A dialog that stands registered with its layout and close button while its
// own rules are still to come: `using ManorMine = PendingDialogOf<"ManorMine",
// "res/ui/manor-mine.json">;`. When its rules are built it becomes a class of
// its own file.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

// A text as a template argument: a registry name or a layout path.
template <std::size_t N>
struct FixedText {
    constexpr FixedText(const char (&s)[N]) { std::copy_n(s, N, text); }  // NOLINT: implicit on purpose
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N];
};

template <FixedText Name, FixedText Layout>
class PendingDialogOf : public Dialog {
public:
    static constexpr std::string_view kName = Name.view();
    static constexpr std::string_view kLayout = Layout.view();
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit PendingDialogOf(Client& c) : Dialog(c, kName, kLayout) {}

private:
    // Every layout it stands for has its btn_close (the test over every view checks it).
    static constexpr std::string_view kCloseButton = "btn_close";
    void onCreate() override { onClick(kCloseButton, [this] { close(); }); }
};

}  // namespace game
