/*
 * Reads a binary animation file into parallel lists and draws from them. The records form a chain:
 * an animation holds a run of animation frames, each names a frame, a frame holds a run of frame
 * modules, and each names a module, a rectangle on the sheet image. Loading checks the links of
 * that chain before the data is kept, so the accessors only test the indices their callers pass.
 * The Paint methods walk the chain down into a batch and reuse its sprites, while the
 * getSpriteFromFrame methods build a separate new sprite from one frame.
 */
#include "Asprite/ASprite.h"

#include <cstdio>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

// Little-endian reads that never pass the end of the file. The first short read stops the
// parse and names what was being read.
class ByteReader {
public:
    ByteReader(std::span<const uint8_t> bytes, size_t pos) : bytes_(bytes), pos_(pos) {}

    size_t pos() const { return pos_; }
    // The start offset comes from the caller and may lie past the end; without the test the
    // unsigned subtraction would wrap to a huge size.
    size_t left() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

    // True when n more bytes are there; otherwise records why.
    bool need(size_t n, const char* what) {
        // The first error sticks: later calls fail without replacing it, so a parse may run on and
        // test ok() once at the end.
        if (!ok()) return false;
        if (n <= left()) return true;
        char text[160];
        std::snprintf(text, sizeof text, "%s need %zu bytes at offset %zu, the file has %zu", what, n, pos_,
                      left());
        error_ = text;
        return false;
    }
    // Reads after a successful need(); each returns 0 past the end.
    uint8_t u8() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }
    uint16_t u16() {
        // The low byte is read in its own statement because C++ does not fix the order in which
        // the two sides of | are evaluated. Bytes 34 12 (hex) give 0x1234.
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        uint32_t lo = u16();
        // The cast comes before the shift: a uint16_t would be promoted to a signed int, and a
        // high half of 0x8000 or more would run into its sign bit.
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    // Moves without a check, so callers ask need() for the same bytes first.
    void skip(size_t n) { pos_ += n; }
    // One value of 1 byte, or 2 with `wide`: unsigned bytes, signed 16-bit values.
    int16_t offset(bool wide) { return wide ? s16() : static_cast<int16_t>(u8()); }

    // A count and the room for its records.
    bool count(const char* what, size_t recordSize, int& n) {
        // n is left as it was when the two count bytes are missing, but it already holds the
        // file's number when only the records are cut short. The result or ok() must therefore be
        // tested before n is relied on.
        if (!need(2, what)) return false;
        n = u16();
        return need(static_cast<size_t>(n) * recordSize, what);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_;
    std::string error_;
};

// The index bits 8-9 that records keep in bits 6-7 of their flags.
int highBits(uint8_t flags) { return (flags & 0xC0) << 2; }

// A run [first, first + count) inside a list of n; an empty run may start anywhere.
bool runInside(int first, int count, int n) { return count == 0 || (first >= 0 && first + count <= n); }

}  // namespace

ASprite::~ASprite() { FreeSprite(); }

bool ASprite::loadFile(const std::string& path, const std::string& imagePath) {
    // Stored before loading and kept even if loading fails; the image itself is not opened until a
    // stand-alone sprite asks for it.
    imagePath_ = imagePath;
    return loadFile(path);
}

bool ASprite::loadFile(const std::string& path) {
    // Set first, so that a refusal during parsing can name the file.
    fileName_ = path;
    auto bytes = engine::files().getData(path);
    if (!ENGINE_CHECK(bytes.has_value())) {
        FreeSprite();
        return false;
    }
    return Load(*bytes, 0);
}

// The header is 6 bytes: two that are skipped, then the 32-bit flags. The flags must be stored
// before loadRGBImage runs, since they decide which fields its records have and how wide they are.
bool ASprite::Load(std::span<const uint8_t> bytes, size_t offset) {
    ByteReader r(bytes, offset);
    if (!r.need(6, "header:")) {
        refuse(r.error());
        return false;
    }
    r.skip(2);
    flags_ = r.u32();
    return loadRGBImage(bytes, offset + 6);
}

