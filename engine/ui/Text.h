#pragma once
// Labels. `Text` draws a TTF font; `TextBMFont` a bitmap font (.fnt).
//
// Text sizes itself to its measured text while adapting to its content. A
// text area (or an explicit content size) fixes the box instead: the text
// wraps at its width, and a zero area height means "as tall as the lines".

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

struct BMFontData;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 20;

    Text();
    // An empty font name is the game face.
    static std::shared_ptr<Text> create(const std::string& text = "", const std::string& fontName = "",
                                        float fontSize = kDefaultFontSize);
    std::string_view typeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // In code points.
    std::size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The text's own colour; the node colour tints it further.
    void setTextColor(Color4B color);
    // An opaque colour.
    void setTextColor(Color3B color) { setTextColor(Color4B{color.r, color.g, color.b, 255}); }
    Color4B getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }
    // (0, 0) = size to the text.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return area_; }

    void enableOutline(Color4B color, float size = 1);
    void disableOutline();
    bool isOutlineEnabled() const { return outlineSize_ > 0; }
    Color4B getOutlineColor() const { return outlineColor_; }
    float getOutlineSize() const { return outlineSize_; }

    // The laid-out lines, top first, with their measured widths.
    const std::vector<std::string>& getLines() const { return lines_; }
    const std::vector<float>& getLineWidths() const { return lineWidths_; }
    float getLineHeight() const { return lineHeight_; }
    // The measured size of the laid-out text (independent of a fixed box).
    Size getAutoRenderSize() const { return textSize_; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;
    void onSizeChanged() override;

private:
    void relayout();
    void layoutLines();

    std::string text_;
    std::string font_;
    float fontSize_ = kDefaultFontSize;
    Color4B textColor_{255, 255, 255, 255};
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Size area_;
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineSize_ = 0;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    Size textSize_;
};

class TextBMFont : public Widget {
public:
    // Without a readable .fnt file, characters measure this much.
    static constexpr float kNominalCharWidth = 20;
    static constexpr float kNominalLineHeight = 32;

    TextBMFont();
    static std::shared_ptr<TextBMFont> create(const std::string& text = "", const std::string& fntFile = "");
    std::string_view typeName() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fnt_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Null when the .fnt file is missing or unreadable.
    const std::shared_ptr<const BMFontData>& getFontData() const { return data_; }
    Size getAutoRenderSize() const { return textSize_; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    void relayout();

    std::string text_;
    std::string fnt_;
    std::shared_ptr<const BMFontData> data_;
    Size textSize_;
};

}  // namespace engine::ui
