/*
 * Reads sprite sheets in two XML forms and keeps their frames in a cache by name. addSheet parses
 * the text into plain specs, loads the texture, checks the frames against its size and only then
 * creates and stores frames. Two maps work together: one from frame name to frame, the other from
 * sheet file to the names it supplied. Operations that drop single frames must also drop the
 * sheets they came from, or those sheets would still count as loaded.
 */
#include "engine/sprite_frame.h"

#include <cmath>

#include <rapidxml.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/xml_text.h"
#include "plist.h"

namespace engine {

namespace {

constexpr const char* kTag = "sprite_frames";

// A frame as parsed, before its texture is loaded. A missing rotation or offset keeps the default
// here, and readFrameFields fills original from the rectangle when the sheet gives none.
struct FrameSpec {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// The texture name is kept as written in the sheet; addSheet puts the directory of the sheet in
// front of it.
struct SheetSpec {
    std::string texture;
    std::vector<FrameSpec> frames;
};

// Fills one frame from its textual fields; false with `error` set when one is malformed.
bool readFrameFields(FrameSpec& f, const std::string* rect, const std::string* offset,
                     const std::string* original, std::optional<bool> rotated, std::string& error) {
    if (f.name.empty()) {
        error = "a frame without a name";
        return false;
    }
    if (!rect) {
        error = "frame \"" + f.name + "\" has no rect";
        return false;
    }
    // Negative origins and zero or negative sizes are refused, so 0, 0, 32, 0 fails. The far edges
    // cannot be checked yet because the texture size is unknown here; addSheet does that.
    auto r = parseFloatList(*rect, 4);
    if (!r || (*r)[0] < 0 || (*r)[1] < 0 || (*r)[2] <= 0 || (*r)[3] <= 0) {
        error = "frame \"" + f.name + "\": bad rect \"" + *rect + "\"";
        return false;
    }
    f.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
    f.rotated = rotated.value_or(false);
    if (offset) {
        auto o = parseFloatList(*offset, 2);
        if (!o) {
            error = "frame \"" + f.name + "\": bad offset \"" + *offset + "\"";
            return false;
        }
        f.offset = Vec2((*o)[0], (*o)[1]);
    }
    // The default for an untrimmed frame, replaced below when the sheet gives an original size.
    f.original = f.rect.size;
    if (original) {
        auto s = parseFloatList(*original, 2);
        if (!s || (*s)[0] <= 0 || (*s)[1] <= 0) {
            error = "frame \"" + f.name + "\": bad original size \"" + *original + "\"";
            return false;
        }
        f.original = Size((*s)[0], (*s)[1]);
    }
    return true;
}

// Returns the text of a value that is not a dict, array or bool. A missing key and a value of the
// wrong kind both give null, so callers that must tell them apart need a separate find. The
// pointer refers into dict and is valid as long as dict is.
const std::string* stringField(const PlistValue& dict, const char* key) {
    const PlistValue* v = dict.find(key);
    if (!v || v->kind == PlistValue::Kind::Dict || v->kind == PlistValue::Kind::Array ||
        v->kind == PlistValue::Kind::Bool)
        return nullptr;
    return &v->text;
}

// On false, error holds the reason and sheet may be partly filled, so the caller must discard it.
bool readPlistSheet(const PlistValue& root, SheetSpec& sheet, std::string& error) {
    if (!root.isDict()) {
        error = "the root value is not a dict";
        return false;
    }
    const std::string* texture = stringField(root, "texture");
    if (!texture || texture->empty()) {
        error = "no texture";
        return false;
    }
    sheet.texture = *texture;
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        error = "no frames dict";
        return false;
    }
    // In this form the dict key is the frame name.
    for (const auto& [name, value] : frames->dict) {
        if (!value.isDict()) {
            error = "frame \"" + name + "\" is not a dict";
            return false;
        }
        FrameSpec f;
        f.name = name;
        std::optional<bool> rotated;
        if (const PlistValue* r = value.find("rotated")) {
            // The value must be a real boolean element; the string "true" is an error. A missing
            // key leaves rotated unset, which later reads as not rotated.
            if (r->kind != PlistValue::Kind::Bool) {
                error = "frame \"" + name + "\": rotated is not <true/> or <false/>";
                return false;
            }
            rotated = r->boolean;
        }
        // Separates a rect of the wrong kind from a missing one, since stringField gives null for
        // both and readFrameFields would report it as missing.
        if (value.find("rect") && !stringField(value, "rect")) {
            error = "frame \"" + name + "\": rect is not a string";
            return false;
        }
        if (!readFrameFields(f, stringField(value, "rect"), stringField(value, "offset"),
                             stringField(value, "original"), rotated, error))
            return false;
        sheet.frames.push_back(std::move(f));
    }
    return true;
}

// The attribute form: <atlas texture="UI.png"><frame name=".." rect=".." .../></atlas>.
bool readAtlasSheet(rapidxml::xml_node<>* atlas, SheetSpec& sheet, std::string& error) {
    auto* texture = atlas->first_attribute("texture");
    if (!texture || texture->value_size() == 0) {
        error = "no texture";
        return false;
    }
    // Copied into a string because the parser's text lives in a buffer that goes away when
    // readSheet returns.
    sheet.texture = std::string(texture->value(), texture->value_size());
    for (auto* n = atlas->first_node("frame"); n; n = n->next_sibling("frame")) {
        // Keeps a missing attribute apart from an empty one: missing selects the default, while an
        // empty value is still passed on to be parsed.
        auto attr = [&](const char* key) -> std::optional<std::string> {
            auto* a = n->first_attribute(key);
            if (!a) return std::nullopt;
            return std::string(a->value(), a->value_size());
        };
        FrameSpec f;
        f.name = attr("name").value_or("");
        auto rect = attr("rect"), offset = attr("offset"), original = attr("original"),
             rotatedText = attr("rotated");
        std::optional<bool> rotated;
        if (rotatedText) {
            // Text that is not a boolean is an error, while a missing attribute means not rotated.
            rotated = parseBoolText(*rotatedText);
            if (!rotated) {
                error = "frame \"" + f.name + "\": bad rotated \"" + *rotatedText + "\"";
                return false;
            }
        }
        // The pointers refer to the local optionals above and must not be kept beyond this call.
        if (!readFrameFields(f, rect ? &*rect : nullptr, offset ? &*offset : nullptr,
                             original ? &*original : nullptr, rotated, error))
            return false;
        sheet.frames.push_back(std::move(f));
    }
    return true;
}

bool readSheet(const std::string& text, SheetSpec& sheet, std::string& error) {
    // Which form: look at the root element.
    std::vector<char> buffer(text.begin(), text.end());
    // RapidXML parses in place and needs a terminating zero, so it gets its own copy. text stays
    // intact for the plist parser below.
    buffer.push_back('\0');
    try {
        rapidxml::xml_document<> doc;
        // The parser recurses for nested elements, so depth is checked before parsing to keep a
        // deeply nested file from exhausting the stack. Throwing parse_error sends this case down
        // the same path as a syntax error.
        if (!engine::xmlDepthWithin({buffer.data(), buffer.size()}))
            throw rapidxml::parse_error("elements nested too deep", buffer.data());
        doc.parse<rapidxml::parse_default>(buffer.data());
        if (auto* atlas = doc.first_node("atlas")) return readAtlasSheet(atlas, sheet, error);
    } catch (const rapidxml::parse_error& e) {
        error = std::string("XML error: ") + e.what();
        return false;
    }
    // Well-formed XML without an atlas root is tried as a plist, parsed afresh from the original
    // text.
    auto root = parsePlist(text, error);
    if (!root) return false;
    return readPlistSheet(*root, sheet, error);
}

}  // namespace

// --- SpriteFrame ---

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    if (!texture) {
        logTagged(LogLevel::Error, kTag, "SpriteFrame::create: no texture");
        return nullptr;
    }
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // One bad side is enough to fall back: an original size of 0 x 50 for a 32 x 32 rectangle
    // becomes 32 x 32.
    f->original_ = (originalSize.width <= 0 || originalSize.height <= 0) ? rect.size : originalSize;
    return manage(f);
}

