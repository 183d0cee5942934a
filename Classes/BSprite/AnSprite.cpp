/*
 * Plays frame animations from shared sheet data on one of two node kinds, chosen at compile time:
 * a sprite batch shows a frame as one child per module, a single sprite shows the frame's first
 * module. After create(), setAnim picks an animation; each updateState() then counts one tick and
 * calls drawFrame when the frame changes. The shader half swaps the node's program and runs timed
 * pulses that write shine values into it. A swap first stops the running pulse and clears its
 * state.
 */
#include "BSprite/AnSprite.h"

#include <type_traits>
#include <utility>

#include "engine/files.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace Game {

namespace {
const char* const kTintKey = "AnSpriteT::tint";
const char* const kShineKey = "AnSpriteT::shine";
const char* const kGrayFile = "Shader/GrayColorShader.fsh";
const char* const kShineFile = "Shader/ShineColorShader.fsh";

void linkProgram(engine::fx::ShaderProgramHolder& holder, const std::string& fragmentSource) {
    engine::fx::ShaderProgram* p = engine::fx::ShaderProgram::createWithSources(
        engine::fx::positionTextureColorVertexSource(), fragmentSource, "AnSpriteT");
    // OpenGL needs this order: attribute positions take effect at linking, uniform locations exist
    // after it, and values go to the program in use.
    p->bindStandardAttributes();
    p->link();
    p->updateUniforms();
    p->use();
    holder.setShaderProgram(p);
}
}  // namespace

template <class Base>
AnSpriteT<Base>* AnSpriteT<Base>::create(std::shared_ptr<const BSpriteData> data,
                                         const std::string& imagePath) {
    auto* s = new AnSpriteT();
    if (!s->initWithData(std::move(data), imagePath)) {
        delete s;
        return nullptr;
    }
    return engine::manage(s);
}

template <class Base>
bool AnSpriteT<Base>::initWithData(std::shared_ptr<const BSpriteData> data, const std::string& imagePath) {
    if (!data) {
        engine::log("AnSpriteT: no animation data for %s\n", imagePath.c_str());
        return false;
    }
    if constexpr (std::is_same_v<Base, engine::SpriteBatch>) {
        if (!this->initWithTexture(engine::textures().addImage(imagePath), kBatchCapacity)) return false;
    } else {
        if (!this->initWithFile(imagePath, engine::Rect())) return false;
    }
    // Stored once the image has loaded. The other methods follow data_ without a null test and
    // rely on the check above.
    data_ = std::move(data);
    this->setAnchorPoint(engine::Vec2(0.5f, 0));
    return true;
}

template <class Base>
void AnSpriteT<Base>::setAnim(int anim) {
    // An index outside the sheet keeps the current animation. A valid one starts again from frame
    // 0, even if it is already running; painting is left to drawFrame.
    if (!ENGINE_CHECK(anim >= 0 && anim < data_->animCount())) return;
    anim_ = anim;
    frame_ = 0;
    ticks_ = 0;
    over_ = false;
    reduction_ = 0;
}

template <class Base>
void AnSpriteT<Base>::setFlipXForSprite(bool flip) {
    flip_ = flip;
    // A batch shows the change at its next drawFrame, which mirrors the modules itself.
    if constexpr (std::is_same_v<Base, engine::Sprite>) this->setFlipX(flip);
}

template <class Base>
void AnSpriteT<Base>::updateState() {
    if (paused_ || over_) return;
    const BSpriteData::AnimFrame* current = data_->animFrame(anim_, frame_);
    if (!current) return;  // an animation without frames
    ++ticks_;
    // endTime counts from the start of the animation, since ticks_ is not cleared between frames.
    // With end times 4 and 8 and a reduction of 1, frame 0 ends at tick 4 and frame 1 at 8 - 1 =
    // 7. A negative result falls back to the plain end time.
    float end = static_cast<float>(current->endTime) - static_cast<float>(frame_) * reduction_;
    if (end < 0) end = current->endTime;
    if (end * kTimeUnit > static_cast<float>(ticks_) * kTimeUnit) return;
    if (++frame_ >= data_->anims[anim_].count) {
        if (!loop_) {
            over_ = true;
            frame_ = data_->anims[anim_].count - 1;  // the last frame stays shown
            return;
        }
        frame_ = 0;
        ticks_ = 0;
    }
    drawFrame();
}

template <class Base>
void AnSpriteT<Base>::drawFrame() {
    const BSpriteData::AnimFrame* af = data_->animFrame(anim_, frame_);
    const BSpriteData& d = *data_;
    if constexpr (std::is_same_v<Base, engine::SpriteBatch>) {
        // Done before the null test, so an animation without frames shows nothing here, while the
        // single sprite keeps its old picture.
        this->removeAllChildren();
        if (!af) return;
        const BSpriteData::Frame& f = d.frames[af->frame];
        const float x = flip_ ? -af->ox : af->ox;
        const float y = -af->oy;
        for (int j = 0; j < f.count; ++j) {
            const BSpriteData::FrameModule& fm = d.frameModules[f.first + j];
            const BSpriteData::Module& m = d.modules[fm.module];
            engine::Sprite* s =
                engine::Sprite::createWithTexture(this->texture(), engine::Rect(m.x, m.y, m.width, m.height));
            if (!s) continue;
            s->setAnchorPoint(engine::Vec2(0, 1));
            if (flip_) {
                // The mirrored left edge: with af->ox 2, fm.ox 10 and width 20, the module covers
                // 12 to 32 unflipped and -32 to -12 flipped.
                s->setPosition(x - fm.ox - m.width, y - fm.oy);
                s->setFlipX(true);
            } else {
                s->setPosition(x + fm.ox, y - fm.oy);
            }
            this->addChild(s);
        }
    } else {
        if (!af) return;
        const BSpriteData::Frame& f = d.frames[af->frame];
        if (!ENGINE_CHECK(f.count > 0)) return;
        const BSpriteData::FrameModule& fm = d.frameModules[f.first];
        const BSpriteData::Module& m = d.modules[fm.module];
        const engine::Rect rect(m.x, m.y, m.width, m.height);
        // The module's lower-left corner at (ox, -oy - height) from the anchor, as a frame offset.
        const engine::Vec2 offset(af->ox + fm.ox + m.width * 0.5f, -af->oy - fm.oy - m.height);
        if (engine::SpriteFrame* shown =
                engine::SpriteFrame::create(this->texture(), rect, false, offset, rect.size))
            this->setDisplayFrame(shown);
    }
}

