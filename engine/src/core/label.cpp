/*
 * Text labels in two kinds, one measured with the installed font metrics and one with a bitmap
 * font read from XML. Setters that affect the layout store the new value and call relayout(),
 * which measures the text again through FontMetrics::measureInto and sets the node's size. Bitmap
 * fonts are parsed, checked against their texture and kept in a shared cache; a font that fails
 * any check is logged and not cached. BitmapLabel feeds its font's advances to the common wrapping
 * code through a small adapter, so both kinds break lines alike.
 */
#include "engine/label.h"

#include <algorithm>
#include <cstdlib>

#include <rapidxml.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/xml_text.h"

namespace engine {

namespace {

constexpr const char* kTag = "label";

// Measures with a bitmap font's advances and line height, so wrapping follows TextLabel's rules.
class BitmapFontMetrics final : public FontMetrics {
public:
    // Keeps a reference, so the font must outlive the adapter; relayout() builds one on the stack
    // for a single measurement. Font name and size are ignored, since the glyph data has fixed
    // dimensions.
    explicit BitmapFontMetrics(const BitmapFont& font) : font_(font) {}
    float advance(char32_t cp, const std::string&, float) const override { return font_.advance(cp); }
    float lineHeight(const std::string&, float) const override { return font_.lineHeight(); }

private:
    const BitmapFont& font_;
};

// Keyed by the name the caller asked for, not by the resolved path, so two spellings of one file
// load two fonts. The RefPtr keeps a font alive while no label uses it.
std::map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

}  // namespace

// --- TextLabel ---

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new TextLabel();
    // Until manage() is called the label belongs to this function, so a failed init deletes it
    // directly.
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        delete l;
        return nullptr;
    }
    return manage(l);
}

bool TextLabel::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                               Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Sprite::init()) return false;
    if (!(fontSize > 0)) {  // also NaN
        logTagged(LogLevel::Error, kTag, "TextLabel: font size %g is not positive",
                  static_cast<double>(fontSize));
        return false;
    }
    text_ = text;
    font_ = fontName;
    size_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return true;
}

void TextLabel::setString(const std::string& text) {
    // Unchanged text skips the measurement, which makes it cheap to set the same string every
    // frame.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void TextLabel::setFontName(const std::string& name) {
    font_ = name;
    relayout();
}

void TextLabel::setFontSize(float size) {
    // Zero, negative and NaN sizes are ignored and the old size stays; initWithString refuses them
    // instead.
    if (!(size > 0)) return;
    size_ = size;
    relayout();
}

void TextLabel::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    relayout();
}

// Alignment needs no relayout: it changes neither line breaks nor content size, and lineOrigin()
// reads it on demand.
void TextLabel::setHorizontalAlignment(TextHAlignment a) { hAlign_ = a; }
void TextLabel::setVerticalAlignment(TextVAlignment a) { vAlign_ = a; }

// A width above 0 is both the wrapping limit and the content width; otherwise the content takes
// the measured width. measure_ is refilled in place to reuse its line storage.
void TextLabel::relayout() {
    fontMetrics().measureInto(measure_, text_, font_, size_, dimensions_.width);
    Size content(measure_.width, measure_.height);
    if (dimensions_.width > 0) content.width = dimensions_.width;
    // The height counts only together with a width: dimensions of (0, 50) leave the measured
    // height in place. Text taller than a fixed height keeps all its lines and reaches beyond the
    // content box.
    if (dimensions_.width > 0 && dimensions_.height > 0) content.height = dimensions_.height;
    setTextureRect(Rect(0, 0, content.width, content.height), false, content);
}

std::vector<Vec2> TextLabel::lineOrigins() const {
    std::vector<Vec2> out;
    for (size_t i = 0; i < measure_.lines.size(); ++i) out.push_back(lineOrigin(i));
    return out;
}

// Gives the lower-left corner of line i in node space, y up; i must be a valid line index. With
// content height 100 and two lines of height 20, the first line's y is 80 for Top, 50 for Center
// and 20 otherwise, and the second lies 20 lower.
Vec2 TextLabel::lineOrigin(size_t i) const {
    Size content = contentSize();
    float block = measure_.lineHeight * static_cast<float>(measure_.lines.size());
    float top;  // y of the first line's top edge
    switch (vAlign_) {
        case TextVAlignment::Top:
            top = content.height;
            break;
        case TextVAlignment::Center:
            top = (content.height + block) / 2;
            break;
        default:
            top = block;
            break;
    }
    // The line's own width is used, so lines align one by one: a line of 40 in a content width of
    // 100 starts at 30 centred and at 60 on the right.
    float w = measure_.lines[i].width;
    float x = 0;
    if (hAlign_ == TextHAlignment::Center)
        x = (content.width - w) / 2;
    else if (hAlign_ == TextHAlignment::Right)
        x = content.width - w;
    return Vec2(x, top - measure_.lineHeight * static_cast<float>(i + 1));
}

