/*
 * Builds the HUD of the home village and keeps its figures up to date. The constructor subscribes
 * to the village and to the guide; init caches the village and the screen scale, builds the groups
 * of widgets and fills in the first values. After that the update and on-change methods write new
 * values into the labels, testing the pointers first because a part may not have been made. Badge
 * counts are worked out afresh from the village's quests and login rewards, not kept as running
 * totals. The touch handler is registered while the HUD is in the scene.
 */
#include "UI/BuildMode/BuildUILayer.h"

#include <algorithm>
#include <string>

#include "DataManager/LabelFormat.h"
#include "DataManager/QuestTable.h"
#include "Misc/Singleton.h"
#include "Protocol/Quests.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/FrameSprite.h"
#include "UI/HudServices.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Resource/AddButton.h"
#include "UI/Resource/UserResourceLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_node.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"

namespace Game {

using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kFont = "main.ttf";
constexpr const char* kNumbers = "Numbers.fnt";

// A text that yields no label is tried again as an empty one, because the callers position and
// attach the result without testing it.
engine::TextLabel* label(const std::string& text, float size) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    return l ? l : engine::TextLabel::create("", kFont, size);
}

// Returns null, with a log line, when the bitmap font can't be loaded; the callers then leave that
// figure out.
engine::BitmapLabel* numbers(int value) {
    engine::BitmapLabel* l = engine::BitmapLabel::create(std::to_string(value), kNumbers);
    if (!l) engine::log("BuildUILayer: no bitmap font %s", kNumbers);
    return l;
}

void outline(engine::TextLabel* l) { Base::addStroke(l, engine::Color3B::BLACK); }

void setOutlined(engine::TextLabel* l, const std::string& text) {
    if (!l) return;
    l->setString(text);
    outline(l);  // the outline follows the text in place
}

// A button on a scale-9 frame, its background keeping the picture's size.
engine::ui::Button* frameButton(const char* frame, float scale = 1) {
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName(frame);
    // Without its picture the button still exists, on an empty frame of size 0, so the code that
    // follows can go on using it.
    if (!back) back = engine::ui::NineSlice::createWithSize(Size(0, 0));
    engine::ui::Button* b = engine::ui::Button::create(back);
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    // Sizes the button from the picture and not by setScale, so the captions and badges added
    // later aren't shrunk with it: a 100 x 80 picture at 0.95 gives a button of 95 x 76.
    Size s = back->originalSize();
    b->setPreferredSize(Size(s.width * scale, s.height * scale));
    return b;
}

// The result may be null. The constructor then subscribes to nothing, and init shows zeros and
// empty texts.
Village* theHomeVillage() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

}  // namespace

// Subscribes before the widgets exist, so a notice that arrives before init finds null pointers,
// which the update methods test for.
BuildUILayer::BuildUILayer() {
    if (Village* home = theHomeVillage()) {
        villageRegistration_ = home->subscribeVillageObserver(this);
        // A HUD that outlives its village (a relogin makes a new one) reads it no more.
        villageRegistration_.onListGone([this] { village_ = nullptr; });
    }
    if (const auto& join = barServices().registerGuideObserver) join(this);
}

BuildUILayer::~BuildUILayer() {
    // Undoes the registration made in the constructor, which handed out this pointer; it must not
    // be kept after the HUD is gone.
    if (const auto& leave = barServices().unregisterGuideObserver) leave(this);
    engine::log("BuildUILayer destroy");
}

