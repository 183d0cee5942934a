// Textures and the texture cache. Sizes come from the PNG files (libpng); pixels are decoded
// into RGBA bytes on request, for a render backend. The pixel format in force when a texture is
// made is recorded on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

enum class PixelFormat { RGBA8888, RGBA4444, RGB565, RGB5A1, A8, I8 };

const char* pixelFormatName(PixelFormat format);
// Bytes per pixel of raw data in that format.
int bytesPerPixel(PixelFormat format);

// Width and height of a PNG image, read from its header. nullopt when the bytes are no PNG.
struct PngInfo {
    uint32_t width = 0;
    uint32_t height = 0;
};
std::optional<PngInfo> readPngInfo(const std::vector<uint8_t>& bytes);
// Decodes a PNG into RGBA (8 bits per channel, rows top first). nullopt when it cannot.
std::optional<std::vector<uint8_t>> decodePngRgba(const std::vector<uint8_t>& bytes, PngInfo* info = nullptr);

class Texture2D : public RefCounted {
public:
    // A texture over raw pixels ("a texture of one black pixel"): `bytes` holds at least
    // width x height x bytesPerPixel(format) bytes. Null (with a log line) otherwise.
    static Texture2D* createWithPixels(int width, int height, PixelFormat format, const void* bytes,
                                       size_t size);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // In points (one point per pixel: the content scale factor is 1).
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat pixelFormat() const { return format_; }
    // The file it came from (full path), empty for a texture made from pixels.
    const std::string& path() const { return path_; }
    // The cache key (the name it was added under), empty when not from the cache.
    const std::string& key() const { return key_; }

    // Sampling without smoothing (pixel art, render-texture sprites) or with it (the default).
    void setAliasTexParameters() { antiAlias_ = false; }
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    bool isAntiAliased() const { return antiAlias_; }

    // RGBA pixels of a file texture are decoded on first request (empty when decoding fails);
    // raw-pixel textures return the bytes they were made with.
    const std::vector<uint8_t>& pixels();
    // How many times the graphics data was reloaded (a lost context).
    int reloadCount() const { return reloads_; }
    // What a render backend made of the pixels, kept so it is made once per texture and reload
    // (a reload drops it; it goes with the texture).
    const std::shared_ptr<const void>& backendPicture() const { return backendPicture_; }
    void setBackendPicture(std::shared_ptr<const void> picture) { backendPicture_ = std::move(picture); }

    // The format new textures record. RGBA8888 until changed.
    static void setDefaultPixelFormat(PixelFormat format);
    static PixelFormat defaultPixelFormat();

private:
    friend class TextureCache;
    Texture2D() = default;

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::string path_;
    std::string key_;
    bool antiAlias_ = true;
    bool decoded_ = false;
    int reloads_ = 0;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<const void> backendPicture_;
};

class TextureCache {
public:
    // The texture of an image file, loaded once. Null, with a log line, when the file is missing,
    // unreadable or not a PNG.
    Texture2D* addImage(const std::string& path);
    // Adds a texture made elsewhere under a key (retained).
    void addTexture(const std::string& key, Texture2D* texture);
    // The cached texture of a name given to addImage (or its full path); null when absent.
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Reloads every texture's graphics data (after the drawing context was recreated): sizes are
    // read again from the files; a file gone since keeps its old size. Counted for tests.
    void reloadAll();
    int reloadAllCount() const { return reloadAll_; }

    // One line per texture (key, size, format, references) and a total; also written to the log.
    std::string dumpInfo() const;

    void reset();

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
    int reloadAll_ = 0;
};

// The process-wide texture cache.
TextureCache& textures();

}  // namespace engine
