/*
 * Shows a placement cushion and switches its shader with the drop status. The colour program is
 * built the first time dropping is refused and then kept in colour_ for later switches.
 */
#include "GameObject/Misc/CushionSprite.h"

#include <string>

#include "Base/FailedCheck.h"
#include "engine/files.h"
#include "engine/fx/shader_cache.h"
#include "engine/sprite_frame.h"

namespace Game {

namespace {
const char* const kCushionShaderFile = "Shader/CushionColorShader.fsh";
}  // namespace

CushionSprite* CushionSprite::create(int width) {
    auto* cushion = new CushionSprite();
    if (!cushion->init(width)) {
        delete cushion;
        return nullptr;
    }
    return engine::manage(cushion);
}

bool CushionSprite::init(int width) {
    engine::SpriteFrame* frame =
        engine::spriteFrames().frameByName("building_cushion" + std::to_string(width) + ".png");
    if (!frame || !initWithFrame(frame)) return false;
    // A new cushion starts droppable with the standard program, so canDrop_ matches what is drawn.
    colour_ = nullptr;
    canDrop_ = true;
    return true;
}

bool CushionSprite::createShader() {
    auto source = engine::files().getText(kCushionShaderFile);
    if (!GAME_CHECK_MSG(source.has_value(), "Fail to read the cushion shader")) return false;
    engine::fx::ShaderProgram* p = engine::fx::ShaderProgram::createWithSources(
        engine::fx::positionTextureColorVertexSource(), *source, "CushionSprite");
    // Attribute locations take effect only at link time, so they are bound before it; uniforms can
    // be looked up only after it.
    p->bindStandardAttributes();
    p->link();
    p->updateUniforms();
    colour_ = p;
    return true;
}

void CushionSprite::setCanDropStatus(bool canDrop) {
    // After a failed shader load the status is already stored, so the load is tried again only
    // once the status has gone back to droppable and been refused anew.
    if (canDrop == canDrop_) return;
    canDrop_ = canDrop;
    if (canDrop) {
        setShaderProgram(nullptr);  // the standard program; the colour one is kept for later
    } else if (colour_ || createShader()) {
        setShaderProgram(colour_.get());
    }
}

}  // namespace Game