bool BuildUILayer::init() {
    if (!UIBaseLayer::init()) return false;
    village_ = theHomeVillage();
    engine::Director& director = engine::Director::instance();
    const Size visible = director.visibleSize();
    // The widgets are laid out for kDesignHeight and shrunk or enlarged to the real height. At
    // exactly that height scale_ is 1 and the (1 - scale_) offsets vanish.
    scale_ = visible.height / kDesignHeight;

    infoBar_ = BuildingInfoLayer::create();
    if (infoBar_) {
        infoBar_->setPosition(Vec2(0, 0));
        addChild(infoBar_, 0, BuildingInfoLayer::kTag);
    }

    resources_ = UserResourceLayer::create();
    if (resources_) {
        resources_->setAnchorPoint(Vec2(0, 0));
        // Keeps the scaled layer against the top right corner. At scale 0.8 on a screen 1000 wide
        // it starts at 200 and is drawn 800 wide, ending at 1000 again.
        resources_->setPosition(Vec2((1 - scale_) * visible.width, (1 - scale_) * visible.height));
        resources_->setScale(scale_);
        addChild(resources_, 0);
        if (village_) {
            resources_->updateGoldCapacity(static_cast<int>(village_->getGoldCapacity()));
            resources_->updateElixirCapacity(static_cast<int>(village_->getElixirCapacity()));
            // The previous amount is given as 0, since nothing has been displayed yet.
            resources_->updateGold(static_cast<int>(village_->getGoldCurrent()), 0);
            resources_->updateElixir(static_cast<int>(village_->getElixirCurrent()), 0);
            resources_->updateGem(village_->getGem());
        }
    }

    buildUserInfo();
    buildAttackAndShop();
    buildSidePanels();
    connectButtons();

    engine::log("BuildUILayer:%p", static_cast<void*>(this));
    // Comes after the build steps, because the nodes it hides have to exist by then.
    if (GameGuideManager::getInstance()->checkNeedGuide(2)) hideAllButtonAndUserInfoNode();
    return true;
}

