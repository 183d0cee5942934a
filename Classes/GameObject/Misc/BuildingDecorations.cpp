/*
 * Makes the sprites that go with a building, picking each picture and its scale or offset from the
 * building's size, or from its type and level. The create functions of the barrier, shadow and
 * relic delete the object and return null when its picture cannot be loaded, and otherwise hand it
 * to engine::manage. The barrier keeps its size class, because later positioning needs it.
 */
#include "GameObject/Misc/BuildingDecorations.h"

#include <algorithm>
#include <string>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "engine/sprite_frame.h"

namespace Game {

// Size 1 shares class 2 and sizes from 6 up share class 4, while 5 stays 5.
int BuildingBarrierSprite::sizeClassOf(int size) {
    if (size > 5) return 4;
    if (size == 1) return 2;
    return size;
}

float BuildingBarrierSprite::loweringOf(int sizeClass) {
    if (sizeClass == 3) return 30;
    if (sizeClass == 4) return 60;
    return 0;
}

BuildingBarrierSprite* BuildingBarrierSprite::create(int size) {
    auto* barrier = new BuildingBarrierSprite();
    barrier->sizeClass_ = sizeClassOf(size);
    if (!barrier->initWithStaticSpriteFile("building_barrier" + std::to_string(barrier->sizeClass_) +
                                           ".png")) {
        delete barrier;
        return nullptr;
    }
    barrier->setVisible(false);
    return engine::manage(barrier);
}

// Converts to node coordinates first, since the lowering in setNodePosition is in those units. A
// barrier for size 6 has class 4 and ends up 60 below the converted point.
void BuildingBarrierSprite::setMapPosition(engine::Vec2 mapPos, int) {
    setNodePosition(transformMapPosToCCNodePos(mapPos));
}

void BuildingBarrierSprite::setNodePosition(engine::Vec2 scenePos) {
    setPosition(scenePos - engine::Vec2(0, loweringOf(sizeClass_)));
}

BuildingShadowSprite* BuildingShadowSprite::create(int width) {
    auto* shadow = new BuildingShadowSprite();
    if (!shadow->init(width)) {
        delete shadow;
        return nullptr;
    }
    return engine::manage(shadow);
}

bool BuildingShadowSprite::init(int width) {
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName("building_shadow.png");
    if (!frame || !initWithFrame(frame)) return false;
    // The cast avoids integer division: width 3 keeps the frame's size and width 4 gives about
    // 1.33.
    setScale(static_cast<float>(width) / 3);
    return true;
}

BuildingRelicSprite* BuildingRelicSprite::create(BuildingType type, int level) {
    auto* relic = new BuildingRelicSprite();
    if (!relic->init(type, level)) {
        delete relic;
        return nullptr;
    }
    return engine::manage(relic);
}

bool BuildingRelicSprite::init(BuildingType type, int level) {
    engine::SpriteFrame* frame = nullptr;
    if (const BuildingEntry* row = findBuilding(static_cast<uint32_t>(type), static_cast<uint8_t>(level)))
        frame = engine::spriteFrames().frameByName(std::string(row->Relic) + ".png");
    // Reached both when the table has no row and when the row's frame is not found.
    if (!frame) frame = engine::spriteFrames().frameByName("Relic.png");
    return frame && initWithFrame(frame);
}

engine::Sprite* GrassSprite::create(int width) {
    return engine::Sprite::createWithFrameName("building_grass" + std::to_string(std::min(width, 5)) +
                                               ".png");
}

}  // namespace Game
