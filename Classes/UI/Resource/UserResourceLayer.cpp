/*
 * Draws the gold, elixir and gem bars and keeps their figures up to date. Gold and elixir share
 * one mechanism: init fills a Counter from the home village, addBar builds its widgets, and count
 * sets a target and a step that a scheduled tick then follows. The fill jumps to its final share
 * at once while the number runs after it. A capacity change goes through count as well, whereas
 * gems are written directly.
 */
#include "UI/Resource/UserResourceLayer.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Base/TextConvert.h"
#include "DataManager/Localization.h"
#include "UI/FrameSprite.h"
#include "UI/HudServices.h"
#include "UI/Resource/AddButton.h"
#include "UI/Shop/ShopLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Widgets/ShakeNode.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_node.h"

namespace Game {

namespace {

using engine::Vec2;

// The value is narrowed to int before conversion, so the amounts shown must fit in one.
engine::BitmapLabel* numbers(int64_t n) {
    return engine::BitmapLabel::create(convertDigital(static_cast<int>(n)), "Numbers.fnt");
}

}  // namespace

bool UserResourceLayer::init() {
    if (!engine::Layer::init()) return false;
    // The keys name the two scheduled ticks and must differ, or one counter would stop the other's
    // tick.
    gold_.key = "goldTick";
    elixir_.key = "elixirTick";
    village_ = ShopLayer::homeVillage();
    // Without a village the counters stay at 0, and addBar then makes no fill for them. The values
    // must be in place before addBar reads them.
    if (village_) {
        gold_.capacity = village_->getGoldCapacity();
        elixir_.capacity = village_->getElixirCapacity();
        // An amount above its capacity is shown at the capacity (the count never goes past it).
        gold_.shown = gold_.target = std::min(village_->getGoldCurrent(), gold_.capacity);
        elixir_.shown = elixir_.target = std::min(village_->getElixirCurrent(), elixir_.capacity);
        gems_ = village_->getGem();
    }
    gemBar_ = nullptr;

    const engine::Size v = engine::Director::instance().visibleSize();
    const float b = frameSprite("process_big.png")->contentSize().height;
    // Each row lies two bar heights below the one above: with a visible height of 640 and a bar
    // height of 40, the rows are at 580, 500 and 420.
    const float goldY = v.height - b - 20;
    addBar(gold_, "process_gold.png", "icon_gold.png", goldY, 0, 1.082f);
    const float elixirY = goldY - 2 * b;
    addBar(elixir_, "process_elixir.png", "icon_elixir.png", elixirY, 1, 1);

    engine::Sprite* gemBar = frameSprite("process_mini_2.png");
    gemBar->setScale(1.262f);
    const float w = gemBar->contentSize().width * 1.262f;
    const float gh = gemBar->contentSize().height;
    gemBar->setPosition(Vec2(v.width - w / 2 - 30, elixirY - 2 * b));
    addChild(gemBar, 2);
    gemBar_ = gemBar;
    // The children sit in the bar's unscaled space; W is the scaled width the Part's places use.
    const float inner = 1 / 1.262f;
    engine::Sprite* gem = frameSprite("icon_gem.png");
    gem->setScale(0.8f);
    // Dividing by the scale brings a screen distance back into the bar's space: a bar 100 wide
    // gives w = 126.2, and a gem 50 wide lands at (126.2 - 30) / 1.262, about 76.
    gem->setPosition(Vec2((w - gem->contentSize().width * 0.6f) * inner, gh / 2));
    gemBar->addChild(gem, 0);
    gemLabel_ = numbers(gems_);
    if (gemLabel_) {
        gemLabel_->setScale(0.8f);
        gemLabel_->setAnchorPoint(Vec2(1, 0.5f));
        gemLabel_->setPosition(Vec2((w - gem->contentSize().width) * inner, 0.35f * gh));
        gemBar->addChild(gemLabel_, 1);
    }
    add_ = AddButton::create();
    if (add_) {
        add_->setPosition(Vec2(-10, gh / 2));
        // The item can be used without a test because AddButton's init succeeds only with one.
        add_->item()->setCallback([this](engine::RefCounted* s) { onAddGem(s); });
        gemBar->addChild(add_, 2);
    }
    return true;
}

// Expects the counter's capacity and shown amount to be set already. Widgets that cannot be
// created stay null in the counter, which is why the other methods test them before use.
engine::Node* UserResourceLayer::addBar(Counter& c, const char* fillFrame, const char* iconFrame, float y,
                                        int z, float amountFactor) {
    const engine::Size v = engine::Director::instance().visibleSize();
    engine::Sprite* bar = frameSprite("process_big.png");
    const float a = bar->contentSize().width, b = bar->contentSize().height;
    bar->setPosition(Vec2(v.width - a / 2 - 10, y));
    addChild(bar, z);
    if (engine::TextLabel* max = engine::TextLabel::create(uiLabelFind("MAX_CAPACITY"), "main.ttf", 15)) {
        max->setAnchorPoint(Vec2(0, 0));
        max->setColor(engine::Color3B{255, 255, 255});
        max->setPosition(Vec2(0.05f * a, 1.1f * b));
        Base::addStroke(max, engine::Color3B::BLACK);
        bar->addChild(max, 1);
    }
    c.capacityLabel = numbers(c.capacity);
    if (c.capacityLabel) {
        c.capacityLabel->setAnchorPoint(Vec2(0, 0));
        c.capacityLabel->setScale(0.75f);
        c.capacityLabel->setPosition(Vec2(0.35f * a, 0.8f * b));
        bar->addChild(c.capacityLabel, 2);
    }
    // The fill is made only for a capacity above zero, since its percentage divides by it. The
    // division is on whole numbers: 999 of 2000 gives 49.
    if (c.capacity != 0) {
        c.fill = engine::ProgressNode::create(frameSprite(fillFrame));
        if (c.fill) {
            c.fill->setType(engine::ProgressNode::Type::Bar);
            c.fill->setMidpoint(Vec2(1, 0));
            c.fill->setBarChangeRate(Vec2(1, 0));
            c.fill->setPosition(Vec2(a / 2, b / 2));
            c.fill->setPercentage(static_cast<float>(c.shown * 100 / c.capacity));
            bar->addChild(c.fill, -1);
        }
    }
    c.holder = Base::ShakeScale::create();
    engine::Sprite* icon = frameSprite(iconFrame);
    const float iw = icon->contentSize().width;
    // The icon hangs in a holder of its own so that shaking moves the icon and not the whole bar.
    if (c.holder) {
        c.holder->setPosition(Vec2(a - iw / 2 + 10, b / 2));
        c.holder->addChild(icon);
        bar->addChild(c.holder, 3);
    }
    c.amount = numbers(c.shown);
    if (c.amount) {
        c.amount->setAnchorPoint(Vec2(1, 0.5f));
        c.amount->setPosition(Vec2((a - iw - 10) * amountFactor, 0.35f * b));
        bar->addChild(c.amount, 4);
    }
    return bar;
}

// Restarts the count from the previous amount, and also replaces the step and target of a count
// still running. A negative argument leaves everything as it was.
void UserResourceLayer::count(Counter& c, int now, int previous) {
    if (now < 0 || previous < 0) return;
    if (c.holder) c.holder->safeStartShake();
    // Keeps tick from using the fields while they change. The lock is released below whatever its
    // state was before the call.
    c.lock = true;
    const int64_t cap = c.capacity;
    // An amount shown above the capacity (a capacity that fell) counts on from the capacity.
    c.shown = c.shown > cap ? cap : previous;
    c.target = std::min<int64_t>(now, cap);
    const int64_t gap = c.target - c.shown;
    if (gap < 0) {
        c.step = gap;  // a decrease is shown at the first tick
    } else {
        // A tenth of the gap is added per tick: 200 to 700 gives a step of 50 and ten ticks. A gap
        // of 57 gives 5, with the twelfth tick cut to the target. A gap under 10 would truncate to
        // 0 and never arrive, hence the minimum of 1.
        c.step = static_cast<int64_t>(static_cast<double>(gap) * kTick);
        if (c.step == 0) c.step = 1;
    }
    c.lock = false;
    // Nothing is left to count, so the label is written here and a tick from an earlier count is
    // stopped.
    if (gap == 0) {
        if (c.amount) c.amount->setString(convertDigital(static_cast<int>(c.target)));
        unschedule(c.key);
    } else if (!isScheduled(c.key)) {
        // The lambda keeps a reference to the counter, so count must be given a member of this
        // layer and not a temporary.
        schedule(
            c.key, [this, &c](float) { tick(c); }, kTick);
    }
    if (c.fill && cap > 0) {
        const auto percent = [cap](int64_t n) {
            return std::min(static_cast<float>(n) * 100 / static_cast<float>(cap), 100.0f);
        };
        updateProcess(c.fill, percent(c.shown), percent(now));
    }
}

void UserResourceLayer::tick(Counter& c) {
    if (c.lock) return;
    c.shown += c.step;
    // The direction of the step decides which side of the target counts as reached. A decrease has
    // the whole gap as its step and lands exactly on the first tick.
    if ((c.step >= 0 && c.shown >= c.target) || (c.step < 0 && c.shown <= c.target)) {
        c.shown = c.target;
        unschedule(c.key);
    }
    if (c.amount) c.amount->setString(convertDigital(static_cast<int>(c.shown)));
}

void UserResourceLayer::updateGold(int now, int previous) { count(gold_, now, previous); }
void UserResourceLayer::updateElixir(int now, int previous) { count(elixir_, now, previous); }

// The new capacity must be stored before count, which limits by it. Raising it from 1000 to 2000
// while 300 runs towards 700 continues with a gap of 400 and a step of 40. Lowering it to 200
// shows 200 at once. The target passed on is the one already limited, so a larger amount needs a
// new updateGold or updateElixir.
void UserResourceLayer::setCapacity(Counter& c, int capacity) {
    if (capacity < 0) return;
    if (c.capacityLabel) c.capacityLabel->setString(convertDigital(capacity));
    c.capacity = static_cast<uint32_t>(capacity);
    // Redraws the bar; a count still running goes on to its target.
    count(c, static_cast<int>(c.target), static_cast<int>(c.shown));
}

void UserResourceLayer::updateGoldCapacity(int capacity) { setCapacity(gold_, capacity); }
void UserResourceLayer::updateElixirCapacity(int capacity) { setCapacity(elixir_, capacity); }

void UserResourceLayer::updateGem(int gems) {
    gems_ = gems;
    if (gemLabel_) gemLabel_->setString(convertDigital(gems));
}

// Hides the bar along with the gem, number and button that are its children; updateGem can still
// change the number.
void UserResourceLayer::closeGemUI() {
    if (gemBar_) gemBar_->setVisible(false);
}

void UserResourceLayer::shakeGoldIcon() {
    if (gold_.holder) gold_.holder->safeStartShake();
}

void UserResourceLayer::shakeElixirIcon() {
    if (elixir_.holder) elixir_.holder->safeStartShake();
}

void UserResourceLayer::updateProcess(engine::ProgressNode* fill, float from, float to) {
    if (!fill) return;
    to = std::min(to, 100.0f);
    // For a decrease the start is pulled down to the end value, so the bar goes straight there.
    from = std::min(from, to);
    engine::log("ratio to %f", to);
    fill->runAction(engine::ProgressFromTo::create(0, from, to));
}

void UserResourceLayer::onAddGem(engine::RefCounted*) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    // The click sounds in any case, but the shop stays closed during the guide or while a building
    // is being placed.
    if (GameGuideManager::getInstance()->checkIsInGuideState() || hudPlacingBuilding()) return;
    ShopLayer::openOnHomeHud(ShopLayer::kTreasure);
}

// Turns the percentage into a share from 0 to 1, and gives 0 for a bar built without a fill.
float UserResourceLayer::goldFill() const { return gold_.fill ? gold_.fill->percentage() / 100 : 0; }
float UserResourceLayer::elixirFill() const { return elixir_.fill ? elixir_.fill->percentage() / 100 : 0; }

}  // namespace Game
