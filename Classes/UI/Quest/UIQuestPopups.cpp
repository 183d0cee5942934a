/*
 * Builds two quest windows on one shared template. openFor reads the layout, stores the quest's id
 * and step, and then calls setContent, which looks the quest up by both, fills texts and rewards
 * and plays "Open". Closing with an animation goes through runThen, which plays "Close" and calls
 * closeWindow when the timeline ends. The claim window notes the press in claimed_ and asks the
 * village for the reward in closeWindow, after leaving the screen. The accept window accepts the
 * quest at the press itself, before its closing animation.
 */
#include "UI/Quest/UIQuestPopups.h"

#include <string>
#include <vector>

#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "GameObject/Building/BuildingSprite.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/fx/particle_system.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

constexpr float kCaptionSize = 25;
constexpr float kFrameDelay = 0.24f;

}  // namespace

template <class W>
W* UIQuestPopup<W>::openFor(protocol::quest_record_entry& quest) {
    // The id and step go in before setContent, because it finds the quest's table row with them.
    // Only these two values are copied from the record, so the window does not need it later.
    return PopupWindow<W>::openAlone(W::kLayoutFile, [&quest](W& w) {
        w.setQID(quest.id);
        w.setQNode(quest.step);
        w.setContent();
    });
}

template <class W>
void UIQuestPopup<W>::runThen(const char* timeline, void (W::*then)()) {
    W* self = static_cast<W*>(this);
    auto* player = engine::layout::timelines(self);
    // Without a player or the named timeline, `then` still runs, at once. A layout lacking "Close"
    // therefore still closes its window instead of leaving it up.
    if (!player || !player->run(timeline)) {
        engine::log("%s: no timeline \"%s\"", W::kClassName, timeline);
        if (then) (self->*then)();
        return;
    }
    player->setCompletion([self, then](const std::string&) {
        if (then) (self->*then)();
    });
}

template <class W>
void UIQuestPopup<W>::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // A touch that ends on the background is ignored. A layout without a background sprite has no
    // inside, so there a touch ending anywhere closes the window.
    if (this->backgroundSprite() && !this->endedOutside(touch)) return;
    // closeWindow is virtual, so the claim window's own version runs here too, and claimed_
    // decides whether a reward is requested.
    runThen("Close", &W::closeWindow);
}

// The template's larger methods are defined here and not in the header, so both windows' versions
// are instantiated here for other files to link against.
template class UIQuestPopup<UIQuestClaimLayer>;
template class UIQuestPopup<UIQuestAcceptLayer>;

// ---- the claim window ----

const engine::layout::Bindings<UIQuestClaimLayer>& UIQuestClaimLayer::bindings() {
    using W = UIQuestClaimLayer;
    // Built on the first call and reused afterwards. It starts from popupBindings(), so this
    // window's entries are added to the common popup ones.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("animationSprite", &W::animationSprite_)
                                  .member("rewardClaimDescription", &W::rewardClaimDescription_)
                                  .member("rewardLabel", &W::rewardLabel_)
                                  .member("rewardNumLabel1", &W::rewardNumLabel1_)
                                  .member("rewardSprite1", &W::rewardSprite1_)
                                  .member("rewardNumLabel2", &W::rewardNumLabel2_)
                                  .member("rewardSprite2", &W::rewardSprite2_)
                                  .member("rewardClaimButton", &W::rewardClaimButton_)
                                  .control("onClaim", &W::onClaim);
    return table;
}

UIQuestClaimLayer* UIQuestClaimLayer::initUIQuestClaimLayer(protocol::quest_record_entry& quest) {
    return openFor(quest);
}

void UIQuestClaimLayer::lowerControls() {
    // Both buttons get priority -134, below the -131 of the window itself, which claims touches in
    // every mode.
    lowerControl(closeButton(), kButtonPriority);
    lowerControl(rewardClaimButton_.get(), kButtonPriority);
}

