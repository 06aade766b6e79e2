#pragma once
// The gear picker: the one list through which the player chooses gear from
// the bag for another operation. Four modes:
//
//   1 wear      one gear for one slot; choosing closes the picker and hands
//               the gear to the opener's callback (equipment screen, heroes)
//   2 smelt     up to 6 gears; OK opens the smelting dialog with them
//   3 transfer  one gear of the source's slot; OK opens the transfer dialog
//   4 devour    up to 6 artifacts; OK opens the devouring dialog
//
// Modes 2 and 4 also pick by themselves (the auto-pick): the choice goes
// straight to a callback and nothing shows. The picker sends nothing to the
// server. Its state lives on the object and outlasts each closing: the
// smelting selection lasts from one opening to the next.
//
// Every way in is a static function of the class; mode 1's returns the
// picker, so that the opener sets the header at once:
//
//     BagSelect::doOpenSelectEquip(client, worn.eid, worn.etype, user.ujob,
//                                  [this](const GearRecord& g) { doEquip(g); })
//         .setCurEquip(&worn);
//
// Rows: each listed gear has one row, kept by gear id and built when an
// opening first lists that version of the record (the bag stores gear
// without building any); the bag drops a gear's row when the gear leaves it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class CheckBox;
class ImageView;
class Layout;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class BagSelect : public Dialog {
public:
    static constexpr std::string_view kName = "BagSelect";
    static constexpr std::string_view kLayout = "res/ui/bag-select.json";
    static constexpr std::string_view kRowLayout = "res/ui/bag-select-item.json";
    static constexpr bool kNoShow = true;  // each way in fills the picker itself

    enum Mode { kNone = 0, kWear = 1, kSmelt = 2, kTransfer = 3, kDevour = 4 };

    using EquipCallback = std::function<void(const GearRecord&)>;
    using ListCallback = std::function<void(const std::vector<GearRecord>&)>;

    explicit BagSelect(Client& client);

    // --- ways in
    // Mode 1: the unworn gear of slot `etype` other than the current gear
    // `curEid` (0 for an empty slot), gear that does not fit `job` (1 to 3)
    // marked but choosable. The header is hidden until the opener calls
    // setCurEquip. Choosing closes the picker and hands the gear to `callback`.
    static BagSelect& doOpenSelectEquip(Client& client, long long curEid, long long etype, long long job,
                                        EquipCallback callback);
    // Mode 2, smelting. Without a callback: shows the picker with the
    // selection it kept. With one: the auto-pick, which hands the callback up
    // to 6 gears (lowest grade, then lowest template level, first), makes them
    // the selection and shows nothing.
    static void doOpenRonglianEquip(Client& client, ListCallback callback = {});
    // Mode 3, the transfer target for `source`, from an empty selection.
    static void doOpenChuanchengEquip(Client& client, const GearRecord& source);
    // Mode 4, artifacts for `source` to devour: shows the picker from an empty
    // selection, or with a callback, the auto-pick as in mode 2.
    static void doOpenTunshi(Client& client, const GearRecord& source, ListCallback callback = {});
    // Clears the selection; the smelting, transfer and devouring dialogs call
    // it when they close.
    static void refreshSelectedListE(Client& client);
    // The bag calls it when a gear leaves it: its row goes with it.
    static void dropRow(Client& client, long long eid);

    // Shows the gear in the header above the list, or hides the header (null).
    void setCurEquip(const GearRecord* gear);
    // Fills a row of kRowLayout with the gear's fixed content: its tile, slot
    // icon and description (the row grows to hold it), and binds its taps.
    void setItemBaseInfo(const UiDelegate& row, const GearRecord& gear);

    // The gear records of the ticked ids still in the bag, in id order: what
    // OK hands over.
    std::vector<GearRecord> chosenEquips() const;

    // --- state
    int mode = kNone;
    std::map<long long, bool> selectedEquipSet;  // eid -> ticked; only true counts
    int countEquip = 0;                          // listed gears ticked
    std::vector<long long> equipsList;           // eids listed, in display order
    // The eligibility test of the current opening; the smelting test writes
    // `uppoint` on the records it accepts.
    using Filter = std::function<bool(GearRecord&)>;
    Filter filterFunc;
    long long ujob = 0;  // the job of the last mode-1 opening
    EquipCallback doEquipCallback;
    std::optional<GearRecord> curEquip;  // the gear in the header
    std::optional<GearRecord> equip;     // the source of mode 3
    bool needRefresh = false;

private:
    // The texts of an opening's marks on a row: the blinking label across it
    // and, for worn gear in mode 3, the wearer ("" for none).
    struct MarkText {
        std::string across;
        std::string wearer;
        bool lead = false;
        bool operator==(const MarkText&) const = default;
    };
    // One gear's row, built from the record it shows.
    struct Row {
        GearRecord gear;
        UiDelegate ui;
        std::shared_ptr<engine::ui::Widget> root;
        std::shared_ptr<engine::ui::Button> choose;
        std::shared_ptr<engine::ui::CheckBox> tick;
        // What the picker added for the current opening, and what it says.
        std::vector<engine::NodePtr> marks;
        std::optional<MarkText> marked;
    };

    void onCreate() override;
    void onReleaseTree() override;
    void onCheckRows() override;

    // Sets the mode and test of an opening; shows the picker.
    void open(Mode m, Filter test);
    void autoPick(const ListCallback& callback);
    int limit() const;
    // Rebuilds the list when needRefresh is set.
    void refreshList();
    std::vector<const GearRecord*> eligible();
    void sortForMode(std::vector<const GearRecord*>& gears) const;
    Row& rowFor(const GearRecord& gear);
    // The opening's marks on the row of the stored record g.
    void markRow(Row& row, const GearRecord& g);
    void addMark(Row& row, const engine::NodePtr& mark);
    void applyLimit();
    void choose(long long eid);
    void toggle(long long eid);
    void ok();

    long long wearSlot_ = 0;  // the slot of the last mode-1 opening
    std::unordered_map<long long, Row> rows_;
    std::shared_ptr<engine::ui::Layout> listArea_;  // the header and the list
    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Widget> header_;
    std::shared_ptr<engine::ui::Text> message_;
    std::shared_ptr<engine::ui::Button> ok_;
    std::shared_ptr<engine::ui::Button> close_;
};

}  // namespace game
