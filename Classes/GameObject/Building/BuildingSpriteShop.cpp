// The confirm and cancel buttons of a building being bought, in the main scene's build pop-up
// layer, and the gem offer when the village is short of the building's resource.
#include "Audio/AudioManager.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/MapPorts.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

// With the bottom-middle anchor set in purchaseButton, a 1000 wide view puts Yes at x 570 and No
// at x 430, evenly either side of the middle, both 5% of the height up.
constexpr float kYesShare = 0.57f;
constexpr float kNoShare = 0.43f;
constexpr float kButtonHeightShare = 0.05f;
constexpr uint8_t kGuideCancelOpacity = 128;
constexpr size_t kResourceWordBuffer = 20;
constexpr size_t kTitleBuffer = 512;

PopYesOrNoLayer* buildPopLayer() { return serviceBuildPopLayer(); }

// While a guide step asks for a building, the purchase cannot be cancelled.
bool guideAsksForBuilding() {
    // A step that maps to type 0 asks for no building. The answer is worked out anew on each call,
    // so it follows the guide as it moves on while the buttons stand.
    GameGuideManager* guide = GameGuideManager::getInstance();
    return GameGuideManager::getBuildingTypeWithStep(guide->getNowGuideStep()) != 0;
}

// A control button over a nine-slice of the frame; with `grayWhenDisabled` its disabled state
// draws the frame through a grey batch.
engine::ui::Button* purchaseButton(const char* frameName, bool grayWhenDisabled) {
    // Null comes back when the background or the button cannot be made; createShopButtons then
    // leaves that button out and goes on with the other.
    engine::ui::NineSlice* background = engine::ui::NineSlice::createWithFrameName(frameName);
    if (!background) return nullptr;
    engine::ui::Button* button = engine::ui::Button::create(background);
    if (!button) return nullptr;
    engine::SpriteFrame* frame = engine::spriteFrames().frameByName(frameName);
    // The batch is a raw pointer until its init succeeds. Then engine::manage takes it, otherwise
    // it is deleted here, so exactly one of the two paths may deal with it. Without the grey slice
    // the button still works, only without a disabled look of its own.
    if (grayWhenDisabled && frame) {
        auto* batch = new GrayBatchNode();
        if (batch->initWithBatchTexture(frame->texture(), GrayBatchNode::kCapacity)) {
            engine::manage(batch);
            batch->useGrayShaderToGray();
            engine::ui::NineSlice* gray = engine::ui::NineSlice::createWithFrameName(frameName);
            if (gray) {
                gray->updateWithBatchNode(batch, frame->rect(), frame->isRotated(), engine::Rect(0, 0, 0, 0));
                button->setBackgroundForState(gray, engine::ui::ControlState::Disabled);
            }
        } else {
            delete batch;
        }
    }
    button->setAdjustBackgroundImage(false);
    button->setAnchorPoint(engine::Vec2(0.5f, 0));
    button->setPreferredSize(background->contentSize());
    button->setContentSize(background->contentSize());
    button->setTouchPriority(BuildingSprite::kBuyButtonPriority);
    return button;
}

// The level-1 row of the type being bought and what the village lacks of its resource.
const BuildingEntry* purchaseRow() {
    // The build mode's entry serves only for its TID. Null means no build mode, nothing being
    // bought, or no level 1 row in the table.
    IBuildMode* build = serviceBuildMode();
    const BuildingEntry* toBuy = build ? build->getBuildingEntryToBuy() : nullptr;
    return toBuy ? findBuilding(toBuy->TID, 1) : nullptr;
}

// A null row or no home village counts as a need of 0, so callers need only one test on the
// number.
int64_t purchaseNeed(const BuildingEntry* row) {
    return row && homeVillage ? homeVillage->getNeedResNumber(row) : 0;
}

// The dialog calls a plain function, so the view travels as its target. A target that is not a
// BuildingSprite is ignored, while a button that is not a Node arrives as null and is turned away
// by gemFinishBuildingCallback.
void gemDialogAnswer(engine::RefCounted* target, engine::RefCounted* button, void* data) {
    if (auto* view = dynamic_cast<BuildingSprite*>(target))
        view->gemFinishBuildingCallback(dynamic_cast<engine::Node*>(button), data);
}

}  // namespace

