// Text labels: TextLabel (a TrueType font, measured by the font metrics) and BitmapLabel (a
// glyph file). Their content sizes are exact and deterministic; see font_metrics.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_metrics.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A label in a TrueType font. It is a sprite whose texture rectangle covers the text.
// Content size: the measured text, or the dimensions when both are given; a width alone wraps
// the text at that width and keeps the measured height.
class TextLabel : public Sprite {
public:
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                             TextVAlignment vAlign = TextVAlignment::Top);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& fontName() const { return font_; }
    void setFontSize(float size);
    float fontSize() const { return size_; }
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment horizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment verticalAlignment() const { return vAlign_; }
    void setFontFillColor(Color3B color) { fill_ = color; }
    Color3B fontFillColor() const { return fill_; }

    // The lines as laid out (after wrapping) and where each starts inside the content
    // (lower-left corner of the line box, points).
    const TextMeasure& measured() const { return measure_; }
    std::vector<Vec2> lineOrigins() const;
    Vec2 lineOrigin(size_t line) const;  // one of them; the line must exist

    // What a render backend made of the text (its picture), kept on the label so it is made again
    // only when the text changes; the backend compares what it was made from.
    const std::shared_ptr<const void>& backendPicture() const { return backendPicture_; }
    void setBackendPicture(std::shared_ptr<const void> picture) { backendPicture_ = std::move(picture); }

    void describe(std::string& out) const override;

private:
    void relayout();

    std::shared_ptr<const void> backendPicture_;
    std::string text_;
    std::string font_;
    float size_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color3B fill_ = Color3B::WHITE;
    TextMeasure measure_;
};

// A glyph file (.fnt, our XML format): line height, the texture beside the file, and per code
// point the glyph's rectangle in the texture, its offset and advance.
class BitmapFont : public RefCounted {
public:
    struct Glyph {
        Rect rect;    // texture pixels, origin top-left
        Vec2 offset;  // of the glyph box from the pen position, points (y down from the line top)
        float advance = 0;
    };

    // Read once per file and kept. Null with a log line when the file is missing or malformed,
    // or its texture cannot be loaded.
    static BitmapFont* load(const std::string& fntFile);
    static void purgeCache();

    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    Texture2D* texture() const { return texture_.get(); }
    const Glyph* glyph(char32_t code) const;
    size_t glyphCount() const { return glyphs_.size(); }
    // Advance of a code point: its glyph's, or 0.6 x line height when the font lacks it.
    float advance(char32_t code) const;
    const std::string& file() const { return file_; }

private:
    float lineHeight_ = 0;
    float base_ = 0;
    RefPtr<Texture2D> texture_;
    std::map<char32_t, Glyph> glyphs_;
    std::string file_;
};

// A label drawn with a bitmap font. Content size: the widest line's advances by the number of
// lines times the line height; with a width, the text wraps like a TextLabel's.
class BitmapLabel : public Node, public RgbaNode {
public:
    static BitmapLabel* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment hAlign = TextHAlignment::Left);

    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextHAlignment hAlign);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    std::string fntFile() const { return font_ ? font_->file() : std::string(); }
    BitmapFont* font() const { return font_.get(); }
    void setWidth(float width);
    float width() const { return width_; }
    void setAlignment(TextHAlignment a) { hAlign_ = a; }
    TextHAlignment alignment() const { return hAlign_; }
    // Code points of the text that the font has no glyph for (deduplicated, in order).
    const std::vector<char32_t>& missingGlyphs() const { return missing_; }
    const std::vector<TextLine>& lines() const { return lines_; }

    void describe(std::string& out) const override;

    BitmapLabel();

private:
    void relayout();

    std::string text_;
    RefPtr<BitmapFont> font_;
    float width_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    std::vector<char32_t> missing_;
    std::vector<TextLine> lines_;
};

}  // namespace engine
