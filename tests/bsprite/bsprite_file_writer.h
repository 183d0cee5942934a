// Writes files of the second animation format for the tests and the fuzz seeds: modules,
// frames (each the next run of placed modules, with its rectangle) and animations (each the next
// run of timed, offset frames). Runs can be rewritten afterwards to make lying files.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// Collects records in memory and lays them out as one file in bytes(). The add methods return the
// new record's index for use in later records. Indexes and runs are not checked, which is what
// lets a test write files the reader has to refuse.
class BSpriteFileWriter {
public:
    struct Module {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct FModule {
        int module = 0, ox = 0, oy = 0;
    };
    struct Rect {
        int x, y, w, h;  // no member initialisers: it is a default argument below
    };
    struct AFrame {
        int frame = 0, time = 1, ox = 0, oy = 0;
    };

    int addModule(Module m) {
        modules_.push_back(m);
        return static_cast<int>(modules_.size()) - 1;
    }
    int addFrame(const std::vector<FModule>& parts, Rect rect = {}) {
        // The run's start is taken before the parts are appended, so it is the index of the first
        // of them. After a first frame of two parts, the next frame starts at 2.
        frames_.push_back({static_cast<int>(parts.size()), static_cast<int>(fmodules_.size()), rect});
        fmodules_.insert(fmodules_.end(), parts.begin(), parts.end());
        return static_cast<int>(frames_.size()) - 1;
    }
    int addAnim(const std::vector<AFrame>& steps) {
        anims_.push_back({static_cast<int>(steps.size()), static_cast<int>(aframes_.size())});
        aframes_.insert(aframes_.end(), steps.begin(), steps.end());
        return static_cast<int>(anims_.size()) - 1;
    }
    // Changes only what the frame claims, not the stored parts. The frame itself must exist, since
    // the index is used unchecked.
    void setFrameRun(int frame, int count, int first) {
        frames_[frame].count = count, frames_[frame].first = first;
    }
    void setAnimRun(int anim, int count, int first) {
        anims_[anim].count = count, anims_[anim].first = first;
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = {0x12, 0x34, 0xAA, 0xBB, 0xCC, 0xDD};  // skipped, ignored
        u16(out, modules_.size());
        for (const Module& m : modules_) {
            // Filler that the reader has to step over. Being nonzero, it would show up as a wrong
            // value if a field were read one byte off.
            out.push_back(0xEE);
            for (int v : {m.x, m.y, m.w, m.h}) u16(out, v);
        }
        u16(out, fmodules_.size());
        for (const FModule& f : fmodules_) {
            // One byte wide, so an index above 255 would lose its upper bits.
            out.push_back(static_cast<uint8_t>(f.module));
            u16(out, f.ox);
            u16(out, f.oy);
            out.push_back(0xEE);
        }
        u16(out, frames_.size());
        // All runs come first and all rectangles after them, followed by 8 filler bytes per frame:
        // 4 + 8 + 8 = 20 bytes for each.
        for (const Frame& f : frames_) u16(out, f.count), u16(out, f.first);
        for (const Frame& f : frames_)
            for (int v : {f.rect.x, f.rect.y, f.rect.w, f.rect.h}) u16(out, v);
        out.insert(out.end(), 8 * frames_.size(), 0xEF);
        u16(out, aframes_.size());
        for (const AFrame& a : aframes_) {
            out.push_back(static_cast<uint8_t>(a.frame));
            out.push_back(static_cast<uint8_t>(a.time));
            u16(out, a.ox);
            u16(out, a.oy);
            out.push_back(0xEE);
        }
        u16(out, anims_.size());
        for (const Run& a : anims_) u16(out, a.count), u16(out, a.first);
        return out;
    }

private:
    struct Run {
        int count, first;
    };
    struct Frame {
        int count, first;
        Rect rect;
    };
    // Low byte first, negative values in two's complement: -300 becomes D4 FE. Bits above the
    // sixteenth are dropped.
    static void u16(std::vector<uint8_t>& out, long v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }

    std::vector<Module> modules_;
    std::vector<FModule> fmodules_;
    std::vector<Frame> frames_;
    std::vector<AFrame> aframes_;
    std::vector<Run> anims_;
};

}  // namespace testsupport