// The buttons hang on the pop-up layer, not on this view, and are found again by tag. Their
// handlers capture a raw `this`, so removeShopButtons must run before the view goes.
void BuildingSprite::createShopButtons() {
    PopYesOrNoLayer* pop = buildPopLayer();
    if (!pop) return;
    const engine::Size visible = engine::Director::instance().visibleSize();
    if (engine::ui::Button* yes = purchaseButton("build_yes.png", true)) {
        yes->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onBuyBuildingYes(s, e); },
            static_cast<unsigned>(engine::ui::ControlEvent::TouchUpInside));
        yes->setPosition(engine::Vec2(kYesShare * visible.width, kButtonHeightShare * visible.height));
        pop->addChild(yes, 1, kTagBuyYes);
    }
    engine::ui::Button* no = purchaseButton("build_no.png", false);
    if (no) {
        no->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onBuyBuildingNo(s, e); },
            static_cast<unsigned>(engine::ui::ControlEvent::TouchUpInside));
        no->setPosition(engine::Vec2(kNoShare * visible.width, kButtonHeightShare * visible.height));
        pop->addChild(no, 1, kTagBuyNo);
    }
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (guide->checkIsInGuideState() && (type_ == kBuildingCannon || type_ == kBuildingBarrack ||
                                         type_ == kBuildingTownHall || type_ == kBuildingBuilderHut))
        pop->addGameGuideArrow();
    // The fade is only a look: the button still takes presses, and onBuyBuildingNo refuses them
    // with the same test.
    if (no && guideAsksForBuilding())
        if (engine::ui::NineSlice* background = no->backgroundForState(engine::ui::ControlState::Normal))
            background->setOpacity(kGuideCancelOpacity);
    if (levelLabel_ && nameLabel_) {
        levelLabel_->setVisible(false);
        nameLabel_->setVisible(false);
    }
}

// Undoes createShopButtons. The labels are handled outside the layer test, so they return even
// when the layer is gone; walls, hero thrones and builder huts keep theirs hidden.
void BuildingSprite::removeShopButtons() {
    if (PopYesOrNoLayer* pop = buildPopLayer()) {
        pop->removeChildByTag(kTagBuyYes);
        pop->removeChildByTag(kTagBuyNo);
        pop->removeGameGuideArrow();
    }
    if (levelLabel_ && nameLabel_ && type_ != kBuildingWall && type_ != kBuildingHeroThrone &&
        type_ != kBuildingBuilderHut) {
        levelLabel_->setVisible(true);
        nameLabel_->setVisible(true);
    }
}

// Needs the button that createShopButtons adds; without it the check fails and nothing changes.
// Disabling brings up the grey background where purchaseButton could make one.
void BuildingSprite::setYesButtonEnabled(bool enabled) {
    PopYesOrNoLayer* pop = buildPopLayer();
    auto* yes = pop ? dynamic_cast<engine::ui::Control*>(pop->childByTag(kTagBuyYes)) : nullptr;
    if (!GAME_CHECK_MSG(yes, "setYesButtonEnabled: no confirm button")) return;
    yes->setEnabled(enabled);
}

void BuildingSprite::onBuyBuildingNo(engine::RefCounted*, engine::ui::ControlEvent) {
    if (guideAsksForBuilding()) return;
    engine::log("buy: no");
    // False ends the purchase as cancelled, true in onBuyBuildingYes as confirmed. Nothing after
    // the call uses a member, so the handler does not depend on what the build mode does to this
    // view.
    if (IBuildMode* build = serviceBuildMode()) build->endBuyBuilding(false);
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
}

void BuildingSprite::onBuyBuildingYes(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("buy: yes");
    IBuildMode* build = serviceBuildMode();
    if (!build) return;
    // On a shortfall the purchase is left open: the gem answer may still complete it, and a
    // declined offer leaves the buttons for another try.
    if (build->isNotEnoughResNumberWhenConstructing()) {
        offerGemsForPurchase();
        return;
    }
    build->endBuyBuilding(true);
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
}

void BuildingSprite::offerGemsForPurchase() {
    const BuildingEntry* row = purchaseRow();
    const int64_t need = purchaseNeed(row);
    // This also guards `row`: purchaseNeed gives 0 for a null row, so past this line it can be
    // read without a test.
    if (need < 1) return;
    const uint32_t gems = Village::convertResToGem(static_cast<uint32_t>(need));
    std::string word, title;
    // Only gold and elixir fill the word and the title; for another resource both go to the dialog
    // empty.
    if (row->BuildResource == kResourceGold || row->BuildResource == kResourceElixir) {
        word = cutToBuffer(uiLabelFind(row->BuildResource == kResourceGold ? "GOLD" : "ELIXIR"),
                           kResourceWordBuffer);
        title = formatLabelCut(kTitleBuffer, "TITLE_GEM_UPGRADE", word);
    }
    Village::showNeedGemDialog(this, gemDialogAnswer, nullptr, gems, title.c_str(),
                               uiLabelFind("CONTENT_GEM_UPGRADE"), static_cast<int>(need), word);
}

void BuildingSprite::gemFinishBuildingCallback(engine::Node* node, void*) {
    engine::log("gemFinishUpgradeBuildingCallback");
    // Only the button tagged 1 goes through with the purchase; another tag or a null node leaves
    // it open.
    if (!node || node->tag() != 1) return;
    // The row and the need are worked out again, as the village's stock may have changed while the
    // dialog was open. If the need has dropped to 0, nothing is topped up but the building is
    // still confirmed.
    const BuildingEntry* row = purchaseRow();
    const int64_t need = purchaseNeed(row);
    if (row && homeVillage && need > 0)
        homeVillage->buyTreasureNumbers(row->BuildResource, static_cast<uint32_t>(need));
    if (IBuildMode* build = serviceBuildMode()) build->endBuyBuilding(true);
}

}  // namespace Game
