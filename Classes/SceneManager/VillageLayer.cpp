/*
 * Builds the node tree of the map and routes each view handed in to the node it belongs on. init()
 * hangs the background and eight layers under one shake node, so a shake moves them together. The
 * adders index layers_ without a check, so init() has to succeed first; they ignore a null view,
 * attach it otherwise and then place it by map or node position. The outline lives in the ground
 * batch and goes when clearGameObjects() empties it, so the wrappers at the end look it up by tag
 * and make it again when it is gone.
 */
#include "SceneManager/VillageLayer.h"

#include "Asprite/AnimSprite.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "GameObject/OnMapSprite.h"
#include "SceneManager/OutlineNode.h"
#include "Widgets/GameServices.h"
#include "Widgets/ShakeNode.h"
#include "engine/actions.h"
#include "engine/texture.h"
#include "engine/user_settings.h"

namespace Game {

namespace {

constexpr const char* kBackground = "main_background_half.png";
constexpr const char* kGroundTexture = "UI/GroundNode.png";
constexpr float kShakeTime = 2, kShakeX = 6, kShakeY = 8;
constexpr float kBackgroundAnchorY = 0.5294118f;
// Depths order the siblings within one layer: among the shadows, a unit's (7) draws over a
// building's (3).
constexpr int kZShadowBuilding = 3, kZShadowUnit = 7;
constexpr int kZSpell = 9, kZBottomParticles = 2;
// These three share the ground batch, where the outline sits at 0 and so draws beneath them.
constexpr int kZGrass = 1, kZRelic = 4, kZBarrier = 8;
constexpr float kGhostRise = 5, kGhostFade = 2.5f;

// Read from the settings on each call; true when the key has not been stored.
bool displayQuality() { return engine::userSettings().getBool("Display_Quality", true); }

}  // namespace

GroundNode* GroundNode::create() { return engine::createManaged<GroundNode>(); }

bool GroundNode::init() {
    engine::Texture2D* texture = engine::textures().addImage(kGroundTexture);
    // A picture that cannot be loaded fails the init before initWithTexture() is given a null
    // texture.
    return texture && initWithTexture(texture, kCapacity);
}

// The base layer, the shake node and the ground are required, and a failure of one returns false.
// A missing background picture is let through.
bool VillageLayer::init() {
    if (!PanZoomLayer::init()) return false;
    setUserDelegate(this);
    // A battle's touches deploy.
    if (!battleTouchHandler()) setBattleTouchHandler(&deploymentByTouch());
    gameMode_ = 0;

    shake_ = Base::ShakeNode::create(kShakeTime, kShakeX, kShakeY);
    if (!shake_) return false;
    shake_->setAnchorPoint(engine::Vec2(0, 0));
    addChild(shake_, 0);

    // The background alone is kept in full colour depth.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    background_ = engine::Sprite::create(kBackground);
    // Runs whether or not the sprite was made, because the default outlives this call: textures
    // loaded later would otherwise take 32 bits per pixel instead of 16.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    if (background_) {
        background_->setScale(kBackgroundScale);
        background_->setAnchorPoint(engine::Vec2(0.5f, kBackgroundAnchorY));
        background_->setPosition(engine::Vec2(0, 0));
        shake_->addChild(background_, Background);
    }
    // May be null, and is already attached when it is not, so the loops below start past it.
    layers_[Background] = background_;

    ground_ = GroundNode::create();
    if (!ground_) return false;
    layers_[Ground] = ground_;
    // Starts at Shadow because the Ground slot already holds the batch node.
    for (int i = Shadow; i < kNodeLayerCount; ++i) layers_[i] = engine::Node::create();
    for (int i = Ground; i < kNodeLayerCount; ++i) {
        layers_[i]->setAnchorPoint(engine::Vec2(0, 0));
        // The enum value is also the depth, so reordering NodeLayer changes what covers what: Sky
        // (5) draws over OverGround (4), and SurfaceEffect (6) over both.
        shake_->addChild(layers_[i], i);
    }
    if (!displayQuality()) layers_[Shadow]->setVisible(false);

    // Needs ground_, whose texture the outline takes. The result is not tested, since
    // outlineAndVillage() tries again when it finds no outline.
    createOutline();
    dragState_ = kDragNone;
    wallInRowSelected_ = tapPending_ = holdTimerOn_ = false;
    candidate_ = nullptr;
    holdTime_ = 0;
    guideHand_ = guideRing_ = nullptr;
    outlineDisappear_ = false;
    return true;
}

// Pairs with onGameModeChangeEnd(). The hold timer and a running repeated deployment are both
// stopped, so a finger still down does not go on deploying during the change.
void VillageLayer::onGameModeChangeBegin() {
    changing_ = true;
    stopTouchHandling();
    stopShake();
    unscheduleSingleTouchForTroopTime();
    if (IBattleTouchHandler* battle = battleTouchHandler()) battle->stopRepeatExpendTroop(*this);
}

