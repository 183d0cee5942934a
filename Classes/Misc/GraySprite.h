// A sprite that always draws in grey (locked or unavailable items).
#pragma once

#include <string>

#include "engine/fx/draw_context.h"
#include "engine/sprite.h"

class GraySprite : public engine::Sprite, public engine::fx::ShaderProgramHolder {
public:
    // Null when the file, frame or texture is missing.
    static GraySprite* create(const std::string& file);
    static GraySprite* createWithSpriteFrameName(const std::string& frameName);
    static GraySprite* createWithTexture(engine::Texture2D* texture);

    GraySprite() = default;
    void describe(std::string& out) const override;

protected:
    // After the normal sprite set-up: the grey program (standard vertex shader, NTSC grey).
    bool useGreyProgram();

public:
    // For the create functions.
    bool useGreyProgramForInit() { return useGreyProgram(); }
};
