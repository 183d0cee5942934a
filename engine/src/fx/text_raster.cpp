// Label pictures with FreeType, faces found with fontconfig through the font map.
#include "engine/fx/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include <rapidxml.hpp>

#include "engine/files.h"
#include "engine/fx/draw_list.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/xml_text.h"

namespace engine::fx {

namespace {

constexpr const char* kTag = "font";
constexpr const char* kDefaultMapFile = "conf/fonts.xml";

struct Family {
    std::string name;
    std::string package;
};

// Faces live as long as the process: font files do not change under a running game.
class FaceStore {
public:
    ~FaceStore() {
        for (auto& [path, face] : faces_)
            if (face) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Face face(const std::string& path, int index) {
        std::string key = path + "#" + std::to_string(index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (!library_ && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            logTagged(LogLevel::Error, kTag, "FreeType cannot start");
        }
        if (library_ && FT_New_Face(library_, path.c_str(), index, &face) != 0) {
            logTagged(LogLevel::Error, kTag, "cannot open the font file %s", path.c_str());
            face = nullptr;
        }
        faces_[key] = face;
        return face;
    }

private:
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

FaceStore& faceStore() {
    static FaceStore store;
    return store;
}

// The file of a family as fontconfig knows it; empty when fontconfig has no face of that family
// (it would answer with some other family, which is not what the map asks for).
std::pair<std::string, int> findFamily(const std::string& family) {
    // Fontconfig keeps its configuration until FcFini; ending it at exit leaves nothing behind.
    static bool ready = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);
        return true;
    }();
    if (!ready) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::pair<std::string, int> found;
    bool same = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) same = true;
    FcChar8* file = nullptr;
    int index = 0;
    if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

struct FontMap {
    bool read = false;
    std::string file = kDefaultMapFile;
    std::string defaultName;
    std::map<std::string, std::vector<Family>> fonts;
    std::map<std::string, std::vector<FT_Face>> resolved;  // by font name
    std::vector<std::string> reported;                     // families logged as missing
};

FontMap& fontMap() {
    static FontMap map;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] {
            FontMap& m = fontMap();
            m = FontMap();
        });
    }
    return map;
}

void readFontMap(FontMap& map) {
    map.read = true;
    std::string full = files().fullPathForFilename(map.file);
    auto data = readFile(full);
    if (!data) {
        logTagged(LogLevel::Error, kTag, "no font map %s: labels stay undrawn", map.file.c_str());
        return;
    }
    std::vector<char> text(data->begin(), data->end());
    text.push_back('\0');
    try {
        rapidxml::xml_document<> doc;
        if (!engine::xmlDepthWithin({text.data(), text.size()}))
            throw rapidxml::parse_error("elements nested too deep", text.data());
        doc.parse<rapidxml::parse_default>(text.data());
        auto* root = doc.first_node("fonts");
        if (!root) {
            logTagged(LogLevel::Error, kTag, "font map %s: no <fonts> element", map.file.c_str());
            return;
        }
        if (auto* d = root->first_attribute("default")) map.defaultName = d->value();
        for (auto* f = root->first_node("font"); f; f = f->next_sibling("font")) {
            auto* name = f->first_attribute("name");
            if (!name) continue;
            std::vector<Family>& families = map.fonts[name->value()];
            for (auto* fam = f->first_node("family"); fam; fam = fam->next_sibling("family")) {
                auto* n = fam->first_attribute("name");
                auto* p = fam->first_attribute("package");
                if (n) families.push_back({n->value(), p ? p->value() : ""});
            }
        }
    } catch (const rapidxml::parse_error& e) {
        logTagged(LogLevel::Error, kTag, "font map %s: XML error: %s", map.file.c_str(), e.what());
        map.fonts.clear();
    }
}

