#pragma once
// The titles: every title of the static table, the owned ones with a check
// box, the worn one ticked; the player wears one owned title or none. At most
// one box is ticked: while one is, the other boxes are dimmed and take no
// touches, so switching titles takes an untick first.

#include <memory>
#include <string_view>
#include <vector>

#include "src/ConfigData.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class CheckBox;
class ListView;
class Text;
}  // namespace engine::ui

namespace game {

class ChengHaoManage : public Dialog {
public:
    static constexpr std::string_view kName = "ChengHaoManage";
    static constexpr std::string_view kLayout = "res/ui/chenghao.json";
    static constexpr std::string_view kItemLayout = "res/ui/chenghao-item.json";
    explicit ChengHaoManage(Client& c) : Dialog(c, kName, kLayout) {}

    // Fetches the owned titles, then builds the list whatever the answer.
    void onShow();

    // A title row with its mark: 0 not owned, 1 owned, 2 worn.
    struct TitleEntry {
        ChenghaoRow row;
        int myChen = 0;
    };
    std::vector<TitleEntry> allCheng;  // in list order
    struct OwnedBox {
        std::shared_ptr<engine::ui::CheckBox> box;
        long long chid = 0;
    };
    std::vector<OwnedBox> boxlist;  // the boxes of owned rows, in list order
    long long myChengNum = 0;
    long long MAX_COUNT = 0;
    long long chid = 0;  // the id last sent

    void getChengList();
    void initChengHaoView();
    bool isMyCheng(const ChenghaoRow& row) const;
    void checkboxEnable();
    void checkboxDisable();
    void equipCheng();

private:
    void onCreate() override;
    void onCheckRows() override;
    void setItemInfo(UiDelegate& item, const TitleEntry& entry);

    std::shared_ptr<engine::ui::ListView> list_cheng_;
    std::shared_ptr<engine::ui::Text> lbl_myCheng_;
};

}  // namespace game