void TextLabel::describe(std::string& out) const {
    // The size is cut to a whole number, so 12.5 shows as 12.
    out += " text=\"" + text_ + "\" font=" + font_ + " size=" + std::to_string(static_cast<int>(size_));
}

// --- BitmapFont ---

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second.get();

    std::string full = files().fullPathForFilename(fntFile);
    auto data = readFile(full);
    if (!data) {
        logTagged(LogLevel::Error, kTag, "cannot read bitmap font %s (%s)", fntFile.c_str(), full.c_str());
        return nullptr;
    }
    std::vector<char> text(data->begin(), data->end());
    // rapidxml parses in place and needs writable, null-terminated text. The document's names and
    // values point into this buffer, so it has to outlive the document.
    text.push_back('\0');
    RefPtr<BitmapFont> font;
    {
        // The RefPtr takes its own reference and the one from creation is then dropped. That
        // leaves `font` as the sole owner, and each early return below frees the half-built font.
        auto* f = new BitmapFont();
        font = f;
        f->release();
    }
    font->file_ = fntFile;
    std::string textureName;
    std::string error;
    // Tells a missing attribute (nullopt) from an empty one, and copies by length because the
    // value points into the parse buffer.
    auto attr = [](rapidxml::xml_node<>* n, const char* key) -> std::optional<std::string> {
        auto* a = n->first_attribute(key);
        if (!a) return std::nullopt;
        return std::string(a->value(), a->value_size());
    };
    auto number = [](const std::optional<std::string>& s) -> std::optional<float> {
        if (!s) return std::nullopt;
        auto v = parseFloatList(*s, 1);
        if (!v) return std::nullopt;
        return (*v)[0];
    };
    // Returns false so that a check can report and leave in one statement. The caller ignores
    // read()'s result and looks at `error`, so each message must be non-empty.
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    // Fills the font from the document; false with `error` set at the first bad field.
    auto read = [&](rapidxml::xml_node<>* root) -> bool {
        if (!root) return fail("no <bitmap-font> element");
        auto lh = number(attr(root, "line-height"));
        if (!lh || *lh <= 0) return fail("line-height missing or not positive");
        font->lineHeight_ = *lh;
        // Without a usable base the line height stands in for it.
        font->base_ = number(attr(root, "base")).value_or(*lh);
        textureName = attr(root, "texture").value_or("");
        if (textureName.empty()) return fail("no texture");
        for (auto* g = root->first_node("glyph"); g; g = g->next_sibling("glyph")) {
            auto codeText = attr(g, "code");
            char* end = nullptr;
            // The whole attribute must be a decimal number: "65" gives U+0041, while "", "65x" and
            // "-1" are refused. A value too large for long is clamped by strtol to its maximum,
            // which the 0x10FFFF bound then catches.
            long code = codeText ? std::strtol(codeText->c_str(), &end, 10) : -1;
            if (!codeText || end == codeText->c_str() || *end != '\0' || code < 0 || code > 0x10FFFF)
                return fail("glyph with a bad code \"" + codeText.value_or("") + "\"");
            // rect and offset may be absent and then keep the Glyph defaults, which suits a
            // character that only takes up room; the advance is required.
            Glyph glyph;
            if (auto rect = attr(g, "rect")) {
                auto r = parseFloatList(*rect, 4);
                if (!r || (*r)[2] < 0 || (*r)[3] < 0)
                    return fail("glyph " + *codeText + ": bad rect \"" + *rect + "\"");
                glyph.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
            }
            if (auto off = attr(g, "offset")) {
                auto o = parseFloatList(*off, 2);
                if (!o) return fail("glyph " + *codeText + ": bad offset \"" + *off + "\"");
                glyph.offset = Vec2((*o)[0], (*o)[1]);
            }
            auto adv = number(attr(g, "advance"));
            if (!adv || *adv < 0) return fail("glyph " + *codeText + ": advance missing or negative");
            glyph.advance = *adv;
            // If a code appears twice, the later glyph replaces the earlier one.
            font->glyphs_[static_cast<char32_t>(code)] = glyph;
        }
        return true;
    };
    try {
        rapidxml::xml_document<> doc;
        // rapidxml descends into nested elements recursively, so very deep nesting could exhaust
        // the stack. The check must come before parse(), and throwing the parser's own error type
        // sends the failure through the same handler.
        if (!engine::xmlDepthWithin({text.data(), text.size()}))
            throw rapidxml::parse_error("elements nested too deep", text.data());
        doc.parse<rapidxml::parse_default>(text.data());
        read(doc.first_node("bitmap-font"));
    } catch (const rapidxml::parse_error& e) {
        error = std::string("XML error: ") + e.what();
    }
    if (!error.empty()) {
        logTagged(LogLevel::Error, kTag, "malformed bitmap font %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    // The texture name is taken relative to the font file's own directory.
    std::string texturePath = directoryOf(fntFile) + textureName;
    // Must be asked before addImage(), which makes the texture cached either way. It decides
    // whether a rejected font may remove the texture again or must leave it for earlier users.
    const bool textureWasCached = textures().textureForKey(texturePath) != nullptr;
    font->texture_ = textures().addImage(texturePath);
    if (!font->texture_) {
        logTagged(LogLevel::Error, kTag, "bitmap font %s: cannot load its texture %s", fntFile.c_str(),
                  texturePath.c_str());
        return nullptr;
    }
    const float texW = static_cast<float>(font->texture_->pixelsWide());
    const float texH = static_cast<float>(font->texture_->pixelsHigh());
    // Checked here because the glyph rects can only be judged once the texture's pixel size is
    // known. The small margin absorbs float rounding at the right and bottom limits.
    for (const auto& [code, g] : font->glyphs_) {
        if (g.rect.origin.x < 0 || g.rect.origin.y < 0 || g.rect.maxX() > texW + 1e-3f ||
            g.rect.maxY() > texH + 1e-3f) {
            logTagged(LogLevel::Error, kTag, "malformed bitmap font %s: glyph %u lies outside %s (%d x %d)",
                      fntFile.c_str(), static_cast<unsigned>(code), texturePath.c_str(),
                      font->texture_->pixelsWide(), font->texture_->pixelsHigh());
            if (!textureWasCached) textures().removeTexture(font->texture_.get());
            return nullptr;
        }
    }
    // Reached only after all checks pass, so a failed load is not remembered and the next request
    // tries the file again.
    cache[fntFile] = font;
    return font.get();
}

// Drops the cache's references; a font held elsewhere lives on, but a later load of the same name
// builds a second object.
void BitmapFont::purgeCache() { fontCache().clear(); }

// Null when the font lacks the character. The pointer leads into the font's own map and must not
// outlive the font.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::advance(char32_t code) const {
    const Glyph* g = glyph(code);
    // A missing character still takes room, so the text does not close up over it: with a line
    // height of 20 it advances by 12.
    return g ? g->advance : 0.6f * lineHeight_;
}