// The copy refers to the same texture object. The name is set separately because create does not
// take one.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* f = create(texture_.get(), rect_, rotated_, offset_, original_);
    if (f) f->name_ = name_;
    return f;
}

// --- SpriteFrameCache ---

bool SpriteFrameCache::addSheet(const std::string& sheetFile) {
    // The frame and sheet maps are not touched until the sheet is parsed, its texture loaded and
    // its frames checked, so a failure on the way leaves both as they were.
    if (hasSheet(sheetFile)) return true;
    std::string full = files().fullPathForFilename(sheetFile);
    auto data = readFile(full);
    if (!data) {
        logTagged(LogLevel::Error, kTag, "cannot read sprite sheet %s (%s)", sheetFile.c_str(), full.c_str());
        return false;
    }
    SheetSpec sheet;
    std::string error;
    if (!readSheet(std::string(data->begin(), data->end()), sheet, error)) {
        logTagged(LogLevel::Error, kTag, "malformed sprite sheet %s: %s", sheetFile.c_str(), error.c_str());
        return false;
    }
    std::string texturePath = directoryOf(sheetFile) + sheet.texture;
    // Must be asked before addImage, which puts the texture in the cache. The answer decides
    // whether a failed sheet may take the texture out again.
    const bool textureWasCached = textures().textureForKey(texturePath) != nullptr;
    Texture2D* texture = textures().addImage(texturePath);
    if (!texture) {
        logTagged(LogLevel::Error, kTag, "sprite sheet %s: cannot load its texture %s", sheetFile.c_str(),
                  texturePath.c_str());
        return false;
    }
    // Every frame must lie inside the texture before any is added.
    for (const FrameSpec& f : sheet.frames) {
        // The rectangle gives the upright size, so a rotated frame covers the texture with its
        // sides swapped: 100 x 40 at x = 10 reaches x = 50, not 110. The small tolerance below
        // absorbs rounding in fractional coordinates.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > static_cast<float>(texture->pixelsWide()) + 1e-3f ||
            f.rect.origin.y + h > static_cast<float>(texture->pixelsHigh()) + 1e-3f) {
            logTagged(LogLevel::Error, kTag,
                      "malformed sprite sheet %s: frame \"%s\" lies outside %s (%d x %d)", sheetFile.c_str(),
                      f.name.c_str(), texturePath.c_str(), texture->pixelsWide(), texture->pixelsHigh());
            if (!textureWasCached)
                textures().removeTexture(texture);  // leave the texture cache as it was too
            return false;
        }
    }
    std::vector<std::string> names;
    for (const FrameSpec& f : sheet.frames) {
        // A name taken over from another sheet no longer belongs to that sheet.
        for (auto& [other, otherNames] : sheets_) std::erase(otherNames, f.name);
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        // Replaces a cached frame of the same name. Holders of a reference to the old frame keep
        // it.
        addFrame(frame, f.name);
        names.push_back(f.name);
    }
    // Registered after the loop, so the erase above works on the lists of sheets loaded earlier
    // and not on this one.
    sheets_[sheetFile] = std::move(names);
    return true;
}

