/*
 * Plays a sheet's animations by moving a cursor along its frame times and painting a frame when it
 * differs from the last one painted. SetSprite picks the sheet and its timing, SetAnim starts an
 * animation, Update() advances one unit and runs the callbacks, and Render paints into the batch.
 * Pausing stops both Update() and Render.
 */
#include "Asprite/GameEnginePlayer.h"

#include <utility>

#include "Asprite/ASprite.h"
#include "Base/FailedCheck.h"
#include "engine/log.h"
#include "engine/sprite.h"

GameEnginePlayer::GameEnginePlayer(ASprite* sheet, engine::SpriteBatch* batch, engine::Sprite* parent, int x,
                                   int y)
    : batch_(batch), parent_(parent) {
    // Reset clears the position and the sheet, so it has to come before both setters.
    Reset();
    SetPos(x, y);
    SetSprite(sheet);
}

void GameEnginePlayer::Reset() {
    end_ = nullptr;
    endData_ = nullptr;
    time_ = nullptr;
    paused_ = false;
    x_ = y_ = 0;
    transform_ = 0;
    sheet_ = nullptr;
    cursor_ = Game::AnimationCursor();
    paintedAnim_ = -1;
    paintedFrame_ = 0;
    buildingType_ = static_cast<Game::BuildingType>(0);
    unitType_ = static_cast<Game::UnitType>(0);
}

void GameEnginePlayer::SetSprite(ASprite* sheet) {
    sheet_ = sheet;
    // A loaded sheet steps on the model's timing; a sheet the loading never read (a test's,
    // a debug scene's) on its own.
    cursor_.timing = nullptr;
    if (sheet) {
        cursor_.timing = Game::AnimationTiming::instance().sheet(sheet->timingName());
        // The cursor then points into the sheet itself, so the sheet must outlive its use here.
        if (!cursor_.timing) cursor_.timing = &sheet->timing();
    }
    SetAnim(-1, -1);
}

void GameEnginePlayer::SetAnim(int anim, int count) {
    if (cursor_.start(anim, count)) paused_ = false;
}

void GameEnginePlayer::SetAnim(int anim, int count, bool loop) {
    cursor_.loop = loop;
    SetAnim(anim, count);
}

void GameEnginePlayer::SetFrame(int frame) {
    if (!GAME_CHECK_MSG(frame >= 0, "GameEnginePlayer::SetFrame()::frame is negative")) frame = 0;
    cursor_.setFrame(frame);
}

void GameEnginePlayer::SetTransform(int transform) {
    GAME_CHECK_MSG(transform <= 7, "transform invalid");
    transform_ = transform;
}

int GameEnginePlayer::GetNbanim() const { return sheet_ ? sheet_->GetNbAnims() : 0; }

void GameEnginePlayer::ResetAnim() {
    cursor_.reset();
    // -1 matches no playable animation, so the next Render paints even an unchanged frame.
    paintedAnim_ = -1;
    paintedFrame_ = 0;
}

void GameEnginePlayer::Update() {
    if (paused_) return;
    Update(1);
    if (time_) {
        engine::Rect r = getCurFrameRect();
        if (r.size.width > 0 && r.size.height > 0) {
            // Runs once, at the first update whose frame has a size; a sheet without frame
            // rectangles leaves it waiting. It is moved out before the call so that a callback
            // registered inside it is kept.
            TimeCallback fn = std::move(time_);
            time_ = nullptr;
            fn();
        }
    }
    if (cursor_.over && end_) {
        // Tells whether the callback registered a successor: if the serial goes from 4 to 5 during
        // the call, end_ is the new one and is kept, otherwise it is cleared. Members are read
        // after the call, so the callback must not destroy this player.
        const unsigned serial = endSerial_;
        EndCallback fn = end_;  // a copy: the callback may register another
        fn(nullptr, endData_);
        if (endSerial_ == serial) end_ = nullptr;
    }
}

void GameEnginePlayer::Update(int units) {
    cursor_.advance(units, [this](int anim, int frame) {
        engine::log("GameEnginePlayer::Update::animation :%d frame is %d\n", anim, frame);
        engine::log("BuildingType %dUnitType %d\n", static_cast<int>(buildingType_),
                    static_cast<int>(unitType_));
        engine::log("********************duration == 0***************************\n");
    });
}

void GameEnginePlayer::Render() {
    if (paused_ || cursor_.anim < 0 || !sheet_) return;
    // A new transform alone does not repaint; it shows at the next frame change or after
    // ResetAnim.
    if (cursor_.anim == paintedAnim_ && cursor_.frame == paintedFrame_) return;
    paintedAnim_ = cursor_.anim;
    paintedFrame_ = cursor_.frame;
    sheet_->PaintAFrame(parent_, batch_, cursor_.anim, cursor_.frame, x_, y_, transform_);
}

engine::Rect GameEnginePlayer::getCurFrameRect() const {
    return sheet_ ? sheet_->getCurAframeRect(cursor_.anim, cursor_.frame) : engine::Rect();
}

engine::Rect GameEnginePlayer::getFirstFrameRect() const {
    return sheet_ ? sheet_->getFrameRect4OneModule(cursor_.anim) : engine::Rect();
}

void GameEnginePlayer::setActionWithTarget(EndCallback fn, void* data) {
    end_ = std::move(fn);
    endData_ = data;
    ++endSerial_;
}

void GameEnginePlayer::setTimeWithTarget(TimeCallback fn) { time_ = std::move(fn); }
