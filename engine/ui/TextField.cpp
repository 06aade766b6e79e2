/*
 * Feeds keyboard input from the platform to the one focused field and reports the result to that
 * field's listener. The `ime` functions lock a shared weak pointer to the field and call its
 * TextInputTarget methods; TextInput then edits its EditableText and calls contentChanged() and
 * onInput(), which TextField and EditBox turn into their own sizing and events. Text or focus is
 * changed before the listener is called, so the listener sees the new state. Text is stored as
 * UTF-8 bytes, but caret, length and limit count code points, so edits convert them to byte
 * offsets first.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// The pointer is weak, so focus does not keep a field alive: a destroyed field simply stops being
// attached, without a Detach event.
std::weak_ptr<Widget>& focus() {
    static std::weak_ptr<Widget> f;
    return f;
}

// Null when no shared_ptr owns the widget, for instance while its constructor runs.
WidgetPtr selfOf(Widget& w) { return std::dynamic_pointer_cast<Widget>(w.weak_from_this().lock()); }

// Valid UTF-8 without line breaks (malformed bytes become U+FFFD); `ended`
// tells whether the input held a line break, which ends the editing.
std::string cleanInput(std::string_view text, bool& ended) {
    ended = false;
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::next(text, pos);
        if (cp == '\n') {
            // Whatever follows the first line break is dropped: "ab\ncd" gives "ab" with `ended`
            // true.
            ended = true;
            break;
        }
        // Skipping "\r" makes "ab\r\n" end the input once, at the "\n"; a lone "\r" does not end
        // it.
        if (cp == '\r') continue;
        utf8::append(out, cp);
    }
    return out;
}

// Runs `op` on the attached field, kept alive while its events run.
template <class Op>
bool withAttached(Op op) {
    WidgetPtr keep = ime::attached();
    auto* t = dynamic_cast<TextInputTarget*>(keep.get());
    if (!t) return false;
    op(*t);
    // True means a field received the call, not that its text changed: a delete with the caret at
    // 0 still returns true.
    return true;
}

}  // namespace

// --- ime

namespace ime {

WidgetPtr attached() { return focus().lock(); }

// The lock is released on return, so the raw pointer does not keep the field alive; hold
// attached() as well while using it.
TextInputTarget* attachedTarget() { return dynamic_cast<TextInputTarget*>(focus().lock().get()); }

bool insertText(std::string_view text) {
    return withAttached([&](TextInputTarget& t) { t.insertText(text); });
}

bool deleteBackward() {
    return withAttached([](TextInputTarget& t) { t.deleteBackward(); });
}

bool sendReturn() {
    return withAttached([](TextInputTarget& t) { t.sendReturn(); });
}

void detach() {
    // Holds the field until its Detach listener has returned, even if that listener drops the last
    // other reference.
    WidgetPtr keep = attached();
    // The field clears the focus itself; its listeners may then hand it to another field, which keeps it.
    if (auto* t = dynamic_cast<TextInputTarget*>(keep.get()))
        t->detachWithIME();
    else
        focus().reset();
}

}  // namespace ime

// --- EditableText

void EditableText::set(std::string_view text) {
    std::string clean;
    // Decoding and re-encoding each code point leaves valid UTF-8 for the cut below. Line breaks
    // are kept here, unlike in typed input.
    for (std::size_t pos = 0; pos < text.size();) utf8::append(clean, utf8::next(text, pos));
    if (max_ > 0) clean = std::string(utf8::prefix(clean, static_cast<std::size_t>(max_)));
    text_ = std::move(clean);
    caret_ = length();
}

std::string EditableText::insert(std::string_view text) {
    std::size_t len = length();
    // With a limit of 5 and 3 code points present, room is 2, so inserting "abcd" adds "ab" and
    // moves the caret by 2. The comparison comes first because the unsigned subtraction would wrap
    // if the text were longer than the limit.
    std::size_t room = max_ > 0 ? (len >= static_cast<std::size_t>(max_) ? 0 : static_cast<std::size_t>(max_) - len)
                                : std::string::npos;
    std::string piece;
    std::size_t added = 0;
    for (std::size_t pos = 0; pos < text.size() && added < room; ++added) utf8::append(piece, utf8::next(text, pos));
    if (piece.empty()) return piece;
    // The caret must be turned into a byte offset: in "éa" caret 1 is byte 2, as "é" takes two
    // bytes.
    text_.insert(utf8::offsetOf(text_, caret_), piece);
    caret_ += added;
    return piece;
}

bool EditableText::deleteBackward() {
    if (caret_ == 0 || text_.empty()) return false;
    // Both offsets are taken before the text changes. For "aé" with caret 2 they are 1 and 3, so
    // the two bytes of "é" go together.
    std::size_t from = utf8::offsetOf(text_, caret_ - 1);
    std::size_t to = utf8::offsetOf(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
    return true;
}

std::size_t EditableText::length() const { return utf8::length(text_); }

// A position past the end becomes the end, which keeps caret_ usable as an insert position.
void EditableText::setCaret(std::size_t caret) { caret_ = std::min(caret, length()); }

void EditableText::setMaxLength(int max) {
    max_ = max;
    // A lower limit cuts the text at once, and raising it later does not bring the rest back.
    // Unlike set(), the caret stays put unless it now lies past the end.
    if (max_ > 0 && length() > static_cast<std::size_t>(max_)) {
        text_ = std::string(utf8::prefix(text_, static_cast<std::size_t>(max_)));
        caret_ = std::min(caret_, length());
    }
}

std::string EditableText::masked(std::string_view mask) const {
    std::string out;
    for (std::size_t i = 0, n = length(); i < n; ++i) out += mask;
    return out;
}

// --- TextInput

void TextInput::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    contentChanged();
}

void TextInput::setFontName(const std::string& name) {
    font_ = name;
    contentChanged();
}

void TextInput::setFontSize(float size) {
    fontSize_ = size;
    contentChanged();
}

void TextInput::setTextHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    // Alignment does not enter the measured size, so a new revision is enough and contentChanged()
    // is not needed.
    bumpRevision();
}

std::string TextInput::getDisplayedText() const {
    // Tested before the mask, so a password field shows its placeholder in plain text.
    if (isShowingPlaceholder()) return placeholder_;
    std::string_view mask = displayMask();
    return mask.empty() ? edit_.text() : edit_.masked(mask);
}

void TextInput::setCaretPosition(std::size_t caret) {
    edit_.setCaret(caret);
    bumpRevision();
}

bool TextInput::isAttached() const { return focus().lock().get() == this; }

void TextInput::insertText(std::string_view text) {
    bool ended = false;
    std::string clean = cleanInput(text, ended);
    // Input that a full field rejects fires no Insert event, but a line break in it still ends the
    // editing below.
    if (!edit_.insert(clean).empty()) {
        contentChanged();
        onInput(InputEvent::Insert);
    }
    if (ended) sendReturn();
}

void TextInput::deleteBackward() {
    // Nothing before the caret means no event and no new revision.
    if (!edit_.deleteBackward()) return;
    contentChanged();
    onInput(InputEvent::Delete);
}

bool TextInput::attachWithIME() {
    WidgetPtr self = selfOf(*this);
    if (!self) return false;
    if (isAttached()) return true;
    // The previous field is detached while it still holds the focus, so its Detach event comes
    // before this field's Attach.
    ime::detach();
    focus() = self;
    bumpRevision();
    onInput(InputEvent::Attach);
    return true;
}

void TextInput::detachWithIME() {
    if (!isAttached()) return;
    // Focus is cleared before the event, so a listener that attaches another field is not undone
    // here. The check above makes a second detach do nothing.
    focus().reset();
    bumpRevision();
    onInput(InputEvent::Detach);
}

void TextInput::releaseUpEvent() {
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextInput::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const TextInput&>(from);
    // Copies text, caret and limit together. Focus is not copied, so attaching the source does not
    // attach the copy.
    edit_ = o.edit_;
    placeholder_ = o.placeholder_;
    font_ = o.font_;
    fontSize_ = o.fontSize_;
    hAlign_ = o.hAlign_;
}

// --- TextField

TextField::TextField() {
    // Calls the base version directly, because the override would measure the text once more
    // before contentChanged() does. The font cache must therefore work before a field is
    // constructed.
    Widget::ignoreContentAdaptWithSize(true);
    contentChanged();
}

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize) {
    auto f = std::make_shared<TextField>();
    f->setPlaceHolder(placeholder);
    f->setFontName(fontName);
    f->setFontSize(fontSize);
    return f;
}

void TextField::contentChanged() {
    bumpRevision();
    // Measures what is drawn: a password field is sized to its mask and an empty field to its
    // placeholder.
    setNaturalSize(FontCache::active().measure(getDisplayedText(), getFontName(), getFontSize()));
}

void TextField::onInput(InputEvent event) {
    if (!listener_) return;
    using E = TextFieldEventType;
    E type = event == InputEvent::Attach   ? E::AttachWithIME
             : event == InputEvent::Detach ? E::DetachWithIME
             : event == InputEvent::Insert ? E::InsertText
                                           : E::DeleteBackward;
    auto callback = listener_;  // the listener may replace itself
    callback(*this, type);
}

// Setting text from code fires no listener event; those come from onInput().
void TextField::setString(const std::string& text) {
    edit_.set(text);
    contentChanged();
}

void TextField::setPlaceHolderColor(Color4B color) {
    placeholderColor_ = color;
    bumpRevision();
}

void TextField::setTextColor(Color4B color) {
    textColor_ = color;
    bumpRevision();
}

void TextField::setTextVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    bumpRevision();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // maxLength_ survives while the limit is off. After setMaxLength(4) on a disabled limit
    // "abcdef" stays whole; enabling the limit then cuts it to "abcd".
    edit_.setMaxLength(enabled ? maxLength_ : 0);
    contentChanged();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length;
    edit_.setMaxLength(maxLengthEnabled_ ? length : 0);
    contentChanged();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    contentChanged();
}

void TextField::setPasswordStyleText(const std::string& mask) {
    // Keeps one code point, so "ab" masks with "a". The mask must not be empty, since an empty
    // displayMask() shows the real text.
    mask_ = mask.empty() ? "*" : std::string(utf8::prefix(mask, 1));
    contentChanged();
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Catches up on the natural size; switching to a fixed size needs no measuring.
    if (ignore) contentChanged();
}

WidgetPtr TextField::createCloneInstance() const { return std::make_shared<TextField>(); }

void TextField::copySpecialProperties(const Widget& from) {
    TextInput::copySpecialProperties(from);
    auto& o = static_cast<const TextField&>(from);
    placeholderColor_ = o.placeholderColor_;
    textColor_ = o.textColor_;
    vAlign_ = o.vAlign_;
    // The limit in force already came with edit_, so these settings are copied without calling
    // setMaxLength().
    maxLengthEnabled_ = o.maxLengthEnabled_;
    maxLength_ = o.maxLength_;
    password_ = o.password_;
    mask_ = o.mask_;
}

// --- EditBox

EditBox::EditBox() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& background) {
    auto e = std::make_shared<EditBox>();
    e->setContentSize(size);
    e->setBackgroundImage(background);
    return e;
}

void EditBox::fire(EditBoxEventType type) {
    if (!listener_) return;
    // Calling a copy keeps the running function alive if the listener replaces itself.
    auto callback = listener_;
    callback(*this, type);
}

void EditBox::onInput(InputEvent event) {
    switch (event) {
        case InputEvent::Attach:
            return fire(EditBoxEventType::Began);
        case InputEvent::Insert:
        case InputEvent::Delete:
            return fire(EditBoxEventType::Changed);
        case InputEvent::Detach:
            fire(EditBoxEventType::Ended);
            // fire() reads listener_ again, so a listener replaced during Ended does not get this
            // Return; the new one does.
            fire(EditBoxEventType::Return);
            return;
    }
}

std::string_view EditBox::displayMask() const {
    // Both literals live for the whole program, so the returned view stays valid.
    return inputFlag_ == EditBoxInputFlag::Password ? "\xE2\x97\x8F" /* ● */ : "";
}