const std::vector<FT_Face>& facesFor(const std::string& fontName) {
    FontMap& map = fontMap();
    if (!map.read) readFontMap(map);
    auto it = map.resolved.find(fontName);
    if (it != map.resolved.end()) return it->second;
    std::vector<FT_Face>& faces = map.resolved[fontName];
    auto entry = map.fonts.find(fontName);
    if (entry == map.fonts.end()) entry = map.fonts.find(map.defaultName);
    if (entry == map.fonts.end()) {
        if (!map.fonts.empty())
            logTagged(LogLevel::Error, kTag, "font %s is not in the font map: its labels stay undrawn",
                      fontName.c_str());
        return faces;
    }
    for (const Family& family : entry->second) {
        auto [path, index] = findFamily(family.name);
        FT_Face face = path.empty() ? nullptr : faceStore().face(path, index);
        if (face) {
            faces.push_back(face);
        } else if (std::find(map.reported.begin(), map.reported.end(), family.name) == map.reported.end()) {
            map.reported.push_back(family.name);
            logTagged(LogLevel::Error, kTag, "font family \"%s\" of %s is not installed (package %s)",
                      family.name.c_str(), fontName.c_str(), family.package.c_str());
        }
    }
    return faces;
}

// What a picture was made from, kept on the label with the picture.
struct LabelPicture {
    std::string text;
    std::string font;
    float size = 0;
    Size box;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    Color3B fill;
    TextPicture picture;
    std::shared_ptr<Image> pixels;  // picture.image's storage, kept while the picture is empty

    bool sameAs(const TextLabel& l) const {
        return text == l.string() && font == l.fontName() && size == l.fontSize() && box == l.contentSize() &&
               hAlign == l.horizontalAlignment() && vAlign == l.verticalAlignment() &&
               fill == l.fontFillColor();
    }
    // No label, no recent entry and no draw item holds it: it may be drawn over.
    bool idle(long storeHolds) const {
        return pixels.use_count() <= (picture.image ? 2 : 1) && storeHolds == 1;
    }
    size_t capacity() const { return pixels ? pixels->rgba.capacity() : 0; }
};

uint64_t& picturesMade() {
    static uint64_t n = 0;
    return n;
}

// Every picture made, so that one no longer drawn is drawn over for the next text instead of
// allocating another: a count-down makes a picture a second.
constexpr size_t kIdlePictures = 32;  // idle ones kept beyond this are freed
std::vector<std::shared_ptr<LabelPicture>>& pictureStore() {
    static std::vector<std::shared_ptr<LabelPicture>> store;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] { pictureStore().clear(); });
    }
    return store;
}

// The pictures made last: a label drawn like one of them (the copies under a stroked label, made
// anew with it when its text changes) takes that picture instead of making its own.
constexpr size_t kRecentPictures = 32;
std::vector<std::shared_ptr<const LabelPicture>>& recentPictures() {
    static std::vector<std::shared_ptr<const LabelPicture>> recent;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] { recentPictures().clear(); });
    }
    return recent;
}

constexpr size_t kPicturesMadeAtOnce = 4;
constexpr size_t kCaptionPixels = size_t{16} << 10;  // 64 x 64 pixels

// An idle picture of the store: the one with the least pixel storage that holds `bytes`, else the
// one with the most. A picture that only the recent list still holds counts as idle too and leaves
// that list: a count-down's picture of the last second is free once no draw item holds it, and
// drawing over it keeps the store at the pictures the screen needs. Idle pictures beyond the first
// kIdlePictures are freed on the way.
std::shared_ptr<LabelPicture> takePicture(size_t bytes) {
    std::vector<std::shared_ptr<LabelPicture>>& store = pictureStore();
    std::vector<std::shared_ptr<const LabelPicture>>& recent = recentPictures();
    const auto inRecent = [&](const LabelPicture* p) {
        return std::find_if(recent.begin(), recent.end(), [p](const auto& r) { return r.get() == p; });
    };
    std::shared_ptr<LabelPicture> best;
    size_t idle = 0;
    for (size_t i = 0; i < store.size();) {
        std::shared_ptr<LabelPicture>& p = store[i];
        long holds = p.use_count();
        const bool recentOnly = holds == 2 && inRecent(p.get()) != recent.end();
        if (recentOnly) --holds;
        if (!p->idle(holds)) {
            ++i;
            continue;
        }
        if (!recentOnly && ++idle > kIdlePictures) {
            p = std::move(store.back());
            store.pop_back();
            continue;
        }
        const size_t have = p->capacity(), had = best ? best->capacity() : 0;
        if (!best || (had < bytes ? have > had : have >= bytes && have < had)) best = p;
        ++i;
    }
    if (best) {
        if (auto it = inRecent(best.get()); it != recent.end()) recent.erase(it);
        return best;
    }
    // The screen holds more pictures than ever before: a few more are made at once, with pixel
    // room for a caption, so the next new peaks take one of them.
    for (size_t i = 0; i < kPicturesMadeAtOnce; ++i) {
        auto p = std::make_shared<LabelPicture>();
        p->pixels = std::make_shared<Image>();
        p->pixels->rgba.reserve(std::max(std::bit_ceil(bytes), kCaptionPixels));
        store.push_back(std::move(p));
    }
    return store.back();
}

