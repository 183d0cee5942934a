/*
 * Runs the newbie-quest dialogue as a small state machine driven by timeline ends, along with
 * helpers for quest texts, rewards and acceptance. In a story, a touch advances the step, changed
 * portraits leave and enter through timelines, and then the step is spoken. The mode, step,
 * recorded portrait codes and phase carry the state from one timeline to the next, while two flags
 * hold back input during transitions and closing. Past the last step, or when a story row is
 * missing, the flow turns to the accept page. The mode and quest keys must be set before the
 * content is filled, because every table lookup uses them.
 */
#include "UI/Quest/UINewbieQuestLayer.h"

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Guide/GuideServices.h"
#include "UI/HudServices.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/layout/layout.h"
#include "engine/log.h"

namespace Game {

namespace {

using W = UINewbieQuestLayer;

// The free functions below are outside the window class, so the kFont it inherits is not visible
// to them unqualified.
constexpr const char* kFont = "main.ttf";
constexpr float kCaptionSize = 25;
const engine::Color3B kCloseColour{255, 73, 56};

struct PortraitFrame {
    uint32_t code;
    const char* frame;
};
// Portrait codes that step rows may name. Code 0 is absent on purpose: in a row it means that side
// stays as it is.
constexpr PortraitFrame kPortraits[] = {
    {1, "icon_guide.png"},  {2, "icon_guide2.png"}, {3, "guide_loset.png"},
    {4, "guide_tamir.png"}, {5, "guide_ruven.png"}, {6, "guide_bodar.png"},
};

// Accepts null so that callers can pass a layout member that was not bound.
void show(engine::Node* n, bool visible) {
    if (n) n->setVisible(visible);
}

}  // namespace

// ---- shared by the quest dialogues ----

void setOutlinedText(engine::TextLabel* label, const std::string& text) {
    // The old outline comes off before the text changes and a new one goes on last. Speaking
    // refills the same labels again and again, so without the removal each round would add another
    // outline.
    if (!label) return;
    Base::removeStroke(label);
    label->setString(text);
    label->setFontName(kFont);
    Base::addStroke(label, engine::Color3B::BLACK);
}

// Adds a new child on each call and never looks for an earlier caption, so calling it twice on one
// node stacks two. The position comes from the node's content size: a 120 by 40 button gets its
// caption centred at (60, 20).
engine::TextLabel* addQuestCaption(engine::Node* on, const char* key, float size,
                                   const engine::Color3B& colour, bool outline) {
    if (!on) return nullptr;
    engine::TextLabel* label = engine::TextLabel::create(uiLabelFind(key), kFont, size);
    if (!label) return nullptr;
    const engine::Size s = on->contentSize();
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    label->setColor(colour);
    on->addChild(label, 1);
    if (outline) Base::addStroke(label, engine::Color3B::BLACK);
    return label;
}

// Types 1 to 10 go to the character table as the troop type, with the id as the second key; type
// 104 looks up a card by id. Both ids are narrowed to eight bits, so only values up to 255 keep
// their meaning. For example, type 100 with number 500 shows the gold icon at 0.8 and the text
// "500X".
void setQuestReward(uint32_t type, uint32_t number, uint32_t id, engine::Sprite* sprite,
                    engine::TextLabel* label, float troopScale) {
    const char* frame = nullptr;
    float scale = 0.7f;
    if (type >= 1 && type <= 10) {
        const CharacterEntry* troop = findCharacter(type, static_cast<uint8_t>(id));
        frame = troop ? troop->IconExportName : nullptr;
        scale = troopScale;
    } else if (type == 100) {
        frame = "icon_gold.png", scale = 0.8f;
    } else if (type == 101) {
        frame = "icon_elixir.png", scale = 0.8f;
    } else if (type == 102) {
        frame = "icon_gem.png", scale = 0.8f;
    } else if (type == 103) {
        frame = "icon_user.png";
    } else if (type == 104) {
        const CardEntry* card = findCard(static_cast<uint8_t>(id));
        frame = card ? card->Icon : nullptr;
    } else {
        show(sprite, false);
        if (label) label->setString("");
        return;
    }
    if (sprite) {
        // A troop or card without a table entry has no frame name; the sprite then keeps the frame
        // it has but is still scaled and shown.
        if (frame) sprite->setDisplayFrameWithName(frame);
        sprite->setScale(scale);
        sprite->setVisible(true);
    }
    setOutlinedText(label, formatText("%dX", number));
}

// The hook may be unset, and the cast also gives null when the home HUD is not a BuildUILayer, so
// callers must check the result.
BuildUILayer* questHud() {
    const auto& home = hudServices().homeHud;
    return home ? dynamic_cast<BuildUILayer*>(home()) : nullptr;
}

// A building type from 1 to 21 takes precedence; the obstacle condition is looked at only when the
// type is outside that range. Both selections need a home village, but the guide receives the
// quest's steps even without one. Each hook is optional and skipped when unset.
void acceptQuest(const QuestEntry& entry, BuildUILayer* hud) {
    if (hud) hud->restoreBuildUI();
    Village* home = homeVillage;
    const GuideServices& g = guideServices();
    if (home && entry.QBuildingType >= 1 && entry.QBuildingType <= UINewbieQuestLayer::kLastBuildingType) {
        Building* target = home->getBuilding(static_cast<BuildingType>(entry.QBuildingType));
        if (g.selectBuilding) g.selectBuilding(target);
    } else if (home && entry.QConditionType == UINewbieQuestLayer::kClearObstacles) {
        if (Obstacle* obstacle = home->getObstacle(); obstacle && g.selectObstacle)
            g.selectObstacle(obstacle);
    }
    if (g.fullGuidePositionArray) g.fullGuidePositionArray(entry.Steps);
}

// ---- the dialogue ----

const engine::layout::Bindings<UINewbieQuestLayer>& UINewbieQuestLayer::bindings() {
    // Built once, on first use. The names must match the layout's member and callback names. The
    // table does not start from popupBindings(), so no background is bound, and "onClose" leads to
    // this class's own handler. closeButton_ is declared in the base class, hence the cast to a
    // member pointer of this class.
    static const auto table =
        engine::layout::Bindings<W>()
            .member("closeButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_))
            .member("skipButton", &W::skipButton_)
            .member("multiLineLabel", &W::multiLineLabel_)
            .member("nextTriangle", &W::nextTriangle_)
            .member("leftSprite", &W::leftSprite_)
            .member("rightSprite", &W::rightSprite_)
            .member("questNode", &W::questNode_)
            .member("titleLabel", &W::titleLabel_)
            .member("rewardLabel", &W::rewardLabel_)
            .member("rewardNumLabel1", &W::rewardNumLabel1_)
            .member("rewardSprite1", &W::rewardSprite1_)
            .member("rewardNumLabel2", &W::rewardNumLabel2_)
            .member("rewardSprite2", &W::rewardSprite2_)
            .member("questButton", &W::questButton_)
            .control("onClose", &W::onClose)
            .control("onSkip", &W::onSkip)
            .control("onQuest", &W::onQuest);
    return table;
}

// Takes only the id and step from the record. It neither fills the page nor follows timelines;
// initUINewbieQuestLayer does both afterwards.
UINewbieQuestLayer* UINewbieQuestLayer::readDialogue(protocol::quest_record_entry& quest, InitMode mode) {
    W* window = openAlone(kLayoutFile);
    if (!window) return nullptr;
    window->setInitMode(mode);
    window->setQID(quest.id);
    window->setQNode(quest.step);
    return window;
}

UINewbieQuestLayer* UINewbieQuestLayer::initUINewbieQuestLayer(protocol::quest_record_entry& quest,
                                                               InitMode mode) {
    W* window = readDialogue(quest, mode);
    if (!window) return nullptr;
    // The completion callback must be in place before setContent(), which starts "bothpresent" for
    // a story: the end of that timeline is what starts the speaking.
    if (auto* player = engine::layout::timelines(window))
        player->setCompletion([window](const std::string& name) { window->onTimelineEnded(name); });
    window->setContent();
    return window;
}

// Deliberately empty override: the base's work on loading is not run for this window.
void UINewbieQuestLayer::onLoaded(engine::Node*, engine::layout::NodeLoader*) {}

// Names the three buttons instead of walking all bound nodes as the template does. Their priority,
// -132, is one lower than the window's -131, so they are served before it.
void UINewbieQuestLayer::lowerControls() {
    for (engine::ui::Button* b : {closeButton(), skipButton_.get(), questButton_.get()})
        lowerControl(b, kButtonPriority);
}

// Looked up afresh on each call and null when the table has no such quest node, so each caller
// checks it.
const QuestEntry* UINewbieQuestLayer::entry() const { return findQuest(qid_, qnode_); }

// A missing player or timeline is logged and nothing else happens here; the next stage comes only
// from onTimelineEnded().
void UINewbieQuestLayer::run(const char* timeline) {
    auto* player = engine::layout::timelines(this);
    if (!player || !player->run(timeline)) engine::log("%s: no timeline \"%s\"", kClassName, timeline);
}

const char* UINewbieQuestLayer::getSpriteFrame(uint32_t code) {
    for (const PortraitFrame& p : kPortraits)
        if (p.code == code) return p.frame;
    return nullptr;
}

void UINewbieQuestLayer::showPortrait(engine::Sprite* sprite, uint32_t code, bool right) {
    const char* frame = getSpriteFrame(code);
    if (!frame) {
        engine::log("%s: portrait code %u is none of 1 to 6, the %s side is left as it is", kClassName, code,
                    right ? "right" : "left");
        return;
    }
    (right ? right_ : left_) = static_cast<int>(code);
    if (!sprite) return;
    sprite->setDisplayFrameWithName(frame);
    sprite->setVisible(true);
    sprite->setOpacity(255);
    // Only code 1 is mirrored, and only on the right; the scale is set for every portrait so that
    // a mirrored one does not pass its flip on to the next.
    sprite->setScaleX(right && code == kNarratorCode ? -1.0f : 1.0f);
}

void UINewbieQuestLayer::initDialogueSprites(uint32_t left, uint32_t right) {
    if (left != 0) showPortrait(leftSprite_.get(), left, false);
    if (right != 0) showPortrait(rightSprite_.get(), right, true);
}

// Fills the page the window opens on. Story text and controls are prepared but hidden until
// speak() shows them; the accept and claim pages are filled at once and start no timeline here.
void UINewbieQuestLayer::setContent() {
    addQuestCaption(closeButton(), "OFF", kCaptionSize, kCloseColour);
    const QuestEntry* e = entry();
    if (mode_ == kInitModeStory) {
        show(questNode_.get(), false);
        const QuestStoryEntry* row = e ? findStory(static_cast<uint32_t>(e->QStoryId), 1) : nullptr;
        if (row) {
            setOutlinedText(multiLineLabel_.get(), row->QDialogueContent);
            show(multiLineLabel_.get(), false);
            addQuestCaption(skipButton_.get(), "SKIP", kCaptionSize, engine::Color3B::WHITE);
            show(skipButton_.get(), false);
            show(nextTriangle_.get(), false);
            // The length of the whole story is read from its first row; later rows are not asked
            // for it.
            stepCount_ = static_cast<int>(row->QDialogueStepCount);
            initDialogueSprites(row->QDialogueLeftPeople, row->QDialogueRightPeople);
            // Blocks touches and skipping until speak() clears it, so the step cannot advance
            // during the opening.
            animating_ = true;
            run("bothpresent");  // the opening: speaking starts when it ends
        } else {
            engine::log("%s: quest %u node %u has no story to tell, the accept page shows", kClassName, qid_,
                        qnode_);
            toAcceptPage();
            speak();
        }
    } else {
        show(skipButton_.get(), false);
        show(nextTriangle_.get(), false);
        if (rightSprite_) {
            showPortrait(rightSprite_.get(), kNarratorCode, true);
        }
        if (e) {
            setOutlinedText(titleLabel_.get(), e->getName());
            setOutlinedText(rewardLabel_.get(), uiLabelFind("REWARD"));
            setOutlinedText(multiLineLabel_.get(),
                            mode_ == kInitModeAccept ? e->QDescription : e->QRewardTips);
            setReward(e->QRewardResTypeA, e->QRewardResNumberA, e->QRewardResIdA, rewardSprite1_.get(),
                      rewardNumLabel1_.get());
            setReward(e->QRewardResTypeB, e->QRewardResNumberB, e->QRewardResIdB, rewardSprite2_.get(),
                      rewardNumLabel2_.get());
        }
        addQuestCaption(questButton_.get(), mode_ == kInitModeAccept ? "QUEST_ACCEPT" : "QUEST_CLAIM",
                        kCaptionSize, engine::Color3B::WHITE);
        // Tells speak() that the button already has its caption, so it does not add a second.
        acceptCaptioned_ = true;
    }
    // Hidden while the dialogue is open; onQuest() and onClose() show the button again.
    if (BuildUILayer* hud = questHud()) hud->hideAttackShopButton();
    if (const auto& hide = guideServices().hideBuildingInfo) hide();
}

// Leaves the same state as touching past the last step: with three steps, step_ becomes 4. Callers
// then start the transition or speak themselves.
void UINewbieQuestLayer::toAcceptPage() {
    step_ = stepCount_ + 1;
    mode_ = kInitModeAccept;
}

// Shows the current step or the accept page and plays a speaking timeline. When that timeline
// ends, onTimelineEnded() calls this again, so the portrait goes on speaking until the player
// acts. Whatever is done here must therefore bear repeating.
void UINewbieQuestLayer::speak() {
    animating_ = false;
    const QuestEntry* e = entry();
    if (mode_ == kInitModeStory) {
        const QuestStoryEntry* row = e ? findStory(static_cast<uint32_t>(e->QStoryId), step_) : nullptr;
        if (!row) {
            engine::log("%s: story of quest %u has no step %d, the accept page shows", kClassName, qid_,
                        step_);
            toAcceptPage();
            Disappear();
            return;
        }
        // Step 1 already had its text set by setContent().
        if (step_ >= 2) setOutlinedText(multiLineLabel_.get(), row->QDialogueContent);
        show(multiLineLabel_.get(), true);
        show(skipButton_.get(), true);
        show(nextTriangle_.get(), true);
        // A later step names no portraits: the speaker is matched against the one shown.
        const int leftNow =
            row->QDialogueLeftPeople != 0 ? static_cast<int>(row->QDialogueLeftPeople) : left_;
        // With left_ at 1 and a row naming no left portrait, speaker 1 plays "leftspeak" and
        // speaker 3 plays "rightspeak".
        run(static_cast<int>(row->QDialoguePeople) == leftNow ? "leftspeak" : "rightspeak");
        return;
    }
    if (mode_ != kInitModeAccept) return;
    show(skipButton_.get(), false);
    show(nextTriangle_.get(), false);
    if (e) {
        setOutlinedText(titleLabel_.get(), e->getName());
        setOutlinedText(multiLineLabel_.get(), e->QDescription);
        setOutlinedText(rewardLabel_.get(), uiLabelFind("REWARD"));
        setReward(e->QRewardResTypeA, e->QRewardResNumberA, e->QRewardResIdA, rewardSprite1_.get(),
                  rewardNumLabel1_.get());
        setReward(e->QRewardResTypeB, e->QRewardResNumberB, e->QRewardResIdB, rewardSprite2_.get(),
                  rewardNumLabel2_.get());
    }
    show(multiLineLabel_.get(), true);
    // The page is refilled on every speaking round. Texts are replaced in place, but a caption is
    // a new child, so it is added only once.
    if (!acceptCaptioned_) {
        addQuestCaption(questButton_.get(), "QUEST_ACCEPT", kCaptionSize, engine::Color3B::WHITE);
        acceptCaptioned_ = true;
    }
    show(questNode_.get(), true);
    run("rightspeak");
}

// Starts the change to the step already set in step_, so the caller must advance it first. Only a
// side whose portrait differs from the recorded one leaves, and phase_ remembers which for
// Present(): 0 none, 1 both, 2 left, 3 right. For example, left_ 1 and right_ 3 against a row with
// left 0 and right 4 gives phase 3 and "rightdisappear".
void UINewbieQuestLayer::Disappear() {
    animating_ = true;
    show(multiLineLabel_.get(), false);
    if (mode_ == kInitModeStory) {
        const QuestEntry* e = entry();
        const QuestStoryEntry* row = e ? findStory(static_cast<uint32_t>(e->QStoryId), step_) : nullptr;
        if (!row) {
            engine::log("%s: story of quest %u has no step %d, the accept page shows", kClassName, qid_,
                        step_);
            toAcceptPage();
        } else {
            const bool left =
                row->QDialogueLeftPeople != 0 && static_cast<int>(row->QDialogueLeftPeople) != left_;
            const bool right =
                row->QDialogueRightPeople != 0 && static_cast<int>(row->QDialogueRightPeople) != right_;
            if (!left && !right) {
                phase_ = 0;
                speak();
            } else if (left && right) {
                phase_ = 1;
                run("bothdisappear");
            } else if (left) {
                phase_ = 2;
                run("leftdisappear");
            } else {
                phase_ = 3;
                run("rightdisappear");
            }
            return;
        }
    }
    // Reached in accept mode, also after a missing row above. The accept page wants portrait 1
    // alone on the right: if it is there already, only the left side leaves; otherwise both leave
    // and Present() brings it in.
    if (right_ == kNarratorCode) {
        phase_ = 2;
        run("leftdisappear");
    } else {
        phase_ = 1;
        run("bothdisappear");
    }
}

// Second half of a transition, run when a disappear timeline ends. It swaps in the new portraits
// while they are out of view, for just the sides that phase_ names; passing 0 keeps the other
// side.
void UINewbieQuestLayer::Present() {
    if (mode_ == kInitModeStory) {
        show(multiLineLabel_.get(), false);
        const QuestEntry* e = entry();
        const QuestStoryEntry* row = e ? findStory(static_cast<uint32_t>(e->QStoryId), step_) : nullptr;
        if (!row) {
            speak();  // ends the story on the accept page
            return;
        }
        if (phase_ == 1) {
            initDialogueSprites(row->QDialogueLeftPeople, row->QDialogueRightPeople);
            run("bothpresent");
        } else if (phase_ == 2) {
            initDialogueSprites(row->QDialogueLeftPeople, 0);
            run("leftpresent");
        } else if (phase_ == 3) {
            initDialogueSprites(0, row->QDialogueRightPeople);
            run("rightpresent");
        } else {
            speak();
        }
        return;
    }
    // After phase 1 portrait 1 must still enter; after phase 2 it never left, so the page speaks
    // at once.
    if (phase_ == 1) {
        showPortrait(rightSprite_.get(), kNarratorCode, true);
        show(leftSprite_.get(), false);
        run("rightpresent");
    } else {
        show(leftSprite_.get(), false);
        speak();
    }
}

// Connects the stages: disappear leads to Present(), present leads to speak(), and a speaking
// timeline repeats itself unless the window is closing. The substring tests cover the left, right
// and both variants.
void UINewbieQuestLayer::onTimelineEnded(const std::string& name) {
    if (name == "close") {
        closeWindow();
    } else if (name == "leftspeak" || name == "rightspeak") {
        if (!closing_) speak();
    } else if (name.find("disappear") != std::string::npos) {
        Present();
    } else if (name.find("present") != std::string::npos) {
        speak();
    }
}

// Claims touches only in HUD mode 0, whereas the base's default also accepts mode 3.
bool UINewbieQuestLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) {
    return popupHudMode() == 0 && !closing_;
}

void UINewbieQuestLayer::onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) {
    if (mode_ != kInitModeStory || animating_ || closing_) return;
    // Where the touch ends does not matter here. With three steps, a touch on step 3 makes step_ 4
    // and turns to the accept page.
    if (++step_ > stepCount_) mode_ = kInitModeAccept;
    Disappear();
}

