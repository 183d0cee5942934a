// PNG reading and writing with libpng, all in memory so that errors never leave half files.
#include "engine/fx/image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/files.h"
#include "engine/log.h"

namespace engine::fx {

// Gives access to single RGBA pixels and converts images from and to PNG bytes held in memory.
// Outside the image, at returns a default pixel and set does nothing. libpng reports errors by
// longjmp, so decodePng and writePng keep their result on the heap and free it in the setjmp
// branch. decodePng brings the colour types of PNG to four bytes per pixel, the same layout
// writePng encodes.
Pixel Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Rows follow each other without padding: in an image 10 wide, pixel (3, 2) is number 23 and
    // takes bytes 92 to 95. The cast makes the product a size_t before it can overflow an int.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* q = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    q[0] = p.r;
    q[1] = p.g;
    q[2] = p.b;
    q[3] = p.a;
}

namespace {

// Read position in data it does not own; both live in decodePng for as long as libpng reads.
struct ReadCursor {
    const std::vector<uint8_t>* data;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Tested before copying, so a short file leads to an error and not to a read past the end.
    if (cursor->offset + length > cursor->data->size()) {
        png_error(png, "truncated PNG data");
        return;
    }
    std::memcpy(out, cursor->data->data() + cursor->offset, length);
    cursor->offset += length;
}

void writeToMemory(png_structp png, png_bytep in, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + length);
}

void flushNothing(png_structp) {}

// Drops warnings. Errors keep libpng's default handler, which jumps to the setjmp point.
void warnNothing(png_structp, png_const_charp) {}

}  // namespace

std::optional<Image> decodePng(const std::vector<uint8_t>& data) {
    // The size goes first because png_sig_cmp reads eight bytes.
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
        engine::log("decodePng: not a PNG file (%zu bytes)\n", data.size());
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, warnNothing);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // Kept outside the setjmp frame so that a longjmp does not leave it in an unknown state.
    auto* image = new Image();
    std::vector<png_bytep> rows;
    // An error in the libpng calls below returns here with a nonzero value. rows is declared above
    // so that its destructor still runs on this path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete image;
        engine::log("decodePng: broken PNG data\n");
        return std::nullopt;
    }
    ReadCursor cursor{&data, 0};
    png_set_read_fn(png, &cursor, readFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // Limits the pixel buffer to 16384 x 16384 x 4 bytes, which is 1 GiB, before it is allocated.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "image size out of range");
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Images with neither an alpha channel nor a tRNS chunk get an opaque fourth byte. An 8-bit
    // grey pixel 90 thus becomes 90, 90, 90, 255.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the info describe the converted rows; without it the row size below would still be the
    // file's.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row size");
    *image = Image(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    // libpng decodes straight into the image, so rgba must not be resized until reading ends.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &image->rgba[static_cast<size_t>(y) * w * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    Image result = std::move(*image);
    delete image;
    return result;
}

bool writePng(const std::string& path, const Image& image) {
    // The row pointers below are computed from width and height, so a smaller buffer would be read
    // past its end.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        engine::log("writePng: empty or inconsistent image for %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, warnNothing);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    auto* bytes = new std::vector<uint8_t>();
    std::vector<png_const_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        delete bytes;
        engine::log("writePng: encoding failed for %s\n", path.c_str());
        return false;
    }
    png_set_write_fn(png, bytes, writeToMemory, flushNothing);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) rows[y] = &image.rgba[static_cast<size_t>(y) * image.width * 4];
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The file is touched only after encoding succeeded, so a failed encode leaves an existing
    // file as it was.
    bool ok = engine::writeFileAtomically(path, bytes->data(), bytes->size());
    delete bytes;
    return ok;
}

}  // namespace engine::fx