void BuildUILayer::buildUserInfo() {
    const Size visible = engine::Director::instance().visibleSize();
    const float W = visible.width, H = visible.height;
    userInfo_ = engine::Node::create();
    userInfoRef_ = userInfo_;
    // The group is laid out with H as its top and then scaled about its lower left corner; this
    // shift puts the top back. With H = 600 and scale 0.8, a child at y = 600 lands at 120 + 480 =
    // 600.
    userInfo_->setPosition(Vec2(0, (1 - scale_) * H));
    userInfo_->setScale(scale_);
    addChild(userInfo_, 0);

    // The player icon in a menu of its own.
    auto* menu = engine::ui::Menu::create();
    menu->setPosition(Vec2(0, 0));
    userInfo_->addChild(menu, 0);
    userIcon_ = engine::ui::MenuItemImage::create("icon_user.png", "icon_user.png", "",
                                                  [this](engine::RefCounted* s) { onUserHead(s); });
    // What follows is hung on the icon or measured from it, so without the icon the rest of the
    // panel isn't built and its members stay unset.
    if (!userIcon_) return;
    const Size icon = userIcon_->contentSize();
    // Kept in a member because the trophy, shield and quest widgets below take their x from it.
    iconPos_ = Vec2(icon.width / 2 + 10, H - icon.height + 5);
    userIcon_->setPosition(iconPos_);
    menu->addChild(userIcon_);

    levelLabel_ = numbers(village_ ? village_->getLevel() : 0);
    if (levelLabel_) {
        levelLabel_->setPosition(Vec2(icon.width * 0.5f, icon.height * 0.65f - 10));
        levelLabel_->setScale(1.1f);
        userIcon_->addChild(levelLabel_);
    }

    expBar_ = frameSprite("process_big.png");
    expBar_->setAnchorPoint(Vec2(0, 0.5f));
    expBar_->setPosition(Vec2(icon.width * 0.7f - 10, icon.height * 0.7f - 15));
    // Drawn behind the icon, which covers the left end of the bar.
    userIcon_->addChild(expBar_, -1);
    const Size bar = expBar_->contentSize();
    if (engine::Sprite* fill = engine::Sprite::createWithFrameName("process_exp.png")) {
        expFill_ = engine::ProgressNode::create(fill);
        if (expFill_) {
            expFill_->setType(engine::ProgressNode::Type::Bar);
            // Midpoint x = 0 with a change rate of (1, 0) makes the bar grow from its left end in
            // width only, at full height.
            expFill_->setMidpoint(Vec2(0, 0));
            expFill_->setBarChangeRate(Vec2(1, 0));
            expFill_->setPosition(Vec2(bar.width / 2, bar.height / 2));
            expBar_->addChild(expFill_, -1);
        }
    }
    expLabel_ = numbers(village_ ? village_->getExp() : 0);
    if (expLabel_) {
        expLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        expLabel_->setPosition(Vec2(bar.width * 0.55f, bar.height * 0.25f));
        expBar_->addChild(expLabel_, 4);
    }
    // Called once both the label and the fill exist, since it writes to both.
    if (village_) updateExp(static_cast<unsigned>(village_->getExp()));

    // Gender 1 shows the boy icon; any other value, or no village, shows the girl icon.
    genderIcon_ = frameSprite(village_ && village_->getGender() == 1 ? "boyIcon.png" : "girlIcon.png");
    genderIcon_->setPosition(Vec2(bar.width * 0.3f, bar.height + 20));
    genderIcon_->setScale(0.8f);
    userIcon_->addChild(genderIcon_);

    nameLabel_ = label(village_ ? village_->getName() : "", 20);
    nameLabel_->setAnchorPoint(Vec2(0, 0.5f));
    // The left-anchored name starts half the icon's unscaled width from its centre. The icon is
    // drawn at 0.8, which leaves a small gap: for a width of 50 the icon ends at 20 and the name
    // starts at 25.
    nameLabel_->setPosition(
        Vec2(genderIcon_->position().x + genderIcon_->contentSize().width * 0.5f, genderIcon_->position().y));
    outline(nameLabel_);
    userIcon_->addChild(nameLabel_);

    // From here the buttons form a chain: the builder button is placed from the bar, the activity
    // button from the builder button and the VIP button from the activity button. Moving one moves
    // those after it.
    const Vec2 barPos = expBar_->position();
    builderButton_ = frameButton("icon_builder.png");
    if (builderButton_) {
        builderButton_->setAnchorPoint(Vec2(0, 1));
        builderButton_->setPosition(Vec2(barPos.x + bar.width + 10, barPos.y + 33));
        builderButton_->setTouchPriority(0);
        const Size b = builderButton_->contentSize();
        engine::TextLabel* caption = label(kBuilderCaption, 20);
        caption->setPosition(Vec2(b.width * 0.5f, 0));
        outline(caption);
        builderButton_->addChild(caption, 1);
        builderBadge_ = frameSprite("icon_hint_red.png");
        builderBadge_->setAnchorPoint(Vec2(0, 0));
        builderBadge_->setPosition(Vec2(b.width * 0.6f, b.height * 0.5f));
        builderBadge_->setScale(0.8f);
        builderButton_->addChild(builderBadge_, 2);
        builderBadgeLabel_ = label(std::to_string(village_ ? village_->getIdleBuilder() : 0), 24);
        builderBadgeLabel_->setColor(engine::Color3B::WHITE);
        Size badge = builderBadge_->contentSize();
        builderBadgeLabel_->setPosition(Vec2(badge.width / 2, badge.height / 2));
        builderBadge_->addChild(builderBadgeLabel_);
        userIcon_->addChild(builderButton_);
    }

    activityButton_ = frameButton("icon_colorpacks.png");
    activityRef_ = activityButton_;
    if (activityButton_) {
        const Size a = activityButton_->contentSize();
        // Falls back to the origin when there is no builder button, so the activity button is
        // still placed.
        const Vec2 builder = builderButton_ ? builderButton_->position() : Vec2();
        activityButton_->setAnchorPoint(Vec2(0, 0));
        activityButton_->setPosition(Vec2(builder.x + a.width * 1.25f, builder.y - a.height * 0.92f));
        engine::TextLabel* caption = label(kActivityCaption, 20);
        caption->setPosition(Vec2(a.width * 0.5f, 0));
        outline(caption);
        activityButton_->addChild(caption, 1);
        userIcon_->addChild(activityButton_);
    }
    // Has to follow the creation of the activity button, because the badge is attached to that
    // button and sized from it.
    setGiftCodeNumber();

    vipButton_ = frameButton("vip_icon_back.png", 0.95f);
    if (vipButton_) {
        // Replaces the size that frameButton took from the picture, so the button has these
        // dimensions whatever the picture measures.
        vipButton_->setPreferredSize(Size(102.6f, 80.75f));
        vipButton_->setAnchorPoint(Vec2(0, 0));
        const Vec2 a = activityButton_ ? activityButton_->position() : Vec2();
        const float aw = activityButton_ ? activityButton_->contentSize().width : 0;
        vipButton_->setPosition(a + Vec2(aw * 0.5f + 60, 0));
        const Size v = vipButton_->contentSize();
        engine::Sprite* gold = frameSprite("vip_gold.png");
        // The smaller ratio wins, so the emblem fits on wide and narrow screens alike: 2048 x 768
        // gives min(2, 1) = 1 and a scale of 0.55.
        const float vs = std::min(W / 1024.0f, H / 768.0f);
        gold->setPosition(Vec2(v.width * 0.5f, v.height * 0.25f));
        gold->setScale(vs * 0.55f);
        vipButton_->addChild(gold, 1);
        engine::TextLabel* caption = label(kVipCaption, 20);
        caption->setPosition(Vec2(v.width * 0.5f, 0));
        outline(caption);
        vipButton_->addChild(caption, 1);
        userIcon_->addChild(vipButton_);
    }

    // Trophies and shield, down the left edge.
    engine::Sprite* cupBar = frameSprite("process_mini_2.png");
    cupBar->setAnchorPoint(Vec2(0, 0.5f));
    // The left column is spaced in icon heights below the top: trophies at 1.9, the shield at 3
    // and the quest button at 4.5. A different icon picture therefore shifts the whole column.
    cupBar->setPosition(Vec2(iconPos_.x, H - 10 - icon.height * 1.9f));
    cupBar->setScale(1.2f);
    userInfo_->addChild(cupBar);
    const Size mini = cupBar->contentSize();
    engine::Sprite* cup = frameSprite("icon_cup.png");
    cup->setScale(0.8f);
    cup->setPosition(Vec2(mini.width * 0.001f, mini.height * 0.5f));
    cupBar->addChild(cup, 1);
    pointLabel_ = numbers(village_ ? village_->getPoint() : 0);
    if (pointLabel_) {
        pointLabel_->setScale(0.85f);
        pointLabel_->setPosition(Vec2(mini.width * 0.55f, mini.height / 3.3f));
        cupBar->addChild(pointLabel_, 1);
    }

    engine::Sprite* shieldBar = frameSprite("process_mini_2.png");
    shieldBar->setAnchorPoint(Vec2(0, 0.5f));
    shieldBar->setPosition(Vec2(iconPos_.x, H - 10 - icon.height * 3));
    shieldBar->setScale(1.2f);
    userInfo_->addChild(shieldBar);
    shieldIcon_ = frameSprite("icon_shield_no.png");
    shieldIcon_->setScale(0.7f);
    // The sizes measured on the trophy bar are reused here, which holds as long as both bars use
    // the same frame.
    shieldIcon_->setPosition(Vec2(mini.width * 0.001f, mini.height * 0.5f));
    shieldBar->addChild(shieldIcon_, 1);
    // Left empty here and filled by the updateShieldTime call at the end of this method.
    shieldLabel_ = label("", 16);
    shieldLabel_->setColor(engine::Color3B::WHITE);
    shieldLabel_->setPosition(Vec2(mini.width * 0.55f, mini.height * 0.5f));
    shieldBar->addChild(shieldLabel_, 1);
    shieldAdd_ = AddButton::create();
    if (shieldAdd_) {
        shieldAdd_->setPosition(Vec2(mini.width, mini.height * 0.5f));
        shieldAdd_->setTouchPriority(0);
        shieldBar->addChild(shieldAdd_, 2);
    }

    // Quests, and the pray button that is made but never shown.
    questButton_ = frameButton("icon_quest_newbie.png");
    if (questButton_) {
        const Size q = questButton_->contentSize();
        questButton_->setPosition(Vec2(iconPos_.x * 1.5f, H - 10 - icon.height * 4.5f));
        // During the newbie quest the button carries no caption, and onQuestUpdate leaves its
        // badge alone.
        bool newbie = village_ && village_->getQuestByType(protocol::kNewbieQuest);
        questLabel_ = label(newbie ? "" : uiLabelFind("QUEST"), 20);
        if (!newbie) outline(questLabel_);
        questLabel_->setPosition(Vec2(q.width * 0.5f, q.height * 0.1f));
        questButton_->addChild(questLabel_, 1);
        questBadge_ = frameSprite("icon_hint_red.png");
        questBadge_->setPosition(Vec2(q.width * 0.85f, q.height * 0.85f));
        questBadge_->setScale(0.75f);
        // Hidden until showQuestBadge gets a count other than 0.
        questBadge_->setVisible(false);
        questButton_->addChild(questBadge_, 1);
        questBadgeLabel_ = label("", 26);
        Size badge = questBadge_->contentSize();
        questBadgeLabel_->setPosition(Vec2(badge.width / 2, badge.height / 2));
        questBadge_->addChild(questBadgeLabel_, 1);
        userInfo_->addChild(questButton_);
    }
    prayButton_ = frameButton("icon-pray.png");
    prayRef_ = prayButton_;
    if (prayButton_) {
        const Size p = prayButton_->contentSize();
        prayButton_->setPosition(Vec2(iconPos_.x * 4, H - 10 - icon.height * 4.5f));
        prayLabel_ = label(uiLabelFind("PRAY"), 20);
        outline(prayLabel_);
        prayLabel_->setPosition(Vec2(p.width * 0.5f, p.height * 0.15f));
        prayButton_->addChild(prayLabel_, 1);
    }

    // The HUD's own notice bar, never shown (the scene's notice bar scrolls the server's notice).
    const Size layer = contentSize();
    noticeBar_ = frameSprite("name_back.png");
    noticeBar_->setScaleX(1);
    noticeBar_->setScaleY(2);
    noticeBar_->setPosition(Vec2(layer.width * 0.48f, layer.height * 0.87f));
    noticeBar_->setVisible(false);
    addChild(noticeBar_, 0);
    noticeLabel_ = label(formatText(" %s", uiLabelFind("TEST_LABEL_TTF")), 30);
    noticeLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    noticeLabel_->setPosition(Vec2(noticeBar_->position().x, layer.height * 0.87f));
    noticeLabel_->setVisible(false);
    addChild(noticeLabel_, 0);

    // Needs the shield label made above. Without a village it passes 0 seconds, which is displayed
    // as "0".
    updateShieldTime(village_ ? village_->getShieldTime() : 0);
}

