/*
 * Shows four arrows around a selection and fades them in and out. The free functions find an
 * indicator by its tag in the over-ground node, create or replace it, place it and start a fade;
 * scheduled updates then drive the opacity. state_ tells which update is scheduled, and elapsed_
 * is the time spent in the current direction, so the two must change together when a fade
 * reverses. The indicator copies the node's position once, so a moved selection has to be reported
 * through onChangeSelectIndicatorPos.
 */
#include "GameObject/Misc/BuildingSelectIndicator.h"

#include <algorithm>

#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "GameObject/MapPorts.h"
#include "Widgets/GameServices.h"

namespace Game {

namespace {

// The order must match the Arrow enum, because init and both setBuildingSize overloads pair frames
// and offsets by index.
constexpr const char* kArrowFrames[BuildingSelectIndicator::kArrowCount] = {"arrow_ru.png", "arrow_rd.png",
                                                                            "arrow_lu.png", "arrow_ld.png"};
constexpr float kTile = 50;  // a small tile in map units

uint8_t ratioToOpacity(float ratio) {
    // The check's result is not used; the clamp below is what bounds the value. A ratio of 0.5
    // gives 127.
    GAME_CHECK_MSG(ratio >= 0 && ratio <= 1, "ratio2opacity");
    return static_cast<uint8_t>(std::clamp(static_cast<int>(ratio * 255), 0, 255));
}

// Null when there is no build mode or no map layer, in which case the free functions do nothing.
engine::Node* overGroundNode() {
    IBuildMode* build = serviceBuildMode();
    IMapLayer* layer = build ? build->mapLayer() : nullptr;
    return layer ? layer->getOverGroundNode() : nullptr;
}

BuildingSelectIndicator* indicatorByTag(int tag) {
    engine::Node* over = overGroundNode();
    // The cast also turns a child of another type under the same tag into null.
    return over ? dynamic_cast<BuildingSelectIndicator*>(over->childByTag(tag)) : nullptr;
}

}  // namespace

BuildingSelectIndicator* BuildingSelectIndicator::create() {
    return engine::createManaged<BuildingSelectIndicator>();
}

bool BuildingSelectIndicator::init() {
    engine::Texture2D* texture = engine::textures().addImage("UI/build_mode.png");
    if (!texture || !initWithTexture(texture, kArrowCount)) return false;
    elapsed_ = 0;
    state_ = 0;
    removeWhenFaded_ = false;
    for (int i = 0; i < kArrowCount; ++i) {
        arrows_[i] = engine::Sprite::createWithFrameName(kArrowFrames[i]);
        if (!arrows_[i]) return false;
        // Arrows start transparent, so nothing shows before the first fade-in step.
        arrows_[i]->setOpacity(0);
        addChild(arrows_[i]);
    }
    return true;
}

void BuildingSelectIndicator::setBuildingSize(int width) {
    // Distance from the centre along each map axis: width 3 gives 4 * 50 = 200. The offsets are in
    // map units and are converted to node coordinates below.
    const float x = (width + 1) * kTile;
    const engine::Vec2 offsets[kArrowCount] = {{0, x}, {x, 0}, {-x, 0}, {0, -x}};
    for (int i = 0; i < kArrowCount; ++i) arrows_[i]->setPosition(transformMapPosToCCNodePos(offsets[i]));
}

void wallRowArrowOffsets(int a, int b, WallSelectDirection direction, int rotation, engine::Vec2 out[4]) {
    // Brings the rotation into 0 to 3 for negative values too: -1 % 4 is -1, which becomes 3.
    const int m = ((rotation % 4) + 4) % 4;
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    auto set = [out](engine::Vec2 ru, engine::Vec2 rd, engine::Vec2 lu, engine::Vec2 ld) {
        out[0] = ru, out[1] = rd, out[2] = lu, out[3] = ld;
    };
    // The row's length is whichever side exceeds 1; a is taken first, so a 1 by 4 row has length
    // 4.
    const int length = a > 1 ? a : b;
    // Odd rows are framed evenly about the origin. Even rows move all four arrows by 50 along the
    // row, the sign depending on the rotation. With a = 1, b = 4, direction 1 and m = 1, the
    // arrows stand at (0, 300), (100, 50), (-100, 50) and (0, -200), centred on (0, 50). An even
    // row in a pairing not listed gets four zero offsets.
    if (length % 2 != 0)
        set({0, (fb + 1) * kTile}, {(fa + 1) * kTile, 0}, {-(fa + 1) * kTile, 0}, {0, -(fb + 1) * kTile});
    else if (direction == 1 && m == 1)
        set({0, (fb + 2) * kTile}, {(fa + 1) * kTile, kTile}, {-(fa + 1) * kTile, kTile}, {0, -fb * kTile});
    else if (direction == 1 && m == 3)
        set({0, fb * kTile}, {(fa + 1) * kTile, -kTile}, {-(fa + 1) * kTile, -kTile}, {0, -(fb + 2) * kTile});
    else if (direction != 1 && m == 0)
        set({-kTile, (fb + 1) * kTile}, {fa * kTile, 0}, {-(fa + 2) * kTile, 0}, {-kTile, -(fb + 1) * kTile});
    else if (direction != 1 && m == 2)
        set({kTile, (fb + 1) * kTile}, {(fa + 2) * kTile, 0}, {-fa * kTile, 0}, {kTile, -(fb + 1) * kTile});
    else
        set({0, 0}, {0, 0}, {0, 0}, {0, 0});
}

void BuildingSelectIndicator::setBuildingSize(int a, int b, WallSelectDirection direction, int rotation) {
    engine::Vec2 offsets[kArrowCount];
    wallRowArrowOffsets(a, b, direction, rotation, offsets);
    for (int i = 0; i < kArrowCount; ++i) arrows_[i]->setPosition(transformMapPosToCCNodePos(offsets[i]));
}

void BuildingSelectIndicator::setOpacity(uint8_t opacity) {
    for (engine::Sprite* a : arrows_)
        if (a) a->setOpacity(opacity);
}

void BuildingSelectIndicator::startFadeIn() {
    if (state_ == 0) {
        elapsed_ = 0;
    } else if (state_ == 2) {
        unschedule("updateFadeOut");
        // Mirrors the time so that the opacity does not jump. A fade-out stopped at 0.03 s stands
        // at three quarters opacity, and 0.12 - 0.03 = 0.09 s is three quarters of a fade-in.
        elapsed_ = kFadeTime - elapsed_;
    }
    if (state_ != 1) {
        state_ = 1;
        schedule("updateFadeIn", [this](float dt) { updateFadeIn(dt); });
    }
}

void BuildingSelectIndicator::startFadeOut() {
    // Clears a removal left pending by an earlier fade-out that was reversed before its last step;
    // otherwise this fade would remove the indicator on its first step.
    removeWhenFaded_ = false;
    if (state_ == 0) {
        elapsed_ = 0;
    } else if (state_ == 1) {
        unschedule("updateFadeIn");
        elapsed_ = kFadeTime - elapsed_;
    }
    if (state_ != 2) {
        state_ = 2;
        schedule("updateFadeOut", [this](float dt) { updateFadeOut(dt); });
    }
}

void BuildingSelectIndicator::updateFadeIn(float dt) {
    elapsed_ += dt;
    if (elapsed_ > kFadeTime) {
        // Capping the time keeps the ratio at 1 at most, so the last step sets full opacity.
        elapsed_ = kFadeTime;
        if (state_ == 1) {
            unschedule("updateFadeIn");
            state_ = 0;
        }
    }
    setOpacity(ratioToOpacity(elapsed_ / kFadeTime));
}

void BuildingSelectIndicator::updateFadeOut(float dt) {
    if (removeWhenFaded_) {
        unschedule("updateFadeOut");
        state_ = 0;
        // The parent may hold the last reference, so the state is settled first and no member is
        // touched after this call.
        removeFromParentAndCleanup(true);
        return;
    }
    elapsed_ += dt;
    if (elapsed_ > kFadeTime) {
        elapsed_ = kFadeTime;
        // Removal waits for the next step, after this one has set the opacity to 0.
        if (state_ == 2) removeWhenFaded_ = true;
    }
    setOpacity(ratioToOpacity((kFadeTime - elapsed_) / kFadeTime));
}

// ---- the village layer's indicators ----

void buildingSelectIndictorStartFadeIn(engine::Node* node, int width) {
    engine::Node* over = overGroundNode();
    if (!over || !node) return;
    if (BuildingSelectIndicator* walls = indicatorByTag(BuildingSelectIndicator::kTagWalls))
        walls->removeFromParentAndCleanup(true);
    BuildingSelectIndicator* indicator = indicatorByTag(BuildingSelectIndicator::kTagBuilding);
    // An indicator still fading out is reused, so startFadeIn reverses it from its present opacity
    // instead of starting at 0.
    if (indicator) {
        indicator->setBuildingSize(width);
    } else {
        indicator = BuildingSelectIndicator::create();
        if (!indicator) return;
        indicator->setBuildingSize(width);
        // One below the node's own z-order, so that the arrows sort beneath it.
        over->addChild(indicator, node->zOrder() - 1, BuildingSelectIndicator::kTagBuilding);
    }
    indicator->setPosition(node->position());
    indicator->startFadeIn();
}

void buildingSelectIndictorStartFadeOut(engine::Node*) {
    if (BuildingSelectIndicator* indicator = indicatorByTag(BuildingSelectIndicator::kTagBuilding))
        indicator->startFadeOut();
}

void wallsSelectIndictorStartFadeIn(engine::Node* node, int a, int b, WallSelectDirection direction,
                                    int rotation) {
    engine::Node* over = overGroundNode();
    if (!over || !node) return;
    // Unlike the single-building case, an old wall indicator is not reused: each call drops both
    // kinds and fades a new one in from 0.
    for (int tag : {BuildingSelectIndicator::kTagBuilding, BuildingSelectIndicator::kTagWalls})
        if (BuildingSelectIndicator* old = indicatorByTag(tag)) old->removeFromParentAndCleanup(true);
    BuildingSelectIndicator* indicator = BuildingSelectIndicator::create();
    if (!indicator) return;
    indicator->setBuildingSize(a, b, direction, rotation);
    over->addChild(indicator, BuildingSelectIndicator::kZWalls, BuildingSelectIndicator::kTagWalls);
    indicator->setPosition(node->position());
    indicator->startFadeIn();
}

void wallsSelectIndictorStartFadeOut(engine::Node*) {
    if (BuildingSelectIndicator* indicator = indicatorByTag(BuildingSelectIndicator::kTagWalls))
        indicator->startFadeOut();
}

void onChangeSelectIndicatorPos(engine::Node* node) {
    if (node) onChangeSelectIndicatorPos(node->position());
}

void onChangeSelectIndicatorPos(engine::Vec2 point) {
    for (int tag : {BuildingSelectIndicator::kTagBuilding, BuildingSelectIndicator::kTagWalls})
        if (BuildingSelectIndicator* indicator = indicatorByTag(tag)) indicator->setPosition(point);
}

}  // namespace Game
