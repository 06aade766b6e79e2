#pragma once
// A title above a scrolling rich text, read from its first line, with one
// close button.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class InfoDialog : public Dialog {
public:
    static constexpr std::string_view kName = "InfoDialog";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";

    explicit InfoDialog(Client& c) : Dialog(c, kName, kLayout) {}

    // onClose runs after a close, with the dialog already detached; a show
    // without one clears the earlier one.
    void onShow(const std::string& title, const RichElements& elements, std::function<void()> onClose = {});

    std::function<void()> callback;
    std::shared_ptr<engine::ui::RichText> report;

protected:
    // A dialog of the same form cached under a name of its own.
    InfoDialog(Client& c, std::string_view name, std::string_view layout) : Dialog(c, name, layout) {}

    void onCreate() override;

private:

    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::ScrollView> view_;
};

// Builds the empty text of an info view: wraps at the scroll view's visible
// width, anchored at its top-left corner, drawn above the view's other content.
std::shared_ptr<engine::ui::RichText> newInfoReport(engine::ui::ScrollView& view);
// Sizes the scroll area to the text (at least the view) and puts the text's top at the area's top.
void fitInfoReport(engine::ui::ScrollView& view, engine::ui::RichText& report);

}  // namespace game
