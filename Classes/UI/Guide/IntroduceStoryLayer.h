// The prologue, step 1 of the new-player guide: four pages told by speaking portraits, turned
// by the player's touches once the first has been presented; after the fourth the layer goes and
// reports the step finished.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace Game {

// The prologue's animations by number; each but the last shows the page's text when it ends.
enum AnimationStep : int { kStepPresent = 1, kStepLeftSpeak = 2, kStepRightSpeak = 3, kStepDisappear = 4 };

class IntroduceStoryLayer : public engine::ui::TouchLayerOf<engine::Layer>,
                            public engine::layout::BoundByTable<IntroduceStoryLayer> {
public:
    static constexpr const char* kClassName = "IntroduceStoryLayer";
    static constexpr const char* kLayoutFile = "prologue";
    static constexpr int kTouchPriority = -128;
    static constexpr int kPages = 4;
    static constexpr float kFontSize = 26;

    ENGINE_CREATE_FUNC(IntroduceStoryLayer)
    static const engine::layout::Bindings<IntroduceStoryLayer>& bindings();

    static IntroduceStoryLayer* initIntroduceStroyLayer();
    // The layer read and set up, its animations not started nor followed (the window check).
    static IntroduceStoryLayer* readStory();
    void initStatistics();
    void playStoryAnimationWithAnimStep(int step);
    void setDialogueAnimDoneTag();
    void setStoryLabelContent();
    void onCloseStoryLayer();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    int page() const { return page_; }
    bool touchAccepted() const { return touchAccepted_; }
    engine::TextLabel* dialogueLabel() const { return dialogueLabel_.get(); }

private:
    friend class engine::layout::Bindings<IntroduceStoryLayer>;
    void onTimelineEnded(const std::string& name);

    engine::RefPtr<engine::TextLabel> dialogueLabel_;
    int page_ = 1;
    bool touchAccepted_ = false;
};

}  // namespace Game