void BuildUILayer::buildAttackAndShop() {
    const float W = engine::Director::instance().visibleSize().width;
    attackGroup_ = engine::Node::create();
    // The origin is the lower left corner, so scaling the group leaves the attack button in its
    // corner.
    attackGroup_->setPosition(Vec2(0, 0));
    attackGroup_->setScale(scale_);
    addChild(attackGroup_, 0);
    attackButton_ = frameButton("icon_attack.png");
    attackRef_ = attackButton_;
    if (attackButton_) {
        attackGroup_->setContentSize(attackButton_->contentSize());
        attackButton_->setAnchorPoint(Vec2(0, 0));
        attackButton_->setPosition(Vec2(10, 10));
        attackGroup_->addChild(attackButton_);
    }

    shopGroup_ = engine::Node::create();
    shopGroup_->setPosition(Vec2(W - 10, 0));
    shopGroup_->setScale(scale_);
    addChild(shopGroup_, 0);
    shopButton_ = frameButton("icon_shop.png", scale_);
    shopRef_ = shopButton_;
    if (shopButton_) {
        shopGroup_->setContentSize(shopButton_->contentSize());
        // Anchored at its lower right, so the button extends to the left from the group's position
        // and stays in the right corner at any scale.
        shopButton_->setAnchorPoint(Vec2(1, 0));
        shopButton_->setPosition(Vec2(-10, 10));
        shopGroup_->addChild(shopButton_);
        const Size s = shopButton_->contentSize();
        shopBadge_ = frameSprite("icon_hint_red.png");
        shopBadge_->setAnchorPoint(Vec2(0, 0));
        shopBadge_->setPosition(Vec2(s.width * 0.7f, s.height * 0.75f));
        shopBadge_->setVisible(false);
        shopButton_->addChild(shopBadge_, 1);
        shopBadgeLabel_ = label("1", 26);
        shopBadgeLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        Size badge = shopBadge_->contentSize();
        shopBadgeLabel_->setPosition(Vec2(badge.width / 2, badge.height / 2));
        // The label is hidden separately from the badge that holds it, so showShopNew has to
        // switch both on.
        shopBadgeLabel_->setVisible(false);
        shopBadge_->addChild(shopBadgeLabel_);
    }
}

