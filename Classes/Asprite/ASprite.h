// One animation sheet: modules (rectangles of a sheet image), frames built from placed modules,
// animations built from timed, offset frames. Read from the game's own little-endian format and
// painted into a sprite batch as one sprite per module.
//
// Every count and index of a file is checked against the bytes it holds and against the lists
// it refers to; a short or inconsistent file is refused whole (a log line, the sheet empty), so
// no accessor or paint ever reads outside the parsed arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Village/AnimationTiming.h"
#include "engine/geometry.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatch;
class Texture2D;
}  // namespace engine

class ASprite {
public:
    // Header flags that change the layout of the records.
    static constexpr uint32_t kFlagModuleXY = 0x2;
    static constexpr uint32_t kFlagModuleXY2 = 0x20;
    static constexpr uint32_t kFlagModuleWH = 0x10;
    static constexpr uint32_t kFlagFModuleOffset16 = 0x400;
    static constexpr uint32_t kFlagFrameRects = 0x2000;
    static constexpr uint32_t kFlagAFrameOffset16 = 0x40000;
    static constexpr uint32_t kFlagPow2Modules = 0x1000000;
    // Transform bits of a frame module, an animation frame or a paint call.
    static constexpr int kTransformMirrorX = 1;
    static constexpr int kTransformMirrorY = 2;
    static constexpr int kTransformRotate90 = 4;

    ASprite() = default;
    ~ASprite();
    ASprite(const ASprite&) = delete;
    ASprite& operator=(const ASprite&) = delete;

    // Remembers the sheet image, then reads the animation file.
    bool loadFile(const std::string& path, const std::string& imagePath);
    // Reads the whole file through the engine's file utilities. False (the sheet left empty)
    // when it cannot be read or is refused.
    bool loadFile(const std::string& path);
    // Parses a whole file held from `offset` on: flags at offset + 2, sections from offset + 6.
    bool Load(std::span<const uint8_t> bytes, size_t offset = 0);
    // Parses sections 2 to 6 from `offset` (the flags must be set already).
    bool loadRGBImage(std::span<const uint8_t> bytes, size_t offset);
    // Frees every array: no modules, frames or animations.
    void FreeSprite();

    bool isEmpty() const { return d_.moduleCount == 0 && d_.frameCount == 0 && d_.animCount == 0; }
    uint32_t GetFlags() const { return flags_; }
    // "spriteBin/<image>", as given to loadFile.
    const std::string& getImagePath() const { return imagePath_; }
    const std::string& getFileName() const { return fileName_; }
    // The file name without its directory: the sheet cache's and the timing service's key.
    std::string timingName() const;
    // The frame times of every animation, as read (what the loading gives the model).
    const Game::SheetTiming& timing() const { return timing_; }

    int GetNbModules() const { return d_.moduleCount; }
    int GetNbFModules() const { return d_.fmoduleCount; }
    int GetNbFrames() const { return d_.frameCount; }
    int GetNbAFrames() const { return d_.aframeCount; }
    int GetNbAnims() const { return d_.animCount; }

    // Accessors answer 0 for an index out of range.
    int GetAFrames(int anim) const;             // animation frames of the animation
    int GetAFrameTime(int anim, int i) const;   // time units (1/24 s) of its i-th
    int GetAnimTime(int anim) const;            // sum of its frame times
    int GetAnimFrame(int anim, int i) const;    // frame index, low 8 bits
    int GetIdxAFrame(int anim, int i) const;    // frame index with the high bits
    int GetAFrameFlags(int anim, int i) const;  // transform bits of the animation frame
    // The animation frame's offset, negated when `transform` mirrors on that axis.
    int GetAFrameOffsetX(int anim, int i, int transform) const;
    int GetAFrameOffsetY(int anim, int i, int transform) const;

    int GetFModules(int frame) const;            // frame modules of the frame
    int GetFrameModule(int frame, int i) const;  // module index with the high bits
    int GetIdxFModule(int frame, int i) const { return GetFrameModule(frame, i); }
    int GetFModuleFlags(int frame, int i) const;
    int GetFrameModuleX(int frame, int i) const;
    int GetFrameModuleY(int frame, int i) const;
    int GetFrameModuleWidth(int frame, int i) const;
    int GetFrameModuleHeight(int frame, int i) const;
    // The frame's bounding box relative to its origin, y down; 0 without frame rectangles.
    int GetFrameStartX(int frame) const;
    int GetFrameStartY(int frame) const;
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;

    int GetModuleX(int module) const;
    int GetModuleY(int module) const;
    int GetModuleWidth(int module) const;
    int GetModuleHeight(int module) const;

