/*
 * Reads a binary sprite file into a BSpriteData, or refuses it with a logged reason.
 * loadSpriteData runs init, which loads the bytes into the stream, and then readSprite, which
 * reads the lists in file order through Fields. Fields remembers the first short read and turns
 * later ones into zeros, so the parsing code needs no test after each value. checkAndTime then
 * verifies the indices between the lists and fills the end times, so callers get checked data or
 * null.
 */
#include "Misc/BSprite/BSpriteReader.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace Game {

namespace {

// Reads fields until the first short read, which names the section it happened in.
class Fields {
public:
    explicit Fields(Misc::bin_stream& s) : s_(s) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void section(const char* name) { section_ = name; }
    uint8_t u8() {
        uint8_t v = 0;
        // After a failure ok() is false and the stream is not touched again; the caller gets 0.
        check(ok() && s_.ReadUInt8(v) == 0);
        return v;
    }
    uint16_t u16() {
        uint16_t v = 0;
        check(ok() && s_.ReadUInt16(v) == 0);
        return v;
    }
    int16_t s16() {
        int16_t v = 0;
        check(ok() && s_.ReadSInt16(v) == 0);
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        check(ok() && s_.ReadUInt32(v) == 0);
        return v;
    }
    // Read, not sought, so any stream reports a short skip.
    void skip(size_t n) {
        uint8_t scratch[256];
        while (ok() && n > 0) {
            // Taken in parts of at most 256 bytes: 600 are read as 256, 256 and 88.
            size_t part = std::min(n, sizeof scratch);
            check(s_.ReadBytes(part, scratch) == 0);
            n -= part;
        }
    }

private:
    void check(bool read) {
        // The first failure is kept, so the message names the section where the data ran out and
        // not a later one.
        if (read || !ok()) return;
        char text[96];
        std::snprintf(text, sizeof text, "the file ends in the %s", section_);
        error_ = text;
    }

    Misc::bin_stream& s_;
    const char* section_ = "header";
    std::string error_;
};

// A list of a u16 count of entries, each read by `one`: grown as its entries arrive (not sized by
// the count first), so a count that the file cannot hold costs no more than the bytes there are.
template <class T, class Fn>
void readList(Fields& r, std::vector<T>& list, Fn one) {
    // A count that cannot be read is 0 and leaves the list empty.
    const uint16_t count = r.u16();
    list.clear();
    // The entry being read when the data ends stays in the list, partly zero; readSprite throws
    // the whole result away in that case.
    for (uint16_t i = 0; i < count && r.ok(); ++i) one(list.emplace_back());
}

// Empty when every index names an entry of its list and the animations' counts, walked from
// the start of the animation-frame list, stay inside it; else why not. Fills the end times.
std::string checkAndTime(BSpriteData& d) {
    char why[128] = {};
    // An empty run may have any first index. The sum is done in int, so two 16-bit values cannot
    // wrap: 65535 + 1 is 65536 and fails against a shorter list.
    auto runInside = [](int first, int count, int n) { return count == 0 || first + count <= n; };
    for (int i = 0; i < d.frameModuleCount() && !why[0]; ++i) {
        // From here on the first fault found ends the checks: each loop stops once `why` holds
        // text.
        if (d.frameModules[i].module >= d.moduleCount())
            std::snprintf(why, sizeof why, "frame module %d names module %d of %d", i,
                          d.frameModules[i].module, d.moduleCount());
    }
    for (int i = 0; i < d.frameCount() && !why[0]; ++i) {
        const BSpriteData::Frame& f = d.frames[i];
        if (!runInside(f.first, f.count, d.frameModuleCount()))
            std::snprintf(why, sizeof why, "frame %d holds frame modules %d+%d of %d", i, f.first, f.count,
                          d.frameModuleCount());
    }
    for (int i = 0; i < d.animFrameCount() && !why[0]; ++i) {
        if (d.animFrames[i].frame >= d.frameCount())
            std::snprintf(why, sizeof why, "animation frame %d names frame %d of %d", i,
                          d.animFrames[i].frame, d.frameCount());
    }
    for (int i = 0; i < d.animCount() && !why[0]; ++i) {
        const BSpriteData::Anim& a = d.anims[i];
        if (!runInside(a.first, a.count, d.animFrameCount()))
            std::snprintf(why, sizeof why, "animation %d holds animation frames %d+%d of %d", i, a.first,
                          a.count, d.animFrameCount());
    }
    // The end times follow the counts in order over the whole list, whatever the first indices say.
    int k = 0;
    for (int i = 0; i < d.animCount() && !why[0]; ++i) {
        const int count = d.anims[i].count;
        // Compared with what is left after the earlier animations: with 5 animation frames and 3
        // used, a count of 3 is refused.
        if (count > d.animFrameCount() - k) {
            std::snprintf(why, sizeof why, "animation %d runs past the %d animation frames", i,
                          d.animFrameCount());
            break;
        }
        // Starts at 0 for each animation, so end times count from its own start: counts 2 and 1
        // with times 5, 3, 4 give 5, 8 and 4. Times are read as single bytes, so 257 frames of 255
        // just fit in 16 bits.
        uint16_t sum = 0;
        for (int j = 0; j < count; ++j, ++k) {
            sum = static_cast<uint16_t>(sum + d.animFrames[k].time);
            d.animFrames[k].endTime = sum;
        }
    }
    return why;
}

}  // namespace

