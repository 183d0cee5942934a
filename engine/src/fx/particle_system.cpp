// The particle system node.
#include "engine/fx/particle_system.h"

#include <cmath>
#include <map>

#include "engine/files.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"
#include "engine/services.h"

namespace engine::fx {

namespace {
// Builds particle nodes from a config or a file, steps them, and turns each particle into a
// rotated, coloured quad. update passes the emitter's origin to updateParticles, and draw later
// places the particles through particleCenter; both switch on positionType_, so they must agree on
// the space that start points are in. Creation runs an init call that can fail, in which case the
// new object is deleted and null is returned. The batch node at the end takes only particle
// systems and refuses one whose texture conflicts with its own.
std::string directoryOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    // The slash is kept so that a name can be appended directly: "fx/fire.cfg" gives "fx/", and a
    // bare file name gives an empty string.
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
}  // namespace

TextureRef textureRefFromTexture(Texture2D* texture) {
    TextureRef ref;
    if (!texture) return ref;
    ref.key = textureKeyOf(texture);
    ref.smooth = texture->isAntiAliased();
    ref.image = imageOfTexture(*texture);
    return ref;
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setTextureWithRect(textureRefFromTexture(texture), rect);
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* p = new ParticleSystem();
    if (!p->initWithFile(file)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

bool ParticleSystem::initWithFile(const std::string& file) {
    auto config = loadParticleConfig(file);
    if (!config) return false;
    file_ = file;
    if (!initWithConfig(*config)) return false;
    if (!config->texture.empty()) {
        std::string beside = directoryOf(file) + config->texture;
        // A texture next to the particle file wins; otherwise the name is tried exactly as the
        // config gives it.
        Texture2D* tex = textures().addImage(files().isFileExist(beside) ? beside : config->texture);
        if (tex)
            setTextureWithRect(tex, Rect(0, 0, static_cast<float>(tex->pixelsWide()),
                                         static_cast<float>(tex->pixelsHigh())));
        else
            engine::log("particle file %s: texture %s is missing\n", file.c_str(), config->texture.c_str());
    }
    // A missing texture is only logged. The system still counts as created and draws plain
    // coloured quads.
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    // Rejected before any member is changed, so the create functions can simply delete the object.
    if (config.capacity <= 0) {
        engine::log("ParticleSystem: capacity %d is not positive\n", config.capacity);
        return false;
    }
    setConfig(config);
    positionType_ = config.positionType;
    blend_ = BlendFunc{config.blend.src, config.blend.dst};
    blendSet_ = true;
    return true;
}

BlendFunc ParticleSystem::blendFunc() const { return blend_; }

void ParticleSystem::setBlendAdditive(bool additive) {
    blend_ = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

bool ParticleSystem::isBlendAdditive() const { return blend_ == BlendFunc::ADDITIVE; }

void ParticleSystem::setTexture(const TextureRef& texture) {
    Rect r;
    // Without an image the rect stays at its default and the call below keeps the default UVs.
    if (texture.image)
        r = Rect(0, 0, static_cast<float>(texture.image->width), static_cast<float>(texture.image->height));
    setTextureWithRect(texture, r);
}

void ParticleSystem::setTextureWithRect(const TextureRef& texture, const Rect& rect) {
    texture_ = texture;
    textureRect_ = rect;
    QuadUV uv;
    // Pixel rects become fractions of the image, and the size check avoids a division by zero. In
    // a 64x32 image, a rect from (16, 0) to (48, 16) gives u 0.25 to 0.75 and v 0 to 0.5.
    if (texture.image && texture.image->width > 0 && texture.image->height > 0) {
        float w = static_cast<float>(texture.image->width), h = static_cast<float>(texture.image->height);
        uv = {rect.minX() / w, rect.minY() / h, rect.maxX() / w, rect.maxY() / h};
    }
    setDefaultUV(uv);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

// Free systems give a world position and Relative ones a position in the parent's space. Grouped
// particles need no origin because they move with the node.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
        case ParticlePositionType::Free:
            return convertToWorldSpace({0, 0});
        case ParticlePositionType::Relative:
            return position();
        case ParticlePositionType::Grouped:
            break;
    }
    return {0, 0};
}

// Brings a particle into node space, whatever space its start point is in, because draw then
// applies the context's transform to the result. A new position type needs a matching case here
// and in emitterOrigin.
Vec2 ParticleSystem::particleCenter(const Particle& p) const {
    Vec2 local(p.pos.x, p.pos.y);
    switch (positionType_) {
        case ParticlePositionType::Free:
            return convertToNodeSpace(Vec2(p.start.x, p.start.y) + local);
        case ParticlePositionType::Relative:
            return parentToNodeTransform().apply(Vec2(p.start.x, p.start.y) + local);
        case ParticlePositionType::Grouped:
            break;
    }
    return local;
}

void ParticleSystem::update(float dt) {
    Vec2 o = emitterOrigin();
    updateParticles(dt, {o.x, o.y});
    // Tested after the step, so a system that finishes in this step is removed in the same call.
    if (autoRemove_ && isFinished() && parent()) {
        RefPtr<Node> keep(this);  // the removal may drop the last reference during our own call
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(DrawContext& ctx) {
    DrawListContext* dl = drawListOf(ctx);
    if (!dl || particleCount() == 0) return;
    ShaderProgram* program =
        shaders().programForKey(texture_.key ? kProgramPositionTextureColor : kProgramPositionColor);
    const AffineTransform& t = ctx.transform();
    for (int i = 0; i < particleCount(); ++i) {
        // Particles and UV quads are parallel lists: index i must mean the same particle in both.
        const Particle& p = particles()[static_cast<size_t>(i)];
        const QuadUV& uv = quadUVs()[static_cast<size_t>(i)];
        Vec2 c = particleCenter(p);
        float h = p.size / 2;
        // Positive rotation is clockwise, while the corner formula turns counter-clockwise, hence
        // the minus sign.
        float rad = -p.rotation * 0.017453292519943295f;  // clockwise degrees
        float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float dx, float dy) {
            return t.apply({c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs});
        };
        Color4B col = Color4F(p.color.r, p.color.g, p.color.b, p.color.a).toColor4B();
        // The lower corners take v1 and the upper ones v0, since v grows down the image while y
        // grows upwards.
        Vertex q[4] = {
            makeVertex(corner(-h, -h), uv.u0, uv.v1, col), makeVertex(corner(h, -h), uv.u1, uv.v1, col),
            makeVertex(corner(-h, h), uv.u0, uv.v0, col), makeVertex(corner(h, h), uv.u1, uv.v0, col)};
        dl->list().addQuad(q, texture_, program, toBlend(blend_), "ParticleSystem", this);
    }
}

void ParticleSystem::describe(std::string& out) const {
    out += " particles=" + std::to_string(particleCount()) + "/" + std::to_string(totalParticles());
    if (!file_.empty()) out += " file=" + file_;
    out += isActive() ? " active" : " stopped";
}

ParticleBatch* ParticleBatch::createWithTexture(const TextureRef& texture, int capacity) {
    auto* b = new ParticleBatch();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    return manage(b);
}

bool ParticleBatch::initWithTexture(const TextureRef& texture, int capacity) {
    texture_ = texture;
    capacity_ = capacity;
    return true;
}

void ParticleBatch::addChild(Node* child, int z, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        engine::log("ParticleBatch: only particle systems can join a particle batch\n");
        return;
    }
    // The check applies only when both sides have a texture key, so an untextured system may join
    // any batch, and an untextured batch takes any system. Refusal is only logged; the caller gets
    // no result.
    if (texture_.key && system->texture().key && !(system->texture() == texture_)) {
        engine::log("ParticleBatch: a particle system with another texture is refused\n");
        return;
    }
    Node::addChild(child, z, tag);
}

}  // namespace engine::fx