std::vector<std::string> SpriteFrameCache::frameNamesOfSheet(const std::string& sheetFile) const {
    auto it = sheets_.find(sheetFile);
    return it == sheets_.end() ? std::vector<std::string>{} : it->second;
}

void SpriteFrameCache::removeSheet(const std::string& sheetFile) {
    auto it = sheets_.find(sheetFile);
    if (it == sheets_.end()) return;
    // Names that a later sheet took over were struck from this list by addSheet, so its frames
    // survive the removal.
    for (const auto& name : it->second) frames_.erase(name);
    sheets_.erase(it);
}

// The pointer is borrowed from the cache. A caller that keeps it past a removal or purge needs its
// own reference.
SpriteFrame* SpriteFrameCache::frameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // A frame keeps its first name when it is added again under another one.
    if (frame->name().empty()) frame->setName(name);
    frames_[name] = frame;
}

void SpriteFrameCache::removeFrame(const std::string& name) {
    frames_.erase(name);
    forgetIncompleteSheets();
}

void SpriteFrameCache::removeUnusedFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means the map entry is the last holder. erase returns the next iterator,
        // so the loop advances by hand only when it keeps an entry.
        if (it->second->refCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
    forgetIncompleteSheets();
}

// A sheet that lost frames counts as not loaded, so adding it again reads it again.
void SpriteFrameCache::forgetIncompleteSheets() {
    // One lost frame is enough: if a sheet of three loses one, its entry goes, but the other two
    // can still be found by name.
    std::erase_if(sheets_, [&](const auto& entry) {
        for (const auto& n : entry.second)
            if (frames_.count(n) == 0) return true;
        return false;
    });
}

// Both maps must go together. With the sheets kept, addSheet would take them as loaded and never
// restore their frames.
void SpriteFrameCache::purge() {
    frames_.clear();
    sheets_.clear();
}

SpriteFrameCache& spriteFrames() {
    static SpriteFrameCache instance;
    return instance;
}

}  // namespace engine