// Parses the sections in file order, each starting where the last one ended, so a wrong record
// size in one would shift all that follow. On failure the sprite ends up empty rather than keeping
// what it held before.
bool ASprite::loadRGBImage(std::span<const uint8_t> bytes, size_t offset) {
    ByteReader r(bytes, offset);
    Data s;  // parsed aside, taken over only when the whole file holds
    const uint32_t f = flags_;

    // Modules: a kind byte of 0xFE or 0xFF adds 4 bytes, so the shortest records are checked
    // first and each longer one as it comes.
    const size_t moduleFields =
        ((f & kFlagModuleXY) ? 4 : 0) + ((f & kFlagModuleXY2) ? 4 : 0) + ((f & kFlagModuleWH) ? 4 : 0);
    // The result is not needed here: after a failure the loop's own need() returns false at once,
    // and the error is picked up by the ok() test below.
    r.count("module records:", 1 + moduleFields, s.moduleCount);
    for (int m = 0; m < s.moduleCount && r.need(1, "module records:"); ++m) {
        uint8_t kind = r.u8();
        // The kind byte decides the length. With only kFlagModuleWH set, a record takes 1 + 4 = 5
        // bytes, or 1 + 4 + 4 = 9 when its kind is 0xFE or 0xFF.
        const size_t extra = (kind == 0xFF || kind == 0xFE) ? 4 : 0;
        if (!r.need(extra + moduleFields, "module records:")) break;
        r.skip(extra);
        uint16_t x = 0, y = 0, w = 0, h = 0;
        if (f & kFlagModuleXY) x = r.u16(), y = r.u16();
        // When both position flags are set, both pairs are read to keep the stream in step, and
        // this second pair wins.
        if (f & kFlagModuleXY2) x = r.u16(), y = r.u16();
        if (f & kFlagModuleWH) w = r.u16(), h = r.u16();
        s.moduleX.push_back(x);
        s.moduleY.push_back(y);
        s.moduleW.push_back(w);
        s.moduleH.push_back(h);
    }

    const bool fmWide = (f & kFlagFModuleOffset16) != 0;
    // A record is module byte, x, y and flags byte: 1 + 1 + 1 + 1 = 4 bytes, or 1 + 2 + 2 + 1 = 6
    // with wide offsets. Narrow offsets are unsigned, so only the wide form can hold negative
    // ones.
    if (r.count("frame-module records:", fmWide ? 6 : 4, s.fmoduleCount)) {
        for (int i = 0; i < s.fmoduleCount; ++i) {
            s.fmModule.push_back(r.u8());
            s.fmOx.push_back(r.offset(fmWide));
            s.fmOy.push_back(r.offset(fmWide));
            s.fmFlags.push_back(r.u8());
        }
    }

    // Each record is a length byte, a skipped byte and a signed 16-bit start. A negative start is
    // accepted here and judged later by check().
    if (r.count("frame records:", 4, s.frameCount)) {
        for (int i = 0; i < s.frameCount; ++i) {
            s.frameFmCount.push_back(r.u8());
            r.skip(1);
            s.frameFmFirst.push_back(r.s16());
        }
        // The rectangles follow the frame-module width flag, not one of their own. In the wide
        // form x and y are signed but the sizes are unsigned. Without kFlagFrameRects the four
        // lists stay empty, which the frame size accessors test for.
        if (s.frameCount > 0 && (f & kFlagFrameRects) &&
            r.need(static_cast<size_t>(s.frameCount) * 4 * (fmWide ? 2 : 1), "frame rectangles:")) {
            for (int i = 0; i < s.frameCount; ++i) {
                s.frameX.push_back(r.offset(fmWide));
                s.frameY.push_back(r.offset(fmWide));
                s.frameW.push_back(fmWide ? r.u16() : r.u8());
                s.frameH.push_back(fmWide ? r.u16() : r.u8());
            }
        }
        // These 8 bytes per frame are not used, but they must be stepped over or the next count
        // would be read from inside them.
        if (s.frameCount > 0 && r.need(static_cast<size_t>(s.frameCount) * 8, "frame blocks:"))
            r.skip(static_cast<size_t>(s.frameCount) * 8);
    }

    const bool afWide = (f & kFlagAFrameOffset16) != 0;
    // Same idea as the frame modules, with a time byte after the frame byte: 5 bytes narrow, 7
    // wide.
    if (r.count("animation-frame records:", afWide ? 7 : 5, s.aframeCount)) {
        for (int i = 0; i < s.aframeCount; ++i) {
            s.afFrame.push_back(r.u8());
            s.afTime.push_back(r.u8());
            s.afOx.push_back(r.offset(afWide));
            s.afOy.push_back(r.offset(afWide));
            s.afFlags.push_back(r.u8());
        }
    }

    if (r.count("animation records:", 4, s.animCount)) {
        for (int i = 0; i < s.animCount; ++i) {
            s.animAfCount.push_back(r.u8());
            r.skip(1);
            s.animAfFirst.push_back(r.s16());
        }
    }
    // One test covers all the sections above, because the reader keeps its first error.
    if (!r.ok()) {
        refuse(r.error());
        return false;
    }

    // The lists are complete now, but their indices still come straight from the file; they are
    // checked before anything follows them.
    std::string why = s.check();
    if (!why.empty()) {
        refuse(why);
        return false;
    }
    d_ = std::move(s);
    // Gathers the time bytes of each animation into one list per animation. Indexing afTime
    // directly relies on check() having accepted the runs; an animation of length 0 gets an empty
    // list.
    std::vector<std::vector<uint8_t>> times(static_cast<size_t>(d_.animCount));
    for (int a = 0; a < d_.animCount; ++a)
        for (int i = 0; i < d_.animAfCount[a]; ++i) times[a].push_back(d_.afTime[d_.animAfFirst[a] + i]);
    timing_ = Game::SheetTiming(times);
    return true;
}