// --- BitmapLabel ---

BitmapLabel::BitmapLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment hAlign) {
    auto* l = new BitmapLabel();
    if (!l->initWithString(text, fntFile, width, hAlign)) {
        delete l;
        return nullptr;
    }
    return manage(l);
}

bool BitmapLabel::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment hAlign) {
    // load() logs why the font failed; the message below adds that a label was refused because of
    // it.
    BitmapFont* font = BitmapFont::load(fntFile);
    if (!font) {
        logTagged(LogLevel::Error, kTag, "BitmapLabel::create: no usable font %s", fntFile.c_str());
        return false;
    }
    font_ = font;
    text_ = text;
    width_ = width;
    hAlign_ = hAlign;
    relayout();
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void BitmapLabel::setWidth(float width) {
    width_ = width;
    relayout();
}

// Collects the characters the font lacks, then measures the text. font_ is dereferenced without a
// test, so initWithString must have succeeded before a setter gets here.
void BitmapLabel::relayout() {
    missing_.clear();
    for (size_t i = 0; i < text_.size();) {
        const char32_t cp = nextUtf8(text_, i);
        // Line ends are layout, not glyphs, so they never count as missing.
        if (cp == U'\n' || cp == U'\r' || font_->glyph(cp)) continue;
        // Each missing character is listed once, in order of first appearance. The linear search
        // suits a list that is normally short.
        if (std::find(missing_.begin(), missing_.end(), cp) == missing_.end()) missing_.push_back(cp);
    }
    if (!missing_.empty()) {
        logTagged(LogLevel::Debug, kTag, "%s lacks %zu glyph(s) of \"%s\"", font_->file().c_str(),
                  missing_.size(), text_.c_str());
    }
    BitmapFontMetrics metrics(*font_);
    TextMeasure m;
    m.lines.swap(lines_);  // measured into the last layout's storage
    // The size of 0 has no effect, as the bitmap adapter ignores it.
    metrics.measureInto(m, text_, font_->file(), 0, width_);
    lines_.swap(m.lines);
    setContentSize(Size(m.width, m.height));
}

void BitmapLabel::describe(std::string& out) const {
    // Allows for a label without a font, such as one whose init failed.
    out += " text=\"" + text_ + "\" font=" + (font_ ? font_->file() : std::string());
}

}  // namespace engine
