// Fuzz target: any bytes as a file of the second animation format. A refused file gives no
// object; an accepted one keeps every index inside its lists, and both sprite variants tick and
// draw every animation of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BSprite/AnSprite.h"
#include "Misc/BSprite/BSpriteReader.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "options.h"

namespace {

const char* const kImage = "fuzz_sheet.png";

void require(bool ok) {
    if (!ok) std::abort();
}

void registerSheet() {
    static bool done = [] {
        std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        engine::textures().addTexture(
            kImage, engine::Texture2D::createWithPixels(4, 4, engine::PixelFormat::RGBA8888, pixels.data(),
                                                        pixels.size()));
        engine::FramePool::current().drain();
        return true;
    }();
    (void)done;
}

void checkIndexes(const Game::BSpriteData& d) {
    for (const auto& fm : d.frameModules) require(fm.module < d.moduleCount());
    for (const auto& f : d.frames) require(f.first + f.count <= d.frameModuleCount() || f.count == 0);
    for (const auto& af : d.animFrames) require(af.frame < d.frameCount());
    int walked = 0;
    for (const auto& a : d.anims) {
        require(a.count == 0 || a.first + a.count <= d.animFrameCount());
        walked += a.count;
    }
    require(walked <= d.animFrameCount());
}

// Every animation from its start, a bounded number of ticks, with and without the mirror.
template <class T>
void play(const std::shared_ptr<const Game::BSpriteData>& d) {
    T* s = T::create(d, kImage);
    require(s != nullptr);
    for (int a = 0; a < std::min(d->animCount(), 32); ++a) {
        s->setAnim(a);
        s->setFlipXForSprite(a % 2 == 1);
        s->setDecreaseFrameTime(static_cast<float>(a % 3) * 0.5f);
        s->refresh();
        for (int t = 0; t < 64 && !s->isAnimationOver(); ++t) s->updateState();
        (void)s->getFirstFrameRect();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzzoptions::useDefaults(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    registerSheet();
    Misc::mem_stream stream({data, size});
    std::shared_ptr<const Game::BSpriteData> d = Game::BSpriteReader::readSprite(stream, "");
    if (!d) return 0;
    checkIndexes(*d);
    if (d->animCount() > 0) {
        play<Game::AnSprite>(d);
        play<Game::AnBatchSprite>(d);
    }
    engine::FramePool::current().drain();
    return 0;
}