// ---- live values ----

void BuildUILayer::updateGoldCapacity(int capacity) {
    if (resources_) resources_->updateGoldCapacity(capacity);
}
void BuildUILayer::updateUserGold(int gold, int previous) {
    if (resources_) resources_->updateGold(gold, previous);
}
void BuildUILayer::updateElixirCapacity(int capacity) {
    if (resources_) resources_->updateElixirCapacity(capacity);
}
void BuildUILayer::updateUserElixir(int elixir, int previous) {
    if (resources_) resources_->updateElixir(elixir, previous);
}
void BuildUILayer::updateGem(unsigned int gems) {
    if (resources_) resources_->updateGem(static_cast<int>(gems));
}

// Shows the two largest units of the remaining time and drops the rest. 90061 s is 1 day, 1 hour,
// 1 minute and 1 second and uses DAY_HOUR with 1 and 1; 3725 s uses HOUR_MINUTE with 1 and 2; 59 s
// uses SECOND alone.
std::string BuildUILayer::shieldText(unsigned int seconds) {
    const unsigned d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60, r = seconds % 60;
    std::string text;
    if (d > 0)
        text = formatLabel("DAY_HOUR", d, h);
    else if (h > 0)
        text = formatLabel("HOUR_MINUTE", h, m);
    else if (m > 0)
        text = formatLabel("MINUTE_SECOND", m, r);
    else if (r > 0)
        text = formatLabel("SECOND", r);
    else
        text = "0";
    // The translated text can be of any length, so it is cut to kShieldBuffer before it reaches
    // the label.
    return cutToBuffer(text, kShieldBuffer);
}

