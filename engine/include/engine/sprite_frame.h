// Sprite frames (a rectangle of a texture) and the sprite-frame cache, filled from sheet files.
// The sheet format is described in engine/README.md ("Asset formats").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class SpriteFrame : public RefCounted {
public:
    // `rect`: the frame in texture pixels (origin at the image's top-left), with the size it is
    // shown at; a rotated frame occupies rect.height x rect.width in the texture, turned 90
    // degrees clockwise. `offset`: the trimmed frame's centre relative to the original's.
    // `originalSize` 0 x 0 means rect.size. Null (with a log line) without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    SpriteFrame* clone() const;

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return original_; }
    // The name it has in the cache (empty when it was never added).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size original_;
    std::string name_;
};

class SpriteFrameCache {
public:
    // Reads a sheet file (looked up through the file utilities) and adds its frames; the texture
    // it names is loaded beside it through the texture cache. A sheet already added is not read
    // again. A missing or malformed sheet, or one whose texture cannot be loaded, is logged and
    // changes nothing: false then.
    bool addSheet(const std::string& sheetFile);
    bool hasSheet(const std::string& sheetFile) const { return sheets_.count(sheetFile) != 0; }
    // Frame names of a sheet in file order (empty when the sheet is not loaded).
    std::vector<std::string> frameNamesOfSheet(const std::string& sheetFile) const;
    // Forgets a sheet's frames (frames in use stay alive with their holders).
    void removeSheet(const std::string& sheetFile);

    // Null when no frame has that name.
    SpriteFrame* frameByName(const std::string& name) const;
    // Adds or replaces a frame under a name (retained).
    void addFrame(SpriteFrame* frame, const std::string& name);
    void removeFrame(const std::string& name);
    // Drops every frame nobody else holds.
    void removeUnusedFrames();
    size_t frameCount() const { return frames_.size(); }
    void purge();

    void reset() { purge(); }

private:
    void forgetIncompleteSheets();
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> its frame names
};

// The process-wide sprite-frame cache.
SpriteFrameCache& spriteFrames();

}  // namespace engine