template <class Base>
engine::Rect AnSpriteT<Base>::getFirstFrameRect() const {
    // Takes frame 0 of the whole sheet, not of the current animation.
    if (!ENGINE_CHECK(data_->moduleCount() > 0) || data_->frames.empty()) return {};
    const BSpriteData::Frame& f = data_->frames[0];
    return engine::Rect(f.x, f.y, f.width, f.height);
}

// ---- shaders ----

template <class Base>
void AnSpriteT<Base>::resetShaderParmeters() {
    this->unschedule(kTintKey);
    this->unschedule(kShineKey);
    shine_ = 0;
    shineTicks_ = 0;
    shineTag_ = 0;
    red_ = green_ = blue_ = 0;
    colour_ = ShaderColor{};
}

template <class Base>
void AnSpriteT<Base>::useNormalShader() {
    resetShaderParmeters();
    setShaderProgram(engine::fx::shaders().programForKey(engine::fx::kProgramPositionTextureColor));
}

// Another shader ends any pulse, which would otherwise write into the new program.
template <class Base>
void AnSpriteT<Base>::useGrayShaderToGray() {
    // Read before the reset, so a missing file leaves the current shader and its pulse running.
    auto source = engine::files().getText(kGrayFile);
    if (!ENGINE_CHECK(source.has_value())) return;
    resetShaderParmeters();
    linkProgram(*this, *source);
}

template <class Base>
bool AnSpriteT<Base>::linkShineProgram() {
    auto source = engine::files().getText(kShineFile);
    if (!ENGINE_CHECK(source.has_value())) return false;
    resetShaderParmeters();
    linkProgram(*this, *source);
    shineTag_ = 1;
    engine::fx::ShaderProgram* p = shaderProgram();
    p->setUniform1i(p->uniformLocation("u_shineTag"), 1);
    setUniform("u_shine", 0);
    return true;
}

template <class Base>
void AnSpriteT<Base>::setUniform(const char* name, float value) {
    if (engine::fx::ShaderProgram* p = shaderProgram()) p->setUniform1f(p->uniformLocation(name), value);
}

template <class Base>
void AnSpriteT<Base>::useColorShaderToTint(ShaderColor colour) {
    if (!linkShineProgram()) return;
    // Set after linkShineProgram, whose reset clears the colour.
    colour_ = colour;
    this->schedule(
        kTintKey, [this](float dt) { tintStep(dt); }, kTimeUnit);
}

template <class Base>
void AnSpriteT<Base>::useColorShaderToShine(ShaderColor colour) {
    if (!linkShineProgram()) return;
    colour_ = colour;
    this->schedule(
        kShineKey, [this](float dt) { shineStep(dt); }, kTimeUnit);
}

// Up while the count before the tick is 3 or less (4 ticks from 0, 23 from -19); down after,
// until -0.3 sets the count to -19.
template <class Base>
void AnSpriteT<Base>::tintStep(float) {
    // In numbers: 4 steps up reach 0.064, 23 down reach -0.304 and 23 up return to 0.064, so the
    // pulse repeats every 46 ticks until another shader is chosen.
    if (shineTicks_++ <= 3) {
        shine_ += 0.016f;
    } else {
        shine_ -= 0.016f;
        if (shine_ <= -0.3f) shineTicks_ = -19;
    }
    setUniform("u_shine", shine_);
}

// Up for 11 ticks, then down; at 0.033 or below the normal shader returns. The colour channels
// of colours 2 and 3 go down while the shine goes up, and back.
template <class Base>
void AnSpriteT<Base>::shineStep(float) {
    // The 11 steps up reach 0.363; by then green has dropped by 0.253, or red and blue by 0.44
    // each.
    const bool rising = shineTicks_++ <= 10;
    shine_ += rising ? 0.033f : -0.033f;
    if (colour_.index == kShineLessGreen) {
        green_ += rising ? -0.023f : 0.023f;
        setUniform("u_shineGreen", green_);
    } else if (colour_.index == kShineLessRedAndBlue) {
        red_ += rising ? -0.04f : 0.04f;
        blue_ += rising ? -0.04f : 0.04f;
        setUniform("u_shineRed", red_);
        setUniform("u_shineBlue", blue_);
    }
    setUniform("u_shine", shine_);
    // The test for falling is needed because the first tick up already gives 0.033 and would end
    // the pulse at once. The call comes last, since it replaces the program and clears the state
    // used above.
    if (!rising && shine_ <= 0.033f) useNormalShader();
}

// The template bodies are in this .cpp, so other files can link just the two kinds made here;
// another base needs its own line.
template class AnSpriteT<engine::Sprite>;
template class AnSpriteT<engine::SpriteBatch>;

}  // namespace Game
