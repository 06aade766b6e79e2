#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

std::weak_ptr<Widget>& focus() {
    static std::weak_ptr<Widget> f;
    return f;
}

WidgetPtr selfOf(Widget& w) { return std::dynamic_pointer_cast<Widget>(w.weak_from_this().lock()); }

// Valid UTF-8 without line breaks (malformed bytes become U+FFFD); `ended`
// tells whether the input held a line break, which ends the editing.
std::string cleanInput(std::string_view text, bool& ended) {
    ended = false;
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::next(text, pos);
        if (cp == '\n') {
            ended = true;
            break;
        }
        if (cp == '\r') continue;
        utf8::append(out, cp);
    }
    return out;
}

}  // namespace

// --- ime

namespace ime {

WidgetPtr attached() { return focus().lock(); }

TextInputTarget* attachedTarget() { return dynamic_cast<TextInputTarget*>(focus().lock().get()); }

bool insertText(std::string_view text) {
    WidgetPtr keep = attached();  // the field stays alive while its events run
    auto* t = dynamic_cast<TextInputTarget*>(keep.get());
    if (!t) return false;
    t->insertText(text);
    return true;
}

bool deleteBackward() {
    WidgetPtr keep = attached();
    auto* t = dynamic_cast<TextInputTarget*>(keep.get());
    if (!t) return false;
    t->deleteBackward();
    return true;
}

bool sendReturn() {
    WidgetPtr keep = attached();
    auto* t = dynamic_cast<TextInputTarget*>(keep.get());
    if (!t) return false;
    t->sendReturn();
    return true;
}

void detach() {
    WidgetPtr keep = attached();
    if (auto* t = dynamic_cast<TextInputTarget*>(keep.get())) t->detachWithIME();
    focus().reset();
}

}  // namespace ime

// --- EditableText

void EditableText::set(std::string_view text) {
    std::string clean;
    for (std::size_t pos = 0; pos < text.size();) utf8::append(clean, utf8::next(text, pos));
    if (max_ > 0) clean = std::string(utf8::prefix(clean, static_cast<std::size_t>(max_)));
    text_ = std::move(clean);
    caret_ = length();
}

std::string EditableText::insert(std::string_view text) {
    std::size_t len = length();
    std::size_t room = max_ > 0 ? (len >= static_cast<std::size_t>(max_) ? 0 : static_cast<std::size_t>(max_) - len)
                                : std::string::npos;
    std::string piece;
    std::size_t added = 0;
    for (std::size_t pos = 0; pos < text.size() && added < room; ++added) utf8::append(piece, utf8::next(text, pos));
    if (piece.empty()) return piece;
    text_.insert(utf8::offsetOf(text_, caret_), piece);
    caret_ += added;
    return piece;
}

bool EditableText::deleteBackward() {
    if (caret_ == 0 || text_.empty()) return false;
    std::size_t from = utf8::offsetOf(text_, caret_ - 1);
    std::size_t to = utf8::offsetOf(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
    return true;
}

std::size_t EditableText::length() const { return utf8::length(text_); }

void EditableText::setCaret(std::size_t caret) { caret_ = std::min(caret, length()); }

void EditableText::setMaxLength(int max) {
    max_ = max;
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

// --- TextField

TextField::TextField() {
    touchEnabled_ = true;
    Widget::ignoreContentAdaptWithSize(true);
    changed();
}

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize) {
    auto f = std::make_shared<TextField>();
    f->placeholder_ = placeholder;
    f->font_ = fontName;
    f->fontSize_ = fontSize;
    f->changed();
    return f;
}

void TextField::changed() {
    bumpRevision();
    std::string shown = isShowingPlaceholder() ? placeholder_ : getDisplayedText();
    setNaturalSize(FontCache::active().measure(shown, font_, fontSize_));
}

void TextField::fire(TextFieldEventType type) {
    if (!listener_) return;
    auto callback = listener_;
    callback(*this, type);
}

void TextField::setString(const std::string& text) {
    edit_.set(text);
    changed();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    changed();
}

void TextField::setPlaceHolderColor(Color4B color) {
    placeholderColor_ = color;
    bumpRevision();
}

void TextField::setTextColor(Color4B color) {
    textColor_ = color;
    bumpRevision();
}

void TextField::setFontName(const std::string& name) {
    font_ = name;
    changed();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    changed();
}

void TextField::setTextHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    bumpRevision();
}

void TextField::setTextVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    bumpRevision();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    edit_.setMaxLength(enabled ? maxLength_ : 0);
    changed();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length;
    edit_.setMaxLength(maxLengthEnabled_ ? length : 0);
    changed();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    changed();
}

void TextField::setPasswordStyleText(const std::string& mask) {
    mask_ = mask.empty() ? "*" : std::string(utf8::prefix(mask, 1));
    changed();
}

std::string TextField::getDisplayedText() const {
    if (isShowingPlaceholder()) return placeholder_;
    return password_ ? edit_.masked(mask_) : edit_.text();
}