// Returns the first broken link as text, or an empty string when all hold. Each loop stops once a
// message is written, so a later one cannot overwrite it.
std::string ASprite::Data::check() const {
    char why[128] = {};
    for (int i = 0; i < fmoduleCount && !why[0]; ++i) {
        // The index has ten bits, 0 to 1023: a module byte of 5 with flags 0x40 gives 5 | 256 =
        // 261. It cannot be negative, so only the upper end is tested.
        int m = fmModule[i] | highBits(fmFlags[i]);
        if (m >= moduleCount)
            std::snprintf(why, sizeof why, "frame module %d names module %d of %d", i, m, moduleCount);
    }
    for (int i = 0; i < frameCount && !why[0]; ++i) {
        // With 10 frame modules, a run of 4 from 6 ends exactly at 10 and passes; 4 from 7 does
        // not.
        if (!runInside(frameFmFirst[i], frameFmCount[i], fmoduleCount))
            std::snprintf(why, sizeof why, "frame %d holds frame modules %d+%d of %d", i, frameFmFirst[i],
                          frameFmCount[i], fmoduleCount);
    }
    for (int i = 0; i < aframeCount && !why[0]; ++i) {
        int frame = afFrame[i] | highBits(afFlags[i]);
        if (frame >= frameCount)
            std::snprintf(why, sizeof why, "animation frame %d names frame %d of %d", i, frame, frameCount);
    }
    for (int i = 0; i < animCount && !why[0]; ++i) {
        if (!runInside(animAfFirst[i], animAfCount[i], aframeCount))
            std::snprintf(why, sizeof why, "animation %d holds animation frames %d+%d of %d", i,
                          animAfFirst[i], animAfCount[i], aframeCount);
    }
    return why;
}

// The message goes out before the data is dropped, and each refused load leaves an empty sprite on
// which the accessors return 0.
void ASprite::refuse(const std::string& why) {
    engine::log("animation file %s refused: %s\n", fileName_.empty() ? "(bytes)" : fileName_.c_str(),
                why.c_str());
    FreeSprite();
}

