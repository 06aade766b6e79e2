#pragma once
// Editable text: `TextField` (a bare line of text) and `EditBox` (a boxed
// field with keyboard settings). Both keep their text as UTF-8, count the
// maximum length in code points, and take keyboard input from the platform
// through the `ime` functions below while attached (a tap on the field
// attaches it; attaching another field or tapping elsewhere detaches it).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    // Inserts at the caret; "\n" ends the input as the return key does.
    virtual void insertText(std::string_view text) = 0;
    // Removes the code point before the caret.
    virtual void deleteBackward() = 0;
    virtual void sendReturn() = 0;
    virtual bool attachWithIME() = 0;
    virtual void detachWithIME() = 0;
};

// Keyboard focus, one field at a time, for the platform to feed.
namespace ime {
// The attached field, or null.
WidgetPtr attached();
TextInputTarget* attachedTarget();
// Each returns false when no field is attached.
bool insertText(std::string_view text);
bool deleteBackward();
bool sendReturn();
void detach();
}  // namespace ime

// The text, caret and length limit shared by both fields.
class EditableText {
public:
    const std::string& text() const { return text_; }
    // Cut to the limit; the caret goes to the end.
    void set(std::string_view text);
    // What was actually inserted (may be cut or empty).
    std::string insert(std::string_view text);
    bool deleteBackward();
    std::size_t length() const;
    std::size_t caret() const { return caret_; }
    void setCaret(std::size_t caret);
    // <= 0: no limit.
    void setMaxLength(int max);
    int maxLength() const { return max_; }
    // The text with every code point replaced by `mask`.
    std::string masked(std::string_view mask) const;

private:
    std::string text_;
    std::size_t caret_ = 0;  // in code points
    int max_ = 0;
};

// What both fields share: the edit model, keyboard focus, placeholder, font
// and alignment, and the edits the keyboard sends. A field says through the
// hooks below which of its events an edit fires and how its text is masked.
class TextInput : public Widget, public TextInputTarget {
public:
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }

    // What to draw: the masked or plain text; the placeholder when empty.
    std::string getDisplayedText() const;
    bool isShowingPlaceholder() const { return edit_.text().empty(); }
    std::size_t getCaretPosition() const { return edit_.caret(); }
    void setCaretPosition(std::size_t caret);
    bool isAttached() const;

    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void sendReturn() override { detachWithIME(); }
    bool attachWithIME() override;
    void detachWithIME() override;

protected:
    enum class InputEvent { Attach, Detach, Insert, Delete };

    TextInput() { touchEnabled_ = true; }
    // Reports an edit or a focus change as the field's own event.
    virtual void onInput(InputEvent event) = 0;
    // What the field draws changed; a field sized to its text re-measures.
    virtual void contentChanged() { bumpRevision(); }
    // Drawn once per code point instead of the text; "" shows the text.
    virtual std::string_view displayMask() const = 0;

    void releaseUpEvent() override;  // a tap attaches the field
    void copySpecialProperties(const Widget& from) override;

    EditableText edit_;

private:
    std::string placeholder_;
    std::string font_;
    float fontSize_ = Text::kDefaultFontSize;
    TextHAlignment hAlign_ = TextHAlignment::Left;
};

enum class TextFieldEventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

class TextField : public TextInput {
public:
    using Callback = std::function<void(TextField&, TextFieldEventType)>;

    TextField();  // takes touches; sized to its text until given a size
    static std::shared_ptr<TextField> create(const std::string& placeholder = "", const std::string& fontName = "",
                                             float fontSize = Text::kDefaultFontSize);
    std::string_view typeName() const override { return "TextField"; }

    void setString(const std::string& text);
    const std::string& getString() const { return edit_.text(); }
    std::size_t getStringLength() const { return edit_.length(); }
    void setPlaceHolderColor(Color4B color);
    Color4B getPlaceHolderColor() const { return placeholderColor_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }
    // The mask drawn for each character, "*" by default.
    void setPasswordStyleText(const std::string& mask);
    const std::string& getPasswordStyleText() const { return mask_; }

    void addEventListener(Callback callback) { listener_ = std::move(callback); }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void onInput(InputEvent event) override;
    void contentChanged() override;
    std::string_view displayMask() const override { return password_ ? std::string_view(mask_) : ""; }
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    Color4B placeholderColor_{127, 127, 127, 255};
    Color4B textColor_{255, 255, 255, 255};
    TextVAlignment vAlign_ = TextVAlignment::Center;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool password_ = false;
    std::string mask_ = "*";
    Callback listener_;
};

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag {
    Sensitive,
    Password,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters,
    LowercaseAllCharacters
};
enum class EditBoxReturnType { Default, Done, Send, Search, Go, Next };
enum class EditBoxEventType { Began, Changed, Ended, Return };

// The keyboard settings (mode, flag, return type) are for the platform's
// keyboard; the field itself applies only the password mask and the limit.
class EditBox : public TextInput {
public:
    using Callback = std::function<void(EditBox&, EditBoxEventType)>;

    EditBox();  // takes touches
    // The background is a nine-slice image stretched to the size.
    static std::shared_ptr<EditBox> create(Size size, const std::string& background = "");
    std::string_view typeName() const override { return "EditBox"; }

    void setText(const std::string& text);
    const std::string& getText() const { return edit_.text(); }

    void setFont(const std::string& name, float size);
    void setFontColor(Color4B color);
    void setFontColor(Color3B color) { setFontColor(Color4B{color.r, color.g, color.b, 255}); }
    Color4B getFontColor() const { return fontColor_; }
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontName(const std::string& name);
    const std::string& getPlaceholderFontName() const { return placeholderFont_; }
    void setPlaceholderFontSize(float size);
    float getPlaceholderFontSize() const { return placeholderFontSize_; }
    void setPlaceholderFontColor(Color4B color);
    void setPlaceholderFontColor(Color3B color) { setPlaceholderFontColor(Color4B{color.r, color.g, color.b, 255}); }
    Color4B getPlaceholderFontColor() const { return placeholderColor_; }

    // In code points; <= 0: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return edit_.maxLength(); }
    void setInputMode(EditBoxInputMode mode);
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(EditBoxReturnType type);
    EditBoxReturnType getReturnType() const { return returnType_; }

    void setBackgroundImage(const std::string& path);
    const std::string& getBackgroundImage() const { return background_; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return capInsets_; }

    void openKeyboard() { attachWithIME(); }
    void closeKeyboard() { detachWithIME(); }

    void addEventListener(Callback callback) { listener_ = std::move(callback); }

protected:
    // Detaching (also by the return key) ends the editing: Ended, then Return.
    void onInput(InputEvent event) override;
    std::string_view displayMask() const override;
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    void fire(EditBoxEventType type);

    Color4B fontColor_{255, 255, 255, 255};
    std::string placeholderFont_;
    float placeholderFontSize_ = Text::kDefaultFontSize;
    Color4B placeholderColor_{127, 127, 127, 255};
    EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::Sensitive;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    std::string background_;
    Rect capInsets_;
    Callback listener_;
};

}  // namespace engine::ui