void VillageLayer::onGameModeChangeEnd() {
    changing_ = false;
    startTouchHandling();
    // A drag begun before the change is not picked up again after it.
    setDragStateNone();
}

// Empties the layers but keeps the layer nodes themselves, the shake node and the background, so
// the adders can be used again straight away.
void VillageLayer::clearGameObjects() {
    for (NodeLayer l : {Ground, Shadow, OverGround, SurfaceEffect, Sky, Bounce, Hud, Spell}) {
        layers_[l]->removeAllChildrenWithCleanup(true);
    }
    effectBatch_ = nullptr;
    // The buildings the touch state points at go with their views.
    candidate_ = nullptr;
    tapPending_ = false;
    wallInRowSelected_ = false;
}

// ---- adders ----

void VillageLayer::AddBuildingSprite(OnMapSprite2* view, engine::Vec2 mapPos) {
    if (!view) return;
    layers_[OverGround]->addChild(view);
    view->setMapPosition(mapPos);
}

void VillageLayer::AddObstacleSprite(OnMapSprite2* view, engine::Vec2 mapPos) {
    AddBuildingSprite(view, mapPos);
}

// A flying view passes z to setMapPosition() as its height; for a view on the ground z is not
// used.
void VillageLayer::addFlyingOrGround(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying) {
    if (!view) return;
    // A troop or hero view without its picture is reported but still shown (its parts may be).
    AnimSprite* anim = view->getAnimSprite();
    GAME_CHECK_MSG(anim && anim->getBatchNode(), "wrong unit texture!");
    if (flying) {
        layers_[Sky]->addChild(view);
        view->setMapPosition(mapPos, z);
    } else {
        layers_[OverGround]->addChild(view);
        view->setMapPosition(mapPos);
    }
}

void VillageLayer::AddUnitSprite(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying) {
    addFlyingOrGround(view, mapPos, z, flying);
}

void VillageLayer::AddHeroSprite(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying) {
    addFlyingOrGround(view, mapPos, z, flying);
}

void VillageLayer::AddUnitShadowSprite(OnMapSprite* shadow, bool flying, engine::Vec2 mapPos) {
    if (!shadow) return;
    if (flying) {
        // The sky layer stays visible at low quality, so a flyer's shadow must not be attached at
        // all. A ground shadow can be, because init() has hidden its whole layer.
        if (!displayQuality()) return;
        layers_[Sky]->addChild(shadow);
        shadow->setMapPosition(mapPos);
    } else {
        layers_[Shadow]->addChild(shadow, kZShadowUnit);
        shadow->setPosition(transformMapPosToCCNodePos(mapPos));
    }
}

void VillageLayer::AddProjectileSprite(OnMapSprite* view, engine::Vec2 mapPos) {
    if (!view) return;
    layers_[OverGround]->addChild(view);
    view->setMapPosition(mapPos);
}

void VillageLayer::AddProjectileSprite(OnMapSprite* view, engine::Vec2 mapPos, float z) {
    if (!view) return;
    const int type = view->getType();
    // Surface effects draw above the sky, so a projectile of any other type passes over flying
    // units too.
    NodeLayer layer = type == kProjectileCannonBall     ? OverGround
                      : type == kProjectileDragonBreath ? Sky
                                                        : SurfaceEffect;
    layers_[layer]->addChild(view);
    view->setMapPosition(mapPos, z);
}

void VillageLayer::AddSpellSprite(OnMapSprite* view, engine::Vec2 mapPos) {
    if (!view) return;
    if (view->getType() == kSpellThunder) {
        layers_[OverGround]->addChild(view);
        view->setMapPosition(mapPos);
        // Set after setMapPosition(), so that 0 stands whatever depth that call may have given the
        // view.
        view->setZOrder(0);
    } else {
        // The spell layer (3) lies below OverGround (4), so these spells draw under buildings and
        // ground troops.
        layers_[Spell]->addChild(view, kZSpell);
        view->setMapPosition(mapPos);
    }
}

namespace {
void addAt(engine::Node* layer, engine::Node* node, engine::Vec2 nodePos, int z) {
    if (!node) return;
    layer->addChild(node, z);
    node->setPosition(nodePos);
}
}  // namespace

