#pragma once
// The settings: background music and sound effects take effect (and are
// stored) at once, Cancel restores them; the chat switch is stored by Save.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class SoundInfo : public Dialog {
public:
    static constexpr std::string_view kName = "SoundInfo";
    static constexpr std::string_view kLayout = "res/ui/sound-info.json";
    // The check box each row carries.
    static constexpr std::string_view kCheckLayout = "res/ui/sound-info-check.json";
    explicit SoundInfo(Client& c) : Dialog(c, kName, kLayout) {}

    // The music and effect values when the dialog was shown, for Cancel.
    int tempsound = 0;
    int tempeffect = 0;
    // The chat choice not yet saved: 1 chat on, 0 off.
    int tempchat = 0;

    void onShow();
    void save();

private:
    void onCreate() override;
    int stored(const char* key) const;
    void setMusic(int on);
    void setEffect(int on);

    std::shared_ptr<engine::ui::CheckBox> sound_, effect_, chat_;
};

}  // namespace game