struct Run {
    FT_Face face = nullptr;
    FT_UInt glyph = 0;
    float advance = 0;
};

FT_Face faceFor(const std::vector<FT_Face>& faces, char32_t cp, FT_UInt& glyph) {
    for (FT_Face f : faces) {
        glyph = FT_Get_Char_Index(f, cp);
        if (glyph) return f;
    }
    glyph = 0;  // the first face's missing-glyph box
    return faces.front();
}

// Coverage (one byte a pixel) of a line at its natural width, baseline at `baseline` rows from
// the top of a buffer `height` rows high, into `cov`.
void drawLine(const std::vector<Run>& runs, int width, int height, float baseline,
              std::vector<uint8_t>& cov) {
    cov.assign(static_cast<size_t>(width) * height, 0);
    float pen = 0;
    for (const Run& r : runs) {
        if (FT_Load_Glyph(r.face, r.glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_GlyphSlot slot = r.face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            const int x0 = static_cast<int>(std::lround(pen)) + slot->bitmap_left;
            const int y0 = static_cast<int>(std::lround(baseline)) - slot->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                const int y = y0 + static_cast<int>(row);
                if (y < 0 || y >= height) continue;
                const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int x = x0 + static_cast<int>(col);
                    if (x < 0 || x >= width) continue;
                    uint8_t& d = cov[static_cast<size_t>(y) * width + x];
                    d = std::max(d, src[col]);
                }
            }
        }
        pen += r.advance;
    }
}

