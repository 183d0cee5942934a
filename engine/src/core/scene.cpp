/*
 * Sets up nodes that start at the size of the window, and a colour layer that can be given its own
 * size instead. The Scene and Layer constructors already apply the window size, and their init
 * methods read it again, so a size changed in between is picked up.
 */
#include "engine/scene.h"

#include <cstdio>

#include "engine/director.h"

namespace engine {

namespace {
void fillWindow(Node& n) {
    n.ignoreAnchorPointForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(Director::instance().winSize());
}
}  // namespace

Scene::Scene() { fillWindow(*this); }

bool Scene::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

Layer::Layer() { fillWindow(*this); }

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
    auto* p = new ColorLayer();
    if (!p->initWithColor(color)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    auto* p = new ColorLayer();
    if (!p->initWithColor(color, width, height)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

// Black with zero alpha, so a plain init gives a layer at window size with opacity 0.
bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(Color4B color) {
    Size win = Director::instance().winSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    setContentSize({width, height});
    // The colour is split: alpha becomes the node's opacity, which is why describe prints three
    // components only.
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void ColorLayer::describe(std::string& out) const {
    char buf[64];
    Color3B c = color();
    std::snprintf(buf, sizeof buf, " color=(%u,%u,%u)", c.r, c.g, c.b);
    out += buf;
}

}  // namespace engine
