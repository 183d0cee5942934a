// The second animation format: fixed-width little-endian records of modules, frame modules,
// frames, animation frames and animations, read into a BSpriteData.
//
// Every count and index is checked against what the file holds and against the list it names;
// a short or inconsistent file gives no object (a log line), never a partial one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Misc/BSprite/BinStream.h"

namespace Game {

class BSpriteData {
public:
    struct Module {
        int16_t x = 0, y = 0, width = 0, height = 0;
    };
    struct FrameModule {
        uint8_t module = 0;
        int16_t ox = 0, oy = 0;
    };
    struct Frame {
        uint16_t first = 0, count = 0;  // a run of frame modules
        int16_t x = 0, y = 0, width = 0, height = 0;
    };
    struct AnimFrame {
        uint8_t frame = 0;
        uint8_t time = 0;  // time units of 1/24 s
        int16_t ox = 0, oy = 0;
        uint16_t endTime = 0;  // the animation's times up to and including this one
    };
    struct Anim {
        uint16_t first = 0, count = 0;  // a run of animation frames
    };

    // Bytes of one record in the file.
    static constexpr size_t kHeaderSize = 6;
    static constexpr size_t kModuleSize = 9;
    static constexpr size_t kFrameModuleSize = 6;
    static constexpr size_t kFrameSize = 4 + 8 + 8;  // run, rectangle, skipped block
    static constexpr size_t kAnimFrameSize = 7;
    static constexpr size_t kAnimSize = 4;

    int moduleCount() const { return static_cast<int>(modules.size()); }
    int frameModuleCount() const { return static_cast<int>(frameModules.size()); }
    int frameCount() const { return static_cast<int>(frames.size()); }
    int animFrameCount() const { return static_cast<int>(animFrames.size()); }
    int animCount() const { return static_cast<int>(anims.size()); }
    bool empty() const {
        return modules.empty() && frameModules.empty() && frames.empty() && animFrames.empty() &&
               anims.empty();
    }

    // The animation frame `i` of animation `anim`, null outside the animation.
    const AnimFrame* animFrame(int anim, int i) const;

    std::vector<Module> modules;
    std::vector<FrameModule> frameModules;
    std::vector<Frame> frames;
    std::vector<AnimFrame> animFrames;
    std::vector<Anim> anims;
};

class BSpriteReader {
public:
    // Reads the whole file (init), then parses it (readSprite). Null, with a log line, when the
    // file cannot be read or is refused.
    std::unique_ptr<BSpriteData> loadSpriteData(const std::string& path);
    // Reads the file through the engine's file utilities into the reader's own buffer. Once per
    // reader: a second call is a failed check and changes nothing.
    bool init(const std::string& path);
    // Parses the buffer read by init.
    std::unique_ptr<BSpriteData> readSprite();
    // Parses a stream from its read position; `name` is for the log line.
    static std::unique_ptr<BSpriteData> readSprite(Misc::bin_stream& stream, const std::string& name);

private:
    std::string path_;
    std::vector<uint8_t> buffer_;
    Misc::mem_stream stream_;
    bool initialised_ = false;
};

}  // namespace Game
