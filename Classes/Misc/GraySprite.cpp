// Grey sprites: the engine's sprite with the grey program of the shader cache.
#include "Misc/GraySprite.h"

#include "engine/fx/shader_cache.h"
#include "engine/sprite_frame.h"

namespace {
// Owns the new sprite until init has passed: a failure in the base set-up or in the grey program
// deletes it and gives null, and only a complete sprite reaches engine::manage.
template <class Init>
GraySprite* make(GraySprite* s, Init init) {
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    return engine::manage(s);
}
}  // namespace

GraySprite* GraySprite::create(const std::string& file) {
    // The order matters: the grey program goes on after the engine's set-up, and && skips it when
    // that set-up failed.
    return make(new GraySprite(),
                [&](GraySprite* s) { return s->initWithFile(file) && s->useGreyProgramForInit(); });
}

GraySprite* GraySprite::createWithSpriteFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName(frameName);
    if (!frame) return nullptr;
    return make(new GraySprite(),
                [&](GraySprite* s) { return s->initWithFrame(frame) && s->useGreyProgramForInit(); });
}

GraySprite* GraySprite::createWithTexture(engine::Texture2D* texture) {
    if (!texture) return nullptr;
    engine::Rect whole(0, 0, static_cast<float>(texture->pixelsWide()),
                       static_cast<float>(texture->pixelsHigh()));
    return make(new GraySprite(), [&](GraySprite* s) {
        return s->initWithTexture(texture, whole, false) && s->useGreyProgramForInit();
    });
}

// False when the cache has no program for the key; the create functions then drop the sprite and
// return null instead of showing it in colour.
bool GraySprite::useGreyProgram() {
    engine::fx::ShaderProgram* program = engine::fx::shaders().programForKey(engine::fx::kProgramGrey);
    if (!program) return false;
    setShaderProgram(program);
    return true;
}

void GraySprite::describe(std::string& out) const {
    engine::Sprite::describe(out);
    if (shaderProgram()) out += " program=" + shaderProgram()->name();
}
