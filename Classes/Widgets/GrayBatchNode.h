// A sprite batch that switches between the normal program, a grey one, a pulsing tint and a
// one-shot shine.
#pragma once

#include <string>

#include "engine/fx/draw_context.h"
#include "engine/sprite.h"

namespace Game {
// Colour argument of the tint (kept for callers; the tint does not use it).
struct ShaderColor {
    float r = 1, g = 1, b = 1, a = 1;
    int index = 0;  // the colour's number: the second format's shine moves channels for 2 and 3
};
}  // namespace Game

class GrayBatchNode : public engine::SpriteBatch, public engine::fx::ShaderProgramHolder {
public:
    static constexpr unsigned kCapacity = 255;
    static constexpr float kStepInterval = 1.0f / 24.0f;

    GrayBatchNode();
    ~GrayBatchNode() override;
    // Both use the texture cache's texture (loaded when needed) and always the capacity 255.
    bool initWithBatchFile(const std::string& file, unsigned capacity);
    bool initWithBatchTexture(engine::Texture2D* texture, unsigned capacity);
    static GrayBatchNode* create(const std::string& file);

    void useNormalShader();
    void useGrayShaderToGray();
    void useColorShaderToTint(Game::ShaderColor colour);
    void useColorShaderToShine();
    void resetShaderParmeters();
    void linkShaderProgram(const std::string& fragmentSource);

    int shineLocation() const { return shineLocation_; }
    int shineTagLocation() const { return shineTagLocation_; }
    int tickCounter() const { return tickCounter_; }
    float shineValue() const { return shine_; }
    int shineTag() const { return shineTag_; }

    // The two 1/24 s steps (scheduled by the modes above).
    void tintStep(float dt);
    void shineStep(float dt);

    void describe(std::string& out) const override;

private:
    // False (a failed check) when the shine shader file is missing.
    bool linkShineProgram();
    void startShineMode(const char* key, void (GrayBatchNode::*step)(float));

    int shineLocation_ = 0;
    int shineTagLocation_ = 0;
    int tickCounter_ = 0;
    float shine_ = 0;
    int shineTag_ = 0;
};