// Clears the parsed lists and the timing together, as they must describe the same file. The file
// name, image path and flags are kept.
void ASprite::FreeSprite() {
    d_ = Data();
    timing_ = Game::SheetTiming();
}

// Strips the directory: "a/b.bin" gives "b.bin", and a name without a slash is returned whole.
std::string ASprite::timingName() const {
    size_t slash = fileName_.find_last_of('/');
    return slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
}

// ---- accessors ----

int ASprite::aframeIndex(int anim, int i) const {
    // Turns a position within an animation into one in the list of all animation frames, or -1.
    // For a run of 4 starting at 10, i = 3 gives 13 and i = 4 gives -1. The per-frame accessors
    // below turn -1 into 0.
    if (anim < 0 || anim >= d_.animCount || i < 0 || i >= d_.animAfCount[anim]) return -1;
    return d_.animAfFirst[anim] + i;
}

int ASprite::fmoduleIndex(int frame, int i) const {
    // The same step one level down, from a position within a frame to the list of all frame
    // modules.
    if (!frameInRange(frame) || i < 0 || i >= d_.frameFmCount[frame]) return -1;
    return d_.frameFmFirst[frame] + i;
}

int ASprite::GetAFrames(int anim) const {
    return anim >= 0 && anim < d_.animCount ? d_.animAfCount[anim] : 0;
}

int ASprite::GetAFrameTime(int anim, int i) const {
    int k = aframeIndex(anim, i);
    return k < 0 ? 0 : d_.afTime[k];
}

// An unknown or empty animation sums to 0, since GetAFrames then stops the loop at once.
int ASprite::GetAnimTime(int anim) const {
    int sum = 0;
    for (int i = 0; i < GetAFrames(anim); ++i) sum += GetAFrameTime(anim, i);
    return sum;
}

// Returns the low byte alone. For frame 300, stored as byte 44 with flags 0x40, this gives 44
// while GetIdxAFrame gives 300, so use the latter to look a frame up.
int ASprite::GetAnimFrame(int anim, int i) const {
    int k = aframeIndex(anim, i);
    return k < 0 ? 0 : d_.afFrame[k];
}

int ASprite::GetIdxAFrame(int anim, int i) const {
    int k = aframeIndex(anim, i);
    return k < 0 ? 0 : d_.afFrame[k] | highBits(d_.afFlags[k]);
}

// Keeps the four transform bits and drops the index bits that share the byte.
int ASprite::GetAFrameFlags(int anim, int i) const {
    int k = aframeIndex(anim, i);
    return k < 0 ? 0 : d_.afFlags[k] & 0x0F;
}

// Mirroring negates the offset along its axis; other transform bits have no effect here. An offset
// of 3 becomes -3 with kTransformMirrorX.
int ASprite::GetAFrameOffsetX(int anim, int i, int transform) const {
    int k = aframeIndex(anim, i);
    if (k < 0) return 0;
    return (transform & kTransformMirrorX) ? -d_.afOx[k] : d_.afOx[k];
}

int ASprite::GetAFrameOffsetY(int anim, int i, int transform) const {
    int k = aframeIndex(anim, i);
    if (k < 0) return 0;
    return (transform & kTransformMirrorY) ? -d_.afOy[k] : d_.afOy[k];
}

int ASprite::GetFModules(int frame) const { return frameInRange(frame) ? d_.frameFmCount[frame] : 0; }

int ASprite::GetFrameModule(int frame, int i) const {
    int q = fmoduleIndex(frame, i);
    return q < 0 ? 0 : d_.fmModule[q] | highBits(d_.fmFlags[q]);
}

// Unlike GetAFrameFlags, this returns the whole byte, index bits included; mask it with 0x0F
// before using it as a transform.
int ASprite::GetFModuleFlags(int frame, int i) const {
    int q = fmoduleIndex(frame, i);
    return q < 0 ? 0 : d_.fmFlags[q];
}

int ASprite::GetFrameModuleX(int frame, int i) const {
    int q = fmoduleIndex(frame, i);
    return q < 0 ? 0 : d_.fmOx[q];
}

