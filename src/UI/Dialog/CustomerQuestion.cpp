/*
 * Runs a ticket form against the server. onShow sends two separate requests, and the ticket list
 * is fetched again after a submit or a delete instead of being edited in place. The question lives
 * in the label text_: the invisible edit box copies its input there, and submit reads the label.
 * address() ties each contact line to its stored address, which getServiceInfo fills and a click
 * opens.
 */
#include "src/UI/Dialog/CustomerQuestion.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/UI/AlertManager.h"
#include "src/UI/InputBox.h"
#include "src/UI/MessageManager.h"

namespace game {

namespace {
constexpr engine::Color3B kRefusal{225, 0, 0};
}

// Gives a reference, so getServiceInfo writes through it and the click handler reads it. The
// callers pass 1 to 4; another number would reach the fourth address.
std::string& CustomerQuestion::address(int line) {
    switch (line) {
        case 1:
            return GMIp1;
        case 2:
            return GMIp2;
        case 3:
            return GMIp3;
        default:
            return GMIp4;
    }
}

void CustomerQuestion::onCreate() {
    onClick("btn_return", [this] { close(); });
    onClick("btn_cmt", [this] { submit(); });
    for (int line = 1; line <= 4; ++line) {
        auto value = ui.label(fmt::format("lb{}", line * 2));
        value->setTouchEnabled(true);
        onClick(value, [this, line] {
            if (!address(line).empty()) client_.platform().openUrl(address(line));
        });
    }
    text_ = ui.label("lb_txtField");
    begin_ = ui.label("lb_begin");
    questionList = ui.listView("qst_list");
    questionList->setItemsMargin(5);

    InputBoxStyle style;
    style.name = "edit_question";
    style.maxLength = static_cast<int>(kMaxQuestionBytes);
    style.mode = engine::ui::EditBoxInputMode::Any;
    auto panel = ui.layout("pnl_mycmt");
    editBox = addInputBox(panel, style);
    editBox->setContentSize({550, 69});
    editBox->setInputFlag(engine::ui::EditBoxInputFlag::InitialCapsSentence);
    // The entry is only the keyboard's target: the label shows the text.
    editBox->setOpacity(0);
    editBox->addEventListener([this](engine::ui::EditBox& box, engine::ui::EditBoxEventType type) {
        using T = engine::ui::EditBoxEventType;
        if (type == T::Began) {
            // The box starts from the label's text, since Return empties it; without this a second
            // edit would begin from nothing and overwrite the draft.
            box.setText(text_->getString());
            begin_->setVisible(false);
        } else if (type == T::Changed) {
            text_->setString(box.getText());
        } else if (type == T::Return) {
            text_->setString(box.getText());
            box.setText("");
        }
    });
    begin_->setVisible(text_->getString().empty());
}

void CustomerQuestion::onShow() {
    getServiceInfo();
    getMyIssuesInfo();
}

void CustomerQuestion::getServiceInfo() {
    sendOk("getServiceInfo", json::array({client_.platform().platformType}), [this](const json& payload) {
        const json& info = at(payload, 2);
        for (int line = 1; line <= 4; ++line) {
            ui.label(fmt::format("lb{}", line * 2 - 1))->setString(jstr(field(info, fmt::format("lblm{}", line))));
            ui.label(fmt::format("lb{}", line * 2))->setString(jstr(field(info, fmt::format("lblv{}", line))));
            address(line) = jstr(field(info, fmt::format("url{}", line)));
        }
    });
}

void CustomerQuestion::getMyIssuesInfo() {
    sendOk("getMyIssuesInfo", json::array(), [this](const json& payload) {
        questionList->setVisible(true);
        questionList->removeAllItems();
        const json& tickets = at(payload, 2);
        for (std::size_t i = 1; i <= count(tickets); ++i) {
            questionList->pushBackCustomItem(newRow(at(tickets, i)).rootWidget());
        }
    });
}

UiDelegate CustomerQuestion::newRow(const json& ticket) {
    UiDelegate row = loadRow(kRowLayout);
    setItemInfo(row, ticket);
    return row;
}

void CustomerQuestion::onCheckRows() { newRow(json::object()); }

void CustomerQuestion::setItemInfo(UiDelegate& cells, const json& ticket) {
    cells.label("lb_qst")->setString(jstr(field(ticket, "content")) + " ");
    std::string answer, state;
    // closed is tested first: a ticket with closed 1 and ansts 1 reads Closed and shows no answer.
    // Among the open ones only ansts 1 counts as answered; other values read as waiting.
    if (jnum(field(ticket, "closed")) != 0) {
        state = "Closed";
    } else if (jnum(field(ticket, "ansts")) != 1) {
        answer = "Waiting for reply...";
        state = "Unhandled";
    } else {
        answer = fmt::format("Varnhold: {}", jstr(field(ticket, "answer")));
        state = "Handled";
    }
    cells.label("lb_ans")->setString(answer);
    cells.label("lb_state")->setString(state + " ");
    cells.label("lb_time")->setString(jstr(field(ticket, "issts")));
    // Copied, since the ticket is only a reference and the click comes later.
    const json id = field(ticket, "issid");
    onClick(cells.button("btn_del"), [this, id] {
        client_.alertManager().yesno(
            "Delete Ticket", {RTE("Are you sure to delete this ticket?", 25, {255, 255, 255})},
            [this, id] { sendOk("closeIssue", json::array({id}), [this](const json&) { getMyIssuesInfo(); }); });
    });
}

void CustomerQuestion::submit() {
    const std::string text = text_->getString();
    if (text.empty()) {
        client_.messageManager().show("Please enter your question and then submit.", kRefusal);
        return;
    }
    // The limit is in bytes: 140 three-byte characters make 420 and pass, 141 make 423 and are
    // refused.
    if (text.size() > kMaxQuestionBytes) {
        client_.messageManager().show("You have insert too many letters.", kRefusal);
        return;
    }
    sendOk("submitIssue", json::array({client_.platform().platformType, text}), [this](const json& payload) {
        client_.messageManager().show("Submitted! Thansk for your feedback.");
        // The draft is cleared only when the answer's callback runs, so until then the player's
        // text stays.
        text_->setString("");
        begin_->setVisible(true);
        getMyIssuesInfo();
    });
}

}  // namespace game