void UINewbieQuestLayer::onSkip(engine::RefCounted*, engine::ui::ControlEvent) {
    if (mode_ != kInitModeStory || animating_ || closing_) return;
    toAcceptPage();
    Disappear();
}

void UINewbieQuestLayer::onQuest(engine::RefCounted*, engine::ui::ControlEvent) {
    if (closing_) return;
    // Set before anything else so that a second press, on this or the close button, is ignored
    // while the window closes.
    closing_ = true;
    BuildUILayer* hud = questHud();
    if (mode_ == kInitModeAccept) {
        if (const QuestEntry* e = entry()) acceptQuest(*e, hud);
    } else if (mode_ == kInitModeClaim) {
        // Accepting takes effect at once, but a claim is only noted here and carried out in
        // closeWindow(), after the "close" timeline has ended.
        claimOnClose_ = true;
    }
    run("close");
    if (hud) hud->showAttackShopButton();
}

// Closes without accepting or claiming: claimOnClose_ stays false, so closeWindow() only removes
// the window.
void UINewbieQuestLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    if (closing_) return;
    closing_ = true;
    if (BuildUILayer* hud = questHud()) hud->showAttackShopButton();
    run("close");
}

void UINewbieQuestLayer::closeWindow() {
    // Removal from the parent may drop the last reference, so this one keeps the object alive
    // until the method returns.
    engine::RefPtr<engine::Node> keep(this);
    if (mode_ == kInitModeClaim && claimOnClose_)
        if (Village* home = homeVillage) home->receiveQuestReward(qid_, qnode_);
    removeFromParentAndCleanup(true);
}