void BuildUILayer::updateShieldTime(unsigned int seconds) { setOutlined(shieldLabel_, shieldText(seconds)); }

// A null name is shown as an empty text, because a std::string can't be made from a null pointer.
void BuildUILayer::updateName(const char* name) { setOutlined(nameLabel_, name ? name : ""); }

void BuildUILayer::updateGender(int) {
    if (!genderIcon_) return;
    // The argument is ignored and the village asked instead, so the village must already hold the
    // new gender when this is called.
    const char* frame = village_ && village_->getGender() == 1 ? "boyIcon.png" : "girlIcon.png";
    genderIcon_->setDisplayFrameWithName(frame);
}

void BuildUILayer::updateLevel(unsigned int level) {
    if (levelLabel_) levelLabel_->setString(std::to_string(level));
}

int BuildUILayer::expPercent(unsigned int exp, unsigned int nextLevelExp) {
    // No next level (or a table without its need): a full bar.
    if (nextLevelExp == 0) return 100;
    // Widened to 64 bits before the multiplication: 50,000,000 x 100 is 5,000,000,000 and would
    // overflow 32 bits. The division rounds down, so 150 of 400 gives 37.
    return static_cast<int>(static_cast<uint64_t>(exp) * 100 / nextLevelExp);
}

void BuildUILayer::updateExp(unsigned int) {
    // Reads the village and not the argument, so that the label and the bar are computed from the
    // same figure.
    const unsigned exp = village_ ? static_cast<unsigned>(village_->getExp()) : 0;
    if (expLabel_) expLabel_->setString(std::to_string(exp));
    if (!expFill_) return;
    const float percent = static_cast<float>(expPercent(exp, village_ ? village_->nextLevelExp() : 0));
    // Stops a progress action that is still running, which would otherwise go on moving the bar
    // after the new value is set.
    expFill_->stopAllActions();
    expFill_->setPercentage(percent);  // the 0 s progress-to lands here at once
    expFill_->runAction(engine::ProgressTo::create(0, percent));
}