    // The drawn frame's rectangle in scene coordinates relative to the animation's position,
    // without transform; zero size for a sheet without frame rectangles.
    engine::Rect getCurAframeRect(int anim, int i) const;
    // (0, 0, width, height) of the first module of the animation's first frame.
    engine::Rect getFrameRect4OneModule(int anim) const;

    // Paints animation frame `i` of `anim` at (x, y) with `transform` (0..7): first hides every
    // sprite of the batch, then shows one sprite per module (tag = module index). The parent
    // sprite is not used.
    void PaintAFrame(engine::Sprite* parent, engine::SpriteBatch* batch, int anim, int i, int x, int y,
                     int transform) const;
    void PaintFrame(engine::Sprite* parent, engine::SpriteBatch* batch, int frame, int x, int y,
                    int transform) const;
    void PaintFModule(engine::Sprite* parent, engine::SpriteBatch* batch, int frame, int j, int x, int y,
                      int transform) const;
    void PaintModule(engine::Sprite* parent, engine::SpriteBatch* batch, int module, int x, int y,
                     int transform, int z) const;

    // Stand-alone sprites of one frame (no screen uses them): a sprite as large as the frame's
    // rectangle holding one new sprite per module, cut from the sheet image (through a batch of
    // capacity 29 when the frame has two modules or more). Null when the frame is out of range or
    // the sheet image cannot be had. `getSpriteFromFrame` anchors each module at its top-left
    // corner; `getSpriteFromFrame_Middle` at its centre, every coordinate and size halved for the
    // UI types 1 and 2 (the small screens).
    engine::Sprite* getSpriteFromFrame(int frame) const;
    engine::Sprite* getSpriteFromFrame_Middle(int frame, int uiType) const;
    // Their steps: frame module i of `frame` added to `holder`, its frame origin at `origin` (y up).
    void getFModule(engine::Node* holder, engine::Texture2D* sheet, int frame, int i,
                    engine::Vec2 origin) const;
    void getFModule_new(engine::Node* holder, engine::Texture2D* sheet, int frame, int i, engine::Vec2 origin,
                        int uiType) const;
    // One module as a sprite with its top-left corner (`getModule`) or centre (`getModule_new`)
    // at `at`; null for a module out of range or without size.
    engine::Sprite* getModule(engine::Texture2D* sheet, int module, engine::Vec2 at) const;
    engine::Sprite* getModule_new(engine::Texture2D* sheet, int module, engine::Vec2 at, int uiType) const;
    // Where the frame's origin lies in its stand-alone sprite (y up), from its bottom-left corner
    // and from its centre; the frame's rectangle relative to its origin, y down.
    engine::Vec2 GetFramePoint(int frame) const;
    engine::Vec2 GetFramePointMiddle(int frame) const;
    engine::Rect getframeRect(int frame) const;
    // Kept for the sheets' callers; each only logs its name.
    void initSpriteFrame() const;
    void setParent(engine::Sprite* parent) const;
    void clearParent() const;

private:
    // The sheet image's texture, null (logged) when it cannot be had.
    engine::Texture2D* sheetTexture() const;
    // A stand-alone sprite of `frame` whose modules `add` hangs on the holder.
    template <class AddModule>
    engine::Sprite* standAlone(int frame, float scale, AddModule add) const;
    // Index of animation frame i of anim in the shared list, -1 when out of range.
    int aframeIndex(int anim, int i) const;
    int fmoduleIndex(int frame, int i) const;
    bool moduleInRange(int module) const { return module >= 0 && module < d_.moduleCount; }
    bool frameInRange(int frame) const { return frame >= 0 && frame < d_.frameCount; }
    void refuse(const std::string& why);

    // The decoded sections: parallel arrays per record kind.
    struct Data {
        int moduleCount = 0;
        std::vector<uint16_t> moduleX, moduleY, moduleW, moduleH;

        int fmoduleCount = 0;
        std::vector<uint8_t> fmModule, fmFlags;
        std::vector<int16_t> fmOx, fmOy;

        int frameCount = 0;
        std::vector<uint8_t> frameFmCount;
        std::vector<int16_t> frameFmFirst;
        std::vector<int16_t> frameX, frameY;
        std::vector<uint16_t> frameW, frameH;  // empty without frame rectangles

        int aframeCount = 0;
        std::vector<uint8_t> afFrame, afTime, afFlags;
        std::vector<int16_t> afOx, afOy;

        int animCount = 0;
        std::vector<uint8_t> animAfCount;
        std::vector<int16_t> animAfFirst;

        // Empty when every index names an entry of its list, else why not.
        std::string check() const;
    };

    std::string fileName_;
    std::string imagePath_;
    uint32_t flags_ = 0;
    Data d_;
    Game::SheetTiming timing_;
};