int ASprite::GetFrameModuleY(int frame, int i) const {
    int q = fmoduleIndex(frame, i);
    return q < 0 ? 0 : d_.fmOy[q];
}

// The whole index: the low byte alone would name another module from 256 on.
int ASprite::GetFrameModuleWidth(int frame, int i) const {
    // The position is tested first because GetFrameModule answers 0 when it is out of range, which
    // would yield the size of module 0.
    return fmoduleIndex(frame, i) < 0 ? 0 : GetModuleWidth(GetFrameModule(frame, i));
}

int ASprite::GetFrameModuleHeight(int frame, int i) const {
    return fmoduleIndex(frame, i) < 0 ? 0 : GetModuleHeight(GetFrameModule(frame, i));
}

int ASprite::GetFrameStartX(int frame) const {
    // The four rectangle lists are filled together, so testing frameW answers for all of them. A
    // file without rectangles gives 0 for each value.
    return frameInRange(frame) && !d_.frameW.empty() ? d_.frameX[frame] : 0;
}
int ASprite::GetFrameStartY(int frame) const {
    return frameInRange(frame) && !d_.frameW.empty() ? d_.frameY[frame] : 0;
}
int ASprite::GetFrameWidth(int frame) const {
    return frameInRange(frame) && !d_.frameW.empty() ? d_.frameW[frame] : 0;
}
int ASprite::GetFrameHeight(int frame) const {
    return frameInRange(frame) && !d_.frameW.empty() ? d_.frameH[frame] : 0;
}

int ASprite::GetModuleX(int module) const { return moduleInRange(module) ? d_.moduleX[module] : 0; }
int ASprite::GetModuleY(int module) const { return moduleInRange(module) ? d_.moduleY[module] : 0; }
int ASprite::GetModuleWidth(int module) const { return moduleInRange(module) ? d_.moduleW[module] : 0; }
int ASprite::GetModuleHeight(int module) const { return moduleInRange(module) ? d_.moduleH[module] : 0; }

// The file's y grows downwards and the result's grows upwards, so y is negated and the height
// taken off to reach the bottom edge. A frame at (-10, -40) of 20 x 40 with offset (3, 5) gives x
// = -7 and y = 40 - 5 - 40 = -5.
engine::Rect ASprite::getCurAframeRect(int anim, int i) const {
    int k = aframeIndex(anim, i);
    if (k < 0) return {};
    int frame = d_.afFrame[k] | highBits(d_.afFlags[k]);
    float h = static_cast<float>(GetFrameHeight(frame));
    return engine::Rect(static_cast<float>(GetFrameStartX(frame) + d_.afOx[k]),
                        static_cast<float>(-GetFrameStartY(frame) - d_.afOy[k]) - h,
                        static_cast<float>(GetFrameWidth(frame)), h);
}

// Takes the size from the first module of the first frame, not from the frame rectangle, so it
// also works for files without rectangles. Offsets are ignored, and an empty animation or frame
// gives an empty rectangle.
engine::Rect ASprite::getFrameRect4OneModule(int anim) const {
    if (GetAFrames(anim) == 0) return {};
    int frame = GetIdxAFrame(anim, 0);
    if (GetFModules(frame) == 0) return {};
    int module = GetFrameModule(frame, 0);
    return engine::Rect(0, 0, static_cast<float>(GetModuleWidth(module)),
                        static_cast<float>(GetModuleHeight(module)));
}

// ---- painting ----

