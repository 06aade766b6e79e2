/*
 * Measures label text and reports the result as the widget's natural size. For TTF labels, changes
 * to the string, font or area go through relayout(), which wraps the text, stores lines with their
 * widths, then sets the size; colour, alignment and outline changes only bump the revision. Bitmap
 * labels break at newlines alone and need no wrap width.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Assets.h"
#include "engine/ui/BMFont.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

// --- Text

Text::Text() {
    // The qualified call skips this class's override, which would lay out once more before the
    // relayout() below.
    Widget::ignoreContentAdaptWithSize(true);
    relayout();
}

// Fields are written directly so the text is laid out once with all three values, not once per
// setter.
std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto t = std::make_shared<Text>();
    t->font_ = fontName;
    t->fontSize_ = fontSize;
    t->text_ = text;
    t->relayout();
    return t;
}

void Text::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

std::size_t Text::getStringLength() const { return utf8::length(text_); }

void Text::setFontName(const std::string& name) {
    if (name == font_) return;
    font_ = name;
    relayout();
}

void Text::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Text::setTextColor(Color4B color) {
    textColor_ = color;
    bumpRevision();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    bumpRevision();
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    bumpRevision();
}

void Text::setTextAreaSize(Size size) {
    area_ = size;
    relayout();
}

void Text::enableOutline(Color4B color, float size) {
    outlineColor_ = color;
    // A negative size becomes 0, which isOutlineEnabled() reports as no outline.
    outlineSize_ = std::max(0.0f, size);
    bumpRevision();
}

void Text::disableOutline() {
    outlineSize_ = 0;
    bumpRevision();
}

// Fills lines_ and lineWidths_ in step, one width per line. Three lines with a skip of 24 measure
// 72 high, as wide as the widest. The natural size is left alone, so onSizeChanged() can call this
// without starting another size change.
void Text::layoutLines() {
    FontCache& fonts = FontCache::active();
    float wrapWidth = isIgnoreContentAdaptWithSize() ? area_.width : getCustomSize().width;
    lines_ = fonts.wrap(text_, font_, fontSize_, wrapWidth);
    lineWidths_.clear();
    float w = 0;
    for (const auto& l : lines_) {
        lineWidths_.push_back(fonts.lineWidth(l, font_, fontSize_));
        w = std::max(w, lineWidths_.back());
    }
    lineHeight_ = fonts.lineSkip(font_, fontSize_);
    textSize_ = {w, lineHeight_ * static_cast<float>(lines_.size())};
    bumpRevision();
}

void Text::relayout() {
    layoutLines();
    // Each axis is decided separately: an area of (200, 0) around text measuring 180 by 72 gives
    // 200 by 72.
    setNaturalSize(
        {area_.width > 0 ? area_.width : textSize_.width, area_.height > 0 ? area_.height : textSize_.height});
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    if (!isIgnoreContentAdaptWithSize()) layoutLines();  // a fixed box: wrap at its new width
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // The flag must change first, since layoutLines() reads it to choose between the area width
    // and the custom width.
    Widget::ignoreContentAdaptWithSize(ignore);
    relayout();
}

WidgetPtr Text::createCloneInstance() const { return std::make_shared<Text>(); }

void Text::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const Text&>(from);
    text_ = o.text_;
    font_ = o.font_;
    fontSize_ = o.fontSize_;
    textColor_ = o.textColor_;
    hAlign_ = o.hAlign_;
    vAlign_ = o.vAlign_;
    area_ = o.area_;
    outlineColor_ = o.outlineColor_;
    outlineSize_ = o.outlineSize_;
    // The layout results are copied along with their inputs, so the lines match without wrapping
    // again.
    lines_ = o.lines_;
    lineWidths_ = o.lineWidths_;
    lineHeight_ = o.lineHeight_;
    textSize_ = o.textSize_;
}

// --- TextBMFont

TextBMFont::TextBMFont() {
    Widget::ignoreContentAdaptWithSize(true);
    relayout();
}

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = std::make_shared<TextBMFont>();
    // Set before setFntFile(), whose relayout() then measures the text with its font in a single
    // pass.
    t->text_ = text;
    t->setFntFile(fntFile);
    return t;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fnt_ = fntFile;
    data_ = fntFile.empty() ? nullptr : Assets::active().bmFont(fntFile);
    relayout();
}

void TextBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Each pass counts a line before testing for the end, so empty text is one line high and a
// trailing newline adds an empty line. Without font data "ab\nc" measures 40 by 64: two characters
// of 20 across, two lines of 32 down.
void TextBMFont::relayout() {
    float w = 0;
    int lines = 0;
    for (std::size_t start = 0;;) {
        std::size_t nl = text_.find('\n', start);
        std::string_view line = std::string_view(text_).substr(start, nl == std::string::npos ? nl : nl - start);
        w = std::max(w, data_ ? data_->lineWidth(line) : kNominalCharWidth * static_cast<float>(utf8::length(line)));
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    textSize_ = {w, static_cast<float>(lines) * (data_ ? data_->lineHeight : kNominalLineHeight)};
    bumpRevision();
    setNaturalSize(textSize_);
}

void TextBMFont::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // The measured size never depends on the box, so switching back to adapting just restores it
    // without measuring again.
    if (ignore) setNaturalSize(textSize_);
}

WidgetPtr TextBMFont::createCloneInstance() const { return std::make_shared<TextBMFont>(); }

void TextBMFont::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const TextBMFont&>(from);
    text_ = o.text_;
    fnt_ = o.fnt_;
    // The font data is shared with the source, not loaded again.
    data_ = o.data_;
    textSize_ = o.textSize_;
}

}  // namespace engine::ui
