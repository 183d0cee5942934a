/*
 * Binds one sheet to a batch and a player, then forwards calls: animation, position and callbacks
 * go to the player, colour modes to the batch. initWithAsprite builds both, and without them the
 * forwards do nothing or answer a neutral value. After that SetAnim chooses what to play, update
 * steps it and render paints the current frame into the batch.
 */
#include "Asprite/AnimSprite.h"

#include "Asprite/ASprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace Game {

// The gray flag has to be set before initWithAsprite, which reads it once the batch is ready. A
// failed init deletes the sprite, so the destructor's report to the player manager is made for it
// too.
AnimSprite* AnimSprite::create(ASprite* sheet, int x, int y, bool gray) {
    auto* s = new AnimSprite();
    s->gray_ = gray;
    if (!s->initWithAsprite(sheet, x, y)) {
        delete s;
        return nullptr;
    }
    return s;
}

// The body runs before the members are destroyed, so the manager is told while the player and
// batch still exist.
AnimSprite::~AnimSprite() { GameEnginePlayerManager::getInstance()->reportDestroyed(this); }

bool AnimSprite::initWithAsprite(ASprite* sheet, int x, int y, engine::SpriteBatch*) {
    player_.reset();
    batch_.reset();
    startAnim_ = 0;
    startCount_ = 0;
    startLoop_ = false;
    unitDirX_ = -1;
    if (!sheet) {
        engine::log("asprite invalid!\n");
        return false;
    }
    auto* batch = new GrayBatchNode();
    engine::log("%s\n", sheet->getImagePath().c_str());
    // The loading puts every sheet image in the cache first; one it missed is read now.
    engine::Texture2D* texture = engine::textures().textureForKey(sheet->getImagePath());
    if (!texture) texture = engine::textures().addImage(sheet->getImagePath());
    batch->initWithBatchTexture(texture, kBatchCapacity);
    engine::manage(batch);
    batch_ = batch;
    player_ = std::make_unique<GameEnginePlayer>(sheet, batch, nullptr, x, y);
    if (gray_) batch->useGrayShaderToGray();
    return true;
}

void AnimSprite::SetAnim(int anim, int count, bool loop) {
    if (player_) player_->SetAnim(anim, count, loop);
}

void AnimSprite::startAnim() { SetAnim(startAnim_, startCount_, startLoop_); }

void AnimSprite::pause() {
    if (player_) player_->pause();
}

void AnimSprite::resume() {
    if (player_) player_->resume();
}

void AnimSprite::SetTransform(int transform) {
    if (player_) player_->SetTransform(transform);
}

int AnimSprite::GetTransform() const { return player_ ? player_->GetTransform() : 0; }

void AnimSprite::SetPos(int x, int y) {
    if (player_) player_->SetPos(x, y);
}

void AnimSprite::setDecreaseTimeNumber(int n) {
    if (player_) player_->setDecreaseTimeNumber(n);
}

// The batch keeps the texture it was made with, so the new sheet has to be cut from the same
// image.
void AnimSprite::setAsprite(ASprite* sheet) {
    if (player_) player_->SetSprite(sheet);
}

// Compares directions, not transforms. After init the stored direction is -1, so (1, -1) changes
// nothing; (1, 0) applies 1 and stores 0, and a following (4, 0) is ignored.
void AnimSprite::setTransformWithDirxForUnit(int transform, int dirx) {
    if (dirx == unitDirX_) return;
    SetTransform(transform);
    unitDirX_ = dirx;
}

void AnimSprite::update() {
    if (player_) player_->Update();
}

void AnimSprite::render() {
    if (player_) player_->Render();
}

// Having no player counts as over, so a caller waiting for the end is not held up.
bool AnimSprite::isAnimationOver() const { return !player_ || player_->IsAnimOver(); }

int AnimSprite::getCurAnimationFrameCont() const {
    if (!player_ || player_->GetAnim() < 0) return 0;
    return player_->GetNbFrame();
}

engine::Rect AnimSprite::getCurFrameRect() const {
    return player_ ? player_->getCurFrameRect() : engine::Rect();
}

engine::Rect AnimSprite::getFirstFrameRect() const {
    return player_ ? player_->getFirstFrameRect() : engine::Rect();
}

void AnimSprite::changeColorToShine() {
    if (batch_) batch_->useColorShaderToShine();
}

void AnimSprite::changeColorToTint(ShaderColor colour) {
    if (batch_) batch_->useColorShaderToTint(colour);
}

void AnimSprite::changeColorToNormal() {
    if (batch_) batch_->useNormalShader();
}

void AnimSprite::changeColorToGray() {
    if (batch_) batch_->useGrayShaderToGray();
}

void AnimSprite::setEndActionWithTarget(GameEnginePlayer::EndCallback fn, void* data) {
    if (player_) player_->setActionWithTarget(std::move(fn), data);
}

void AnimSprite::setTimeActionWithTarget(GameEnginePlayer::TimeCallback fn) {
    if (player_) player_->setTimeWithTarget(std::move(fn));
}

void AnimSprite::setTag(int tag) { engine::log("AnimSprite::setTag: tag = %d\n", tag); }

}  // namespace Game
