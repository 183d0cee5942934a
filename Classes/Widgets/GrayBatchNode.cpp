// Shader modes of a sprite batch.
#include "Widgets/GrayBatchNode.h"

#include "engine/files.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {
// These keys name the scheduled steps, one per animation, so a reset can stop either without
// knowing which one runs.
const char* const kTintKey = "GrayBatchNode::tint";
const char* const kShineKey = "GrayBatchNode::shine";
const char* const kGrayFile = "Shader/GrayColorShader.fsh";
const char* const kShineFile = "Shader/ShineColorShader.fsh";
}  // namespace

// Empty until one of the init calls gives it its texture.
GrayBatchNode::GrayBatchNode() = default;

GrayBatchNode::~GrayBatchNode() = default;

GrayBatchNode* GrayBatchNode::create(const std::string& file) {
    auto* b = new GrayBatchNode();
    if (!b->initWithBatchFile(file, kCapacity)) {
        delete b;
        return nullptr;
    }
    return engine::manage(b);
}

// Asks the cache before loading; false means that the load failed too and the batch has no texture
// yet.
bool GrayBatchNode::initWithBatchFile(const std::string& file, unsigned) {
    engine::Texture2D* texture = engine::textures().textureForKey(file);
    if (!texture) texture = engine::textures().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, kCapacity);
}

bool GrayBatchNode::initWithBatchTexture(engine::Texture2D* texture, unsigned) {
    if (!texture) return false;
    return initWithTexture(texture, kCapacity);
}

// The attributes are bound before link() because bindings only take effect when a program is
// linked, and uniforms can be looked up only after it.
void GrayBatchNode::linkShaderProgram(const std::string& fragmentSource) {
    engine::fx::ShaderProgram* p = engine::fx::ShaderProgram::createWithSources(
        engine::fx::positionTextureColorVertexSource(), fragmentSource, "GrayBatchNode");
    p->bindStandardAttributes();
    p->link();
    p->updateUniforms();
    p->use();
    setShaderProgram(p);
}

// Stops both animations and rewinds their shared counters, so the next mode starts from zero. It
// leaves the current program in place.
void GrayBatchNode::resetShaderParmeters() {
    unschedule(kTintKey);
    unschedule(kShineKey);
    shine_ = 0;
    tickCounter_ = 0;
    shineTag_ = 0;
}

void GrayBatchNode::useNormalShader() {
    resetShaderParmeters();
    setShaderProgram(engine::fx::shaders().programForKey(engine::fx::kProgramPositionTextureColor));
}

void GrayBatchNode::useGrayShaderToGray() {
    auto source = engine::files().getText(kGrayFile);
    // Without the source the batch keeps the program it had.
    if (!ENGINE_CHECK(source.has_value())) return;
    linkShaderProgram(*source);
}

bool GrayBatchNode::linkShineProgram() {
    auto source = engine::files().getText(kShineFile);
    if (!ENGINE_CHECK(source.has_value())) return false;
    linkShaderProgram(*source);
    engine::fx::ShaderProgram* p = shaderProgram();
    // Uniform locations belong to one linked program, so they are fetched again after each link.
    shineLocation_ = p->uniformLocation("u_shine");
    shineTagLocation_ = p->uniformLocation("u_shineTag");
    p->setUniform1i(shineTagLocation_, 1);
    return true;
}

// Without the shine program the steps would write into whatever program the batch has (the
// shared normal one), so nothing is scheduled.
void GrayBatchNode::startShineMode(const char* key, void (GrayBatchNode::*step)(float)) {
    // The reset comes first because it also clears shineTag_, which the next line sets.
    resetShaderParmeters();
    shineTag_ = 1;
    if (!linkShineProgram()) return;
    schedule(
        key, [this, step](float dt) { (this->*step)(dt); }, kStepInterval);
    shaderProgram()->setUniform1f(shineLocation_, 0);
}

void GrayBatchNode::useColorShaderToTint(Game::ShaderColor) {
    startShineMode(kTintKey, &GrayBatchNode::tintStep);
}

void GrayBatchNode::useColorShaderToShine() { startShineMode(kShineKey, &GrayBatchNode::shineStep); }

// Swings shine_ without end. From 0 it rises four steps to 0.064, falls 23 steps to -0.304, then
// the count jumps to -19 and 23 rises lead back to 0.064. A cycle is thus 46 steps, about 1.9 s.
void GrayBatchNode::tintStep(float) {
    int t = tickCounter_;
    tickCounter_ += 1;
    // A negative count becomes a huge unsigned value and passes the first test; the second one
    // sends it to the rising branch.
    if (static_cast<unsigned>(t) >= 4 && tickCounter_ > 4) {
        shine_ -= 0.016f;
        if (shine_ <= -0.3f) tickCounter_ = -19;
    } else {
        shine_ += 0.016f;
    }
    if (shaderProgram()) shaderProgram()->setUniform1f(shineLocation_, shine_);
}

// One pulse: counts 0 to 10 add 0.033 each, up to 0.363, then the value falls until it is about
// 0.033 and the count returns to 0 as the end mark.
void GrayBatchNode::shineStep(float) {
    int t = tickCounter_;
    tickCounter_ += 1;
    if (t <= 10) {
        shine_ += 0.033f;
    } else {
        shine_ -= 0.033f;
        if (shine_ <= 0.033f) tickCounter_ = 0;
    }
    if (shaderProgram()) shaderProgram()->setUniform1f(shineLocation_, shine_);
    // Runs after the last uniform write, since it swaps in the shared normal program, which must
    // not receive that write. It also unschedules this step.
    if (tickCounter_ == 0) useNormalShader();
}

void GrayBatchNode::describe(std::string& out) const {
    engine::SpriteBatch::describe(out);
    if (shaderProgram()) out += " program=" + shaderProgram()->name();
}