// Comparing through string_view tests the characters, not the pointers. A name outside the list
// gives null, as in the two lookups below.
engine::ui::Button* UINewbieQuestLayer::button(const char* member) const {
    const std::string_view m = member;
    if (m == "closeButton") return closeButton();
    if (m == "skipButton") return skipButton_.get();
    if (m == "questButton") return questButton_.get();
    return nullptr;
}

engine::TextLabel* UINewbieQuestLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "multiLineLabel") return multiLineLabel_.get();
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "rewardLabel") return rewardLabel_.get();
    if (m == "rewardNumLabel1") return rewardNumLabel1_.get();
    if (m == "rewardNumLabel2") return rewardNumLabel2_.get();
    return nullptr;
}

engine::Sprite* UINewbieQuestLayer::sprite(const char* member) const {
    const std::string_view m = member;
    if (m == "leftSprite") return leftSprite_.get();
    if (m == "rightSprite") return rightSprite_.get();
    if (m == "nextTriangle") return nextTriangle_.get();
    if (m == "rewardSprite1") return rewardSprite1_.get();
    if (m == "rewardSprite2") return rewardSprite2_.get();
    return nullptr;
}

namespace {
// Stops at readDialogue(), so the window gets its mode and quest keys but no content and no
// completion callback.
UINewbieQuestLayer* openFirstNewbieQuest() {
    protocol::quest_record_entry q{1, 1, protocol::kNewbieQuest, 0, 0, 0};
    return UINewbieQuestLayer::readDialogue(q, kInitModeStory);
}
}  // namespace

// The names listed are the nine timelines this class passes to run(); keep the two in step when
// one is added or renamed.
VILLAGE_WINDOW_REGISTRATION(UINewbieQuestLayer, "NewBieQuestLayer", ::Game::WindowKind::Window,
                            openFirstNewbieQuest, "leftspeak", "rightspeak", "leftdisappear",
                            "rightdisappear", "bothdisappear", "leftpresent", "rightpresent", "bothpresent",
                            "close")

}  // namespace Game