void UIQuestClaimLayer::setContent() {
    setOutlinedText(titleLabel_.get(), uiLabelFind("QUEST_REWARD"));
    setOutlinedText(rewardLabel_.get(), uiLabelFind("REWARD"));
    addQuestCaption(rewardClaimButton_.get(), "QUEST_CLAIM", kCaptionSize);
    // Without a table row for this id and step, the description and rewards keep what the layout
    // holds, and the window opens all the same.
    if (const QuestEntry* e = findQuest(qid_, qnode_)) {
        setOutlinedText(rewardClaimDescription_.get(), e->QRewardTips);
        setQuestReward(e->QRewardResTypeA, e->QRewardResNumberA, e->QRewardResIdA, rewardSprite1_.get(),
                       rewardNumLabel1_.get(), kTroopScale);
        setQuestReward(e->QRewardResTypeB, e->QRewardResNumberB, e->QRewardResIdB, rewardSprite2_.get(),
                       rewardNumLabel2_.get(), kTroopScale);
    }
    if (animationSprite_) {
        // Two frames of 0.24 make a loop of 0.48 seconds.
        engine::Animation* animation = engine::Animation::createWithFrameNames(
            {"animation_loset_pav1.png", "animation_loset_pav2.png"}, kFrameDelay);
        engine::Sprite* character = engine::Sprite::createWithFrameName("animation_loset_pav1.png");
        // Both parts are needed: if either is missing, nothing enters the shared animation cache
        // and no character is shown.
        if (animation && character) {
            engine::animations().add(animation, kAnimation);
            character->setPosition(engine::Vec2(0, 0));
            character->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
            animationSprite_->addChild(character);
        }
    }
    runThen("Open", nullptr);
}

void UIQuestClaimLayer::onClaim(engine::RefCounted*, engine::ui::ControlEvent) {
    // A second press while the closing timeline runs does nothing, so the particle effect and the
    // reward request are not repeated.
    if (claimed_) return;
    BuildUILayer* hud = questHud();
    if (hud) {
        hud->stopActionForQuestandPray(1);
        // The effect hangs on the HUD and not on this window, which is about to go, and it removes
        // itself when finished. On an 800 by 480 screen it sits at (400, 312).
        if (auto* particle = engine::fx::ParticleSystem::create(kParticle)) {
            const engine::Size w = engine::Director::instance().winSize();
            particle->setAutoRemoveOnFinish(true);
            particle->setPosition(engine::Vec2(w.width / 2, 0.65f * w.height));
            hud->addChild(particle);
        }
    }
    // Must be set before runThen: without a "Close" timeline closeWindow runs inside that call and
    // reads the flag.
    claimed_ = true;
    runThen("Close", &UIQuestClaimLayer::closeWindow);
}

void UIQuestClaimLayer::closeWindow() {
    // Removal may drop the last reference to the window, yet claimed_, qid_ and qnode_ are read
    // afterwards; this reference keeps them valid until the method returns.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
    // A window closed by a touch outside, with no press on the claim button, gets here with
    // claimed_ false and requests nothing.
    if (claimed_)
        if (Village* home = homeVillage) home->receiveQuestReward(qid_, qnode_);
}

void UIQuestClaimLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    // The window goes at once; no animation runs on a window already gone.
    removeFromParentAndCleanup(true);
}

void UIQuestClaimLayer::onExit() {
    // Takes back the cache entry that setContent added, whichever way the window leaves the
    // screen.
    engine::animations().remove(kAnimation);
    UIQuestPopup<UIQuestClaimLayer>::onExit();
}

// Finds a label by its layout name. The string_view makes == compare characters and not addresses;
// `member` must not be null, and an unknown name gives null.
engine::TextLabel* UIQuestClaimLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "rewardClaimDescription") return rewardClaimDescription_.get();
    if (m == "rewardLabel") return rewardLabel_.get();
    if (m == "rewardNumLabel1") return rewardNumLabel1_.get();
    if (m == "rewardNumLabel2") return rewardNumLabel2_.get();
    return nullptr;
}

// ---- the accept window ----

const engine::layout::Bindings<UIQuestAcceptLayer>& UIQuestAcceptLayer::bindings() {
    using W = UIQuestAcceptLayer;
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("questSprite", &W::questSprite_)
                                  .member("shadowSprite", &W::shadowSprite_)
                                  .member("questDescription", &W::questDescription_)
                                  .member("questSteps", &W::questSteps_)
                                  .member("rewardLabel", &W::rewardLabel_)
                                  .member("rewardNumLabel1", &W::rewardNumLabel1_)
                                  .member("rewardSprite1", &W::rewardSprite1_)
                                  .member("rewardNumLabel2", &W::rewardNumLabel2_)
                                  .member("rewardSprite2", &W::rewardSprite2_)
                                  .member("questAcceptButton", &W::questAcceptButton_)
                                  .control("onAccept", &W::onAccept);
    return table;
}

UIQuestAcceptLayer* UIQuestAcceptLayer::initUIQuestAcceptLayer(protocol::quest_record_entry& quest) {
    return openFor(quest);
}