void BuildUILayer::updatePoint(unsigned int points) {
    if (pointLabel_) pointLabel_->setString(std::to_string(points));
}

void BuildUILayer::onChangeIdleBuilder(int idle, int) {
    // Uses the idle count it is handed, so it doesn't depend on the village having been updated
    // first.
    if (builderBadgeLabel_) builderBadgeLabel_->setString(std::to_string(idle));
    showBuilder(idle > 0);
}

void BuildUILayer::onChangeTotalBuilder(int, int) {
    // The arguments concern the total, while the badge shows idle builders, so that number is
    // fetched from the village.
    const int idle = village_ ? village_->getIdleBuilder() : 0;
    if (builderBadgeLabel_) builderBadgeLabel_->setString(std::to_string(idle));
    showBuilder(idle > 0);
}

void BuildUILayer::onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    if (!events) return;
    // The records are stepped through by kClanEventRecordBytes and not by the size of the struct,
    // as events[i] would do. Record 2 starts at byte 2 x kClanEventRecordBytes. The caller must
    // pass a count that the buffer really holds.
    auto* bytes = reinterpret_cast<uint8_t*>(events);
    for (uint32_t i = 0; i < count; ++i)
        onClanEvent(
            reinterpret_cast<protocol::clan_history_record_entry*>(bytes + i * kClanEventRecordBytes));
}

void BuildUILayer::onMailUpdate(uint32_t count) {
    engine::log("BuildUILayer mail update:%d", static_cast<int>(count));
    // The count goes straight to the right panel; if there is no panel, it is only logged.
    if (rightPanel_) rightPanel_->displayUpdate(count);
}

void BuildUILayer::onShopUpdate(uint32_t buildable) { showShopNew(buildable); }

void BuildUILayer::showShopNew(unsigned int count) {
    // While the guide is running the badge keeps its present state. The count isn't stored, so it
    // shows again with the next update after the guide.
    if (GameGuideManager::getInstance()->checkIsInGuideState()) return;
    if (shopBadgeLabel_) {
        shopBadgeLabel_->setString(std::to_string(count));
        shopBadgeLabel_->setVisible(count != 0);
    }
    if (shopBadge_) shopBadge_->setVisible(count != 0);
}

// Counts quests that are finished but whose reward hasn't been taken. With a condition of 5,
// progress 5 and claimed 0 counts, while progress 4 or a claimed quest doesn't. A quest without a
// table entry is passed over.
int BuildUILayer::finishedQuestCount(const Village& village) {
    int count = 0;
    for (const protocol::quest_record_entry& q : village.quests()) {
        const uint32_t id = q.id, step = q.step;
        const int32_t progress = q.progress;
        // The table is searched by id and step together, so the same quest can have a different
        // condition at each step.
        QuestEntry* entry = findQuest(id, step);
        // Both sides are compared as signed 64-bit values, so a negative progress stays below the
        // condition and isn't turned into a huge unsigned number.
        if (entry && progress >= static_cast<int64_t>(entry->QConditionNumber) && q.claimed == 0) ++count;
    }
    return count;
}

// A count of 0 hides the badge in any case; emptyWhenNone decides whether the hidden label holds
// an empty text or "0".
void BuildUILayer::showQuestBadge(int count, bool emptyWhenNone) {
    if (count != 0) {
        if (questBadgeLabel_) questBadgeLabel_->setString(std::to_string(count));
    } else if (emptyWhenNone && questBadgeLabel_) {
        questBadgeLabel_->setString("");
    } else if (questBadgeLabel_) {
        questBadgeLabel_->setString(std::to_string(count));
    }
    if (questBadge_) questBadge_->setVisible(count != 0);
}

