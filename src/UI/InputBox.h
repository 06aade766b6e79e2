#pragma once
// A single-line input box filling a layout panel: the login, account and
// character-creation screens place their boxes this way.

#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/TextField.h"

namespace game {

struct InputBoxStyle {
    std::string name;  // the box's widget name
    std::string placeholder;
    int maxLength = 0;  // characters; 0 none
    float fontSize = 25;
    float placeholderFontSize = 0;  // 0: the text's size
    engine::Color3B textColor{255, 255, 255};
    engine::Color3B placeholderColor{127, 127, 127};
    engine::ui::EditBoxInputMode mode = engine::ui::EditBoxInputMode::SingleLine;
    // The keyboard's behaviour; `password` masks the text instead.
    engine::ui::EditBoxInputFlag flag = engine::ui::EditBoxInputFlag::Sensitive;
    bool password = false;
    // A nine-slice image stretched behind the box; "" none.
    std::string background;
};

// Makes the box as large as the panel and adds it there.
std::shared_ptr<engine::ui::EditBox> addInputBox(const std::shared_ptr<engine::ui::Widget>& panel,
                                                 const InputBoxStyle& style);

}  // namespace game
