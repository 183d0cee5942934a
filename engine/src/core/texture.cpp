/*
 * Loads PNG files as textures and caches them by name, and also makes textures from raw pixels.
 * Loading reads just the header for the size; the pixels are decoded on the first call of
 * pixels(). The cache holds references, so removing an entry does not free a texture that is still
 * held elsewhere. When the drawing surface is recreated, a hook calls reloadAll, which updates the
 * existing objects in place so that pointers to them stay valid.
 */
#include "engine/texture.h"

#include <cstring>

#include <png.h>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kTag = "texture";
// Larger images are refused (a corrupt header must not ask for gigabytes).
constexpr uint32_t kMaxSide = 16384;
// Decoding is bounded further: 64 MB of RGBA at most.
constexpr uint64_t kMaxDecodedPixels = 4096ull * 4096ull;

// A function-local static, so the setting is ready on first use, even during the start-up of other
// static objects.
PixelFormat& defaultFormat() {
    static PixelFormat format = PixelFormat::RGBA8888;
    return format;
}

bool hasPngSignature(const std::vector<uint8_t>& bytes) {
    // The length is tested first so that the comparison does not read past a short buffer.
    // png_sig_cmp gives 0 for a match.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// Reads the header into `image`; on false there is nothing left to free.
bool beginPngRead(const std::vector<uint8_t>& bytes, png_image& image) {
    if (!hasPngSignature(bytes)) return false;
    // The simplified libpng interface requires a zeroed structure with its version set before
    // reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::RGB5A1:
            return "RGB5A1";
        case PixelFormat::A8:
            return "A8";
        case PixelFormat::I8:
            return "I8";
    }
    return "?";
}

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB565:
        case PixelFormat::RGB5A1:
            return 2;
        case PixelFormat::A8:
        case PixelFormat::I8:
            return 1;
    }
    // A value outside the enum counts as the largest pixel size.
    return 4;
}

// Reads the header without decoding the picture. A file with a good header and damaged picture
// data passes here and first fails in decodePngRgba.
std::optional<PngInfo> readPngInfo(const std::vector<uint8_t>& bytes) {
    png_image image;
    if (!beginPngRead(bytes, image)) return std::nullopt;
    PngInfo info{image.width, image.height};
    png_image_free(&image);
    if (info.width == 0 || info.height == 0) return std::nullopt;
    return info;
}

std::optional<std::vector<uint8_t>> decodePngRgba(const std::vector<uint8_t>& bytes, PngInfo* infoOut) {
    png_image image;
    if (!beginPngRead(bytes, image)) return std::nullopt;
    // Checked before the pixel buffer is allocated. Both the sides and the area are limited: 16384
    // x 1024 is exactly the allowed area and passes, while 16384 x 2048 has permitted sides but is
    // refused.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<uint64_t>(image.width) * image.height > kMaxDecodedPixels) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format. libpng
    // then converts the picture to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the buffer size relies on.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Written on success only, so a caller must not read it after an empty result.
    if (infoOut) *infoOut = PngInfo{image.width, image.height};
    png_image_free(&image);
    return pixels;
}

// --- Texture2D ---

void Texture2D::setDefaultPixelFormat(PixelFormat format) { defaultFormat() = format; }
PixelFormat Texture2D::defaultPixelFormat() { return defaultFormat(); }

// Copies the pixels, so the caller may free its buffer afterwards. Bytes beyond the needed amount
// are ignored: a 10 x 10 RGB565 picture takes 200 bytes.
Texture2D* Texture2D::createWithPixels(int width, int height, PixelFormat format, const void* bytes,
                                       size_t size) {
    if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxSide) ||
        height > static_cast<int>(kMaxSide)) {
        logTagged(LogLevel::Error, kTag, "createWithPixels: bad size %dx%d", width, height);
        return nullptr;
    }
    size_t needed =
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel(format));
    if (!bytes || size < needed) {
        logTagged(LogLevel::Error, kTag, "createWithPixels: %zu bytes given, %zu needed for %dx%d %s", size,
                  needed, width, height, pixelFormatName(format));
        return nullptr;
    }
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    const auto* b = static_cast<const uint8_t*>(bytes);
    t->pixels_.assign(b, b + needed);
    // Marks the pixels as present, so pixels() does not look for a file.
    t->decoded_ = true;
    return manage(t);
}

// Decodes on first use and returns a reference to the stored bytes, which reloadAll may clear
// later. Pixels from a file are RGBA with four bytes each, whatever pixelFormat() reports. The
// result is empty when decoding failed.
const std::vector<uint8_t>& Texture2D::pixels() {
    if (!decoded_) {
        // Set before the attempt, so a bad file is read and logged once and not at each call.
        // reloadAll clears it to allow another try.
        decoded_ = true;
        if (!path_.empty()) {
            auto data = readFile(path_);
            PngInfo info{};
            auto rgba = data ? decodePngRgba(*data, &info) : std::nullopt;
            if (!rgba) {
                logTagged(LogLevel::Error, kTag, "cannot decode %s", path_.c_str());
            } else if (info.width != static_cast<uint32_t>(width_) ||
                       info.height != static_cast<uint32_t>(height_)) {
                // Readers take the rows at our width: pixels of another size would come out garbled.
                logTagged(LogLevel::Error, kTag, "%s is now %ux%u, not %dx%d; no pixels until reloaded",
                          path_.c_str(), info.width, info.height, width_, height_);
            } else {
                pixels_ = std::move(*rgba);
            }
        }
    }
    return pixels_;
}

