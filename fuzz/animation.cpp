// Fuzz target: any bytes as an animation file. A refused file leaves the sheet empty; an
// accepted one answers every accessor within its lists and paints every animation frame, with
// every transform, into a sprite batch. Either way its timing, taken for every troop's and hero's
// sheet, gives each attack a timing or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Asprite/ASprite.h"
#include "Base/GameTypes.h"
#include "Village/AnimationTiming.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

engine::SpriteBatch* batch() {
    static engine::SpriteBatch* b = [] {
        std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        engine::Texture2D* t = engine::Texture2D::createWithPixels(4, 4, engine::PixelFormat::RGBA8888,
                                                                   pixels.data(), pixels.size());
        engine::SpriteBatch* made = engine::SpriteBatch::createWithTexture(t, 100);
        made->retain();
        engine::FramePool::current().drain();
        return made;
    }();
    return b;
}

void require(bool ok) {
    if (!ok) std::abort();
}

// The loading keeps a refused file's (empty) timing too; the units ask it for their attack frames.
void strikeTimings(const ASprite& sheet) {
    Game::AnimationTiming& timing = Game::AnimationTiming::instance();
    timing.setSheet("fuzz.bin", sheet.timing());
    for (int type = 1; type <= Game::kUnitClanTroops; ++type)
        (void)Game::AnimationTiming::strikeTiming(
            "fuzz.bin", Game::AnimationTiming::troopFrames(static_cast<Game::UnitType>(type)), {0, 1, 2}, 1,
            "troop", type);
    for (int type = Game::kHeroPavoLoSet; type <= Game::kHeroFenTor; ++type)
        (void)Game::AnimationTiming::strikeTiming(
            "fuzz.bin", Game::AnimationTiming::heroFrames(static_cast<Game::HeroType>(type)), {3, 4, 5}, 2,
            "hero", type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    ASprite sheet;
    if (!sheet.Load({data, size})) {
        require(sheet.isEmpty() && sheet.GetNbFModules() == 0 && sheet.GetNbAFrames() == 0);
        strikeTimings(sheet);
        return 0;
    }
    strikeTimings(sheet);
    for (int a = 0; a < sheet.GetNbAnims(); ++a) {
        int sum = 0;
        for (int i = 0; i < sheet.GetAFrames(a); ++i) {
            const int frame = sheet.GetIdxAFrame(a, i);
            require(frame >= 0 && frame < sheet.GetNbFrames());
            sum += sheet.GetAFrameTime(a, i);
            (void)sheet.getCurAframeRect(a, i);
            for (int t = 0; t < 8; ++t) sheet.PaintAFrame(nullptr, batch(), a, i, 0, 0, t);
        }
        require(sum == sheet.GetAnimTime(a));
        (void)sheet.getFrameRect4OneModule(a);
    }
    for (int f = 0; f < sheet.GetNbFrames(); ++f) {
        for (int j = 0; j < sheet.GetFModules(f); ++j) {
            const int module = sheet.GetFrameModule(f, j);
            require(module >= 0 && module < sheet.GetNbModules());
            (void)sheet.GetFrameModuleWidth(f, j);
        }
    }
    batch()->removeAllChildren();
    engine::FramePool::current().drain();
    return 0;
}