void ASprite::PaintAFrame(engine::Sprite* parent, engine::SpriteBatch* batch, int anim, int i, int x, int y,
                          int transform) const {
    if (!batch) {
        engine::log("Assert failed: %s\n", "batch node is null");
        ENGINE_CHECK(batch);
        return;
    }
    if (batch->refCount() <= 0) return;  // being released
    // Sprites from the previous picture are hidden, not removed, so that PaintModule can show them
    // again. This comes before the index test, so painting an animation frame that does not exist
    // blanks the batch.
    for (engine::Node* child : batch->children())
        if (child->isVisible()) child->setVisible(false);

    int k = aframeIndex(anim, i);
    if (k < 0) return;
    int frame = d_.afFrame[k] | highBits(d_.afFlags[k]);
    int x1 = (transform & kTransformMirrorX) ? x - d_.afOx[k] : x + d_.afOx[k];
    // Offsets point down in the file, so y is normally reduced. A vertical mirror or a quarter
    // turn reverses that, and both together cancel out.
    bool flipOy = ((transform & kTransformMirrorY) != 0) != ((transform & kTransformRotate90) != 0);
    int y1 = flipOy ? y + d_.afOy[k] : y - d_.afOy[k];
    // Combining with XOR lets equal bits cancel: a frame mirrored by its own flags and again by
    // the caller comes out unmirrored.
    PaintFrame(parent, batch, frame, x1, y1, transform ^ (d_.afFlags[k] & 0x0F));
}

// The position j is passed on as the drawing order, so later modules lie over earlier ones.
void ASprite::PaintFrame(engine::Sprite* parent, engine::SpriteBatch* batch, int frame, int x, int y,
                         int transform) const {
    for (int j = 0; j < GetFModules(frame); ++j) PaintFModule(parent, batch, frame, j, x, y, transform);
}

void ASprite::PaintFModule(engine::Sprite* parent, engine::SpriteBatch* batch, int frame, int j, int x, int y,
                           int transform) const {
    int q = fmoduleIndex(frame, j);
    if (q < 0) return;
    int module = d_.fmModule[q] | highBits(d_.fmFlags[q]);
    int w = GetModuleWidth(module), h = GetModuleHeight(module);
    int own = d_.fmFlags[q] & 0x0F;
    int x2, moduleTransform;
    // A module turned by 90 degrees is h wide on screen, so h takes the place of w in the mirrored
    // position. With x = 100, offset 10, w = 30 and h = 20, the left edge is 70 instead of 60.
    // This case is taken only when the mirror is the sole transform bit.
    if (transform == kTransformMirrorX && (own & kTransformRotate90)) {
        // A rotated module mirrored horizontally: mirrored vertically before its rotation.
        x2 = x - (d_.fmOx[q] + h);
        moduleTransform = kTransformMirrorY ^ own;
    } else {
        x2 = (transform & kTransformMirrorX) ? x - (d_.fmOx[q] + w) : x + d_.fmOx[q];
        moduleTransform = transform ^ own;
    }
    // y2 is the top edge. For y = 0, offset 5 and h = 20 the module normally spans -25 to -5;
    // mirrored, its top is 25 and it spans 5 to 25.
    int y2 = (transform & kTransformMirrorY) ? y + h + d_.fmOy[q] : y - d_.fmOy[q];
    PaintModule(parent, batch, module, x2, y2, moduleTransform, j);
}

void ASprite::PaintModule(engine::Sprite* /*parent*/, engine::SpriteBatch* batch, int module, int x, int y,
                          int transform, int z) const {
    if (!batch || !moduleInRange(module)) return;
    int w = d_.moduleW[module], h = d_.moduleH[module];
    // Files without kFlagModuleWH have modules of size 0; these are not drawn.
    if (w == 0 || h == 0) return;
    engine::Rect rect(d_.moduleX[module], d_.moduleY[module], static_cast<float>(w), static_cast<float>(h));

    // The module number serves as the child's tag, so a sprite made by an earlier paint is found
    // and placed anew instead of another being added. It also gets the batch's current texture,
    // which may have changed since.
    auto* sprite = dynamic_cast<engine::Sprite*>(batch->childByTag(module));
    if (sprite) {
        sprite->setTexture(batch->texture());
        sprite->setTextureRect(rect);
        sprite->setVisible(true);
        batch->reorderChild(sprite, z);
    } else {
        sprite = engine::Sprite::createWithTexture(batch->texture(), rect);
        if (!sprite) return;
        sprite->setAnchorPoint(engine::Vec2(0, 1));
        batch->addChild(sprite, z, module);
    }
    sprite->setContentSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
    // The files are drawn as the format has always drawn them: a transform sets the parts it
    // names and leaves the others as an earlier placement of the reused sprite set them; only
    // the plain placement (0) clears the horizontal mirror.
    const int t = transform & 7;
    const bool rotated = (t & kTransformRotate90) != 0;
    // The anchor is the top left corner, and a clockwise quarter turn swings the module's height
    // to the left of it. Adding h makes up for that: with x = 50 and h = 20 the anchor goes to 70
    // and the module covers 50 to 70.
    sprite->setPosition(static_cast<float>(rotated ? x + h : x), static_cast<float>(y));
    if (t & kTransformMirrorX)
        sprite->setFlipX(true);
    else if (t == 0)
        sprite->setFlipX(false);
    if (t & kTransformMirrorY) sprite->setFlipY(true);
    if (rotated) sprite->setRotation(90.0f);
}

