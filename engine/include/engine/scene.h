// Scene, layer and colour layer. Layers and scenes fill the window by default, are placed by
// their lower-left corner whatever their anchor, and scale about their anchor (the centre).
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    Scene();
    bool init() override;
};

// Touch handling is added by the UI layer (touch modes, registration on enter, removal on exit).
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    Layer();
    bool init() override;
};

class ColorLayer : public Layer, public RgbaNode {
public:
    ENGINE_CREATE_FUNC(ColorLayer)
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool init() override;
    // Colour and opacity; size = the window size.
    virtual bool initWithColor(Color4B color);
    virtual bool initWithColor(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc blendFunc() const { return blend_; }
    void changeWidth(float w) { setContentSize({w, contentSize().height}); }
    void changeHeight(float h) { setContentSize({contentSize().width, h}); }
    void describe(std::string& out) const override;

private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