void TextField::setCaretPosition(std::size_t caret) {
    edit_.setCaret(caret);
    bumpRevision();
}

bool TextField::isAttached() const { return focus().lock().get() == this; }

void TextField::insertText(std::string_view text) {
    bool ended = false;
    std::string clean = cleanInput(text, ended);
    if (!edit_.insert(clean).empty()) {
        changed();
        fire(TextFieldEventType::InsertText);
    }
    if (ended) sendReturn();
}

void TextField::deleteBackward() {
    if (!edit_.deleteBackward()) return;
    changed();
    fire(TextFieldEventType::DeleteBackward);
}

bool TextField::attachWithIME() {
    WidgetPtr self = selfOf(*this);
    if (!self) return false;
    if (isAttached()) return true;
    ime::detach();
    focus() = self;
    bumpRevision();
    fire(TextFieldEventType::AttachWithIME);
    return true;
}

void TextField::detachWithIME() {
    if (!isAttached()) return;
    focus().reset();
    bumpRevision();
    fire(TextFieldEventType::DetachWithIME);
}

void TextField::releaseUpEvent() {
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) changed();
}

WidgetPtr TextField::createCloneInstance() const { return std::make_shared<TextField>(); }

void TextField::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const TextField&>(from);
    edit_ = o.edit_;
    placeholder_ = o.placeholder_;
    placeholderColor_ = o.placeholderColor_;
    textColor_ = o.textColor_;
    font_ = o.font_;
    fontSize_ = o.fontSize_;
    hAlign_ = o.hAlign_;
    vAlign_ = o.vAlign_;
    maxLengthEnabled_ = o.maxLengthEnabled_;
    maxLength_ = o.maxLength_;
    password_ = o.password_;
    mask_ = o.mask_;
}

// --- EditBox

EditBox::EditBox() {
    touchEnabled_ = true;
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& background) {
    auto e = std::make_shared<EditBox>();
    e->setContentSize(size);
    e->setBackgroundImage(background);
    return e;
}

void EditBox::fire(EditBoxEventType type) {
    if (!listener_) return;
    auto callback = listener_;
    callback(*this, type);
}

void EditBox::setText(const std::string& text) {
    edit_.set(text);
    bumpRevision();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    bumpRevision();
}

void EditBox::setFont(const std::string& name, float size) {
    font_ = name;
    fontSize_ = size;
    bumpRevision();
}

void EditBox::setFontName(const std::string& name) {
    font_ = name;
    bumpRevision();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    bumpRevision();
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
    edit_.setMaxLength(length);
    bumpRevision();
}

void EditBox::setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    bumpRevision();
}

void EditBox::setReturnType(EditBoxReturnType type) { returnType_ = type; }

void EditBox::setTextHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    bumpRevision();
}

void EditBox::setBackgroundImage(const std::string& path) {
    background_ = path;
    bumpRevision();
}

void EditBox::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

std::string EditBox::getDisplayedText() const {
    if (isShowingPlaceholder()) return placeholder_;
    return inputFlag_ == EditBoxInputFlag::Password ? edit_.masked("\xE2\x97\x8F") /* ● */ : edit_.text();
}

void EditBox::setCaretPosition(std::size_t caret) {
    edit_.setCaret(caret);
    bumpRevision();
}

bool EditBox::isAttached() const { return focus().lock().get() == this; }

void EditBox::insertText(std::string_view text) {
    bool ended = false;
    std::string clean = cleanInput(text, ended);
    if (!edit_.insert(clean).empty()) {
        bumpRevision();
        fire(EditBoxEventType::Changed);
    }
    if (ended) sendReturn();
}

void EditBox::deleteBackward() {
    if (!edit_.deleteBackward()) return;
    bumpRevision();
    fire(EditBoxEventType::Changed);
}

bool EditBox::attachWithIME() {
    WidgetPtr self = selfOf(*this);
    if (!self) return false;
    if (isAttached()) return true;
    ime::detach();
    focus() = self;
    bumpRevision();
    fire(EditBoxEventType::Began);
    return true;
}

void EditBox::detachWithIME() {
    if (!isAttached()) return;
    focus().reset();
    bumpRevision();
    fire(EditBoxEventType::Ended);
    fire(EditBoxEventType::Return);
}

void EditBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    attachWithIME();
}

WidgetPtr EditBox::createCloneInstance() const { return std::make_shared<EditBox>(); }

void EditBox::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const EditBox&>(from);
    edit_ = o.edit_;
    placeholder_ = o.placeholder_;
    font_ = o.font_;
    fontSize_ = o.fontSize_;
    fontColor_ = o.fontColor_;
    placeholderFont_ = o.placeholderFont_;
    placeholderFontSize_ = o.placeholderFontSize_;
    placeholderColor_ = o.placeholderColor_;
    inputMode_ = o.inputMode_;
    inputFlag_ = o.inputFlag_;
    returnType_ = o.returnType_;
    hAlign_ = o.hAlign_;
    background_ = o.background_;
    capInsets_ = o.capInsets_;
}

}  // namespace engine::ui
