/*
 * Tells a story in four pages by alternating timelines and touches. The first timeline starts when
 * the layer is made; when it ends, touches are let in and the first page's text appears. A touch
 * then advances page_ and starts the next timeline, whose end shows the text of the page reached.
 * The touch on the fourth page plays the closing timeline instead, and its end removes the layer
 * and reports guide step 1 as finished.
 */
#include "UI/Guide/IntroduceStoryLayer.h"

#include "DataManager/Localization.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// Indexed by AnimationStep minus one, so the order here must follow that enum.
constexpr const char* kTimelines[] = {"present", "leftspeak", "rightspeak", "disappear"};
constexpr const char* kPageKeys[] = {"INTRODUCE_STORY_CONTENT_ONE", "INTRODUCE_STORY_CONTENT_TWO",
                                     "INTRODUCE_STORY_CONTENT_THREE", "INTRODUCE_STORY_CONTENT_FOUR"};

}  // namespace

const engine::layout::Bindings<IntroduceStoryLayer>& IntroduceStoryLayer::bindings() {
    static const auto table = engine::layout::Bindings<IntroduceStoryLayer>().member(
        "dialogueLabel", &IntroduceStoryLayer::dialogueLabel_);
    return table;
}

IntroduceStoryLayer* IntroduceStoryLayer::readStory() {
    auto* layer = dynamic_cast<IntroduceStoryLayer*>(readWindow(kLayoutFile));
    // The cast yields null both for a layout that was not read and for a root of another class, so
    // one check covers both.
    if (!layer) {
        engine::log("initIntroduceStroyLayer: %s yields no prologue", kLayoutFile);
        return nullptr;
    }
    layer->setTouchEnabled(true);
    layer->initStatistics();
    return layer;
}

IntroduceStoryLayer* IntroduceStoryLayer::initIntroduceStroyLayer() {
    IntroduceStoryLayer* layer = readStory();
    if (!layer) return nullptr;
    // Set before the first timeline runs, because the end of "present" is what opens the layer to
    // touches.
    if (auto* player = engine::layout::timelines(layer))
        player->setCompletion([layer](const std::string& name) { layer->onTimelineEnded(name); });
    layer->playStoryAnimationWithAnimStep(kStepPresent);
    return layer;
}

void IntroduceStoryLayer::initStatistics() {
    page_ = 1;
    if (!dialogueLabel_) return;
    dialogueLabel_->setString("");
    dialogueLabel_->setFontName("main.ttf");
    Base::addStroke(dialogueLabel_.get(), engine::Color3B::BLACK);
}

void IntroduceStoryLayer::playStoryAnimationWithAnimStep(int step) {
    // Steps outside 1 to 4 would index past kTimelines, here and in the log line.
    if (step < kStepPresent || step > kStepDisappear) return;
    auto* player = engine::layout::timelines(this);
    if (!player || !player->run(kTimelines[step - 1]))
        engine::log("IntroduceStoryLayer: no timeline \"%s\"", kTimelines[step - 1]);
}

void IntroduceStoryLayer::onTimelineEnded(const std::string& name) {
    if (name == kTimelines[kStepDisappear - 1])
        onCloseStoryLayer();
    else
        setDialogueAnimDoneTag();
}

void IntroduceStoryLayer::setDialogueAnimDoneTag() {
    touchAccepted_ = true;
    setStoryLabelContent();
}

void IntroduceStoryLayer::setStoryLabelContent() {
    if (page_ < 1 || page_ > kPages || !dialogueLabel_) return;
    // The stroke is taken off before the text changes and put back afterwards, so it is made anew
    // for the new string.
    Base::removeStroke(dialogueLabel_.get());
    dialogueLabel_->setString(uiLabelFind(kPageKeys[page_ - 1]));
    Base::addStroke(dialogueLabel_.get(), engine::Color3B::BLACK);
}

void IntroduceStoryLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

bool IntroduceStoryLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return touchAccepted_; }

void IntroduceStoryLayer::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {
    // page_ moves on before the timeline starts, so the text set at its end is the new page's: a
    // touch on page 1 makes page_ 2, and the end of "leftspeak" shows kPageKeys[1].
    const int before = page_++;
    switch (before) {
        case 1:
        case 3:
            playStoryAnimationWithAnimStep(kStepLeftSpeak);
            break;
        case 2:
            playStoryAnimationWithAnimStep(kStepRightSpeak);
            break;
        case 4:
            // page_ is now 5, past the last text, so further touches are refused while the layer
            // disappears.
            touchAccepted_ = false;
            if (dialogueLabel_) dialogueLabel_->setVisible(false);
            playStoryAnimationWithAnimStep(kStepDisappear);
            break;
        default:
            break;
    }
}

void IntroduceStoryLayer::onCloseStoryLayer() {
    // Removal may drop the last other reference; this one keeps the layer alive until the guide
    // has been told.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
    GameGuideManager::getInstance()->notifyFinishGuide(1);
}

VILLAGE_WINDOW_REGISTRATION(IntroduceStoryLayer, "prologue", ::Game::WindowKind::Window,
                            &IntroduceStoryLayer::readStory, "present", "leftspeak", "rightspeak",
                            "disappear")

}  // namespace Game
