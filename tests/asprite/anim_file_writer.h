// Builds animation files byte by byte for the reader's tests: modules, frames (each a run of
// placed modules, with an optional rectangle) and animations (each a run of timed frames), laid
// out as the header flags say.
#pragma once

#include <cstdint>
#include <vector>

#include "Asprite/ASprite.h"

namespace testsupport {

// Collects records in flat lists and writes them out in one fixed order: modules, frame modules,
// frames, animation frames, animations, each section led by a 16-bit count. The add methods return
// the index by which later records name the new one, and a frame or animation keeps just the count
// and first index of its run in the shared list. The flags given at construction choose the fields
// and offset widths at writing time. Indexes and runs are written unchecked, so that a test can
// produce a file the reader must refuse.
class AnimFileWriter {
public:
    struct Module {
        uint16_t x = 0, y = 0, w = 0, h = 0;
        uint8_t kind = 0;
        uint16_t x2 = 0, y2 = 0;  // the second position pair (flag 0x20)
    };
    // A frame module takes its index from addModule(); bits 6-7 of the written flags byte are
    // needed for the index, so transforms must stay below 0x40.
    struct FModule {
        int module = 0;  // bits 8-9 go to the flags
        int ox = 0, oy = 0;
        uint8_t flags = 0;  // transform bits
    };
    struct Rect {
        int x, y, w, h;
    };
    struct AFrame {
        int frame = 0;
        uint8_t time = 1;
        int ox = 0, oy = 0;
        uint8_t flags = 0;
    };

    explicit AnimFileWriter(uint32_t flags) : flags_(flags) {}

    int addModule(Module m) {
        modules_.push_back(m);
        return static_cast<int>(modules_.size()) - 1;
    }
    // A frame owning the next run of frame modules.
    int addFrame(const std::vector<FModule>& parts, Rect rect = {}) {
        // The start is the list's size before the parts go in: after a first frame of two parts,
        // the next one starts at 2.
        frames_.push_back({static_cast<int>(parts.size()), static_cast<int>(fmodules_.size()), rect});
        fmodules_.insert(fmodules_.end(), parts.begin(), parts.end());
        return static_cast<int>(frames_.size()) - 1;
    }
    int addAnim(const std::vector<AFrame>& steps) {
        anims_.push_back({static_cast<int>(steps.size()), static_cast<int>(aframes_.size())});
        aframes_.insert(aframes_.end(), steps.begin(), steps.end());
        return static_cast<int>(anims_.size()) - 1;
    }
    // Overrides a frame's or an animation's run as written (lying files).
    void setFrameRun(int frame, int count, int first) {
        // Only the recorded run changes, the frame modules stay as they are. The count is written
        // as one byte and the start as 16 bits, so a start of -1 becomes 0xFFFF.
        frames_[frame].count = count, frames_[frame].first = first;
    }
    void setAnimRun(int anim, int count, int first) {
        anims_[anim].count = count, anims_[anim].first = first;
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        // These two bytes and the four of the flags put the module count at offset 6, which the
        // reader's tests rely on when they patch it.
        u16(out, 0);
        u16(out, flags_ & 0xFFFF);
        u16(out, flags_ >> 16);
        const bool fmWide = flags_ & ASprite::kFlagFModuleOffset16;
        const bool afWide = flags_ & ASprite::kFlagAFrameOffset16;
        u16(out, modules_.size());
        for (const Module& m : modules_) {
            out.push_back(m.kind);
            // Records of these two kinds are four bytes longer; the non-zero filler would spoil
            // the following fields if a reader did not skip it.
            if (m.kind == 0xFF || m.kind == 0xFE) out.insert(out.end(), 4, 0xAB);
            if (flags_ & ASprite::kFlagModuleXY) u16(out, m.x), u16(out, m.y);
            if (flags_ & ASprite::kFlagModuleXY2) u16(out, m.x2), u16(out, m.y2);
            if (flags_ & ASprite::kFlagModuleWH) u16(out, m.w), u16(out, m.h);
        }
        u16(out, fmodules_.size());
        for (const FModule& f : fmodules_) {
            out.push_back(static_cast<uint8_t>(f.module & 0xFF));
            value(out, f.ox, fmWide);
            value(out, f.oy, fmWide);
            // Module 261 is written as byte 5 here and 0x40 in the flags, because 261 >> 8 is 1.
            out.push_back(static_cast<uint8_t>(f.flags | ((f.module >> 8) << 6)));
        }
        u16(out, frames_.size());
        for (const Frame& f : frames_) {
            out.push_back(static_cast<uint8_t>(f.count));
            out.push_back(0xCD);
            u16(out, f.first);
        }
        // With no frames neither the rectangles nor the 8-byte blocks are written, and the
        // animation-frame count follows directly.
        if (!frames_.empty()) {
            if (flags_ & ASprite::kFlagFrameRects)
                for (const Frame& f : frames_)
                    for (int v : {f.rect.x, f.rect.y, f.rect.w, f.rect.h}) value(out, v, fmWide);
            out.insert(out.end(), 8 * frames_.size(), 0xEF);
        }
        u16(out, aframes_.size());
        for (const AFrame& a : aframes_) {
            out.push_back(static_cast<uint8_t>(a.frame & 0xFF));
            out.push_back(a.time);
            value(out, a.ox, afWide);
            value(out, a.oy, afWide);
            out.push_back(static_cast<uint8_t>(a.flags | ((a.frame >> 8) << 6)));
        }
        u16(out, anims_.size());
        for (const Anim& a : anims_) {
            out.push_back(static_cast<uint8_t>(a.count));
            out.push_back(0xCD);
            u16(out, a.first);
        }
        return out;
    }

private:
    struct Frame {
        int count, first;
        Rect rect;
    };
    struct Anim {
        int count, first;
    };
    static void u16(std::vector<uint8_t>& out, size_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    // Keeps the low bits only: wide, -300 becomes 0xFED4; narrow, -1 becomes 0xFF, which reads
    // back as 255.
    static void value(std::vector<uint8_t>& out, int v, bool wide) {
        if (wide)
            u16(out, static_cast<uint16_t>(v));
        else
            out.push_back(static_cast<uint8_t>(v));
    }

    uint32_t flags_;
    std::vector<Module> modules_;
    std::vector<FModule> fmodules_;
    std::vector<Frame> frames_;
    std::vector<AFrame> aframes_;
    std::vector<Anim> anims_;
};

}  // namespace testsupport