// Draws the label's picture into `pic`, over the pixels it held before.
void makePicture(const TextLabel& label, LabelPicture& into) {
    TextPicture& pic = into.picture;
    pic = TextPicture();
    const Size box = label.contentSize();
    const int W = static_cast<int>(std::ceil(box.width)), H = static_cast<int>(std::ceil(box.height));
    if (label.string().empty() || W <= 0 || H <= 0) return;
    const std::vector<FT_Face>& faces = facesFor(label.fontName());
    if (faces.empty()) return;
    const FT_UInt px = static_cast<FT_UInt>(std::max(1L, std::lround(label.fontSize())));
    for (FT_Face f : faces) FT_Set_Pixel_Sizes(f, 0, px);
    const FT_Size_Metrics& m = faces.front()->size->metrics;
    const float ascender = static_cast<float>(m.ascender) / 64.0f;
    const float descender = static_cast<float>(m.descender) / 64.0f;  // negative

    const TextMeasure& measure = label.measured();
    const float lineHeight = measure.lineHeight;
    const int lineRows = std::max(1, static_cast<int>(std::ceil(lineHeight)));
    const float baseline = (lineHeight - (ascender - descender)) / 2 + ascender;
    const Color3B fill = label.fontFillColor();

    if (!into.pixels || into.pixels.use_count() > 1) into.pixels = std::make_shared<Image>();
    Image& image = *into.pixels;
    image.width = W;
    image.height = H;
    const size_t bytes = static_cast<size_t>(W) * H * 4;
    // Pixel storage by size class: a picture drawn over for a slightly longer text keeps its storage.
    if (image.rgba.capacity() < bytes) image.rgba.reserve(std::max(std::bit_ceil(bytes), kCaptionPixels));
    image.rgba.assign(bytes, 0);
    // Scratch kept between pictures.
    static thread_local std::vector<Run> runs;
    static thread_local std::vector<uint8_t> cov;
    for (size_t i = 0; i < measure.lines.size(); ++i) {
        runs.clear();
        float natural = 0;
        const std::string& text = measure.lines[i].text;
        for (size_t at = 0; at < text.size();) {
            const char32_t cp = nextUtf8(text, at);
            if (cp < 0x20) continue;
            Run r;
            r.face = faceFor(faces, cp, r.glyph);
            if (FT_Load_Glyph(r.face, r.glyph, FT_LOAD_DEFAULT) != 0) continue;
            r.advance = static_cast<float>(r.face->glyph->advance.x) / 64.0f;
            natural += r.advance;
            runs.push_back(r);
        }
        if (runs.empty() || natural <= 0) continue;
        const int lineCols = static_cast<int>(std::ceil(natural)) + 2;
        drawLine(runs, lineCols, lineRows, baseline, cov);
        const Vec2 origin = label.lineOrigin(i);

        // The metrics give the line's box; a wider face is narrowed into it, a narrower one is
        // placed in it by the alignment.
        const float boxWidth = measure.lines[i].width;
        const float scale = natural > boxWidth && boxWidth > 0 ? boxWidth / natural : 1.0f;
        float left = origin.x;
        const float slack = boxWidth - natural * scale;
        if (label.horizontalAlignment() == TextHAlignment::Center)
            left += slack / 2;
        else if (label.horizontalAlignment() == TextHAlignment::Right)
            left += slack;
        const int dx0 = static_cast<int>(std::lround(left));
        const int top = static_cast<int>(std::lround(static_cast<float>(H) - (origin.y + lineHeight)));
        const int cols = static_cast<int>(std::ceil(static_cast<float>(lineCols) * scale));
        for (int row = 0; row < lineRows; ++row) {
            const int y = top + row;
            if (y < 0 || y >= H) continue;
            const uint8_t* src = &cov[static_cast<size_t>(row) * lineCols];
            for (int c = 0; c < cols; ++c) {
                const int x = dx0 + c;
                if (x < 0 || x >= W) continue;
                // Box filter over the source columns this pixel covers.
                const float s0 = static_cast<float>(c) / scale, s1 = static_cast<float>(c + 1) / scale;
                float sum = 0;
                for (int s = static_cast<int>(s0); s < lineCols && static_cast<float>(s) < s1; ++s) {
                    const float w =
                        std::min(s1, static_cast<float>(s + 1)) - std::max(s0, static_cast<float>(s));
                    sum += w * src[s];
                }
                const int a = std::clamp(static_cast<int>(std::lround(sum * scale)), 0, 255);
                if (a == 0) continue;
                uint8_t* d = &image.rgba[(static_cast<size_t>(y) * W + x) * 4];
                if (a <= d[3]) continue;
                d[0] = static_cast<uint8_t>(fill.r * a / 255);
                d[1] = static_cast<uint8_t>(fill.g * a / 255);
                d[2] = static_cast<uint8_t>(fill.b * a / 255);
                d[3] = static_cast<uint8_t>(a);
            }
        }
    }
    pic.image = into.pixels;
    pic.key = newTextureKey();
    ++picturesMade();
}

}  // namespace

const TextPicture& textPicture(TextLabel& label) {
    // Read through the plain pointer: a frame of unchanged labels takes no reference to a picture.
    const auto* made = static_cast<const LabelPicture*>(label.backendPicture().get());
    if (made && made->sameAs(label)) return made->picture;
    std::vector<std::shared_ptr<const LabelPicture>>& recent = recentPictures();
    for (const std::shared_ptr<const LabelPicture>& r : recent) {
        if (!r->sameAs(label)) continue;
        label.setBackendPicture(r);
        return r->picture;
    }
    const Size box = label.contentSize();
    std::shared_ptr<LabelPicture> next = takePicture(static_cast<size_t>(std::ceil(box.width)) *
                                                     static_cast<size_t>(std::ceil(box.height)) * 4);
    next->text = label.string();
    next->font = label.fontName();
    next->size = label.fontSize();
    next->box = box;
    next->hAlign = label.horizontalAlignment();
    next->vAlign = label.verticalAlignment();
    next->fill = label.fontFillColor();
    makePicture(label, *next);
    const TextPicture& out = next->picture;
    if (recent.size() >= kRecentPictures) recent.erase(recent.begin());
    recent.push_back(next);
    label.setBackendPicture(std::move(next));  // only this file sets it, always to a LabelPicture
    return out;
}

uint64_t textPicturesMade() { return picturesMade(); }

void setFontMapFile(const std::string& file) {
    recentPictures().clear();  // other faces may draw the same text otherwise
    FontMap& map = fontMap();
    map = FontMap();
    map.file = file;
}

bool hasFontFace(const std::string& fontName) { return !facesFor(fontName).empty(); }

}  // namespace engine::fx
