#pragma once
// Rich text: runs of text, images and custom nodes laid out in lines.
//
// Adapting to its content (the default) it is one line per "\n" or new-line
// element, as wide as its widest line. With a content size (or
// ignoreContentAdaptWithSize(false) and a width) it wraps at that width: at
// spaces, around wide (CJK, full-width) characters, and inside a word longer
// than a whole line. formatText() lays the elements out; afterwards the
// content size is (wrap width or widest line, total height) and getRuns()
// holds what to draw. A line is as tall as the line skip of its largest font
// (or its tallest image or node); items sit on the line's bottom.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class RichElementType { Text, Image, CustomNode, NewLine };

class RichElement {
public:
    virtual ~RichElement() = default;
    RichElementType getType() const { return type_; }
    int getTag() const { return tag_; }
    Color3B getColor() const { return color_; }
    std::uint8_t getOpacity() const { return opacity_; }

protected:
    RichElement(RichElementType type, int tag, Color3B color, std::uint8_t opacity)
        : type_(type), tag_(tag), color_(color), opacity_(opacity) {}

private:
    RichElementType type_;
    int tag_;
    Color3B color_;
    std::uint8_t opacity_;
};
using RichElementPtr = std::shared_ptr<RichElement>;

class RichElementText : public RichElement {
public:
    RichElementText(int tag, Color3B color, std::uint8_t opacity, std::string text, std::string fontName,
                    float fontSize)
        : RichElement(RichElementType::Text, tag, color, opacity),
          text_(std::move(text)),
          font_(std::move(fontName)),
          size_(fontSize) {}
    static std::shared_ptr<RichElementText> create(int tag, Color3B color, std::uint8_t opacity, std::string text,
                                                   std::string fontName, float fontSize) {
        return std::make_shared<RichElementText>(tag, color, opacity, std::move(text), std::move(fontName), fontSize);
    }
    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return size_; }

private:
    std::string text_;
    std::string font_;
    float size_;
};

class RichElementImage : public RichElement {
public:
    RichElementImage(int tag, Color3B color, std::uint8_t opacity, std::string path)
        : RichElement(RichElementType::Image, tag, color, opacity), path_(std::move(path)) {}
    static std::shared_ptr<RichElementImage> create(int tag, Color3B color, std::uint8_t opacity, std::string path) {
        return std::make_shared<RichElementImage>(tag, color, opacity, std::move(path));
    }
    const std::string& getFilePath() const { return path_; }

private:
    std::string path_;
};

// The node becomes a child of the rich text, placed at its slot.
class RichElementCustomNode : public RichElement {
public:
    RichElementCustomNode(int tag, Color3B color, std::uint8_t opacity, NodePtr node)
        : RichElement(RichElementType::CustomNode, tag, color, opacity), node_(std::move(node)) {}
    static std::shared_ptr<RichElementCustomNode> create(int tag, Color3B color, std::uint8_t opacity, NodePtr node) {
        return std::make_shared<RichElementCustomNode>(tag, color, opacity, std::move(node));
    }
    const NodePtr& getNode() const { return node_; }

private:
    NodePtr node_;
};

class RichElementNewLine : public RichElement {
public:
    RichElementNewLine(int tag, Color3B color, std::uint8_t opacity)
        : RichElement(RichElementType::NewLine, tag, color, opacity) {}
    static std::shared_ptr<RichElementNewLine> create(int tag = 0, Color3B color = {}, std::uint8_t opacity = 255) {
        return std::make_shared<RichElementNewLine>(tag, color, opacity);
    }
};

// One laid-out piece, in the rich text's own coordinates.
struct RichRun {
    RichElementType kind = RichElementType::Text;
    std::size_t element = 0;  // index in getElements()
    std::size_t line = 0;     // 0 = top line
    int tag = 0;
    Color3B color;
    std::uint8_t opacity = 255;
    std::string text;  // Text
    std::string fontName;
    float fontSize = 0;
    std::string imagePath;  // Image ("" when not found: nothing to draw)
    NodePtr node;           // CustomNode
    Rect rect;              // bottom-left origin; a text run is one line skip tall
};

class RichText : public Widget {
public:
    RichText();
    static std::shared_ptr<RichText> create();
    std::string_view typeName() const override { return "RichText"; }

    void pushBackElement(const RichElementPtr& element);
    // An index past the end appends.
    void insertElement(const RichElementPtr& element, std::size_t index);
    void removeElement(std::size_t index);
    void removeElement(const RichElementPtr& element);
    void removeAllElements();
    const std::vector<RichElementPtr>& getElements() const { return elements_; }

    // Lays the elements out when anything changed since the last layout.
    void formatText();
    bool isFormatDirty() const { return dirty_; }
    // Laid-out runs and lines as of the last formatText().
    const std::vector<RichRun>& getRuns() const { return runs_; }
    std::size_t getLineCount() const { return lineCount_; }
    // Formats if needed; the laid-out size.
    Size getVirtualRendererSize();

    // Width = wrap width (0: no wrapping); the height is the text's after formatting.
    void setContentSize(Size size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;
    void copyClonedChildren(const Widget&) override {}

private:
    void detachNode(const RichElementPtr& element);

    std::vector<RichElementPtr> elements_;
    std::vector<RichRun> runs_;
    std::vector<NodePtr> placedNodes_;
    std::size_t lineCount_ = 0;
    bool dirty_ = true;
};

}  // namespace engine::ui