const BSpriteData::AnimFrame* BSpriteData::animFrame(int anim, int i) const {
    // The frame is found through the animation's own first index, which checkAndTime has held
    // inside the list. The pointer leads into animFrames and lasts only while that list is
    // unchanged.
    if (anim < 0 || anim >= animCount() || i < 0 || i >= anims[anim].count) return nullptr;
    return &animFrames[anims[anim].first + i];
}

std::unique_ptr<BSpriteData> BSpriteReader::loadSpriteData(const std::string& path) {
    if (!init(path)) return nullptr;
    return readSprite();
}

bool BSpriteReader::init(const std::string& path) {
    if (!ENGINE_CHECK(!initialised_)) return false;
    // Set before the file is read, so a reader takes one path only, even when that read fails.
    initialised_ = true;
    path_ = path;
    auto bytes = engine::files().getData(path);
    if (!bytes) {
        engine::log("bsprite file %s cannot be read\n", path.c_str());
        return false;
    }
    buffer_ = std::move(*bytes);
    stream_.reset(buffer_);
    return true;
}

std::unique_ptr<BSpriteData> BSpriteReader::readSprite() {
    if (!initialised_) return nullptr;
    // Back to the start, so that a second call reads the same sprite again.
    stream_.set_read_pos(0);
    return readSprite(stream_, path_);
}

std::unique_ptr<BSpriteData> BSpriteReader::readSprite(Misc::bin_stream& stream, const std::string& name) {
    auto d = std::make_unique<BSpriteData>();
    Fields r(stream);
    // Six header bytes are passed over without being checked.
    r.skip(2);
    (void)r.u32();

    r.section("modules");
    readList(r, d->modules, [&r](BSpriteData::Module& m) {
        r.skip(1);
        // The comma operator runs the reads from left to right, which the file's field order
        // depends on.
        m.x = r.s16(), m.y = r.s16(), m.width = r.s16(), m.height = r.s16();
    });

    r.section("frame modules");
    readList(r, d->frameModules, [&r](BSpriteData::FrameModule& f) {
        f.module = r.u8();
        f.ox = r.s16(), f.oy = r.s16();
        r.skip(1);
    });

    r.section("frames");
    readList(r, d->frames, [&r](BSpriteData::Frame& f) {
        f.count = r.u16();
        f.first = r.u16();
    });
    // The frames come in separate blocks: first all count and index pairs, then all rectangles.
    // For 3 frames that is 12 bytes, then 24, then the 24 skipped below.
    for (BSpriteData::Frame& f : d->frames) {
        if (!r.ok()) break;
        f.x = r.s16(), f.y = r.s16(), f.width = r.s16(), f.height = r.s16();
    }
    r.skip(d->frames.size() * 8);

    r.section("animation frames");
    readList(r, d->animFrames, [&r](BSpriteData::AnimFrame& a) {
        a.frame = r.u8();
        a.time = r.u8();
        a.ox = r.s16(), a.oy = r.s16();
        r.skip(1);
    });

    r.section("animations");
    readList(r, d->anims, [&r](BSpriteData::Anim& a) {
        a.count = r.u16();
        a.first = r.u16();
    });

    // The indices are checked only when every list was read in full; a short file reports where it
    // ended instead.
    std::string why = r.ok() ? checkAndTime(*d) : r.error();
    if (!why.empty()) {
        engine::log("bsprite file %s refused: %s\n", name.empty() ? "(bytes)" : name.c_str(), why.c_str());
        return nullptr;
    }
    return d;
}

}  // namespace Game
