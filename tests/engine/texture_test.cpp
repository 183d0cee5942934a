/*
 * These tests write image files into a temporary directory and load them through the global
 * texture cache. They check the sizes, keys and decoded pixels, then what happens when a file
 * changes on disk, is missing or is damaged. The cache gives out one texture object for each file
 * and reloads it in place, so pointers held by a test show the new size after reloadAll. Textures
 * made from raw pixels bypass the cache and are checked by their byte count.
 */
#include <gtest/gtest.h>

#include "asset_fixtures.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

using assets_test::TempDir;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files().setResourceRoot(dir.str());
        engine::textures().reset();
    }
    void TearDown() override {
        // The cache is shared by the whole process, so it is emptied here to keep textures of one
        // test out of the next one's counts.
        engine::textures().reset();
        engine::files().reset();
        engine::FramePool::current().drain();
    }
    TempDir dir;
    engine::LogCapture log;
};

TEST_F(TextureTest, SizesComeFromThePngHeader) {
    struct Case {
        const char* name;
        unsigned w, h;
    };
    // The shapes include a single pixel and very uneven sides, so swapped width and height would
    // be noticed.
    for (const Case& c : {Case{"one.png", 1, 1}, Case{"UI/wide.png", 300, 20}, Case{"tall.png", 3, 129}}) {
        dir.writePng(c.name, c.w, c.h);
        engine::Texture2D* t = engine::textures().addImage(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->pixelsWide(), static_cast<int>(c.w));
        EXPECT_EQ(t->pixelsHigh(), static_cast<int>(c.h));
        EXPECT_EQ(t->key(), c.name);
        EXPECT_EQ(t->path(), dir.file(c.name));
        EXPECT_EQ(engine::textures().textureForKey(c.name), t);
        // The name relative to the root and the full path lead to the same object. The add by full
        // path below relies on this to avoid a second copy.
        EXPECT_EQ(engine::textures().textureForKey(dir.file(c.name)), t);
        EXPECT_EQ(engine::textures().addImage(c.name), t);  // loaded once
    }
    EXPECT_EQ(engine::textures().size(), 3u);
    EXPECT_EQ(engine::textures().addImage(dir.file("one.png")), engine::textures().textureForKey("one.png"));
    EXPECT_EQ(engine::textures().size(), 3u);  // one texture per file
}

TEST_F(TextureTest, PixelsDecodeToRgba) {
    dir.writePng("p.png", 4, 2);
    engine::Texture2D* t = engine::textures().addImage("p.png");
    ASSERT_NE(t, nullptr);
    const auto& px = t->pixels();
    // Four bytes for each pixel, rows from the top without padding: 4 * 2 * 4 = 32. Pixel (3, 1)
    // starts at (1 * 4 + 3) * 4 = 28, so the values checked are the last four bytes.
    ASSERT_EQ(px.size(), 4u * 2u * 4u);
    // pixel (3, 1)
    EXPECT_EQ(px[(1 * 4 + 3) * 4 + 0], 3);
    EXPECT_EQ(px[(1 * 4 + 3) * 4 + 1], 1);
    EXPECT_EQ(px[(1 * 4 + 3) * 4 + 2], 7);
    EXPECT_EQ(px[(1 * 4 + 3) * 4 + 3], 255);
}

TEST_F(TextureTest, PixelsOfAFileThatChangedSizeAreRefused) {
    dir.writePng("p.png", 4, 4);
    engine::Texture2D* t = engine::textures().addImage("p.png");
    ASSERT_NE(t, nullptr);
    // 4 * 4 and 8 * 2 are both 16 pixels. Comparing byte counts would not notice the change and
    // the rows would be cut at the wrong places, so the sizes themselves must be compared.
    dir.writePng("p.png", 8, 2);  // as many bytes, other rows
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_TRUE(log.contains("p.png is now 8x2, not 4x4; no pixels until reloaded")) << log.joined();
    // Reloading takes over the new size, after which the pixels can be read again through the same
    // pointer.
    engine::textures().reloadAll();
    EXPECT_EQ(t->pixelsWide(), 8);
    EXPECT_EQ(t->pixels().size(), 8u * 2u * 4u);
}

TEST_F(TextureTest, MissingOrBrokenImagesGiveNullWithALogLine) {
    dir.write("text.png", "this is no image");
    std::string png = assets_test::readAll(dir.writePng("full.png", 8, 8));
    // Twelve bytes hold the 8-byte PNG signature and the length field of the first chunk, so the
    // file looks like a PNG but has no size to read.
    dir.write("cut.png", png.substr(0, 12));  // signature and part of the header only
    EXPECT_EQ(engine::textures().addImage("missing.png"), nullptr);
    EXPECT_TRUE(log.contains("cannot read image missing.png"));
    EXPECT_EQ(engine::textures().addImage("text.png"), nullptr);
    EXPECT_TRUE(log.contains("text.png is not a PNG image"));
    EXPECT_EQ(engine::textures().addImage("cut.png"), nullptr);
    EXPECT_EQ(engine::textures().addImage(""), nullptr);
    // A failed load leaves no entry behind, so a later attempt would look at the file again.
    EXPECT_EQ(engine::textures().size(), 0u);
    EXPECT_EQ(engine::textures().textureForKey("missing.png"), nullptr);
}