void EditBox::setText(const std::string& text) {
    edit_.set(text);
    // EditBox keeps the base contentChanged(), which raises the revision without measuring, so the
    // box keeps its given size.
    contentChanged();
}

void EditBox::setFont(const std::string& name, float size) {
    setFontName(name);
    setFontSize(size);
}

void EditBox::setFontColor(Color4B color) {
    fontColor_ = color;
    bumpRevision();
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    placeholderFont_ = name;
    placeholderFontSize_ = size;
    bumpRevision();
}

void EditBox::setPlaceholderFontName(const std::string& name) {
    placeholderFont_ = name;
    bumpRevision();
}

void EditBox::setPlaceholderFontSize(float size) {
    placeholderFontSize_ = size;
    bumpRevision();
}

void EditBox::setPlaceholderFontColor(Color4B color) {
    placeholderColor_ = color;
    bumpRevision();
}

void EditBox::setMaxLength(int length) {
    // Unlike TextField there is no separate switch: edit_ holds the one copy of the limit, and
    // getMaxLength() reads it back.
    edit_.setMaxLength(length);
    contentChanged();
}

// The mode is for the keyboard and changes nothing drawn, so the revision stays.
void EditBox::setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    // Needed because switching to or from Password changes the displayed text.
    bumpRevision();
}

void EditBox::setReturnType(EditBoxReturnType type) { returnType_ = type; }

void EditBox::setBackgroundImage(const std::string& path) {
    background_ = path;
    bumpRevision();
}

void EditBox::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

WidgetPtr EditBox::createCloneInstance() const { return std::make_shared<EditBox>(); }

void EditBox::copySpecialProperties(const Widget& from) {
    // Copies the shared part, including the text and its limit; the lines below add EditBox's own
    // settings, without listener_.
    TextInput::copySpecialProperties(from);
    auto& o = static_cast<const EditBox&>(from);
    fontColor_ = o.fontColor_;
    placeholderFont_ = o.placeholderFont_;
    placeholderFontSize_ = o.placeholderFontSize_;
    placeholderColor_ = o.placeholderColor_;
    inputMode_ = o.inputMode_;
    inputFlag_ = o.inputFlag_;
    returnType_ = o.returnType_;
    background_ = o.background_;
    capInsets_ = o.capInsets_;
}

}  // namespace engine::ui