void UIQuestAcceptLayer::lowerControls() {
    lowerControl(closeButton(), kButtonPriority);
    lowerControl(questAcceptButton_.get(), kButtonPriority);
}

void UIQuestAcceptLayer::setContent() {
    setOutlinedText(rewardLabel_.get(), uiLabelFind("REWARD"));
    addQuestCaption(questAcceptButton_.get(), "QUEST_ACCEPT", kCaptionSize);
    const QuestEntry* e = findQuest(qid_, qnode_);
    if (e) {
        // Without a home village the total is 0, so step 1 reads "Name (1/0)"; with a village and
        // five steps it reads "Name (1/5)".
        const uint32_t steps = homeVillage ? homeVillage->getQuestMaxNode(qid_) : 0;
        setOutlinedText(titleLabel_.get(), formatText("%s (%d/%d)", e->getName(), qnode_, steps));
        setOutlinedText(questDescription_.get(), e->QDescription);
        setOutlinedText(questSteps_.get(), e->QProcedure);
        setQuestReward(e->QRewardResTypeA, e->QRewardResNumberA, e->QRewardResIdA, rewardSprite1_.get(),
                       rewardNumLabel1_.get());
        setQuestReward(e->QRewardResTypeB, e->QRewardResNumberB, e->QRewardResIdB, rewardSprite2_.get(),
                       rewardNumLabel2_.get());
        engine::Node* picture = nullptr;
        // The row's icon wins over its building. If the icon's frame cannot be loaded, the
        // building is not tried and the picture stays empty.
        if (e->QIcon[0] != '\0') {
            if (engine::Sprite* icon = engine::Sprite::createWithFrameName(e->QIcon)) {
                const float w = icon->contentSize().width;
                // Narrow icons are enlarged and wide ones reduced: a width of 100 becomes 196, 200
                // becomes 260 and 500 becomes 320. Exactly 139 and exactly 400 both take 1.3.
                icon->setScale(w > 400 ? 0.64f : w >= 139 ? 1.3f : 1.96f);
                picture = icon;
                // The shadow stays for a building picture and goes once an icon has loaded.
                if (shadowSprite_) shadowSprite_->setVisible(false);
            }
        } else {
            picture = BuildingSprite::create(static_cast<BuildingType>(e->QBuildingType), 1);
        }
        // The picture is centred in questSprite: a 200 by 100 holder puts it at (100, 50).
        if (picture && questSprite_) {
            const engine::Size s = questSprite_->contentSize();
            picture->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            questSprite_->addChild(picture);
        }
    }
    runThen("Open", nullptr);
}

void UIQuestAcceptLayer::onAccept(engine::RefCounted*, engine::ui::ControlEvent) {
    // The row is looked up again because the window keeps just the id and step. Without one
    // nothing is accepted, but the window still closes.
    if (const QuestEntry* e = findQuest(qid_, qnode_)) acceptQuest(*e, questHud());
    runThen("Close", &UIQuestAcceptLayer::closeWindow);
}

void UIQuestAcceptLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    runThen("Close", &UIQuestAcceptLayer::closeWindow);
}

// Answers for these four names; others, such as "rewardNumLabel2", give null.
engine::TextLabel* UIQuestAcceptLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "questDescription") return questDescription_.get();
    if (m == "questSteps") return questSteps_.get();
    if (m == "rewardNumLabel1") return rewardNumLabel1_.get();
    return nullptr;
}

namespace {
// The first step of the shipped newbie chain, as both windows would show it.
UIQuestClaimLayer* openClaim() {
    // A local record is enough, since the window copies its id and step while opening.
    protocol::quest_record_entry q{1, 1, protocol::kNewbieQuest, 1, 0, 0};
    return UIQuestClaimLayer::initUIQuestClaimLayer(q);
}
UIQuestAcceptLayer* openAccept() {
    protocol::quest_record_entry q{1, 1, protocol::kNewbieQuest, 0, 0, 0};
    return UIQuestAcceptLayer::initUIQuestAcceptLayer(q);
}
}  // namespace

VILLAGE_WINDOW_REGISTRATION(UIQuestClaimLayer, "QuestClaimLayer", ::Game::WindowKind::Window, openClaim,
                            "Open", "Close")
VILLAGE_WINDOW_REGISTRATION(UIQuestAcceptLayer, "QuestAcceptLayer", ::Game::WindowKind::Window, openAccept,
                            "Open", "Close")

}  // namespace Game