// --- TextureCache ---

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logTagged(LogLevel::Error, kTag, "addImage: empty file name");
        return nullptr;
    }
    // Tried before the name is resolved, so a repeated request needs no file access. The returned
    // pointer is borrowed from the cache.
    if (Texture2D* cached = textureForKey(path)) return cached;
    std::string full = files().fullPathForFilename(path);
    if (Texture2D* same = textureForKey(full)) return same;  // the same file under another name
    auto data = readFile(full);
    if (!data) {
        logTagged(LogLevel::Error, kTag, "addImage: cannot read image %s (%s)", path.c_str(), full.c_str());
        return nullptr;
    }
    // The header is enough to fix the size that sprites need; decoding is left to pixels().
    auto info = readPngInfo(*data);
    if (!info) {
        logTagged(LogLevel::Error, kTag, "addImage: %s is not a PNG image", full.c_str());
        return nullptr;
    }
    if (info->width > kMaxSide || info->height > kMaxSide) {
        logTagged(LogLevel::Error, kTag, "addImage: %s is too large (%ux%u)", full.c_str(), info->width,
                  info->height);
        return nullptr;
    }
    auto* t = new Texture2D();
    t->width_ = static_cast<int>(info->width);
    t->height_ = static_cast<int>(info->height);
    t->format_ = defaultFormat();
    // The resolved path is what pixels() and reloadAll read later, while the key keeps the name of
    // the first request.
    t->path_ = full;
    t->key_ = path;
    // The entry must be stored before the release below. In the other order the count would reach
    // zero and the object would be freed.
    textures_[path] = t;  // the cache holds the creator's reference
    t->release();
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture || key.empty()) return;
    // A texture added under several keys keeps the first as its own key. An existing entry for the
    // same key is replaced.
    if (texture->key_.empty()) texture->key_ = key;
    textures_[key] = texture;
}

// Tries the exact key first, then searches the textures by file path, so a full path finds an
// image loaded under a short name. Textures without a file are skipped in the search, which keeps
// an empty key from matching them.
Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    for (const auto& [k, t] : textures_) {
        if (!t->path().empty() && t->path() == key) return t.get();
    }
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Does not stop at the first hit, because addTexture can put one texture under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

// Accepts a key or a file path, as textureForKey does, and removes the other keys of the same
// texture as well.
void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* t = textureForKey(key)) removeTexture(t);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of one means that the cache entry is the last holder.
        if (it->second->refCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

// Keeps the texture objects and refreshes what they hold. The new size is read now, and the pixels
// are decoded again when someone next asks for them.
void TextureCache::reloadAll() {
    ++reloadAll_;
    for (auto& [key, t] : textures_) {
        ++t->reloads_;
        // Dropped before the file is read, so a picture made for the old surface is not kept even
        // when the reload fails.
        t->backendPicture_.reset();
        // A texture made from raw pixels has no file to read again, so its own pixels must stay.
        if (t->path_.empty()) continue;
        auto data = readFile(t->path_);
        auto info = data ? readPngInfo(*data) : std::nullopt;
        // On failure the old size and any decoded pixels stay together, so they still fit each
        // other.
        if (!info) {
            logTagged(LogLevel::Error, kTag, "reload: cannot read %s; keeping its old size",
                      t->path_.c_str());
            continue;
        }
        if (info->width > kMaxSide || info->height > kMaxSide) {
            logTagged(LogLevel::Error, kTag, "reload: %s is too large (%ux%u); keeping its old size",
                      t->path_.c_str(), info->width, info->height);
            continue;
        }
        t->width_ = static_cast<int>(info->width);
        t->height_ = static_cast<int>(info->height);
        // Makes pixels() read the file again, against the size just stored.
        t->decoded_ = false;
        t->pixels_.clear();
    }
}

std::string TextureCache::dumpInfo() const {
    std::string out;
    size_t bytes = 0;
    // snprintf cuts a line that would not fit, so a very long key shortens its line and cannot
    // overrun the buffer.
    char line[512];
    for (const auto& [key, t] : textures_) {
        // An estimate from size and pixel format, not the memory held by decoded pixels: 1024 x
        // 1024 in RGBA8888 counts as 4096 KB whether decoded or not.
        size_t b = static_cast<size_t>(t->pixelsWide()) * static_cast<size_t>(t->pixelsHigh()) *
                   static_cast<size_t>(bytesPerPixel(t->pixelFormat()));
        bytes += b;
        std::snprintf(line, sizeof line, "\"%s\" rc=%d id=%u %d x %d %s => %zu KB\n", key.c_str(),
                      t->refCount(), t->objectId(), t->pixelsWide(), t->pixelsHigh(),
                      pixelFormatName(t->pixelFormat()), b / 1024);
        out += line;
    }
    std::snprintf(line, sizeof line, "TextureCache: %zu textures, %.2f MB\n", textures_.size(),
                  static_cast<double>(bytes) / (1024.0 * 1024.0));
    out += line;
    logWrite(LogLevel::Info, kTag, out);
    return out;
}

// Restores the default pixel format too, since it is shared by later loads and not owned by the
// cache.
void TextureCache::reset() {
    textures_.clear();
    reloadAll_ = 0;
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8888);
}

TextureCache& textures() {
    static TextureCache instance;
    // A recreated drawing surface reloads every texture.
    static const bool hooked = [] {
        // Registered once, on the first call of textures(). The hook must not run during
        // registration, because it calls textures() itself and would re-enter the initialisation
        // of hooked.
        Application::addReloadHook(Application::ReloadStep::Textures, [] { textures().reloadAll(); });
        return true;
    }();
    (void)hooked;
    return instance;
}

}  // namespace engine
