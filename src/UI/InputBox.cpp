/*
 * Builds an edit box from a style, gives it the panel's size and hands it back already added to
 * the panel. Its lower-left corner sits on the panel's, so the two cover the same area.
 */
#include "src/UI/InputBox.h"

#include "src/Config.h"
#include "src/Functions.h"

namespace game {

std::shared_ptr<engine::ui::EditBox> addInputBox(const std::shared_ptr<engine::ui::Widget>& panel,
                                                 const InputBoxStyle& style) {
    auto box = engine::ui::EditBox::create(panel->getContentSize(), style.background);
    box->setName(style.name);
    box->setAnchorPoint({0, 0});
    box->setPosition(0, 0);
    box->setFont(Config::font, style.fontSize);
    // A placeholder size of 0 or below takes the text's size: with 25 and 0, both are 25.
    box->setPlaceholderFont(Config::font, style.placeholderFontSize > 0 ? style.placeholderFontSize : style.fontSize);
    box->setFontColor(style.textColor);
    box->setPlaceholderFontColor(style.placeholderColor);
    box->setPlaceHolder(style.placeholder);
    box->setMaxLength(style.maxLength);
    box->setInputMode(style.mode);
    box->setInputFlag(style.password ? engine::ui::EditBoxInputFlag::Password : style.flag);
    box->setReturnType(engine::ui::EditBoxReturnType::Done);
    panel->addChild(box);
    return box;
}

}  // namespace game
