#pragma once
// The one form every dialog the events board opens follows: its close
// buttons, the gem purchase button, the period line, reward booking, gem
// spending booked on the server's confirmation, and 1-second countdowns on the
// dialog's own root node (so they stand still while it is closed).
//
// An event dialog derives from EventDialog (or BoardEventDialog, for the
// special events that are handed the board), calls EventDialog::onCreate()
// from its own and uses the helpers below. Until an event's own rules are
// built it is an EventDialogOf / BoardEventDialogOf alias in EventDialogs.h.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Dialog/PendingDialog.h"

namespace game {

class ActivityList;

class EventDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    // btn_close (and btn_close1 where the layout has one) closes; btn_charge,
    // where there is one, opens the gem purchase.
    void onCreate() override;

    // Writes a ready period text into lbl_time; a missing value (or 0) leaves the label.
    void showPeriod(const nlohmann::json& period);
    // Books each entry and announces it ("You got: %s*%s", gear by its level,
    // grade and slot); an item the item table does not know is logged and
    // skipped. Timed items are not counted; their list is marked for reloading.
    void bookRewards(const std::vector<RewardEntry>& list);
    // With gems enough, asks "Purchase confirm" and sends the command; the cost
    // is booked ("Gem - %d") only when the server confirms, then onOk runs.
    // Too few gems: "Not enough Gems!" and nothing is sent.
    void spendGems(long long cost, const std::string& func, nlohmann::json params,
                   std::function<void(const nlohmann::json&)> onOk);
    // A repeating 1-second tick on the dialog's root node: it lives with the
    // tree and pauses while the dialog is closed. Start it once, in onCreate.
    void everySecond(std::function<void()> tick);
};

// A special event (ids above 20000): shown with the board, which it closes
// before switching to another screen.
class BoardEventDialog : public EventDialog {
public:
    using EventDialog::EventDialog;
    virtual void onShow(ActivityList& board) { board_ = &board; }
    ActivityList* board() const { return board_; }

protected:
    ActivityList* board_ = nullptr;
};

// The registry name and layout of an event dialog whose own rules come later.
template <FixedText Name, FixedText Layout>
class EventDialogOf : public EventDialog {
public:
    static constexpr std::string_view kName = Name.view();
    static constexpr std::string_view kLayout = Layout.view();
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit EventDialogOf(Client& c) : EventDialog(c, kName, kLayout) {}
};

template <FixedText Name, FixedText Layout>
class BoardEventDialogOf : public BoardEventDialog {
public:
    static constexpr std::string_view kName = Name.view();
    static constexpr std::string_view kLayout = Layout.view();
    explicit BoardEventDialogOf(Client& c) : BoardEventDialog(c, kName, kLayout) {}
};

}  // namespace game