namespace {

constexpr unsigned kStandAloneBatchCapacity = 29;

// The small screens (UI types 1 and 2) show the stand-alone sprites at half size.
float standAloneScale(int uiType) { return uiType == 1 || uiType == 2 ? 0.5f : 1.0f; }

}  // namespace

// Gives the rectangle as the file has it, with y growing downwards; getCurAframeRect is the one
// that turns it over and adds the offset.
engine::Rect ASprite::getframeRect(int frame) const {
    return engine::Rect(static_cast<float>(GetFrameStartX(frame)), static_cast<float>(GetFrameStartY(frame)),
                        static_cast<float>(GetFrameWidth(frame)), static_cast<float>(GetFrameHeight(frame)));
}

// Finds where the frame's own origin lies, measured from the bottom left of a sprite of the
// frame's size. A frame at (-10, -40) of 20 x 40 gives (10, 0), so a module at offset (-10, -40)
// has its top left corner at (0, 40).
engine::Vec2 ASprite::GetFramePoint(int frame) const {
    return engine::Vec2(static_cast<float>(-GetFrameStartX(frame)),
                        static_cast<float>(GetFrameStartY(frame) + GetFrameHeight(frame)));
}

// The same point measured from the centre: (10, 0) in a 20 x 40 frame becomes (0, -20).
engine::Vec2 ASprite::GetFramePointMiddle(int frame) const {
    const engine::Vec2 corner = GetFramePoint(frame);
    return engine::Vec2(corner.x - static_cast<float>(GetFrameWidth(frame)) / 2,
                        corner.y - static_cast<float>(GetFrameHeight(frame)) / 2);
}

// Depends on the image path given to the two-argument loadFile; a missing image is logged and
// returned as null for the caller to handle.
engine::Texture2D* ASprite::sheetTexture() const {
    engine::Texture2D* texture = engine::textures().addImage(imagePath_);
    if (!texture) engine::log("ASprite: no sheet image %s for %s\n", imagePath_.c_str(), fileName_.c_str());
    return texture;
}

// Makes a new sprite with its top left corner at the given point. It has no parent yet, so the
// caller must add it to a node, and it is null when there is nothing to show.
engine::Sprite* ASprite::getModule(engine::Texture2D* sheet, int module, engine::Vec2 at) const {
    if (!sheet || !moduleInRange(module) || d_.moduleW[module] == 0 || d_.moduleH[module] == 0)
        return nullptr;
    const float w = d_.moduleW[module], h = d_.moduleH[module];
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(sheet, engine::Rect(d_.moduleX[module], d_.moduleY[module], w, h));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0, 1));
    sprite->setPosition(at);
    return sprite;
}

// Moves the anchor to the middle, so the given point is the module's centre and scaling leaves it
// in place.
engine::Sprite* ASprite::getModule_new(engine::Texture2D* sheet, int module, engine::Vec2 at,
                                       int uiType) const {
    engine::Sprite* sprite = getModule(sheet, module, at);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setScale(standAloneScale(uiType));
    return sprite;
}

