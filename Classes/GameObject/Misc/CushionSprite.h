// The placement cushion under a lifted building: its plain picture where the building can be
// dropped, red-tinted by its own colour program where it cannot.
#pragma once

#include "engine/fx/draw_context.h"
#include "engine/fx/shader.h"
#include "engine/sprite.h"

namespace Game {

class CushionSprite : public engine::Sprite, public engine::fx::ShaderProgramHolder {
public:
    // The frame "building_cushion<width>.png"; null without it.
    static CushionSprite* create(int width);
    virtual bool init(int width);

    // No change when the status is already the one asked for.
    void setCanDropStatus(bool canDrop);
    bool getCanDrop() const { return canDrop_; }
    // Reads "Shader/CushionColorShader.fsh" and links it; false (a failed check) without it.
    bool createShader();
    engine::fx::ShaderProgram* colourProgram() const { return colour_.get(); }

private:
    engine::RefPtr<engine::fx::ShaderProgram> colour_;
    bool canDrop_ = true;
};

}  // namespace Game