void BuildUILayer::onQuestUpdate(uint32_t) {
    const auto& mode = hudServices().sceneGameMode;
    // The callback may be unset, and calling an empty std::function throws, so it is tested before
    // the call.
    if (mode && mode() == 2) return;
    // The badge stays untouched during the newbie quest, in line with the button's missing
    // caption.
    if (!village_ || village_->getQuestByType(protocol::kNewbieQuest)) return;
    showQuestBadge(finishedQuestCount(*village_), false);
    // A quest window that is open at this moment has its own number refreshed too, so that it
    // doesn't lag behind the badge.
    if (UIQuestLayer* list = openQuestList()) list->updateTakeRewardQuestNumber();
}

// Unlike onQuestUpdate, this checks neither the scene's mode nor the newbie quest, and a count of
// 0 leaves the label empty.
void BuildUILayer::setQuestNumber() { showQuestBadge(village_ ? finishedQuestCount(*village_) : 0, true); }

int BuildUILayer::unclaimedRewardDays(Village& village) {
    int count = 0;
    // Looks at days 1 to 7, but no further than the login day reached. On login day 3 with day 1
    // claimed and the other two open the result is 2; on day 10 the loop still stops at 7.
    for (uint32_t day = 1; day <= 7 && day <= village.getLoginRewardDay(); ++day) {
        protocol::login_reward_entry* reward = village.getLoginReward(day);
        if (reward && reward->claimed == 0) ++count;
    }
    return count;
}

// Shows the number of unclaimed login reward days on the activity button. The badge is made the
// first time there is something to show.
void BuildUILayer::setGiftCodeNumber() {
    const int count = village_ ? unclaimedRewardDays(*village_) : 0;
    if (count == 0) {
        // Hiding the badge hides its label as well, since the label is its child.
        if (activityBadge_) activityBadge_->setVisible(false);
        return;
    }
    if (!activityButton_) return;
    // Made once and kept; creating it on each call would pile badges on the button.
    if (!activityBadge_) {
        const Size a = activityButton_->contentSize();
        activityBadge_ = frameSprite("icon_hint_red.png");
        activityBadge_->setAnchorPoint(Vec2(0, 0));
        activityBadge_->setPosition(Vec2(a.width * 0.75f, a.height * 0.45f));
        activityBadge_->setScale(0.75f);
        activityButton_->addChild(activityBadge_, 2);
    }
    if (!activityBadgeLabel_) {
        activityBadgeLabel_ = label("", 26);
        activityBadgeLabel_->setColor(engine::Color3B::WHITE);
        activityBadgeLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        Size badge = activityBadge_->contentSize();
        activityBadgeLabel_->setPosition(Vec2(badge.width / 2, badge.height / 2));
        activityBadge_->addChild(activityBadgeLabel_);
    }
    activityBadge_->setVisible(true);
    activityBadgeLabel_->setString(std::to_string(count));
}

void BuildUILayer::visitInit() {
    // The bar is cleared even when there is no village, so nothing about an earlier building stays
    // on display.
    if (infoBar_) {
        if (engine::Node* icon = infoBar_->getIconNode()) icon->removeAllChildrenWithCleanup(true);
        setOutlined(infoBar_->getBuildInfoLabel(), "");
    }
    if (!village_) return;
    // Writes gold, elixir and trophies again from the cached village; the other figures are left
    // as they are.
    updateUserGold(static_cast<int>(village_->getGoldCurrent()), 0);
    updateUserElixir(static_cast<int>(village_->getElixirCurrent()), 0);
    updatePoint(static_cast<unsigned>(village_->getPoint()));
}

// ---- touch ----

void BuildUILayer::onEnter() {
    UIBaseLayer::onEnter();
    // Paired with the removal in onExit, so the HUD takes touches just while it is in the scene.
    engine::ui::touches().addTargeted(this, kTouchPriority, false);
}

void BuildUILayer::onExit() {
    // Done before the base class leaves, in the reverse order of onEnter. Otherwise the touch list
    // would still point to this HUD after it has left the scene.
    engine::ui::touches().remove(static_cast<engine::ui::TargetedTouchHandler*>(this));
    UIBaseLayer::onExit();
}

bool BuildUILayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) {
    // A touch that reaches the HUD dismisses the quest guide, wherever it lands, as the position
    // isn't looked at. The service may be unset.
    if (const auto& remove = hudServices().removeQuestGuide) remove();
    return true;
}

}  // namespace Game