void ASprite::getFModule(engine::Node* holder, engine::Texture2D* sheet, int frame, int i,
                         engine::Vec2 origin) const {
    if (!holder || fmoduleIndex(frame, i) < 0) return;
    // y is subtracted because file offsets point down while node positions grow upwards.
    const engine::Vec2 at(origin.x + static_cast<float>(GetFrameModuleX(frame, i)),
                          origin.y - static_cast<float>(GetFrameModuleY(frame, i)));
    if (engine::Sprite* sprite = getModule(sheet, GetFrameModule(frame, i), at)) holder->addChild(sprite, i);
}

void ASprite::getFModule_new(engine::Node* holder, engine::Texture2D* sheet, int frame, int i,
                             engine::Vec2 origin, int uiType) const {
    if (!holder || fmoduleIndex(frame, i) < 0) return;
    const int module = GetFrameModule(frame, i);
    const float scale = standAloneScale(uiType);
    const float w = static_cast<float>(GetModuleWidth(module)),
                h = static_cast<float>(GetModuleHeight(module));
    // The origin must already be scaled; only the offset and half size are scaled here. With
    // origin (5, 0), offset (-10, -40), size 20 x 40 and scale 0.5, the centre is (5, 10), the
    // middle of a 10 x 20 sprite.
    const engine::Vec2 centre(origin.x + (static_cast<float>(GetFrameModuleX(frame, i)) + w / 2) * scale,
                              origin.y - (static_cast<float>(GetFrameModuleY(frame, i)) + h / 2) * scale);
    if (engine::Sprite* sprite = getModule_new(sheet, module, centre, uiType)) holder->addChild(sprite, i);
}

// Holds the steps both stand-alone builders share, leaving the placing of each module to the
// function passed in. A frame without modules still yields a sprite of the right size with no
// children; a bad frame or a missing image yields null.
template <class AddModule>
engine::Sprite* ASprite::standAlone(int frame, float scale, AddModule add) const {
    if (!frameInRange(frame)) return nullptr;
    engine::Texture2D* sheet = sheetTexture();
    if (!sheet) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setContentSize(engine::Size(static_cast<float>(GetFrameWidth(frame)) * scale,
                                        static_cast<float>(GetFrameHeight(frame)) * scale));
    engine::Node* holder = sprite;
    // Two or more modules share one batch so they can be drawn together from the same sheet; a
    // single module hangs directly on the sprite.
    if (GetFModules(frame) >= 2) {
        engine::SpriteBatch* batch = engine::SpriteBatch::createWithTexture(sheet, kStandAloneBatchCapacity);
        if (!batch) return nullptr;
        sprite->addChild(batch);
        holder = batch;
    }
    for (int i = 0; i < GetFModules(frame); ++i) add(holder, sheet, i);
    return sprite;
}

// Full size, with modules placed by their top left corners. The origin is worked out once and is
// the same for each module of the frame.
engine::Sprite* ASprite::getSpriteFromFrame(int frame) const {
    const engine::Vec2 origin = GetFramePoint(frame);
    return standAlone(frame, 1.0f, [&](engine::Node* holder, engine::Texture2D* sheet, int i) {
        getFModule(holder, sheet, frame, i, origin);
    });
}

engine::Sprite* ASprite::getSpriteFromFrame_Middle(int frame, int uiType) const {
    const float scale = standAloneScale(uiType);
    const engine::Vec2 corner = GetFramePoint(frame);
    // The origin shrinks by the same factor as the content size and the offsets; otherwise the
    // modules would drift out of the sprite at half size.
    const engine::Vec2 origin(corner.x * scale, corner.y * scale);
    return standAlone(frame, scale, [&](engine::Node* holder, engine::Texture2D* sheet, int i) {
        getFModule_new(holder, sheet, frame, i, origin, uiType);
    });
}

void ASprite::initSpriteFrame() const { engine::log("initSpriteFrame\n"); }
void ASprite::setParent(engine::Sprite*) const { engine::log("setParent\n"); }
void ASprite::clearParent() const { engine::log("clearParent\n"); }
