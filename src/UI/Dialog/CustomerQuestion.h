#pragma once
// The customer-service tickets: the service's contact lines, a question to
// write and submit, and the player's tickets with their state and answer.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class CustomerQuestion : public Dialog {
public:
    static constexpr std::string_view kName = "CustomerQuestion";
    static constexpr std::string_view kLayout = "res/ui/Customer_question.json";
    static constexpr std::string_view kRowLayout = "res/ui/Customer_question_item.json";
    static constexpr std::size_t kMaxQuestionBytes = 420;
    explicit CustomerQuestion(Client& c) : Dialog(c, kName, kLayout) {}

    // The addresses behind the four contact values ("" when none).
    std::string GMIp1, GMIp2, GMIp3, GMIp4;

    void onShow();
    void getServiceInfo();
    void getMyIssuesInfo();
    void setItemInfo(UiDelegate& row, const json& ticket);

private:
    void onCreate() override;
    void onCheckRows() override;
    void submit();
    std::string& address(int line);
    UiDelegate newRow(const json& ticket);

    std::shared_ptr<engine::ui::EditBox> editBox;
    std::shared_ptr<engine::ui::ListView> questionList;
    std::shared_ptr<engine::ui::Text> text_, begin_;
};

}  // namespace game