void VillageLayer::AddGrassSprite(engine::Node* sprite, engine::Vec2 p) {
    addAt(layers_[Ground], sprite, p, kZGrass);
}
void VillageLayer::AddBuildingShadowSprite(engine::Node* sprite, engine::Vec2 p) {
    addAt(layers_[Shadow], sprite, p, kZShadowBuilding);
}
void VillageLayer::AddBuildingRelicSprite(engine::Node* sprite, engine::Vec2 p) {
    addAt(layers_[Ground], sprite, p, kZRelic);
}
void VillageLayer::AddBarrierSprite(BuildingBarrierSprite* barrier, engine::Vec2 p) {
    if (!barrier) return;
    // Does not go through addAt(), which would call setPosition() and skip the barrier's own
    // placing.
    layers_[Ground]->addChild(barrier, kZBarrier);
    barrier->setNodePosition(p);
}
void VillageLayer::AddBuildingBarSprite(engine::Node* node, engine::Vec2 p) {
    // The depth is -10000, so bars and labels draw under siblings in the sky with a higher depth,
    // such as flying units.
    addAt(layers_[Sky], node, p, kZSkyLabels);
}
void VillageLayer::AddBuildingLevelLabel(engine::Node* node, engine::Vec2 p) {
    addAt(layers_[Sky], node, p, kZSkyLabels);
}
void VillageLayer::AddBuildingNameLabel(engine::Node* node, engine::Vec2 p) {
    addAt(layers_[Sky], node, p, kZSkyLabels);
}
void VillageLayer::AddDeathSprite(engine::Node* node, engine::Vec2 p, int z) {
    addAt(layers_[OverGround], node, p, z);
}

void VillageLayer::AddUnitGhostSprite(engine::Node* sprite, engine::Vec2 p, int z) {
    // Checked here as well as in addAt(), because runAction() below needs the sprite. The faded
    // ghost is not removed here; it stays a child of the layer.
    if (!sprite) return;
    addAt(layers_[OverGround], sprite, p + engine::Vec2(0, kGhostRise), z);
    sprite->runAction(engine::FadeOut::create(kGhostFade));
}

void VillageLayer::AddUnitTombStoneSprite(OnMapSprite* sprite, engine::Vec2 mapPos) {
    if (!sprite) return;
    // The tag is how RemoveUnitTombStoneSprites() finds the stones again.
    layers_[OverGround]->addChild(sprite, 0, kTagTombStone);
    sprite->setMapPosition(mapPos);
}

void VillageLayer::RemoveUnitTombStoneSprites() {
    for (engine::Node* child : layers_[OverGround]->children())
        if (child->tag() == kTagTombStone) child->setVisible(false);
}

// ---- the outline ----

OutlineNode* VillageLayer::createOutline() {
    // A sprite batch draws its children with one texture, so the outline has to be made with the
    // ground's.
    OutlineNode* outline = OutlineNode::create(ground_->texture(), 0);
    if (!GAME_CHECK_MSG(outline, "Fail to create outline node")) return nullptr;
    ground_->addChild(outline, 0, kTagOutline);
    return outline;
}

OutlineNode* VillageLayer::getOutline() const {
    // Null when no child has the tag or when that child is of another class.
    return dynamic_cast<OutlineNode*>(ground_->childByTag(kTagOutline));
}

// Writes both pointers, but callers may use them only when it returns true. A missing outline is
// made even when there is no village.
bool VillageLayer::outlineAndVillage(OutlineNode*& outline, Village*& village) {
    outline = getOutline();
    if (!outline) outline = createOutline();
    village = serviceVillageInScene();
    GAME_CHECK_MSG(village, "null village!");
    return outline && village;
}

void VillageLayer::showOutline() {
    OutlineNode* outline;
    Village* village;
    if (outlineAndVillage(outline, village)) outline->display(village);
}

void VillageLayer::showOutlineBattleBegin() {
    OutlineNode* outline;
    Village* village;
    if (!outlineAndVillage(outline, village)) return;
    // The outline keeps its own mode, so the layer's is handed over before the display;
    // showOutline() leaves it as it was.
    outline->setGameMode(village, gameMode_);
    outline->displayBattleBegin(village);
    outlineShown_ = true;
}

void VillageLayer::disappearOutlineBattleBegin() {
    if (outlineDisappear_) return;
    OutlineNode* outline;
    Village* village;
    if (!outlineAndVillage(outline, village)) return;
    outline->setGameMode(village, gameMode_);
    outline->disappearBattleBegin();
    // Set only after the outline was reached, so a call that found no village can be repeated.
    // From then on further calls return at once until setOutlindDisappear(false).
    outlineDisappear_ = true;
}

void VillageLayer::disableOutline() {
    OutlineNode* outline;
    Village* village;
    // Leaves outlineDisappear_ alone, so a later disappearOutlineBattleBegin() still runs its own
    // step.
    if (outlineAndVillage(outline, village)) outline->disappear();
}

void VillageLayer::switchOutlineMode() {
    OutlineNode* outline;
    Village* village;
    // Passes on the stored mode, so setGameMode() has to come before this call.
    if (outlineAndVillage(outline, village)) outline->setGameMode(village, gameMode_);
}

}  // namespace Game