TEST_F(TextureTest, DefaultPixelFormatIsRecordedPerTexture) {
    dir.writePng("loading.png", 2, 2);
    dir.writePng("other.png", 2, 2);
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGB565);
    engine::Texture2D* loading = engine::textures().addImage("loading.png");
    // Changing the default affects textures loaded from now on; the one loaded above keeps RGB565.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    engine::Texture2D* other = engine::textures().addImage("other.png");
    ASSERT_TRUE(loading && other);
    EXPECT_EQ(loading->pixelFormat(), engine::PixelFormat::RGB565);
    EXPECT_EQ(other->pixelFormat(), engine::PixelFormat::RGBA4444);
    std::string dump = engine::textures().dumpInfo();
    // The count of one shows that the cache is the sole owner and that addImage gives the caller
    // no reference.
    EXPECT_NE(dump.find("\"loading.png\" rc=1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("2 x 2 RGB565"), std::string::npos) << dump;
    EXPECT_NE(dump.find("TextureCache: 2 textures"), std::string::npos) << dump;
}

TEST_F(TextureTest, RemoveAndReload) {
    dir.writePng("a.png", 5, 5);
    dir.writePng("b.png", 6, 6);
    engine::Texture2D* a = engine::textures().addImage("a.png");
    // Held here as well as by the cache, unlike a. This decides which of the two survives
    // removeUnusedTextures.
    engine::RefPtr<engine::Texture2D> keepB(engine::textures().addImage("b.png"));
    dir.writePng("a.png", 10, 12);  // the file changed under the cache
    engine::textures().reloadAll();
    // Counts calls of reloadAll, not textures: two textures were in the cache and the result is
    // still one.
    EXPECT_EQ(engine::textures().reloadAllCount(), 1);
    EXPECT_EQ(a->pixelsWide(), 10);
    EXPECT_EQ(a->pixelsHigh(), 12);
    EXPECT_EQ(a->reloadCount(), 1);
    // The pointer a must not be used after this line, since the cache held the last reference.
    engine::textures().removeUnusedTextures();  // a is held by the cache only
    EXPECT_EQ(engine::textures().textureForKey("a.png"), nullptr);
    EXPECT_EQ(engine::textures().textureForKey("b.png"), keepB.get());
    engine::textures().removeTexture(keepB.get());
    EXPECT_EQ(engine::textures().size(), 0u);
    EXPECT_EQ(keepB->pixelsWide(), 6);  // still alive for its holder
}

TEST_F(TextureTest, AReloadRefusesAnImageTooLargeToLoad) {
    dir.writePng("a.png", 5, 5);
    engine::Texture2D* a = engine::textures().addImage("a.png");
    ASSERT_NE(a, nullptr);
    // One row of 16385 pixels is only 65540 bytes as RGBA, so it is the width and not the amount
    // of data that makes it too large. The texture must keep its former 5x5.
    dir.writePng("a.png", 16385, 1);
    engine::textures().reloadAll();
    EXPECT_EQ(a->pixelsWide(), 5);
    EXPECT_EQ(a->pixelsHigh(), 5);
    EXPECT_TRUE(log.contains("a.png is too large (16385x1); keeping its old size")) << log.joined();
}

TEST_F(TextureTest, TexturesFromRawPixels) {
    const unsigned char black[4] = {0, 0, 0, 255};
    engine::Texture2D* t = engine::Texture2D::createWithPixels(1, 1, engine::PixelFormat::RGBA8888, black, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 1);
    EXPECT_EQ(t->pixels().size(), 4u);
    // Four bytes are enough for one RGBA8888 pixel but not for 2 * 2 * 4 = 16. In A8, with one
    // byte for each pixel, the same four bytes fill a 2x2 texture, as the last call shows. A side
    // of zero is refused whatever the data.
    EXPECT_EQ(engine::Texture2D::createWithPixels(2, 2, engine::PixelFormat::RGBA8888, black, 4), nullptr);
    EXPECT_EQ(engine::Texture2D::createWithPixels(0, 1, engine::PixelFormat::A8, black, 4), nullptr);
    EXPECT_NE(engine::Texture2D::createWithPixels(2, 2, engine::PixelFormat::A8, black, 4), nullptr);
    EXPECT_TRUE(log.contains("createWithPixels: 4 bytes given, 16 needed"));
}

}  // namespace
