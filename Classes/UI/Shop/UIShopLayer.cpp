/*
 * Implements a shop frame that swaps whole layout parts in and out, cells that flip between two
 * sides, and a scroll view that lays cells out in a grid. Layouts are read through one function
 * that knows the loaders of the frame's classes, and the binding tables connect names in those
 * layouts to members and click handlers. When the frame itself has loaded, it reads its first
 * level with itself as owner, so the category buttons there call back into it. A cell's flip is
 * driven by the per-frame update from one clock, and the grid derives cell size and positions from
 * the content height and row count.
 */
#include "UI/Shop/UIShopLayer.h"

#include <cmath>

#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

namespace {

constexpr float kPi = 3.14159265358979f;
// 0.2 s / 2 = 0.1 s, the moment the cell is edge-on and may change sides unseen.
constexpr float kHalfFlip = UIShopLevel2Item::kFlipSeconds / 2;

// Keyed by kClassName, so that constant has to match the class name written in the layout.
template <class W>
void addLoader(engine::layout::LoaderRegistry* registry) {
    registry->add(W::kClassName, WindowLoader<W>::loader());
}

}  // namespace

engine::layout::LoaderRegistry* shopFrameLoaders() {
    auto* registry = engine::layout::LoaderRegistry::createDefault();
    addLoader<UIShopLayer>(registry);
    addLoader<UIShopLevel1Layer>(registry);
    addLoader<UIShopLevel1Item>(registry);
    addLoader<UIShopLevel2Layer>(registry);
    addLoader<UIShopLevel2ItemBuilding>(registry);
    addLoader<UIShopLevel2ItemGem>(registry);
    return registry;
}

engine::Node* readShopFrameLayout(const char* file, engine::RefCounted* owner) {
    engine::layout::LayoutReader reader(shopFrameLoaders());
    // With a window probe present, the probe takes over member binding and callback resolving for
    // this read; without one the reader works with the owner alone.
    if (WindowProbe* probe = windowProbe()) {
        reader.setMemberBinder(probe);
        reader.setResolver(probe);
    }
    engine::Node* node = reader.read(file, owner);
    if (!node) engine::log("shop frame: %s yields nothing", file);
    return node;
}

// ---- first level ----

const engine::layout::Bindings<UIShopLayer>& UIShopLayer::bindings() {
    using W = UIShopLayer;
    // Built once, on the first call, and shared by later frames. The strings are the callback
    // names used in the layout, so renaming one here without the layout breaks its button.
    static const auto table = engine::layout::Bindings<W>()
                                  .control("onTreasureClicked", &W::onTreasureClicked)
                                  .control("onResourcesClicked", &W::onResourcesClicked)
                                  .control("onHeroClicked", &W::onHeroClicked)
                                  .control("onArmyClicked", &W::onArmyClicked)
                                  .control("onDefensesClicked", &W::onDefensesClicked)
                                  .control("onShieldClicked", &W::onShieldClicked);
    return table;
}

void UIShopLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // The listener can be told of nodes other than the frame; only the frame's own completion adds
    // the first level.
    if (node == this) addLevel1Part();
}

void UIShopLayer::addLevel1Part() {
    if (level1_) return;
    // Passing this as owner is what lets the buttons inside the separate layout reach the frame's
    // click handlers.
    engine::Node* part = readShopFrameLayout(kLevel1Layout, this);
    if (!part) return;
    level1_ = part;
    addChild(part, kLevel1Z);
}

void UIShopLayer::loadLevel2(ShopClass) {
    if (!level1_) return;
    // The part is taken off the tree before the reference is dropped. The null that follows is
    // also what allows addLevel1Part to read the level again.
    level1_->removeFromParentAndCleanup(true);
    level1_ = nullptr;
}

void UIShopLayer::backToLevel1() {
    if (!level2_) return;
    level2_->removeFromParentAndCleanup(true);
    level2_ = nullptr;
}

void UIShopLayer::onTreasureClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onTreasureClicked");
    loadLevel2(ShopClass::Treasure);
}
void UIShopLayer::onResourcesClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onResourcesClicked");
    loadLevel2(ShopClass::Resources);
}
void UIShopLayer::onHeroClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onHeroClicked");
    loadLevel2(ShopClass::Hero);
}
void UIShopLayer::onArmyClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onArmyClicked");
    loadLevel2(ShopClass::Army);
}
void UIShopLayer::onDefensesClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onDefensesClicked");
    loadLevel2(ShopClass::Defences);
}
void UIShopLayer::onShieldClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLayer::onShieldClicked");
    loadLevel2(ShopClass::Shield);
}

// ---- the flip of a cell ----

void UIShopLevel2Item::startFlip() {
    // The clock restarts even for a cell in mid-turn, while its state stays as it is; only a
    // resting cell gets a new state.
    flipClock_ = 0;
    if (flipState_ == kFront)
        switchToFlipState(kFrontOut);
    else if (flipState_ == kBack)
        switchToFlipState(kBackOut);
    scheduleUpdate();
}

// Example from kFrontOut: at 0.1 s the state becomes kBackIn and the width is |cos(90°)| = 0; at
// 0.2 s it becomes kBack and the width is |cos(180°)| = 1. The two checks are separate rather than
// exclusive, so one long frame of 0.3 s passes through both and still ends on kBack.
void UIShopLevel2Item::update(float dt) {
    flipClock_ += dt;
    if (flipClock_ >= kHalfFlip) {
        if (flipState_ == kFrontOut)
            switchToFlipState(kBackIn);
        else if (flipState_ == kBackOut)
            switchToFlipState(kFrontIn);
    }
    if (flipClock_ >= kFlipSeconds) {
        // Without the clamp an overshoot would freeze the cell too narrow: 0.3 s would give
        // |cos(270°)| = 0.
        flipClock_ = kFlipSeconds;
        if (flipState_ == kFrontIn || flipState_ == kBackOut)
            switchToFlipState(kFront);
        else if (flipState_ == kFrontOut || flipState_ == kBackIn)
            switchToFlipState(kBack);
        unscheduleUpdate();
    }
    // Narrow to nothing at half time, then wide again on the other side.
    setScaleX(std::fabs(std::cos(flipClock_ / kFlipSeconds * kPi)));
}

const engine::layout::Bindings<UIShopLevel2ItemBuilding>& UIShopLevel2ItemBuilding::bindings() {
    using W = UIShopLevel2ItemBuilding;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("itemNameLabel_", &W::itemNameLabel_)
                                  .member("flipSideA_", &W::flipSideA_)
                                  .member("infoButton_", &W::infoButton_)
                                  .member("resourceCountLabel_", &W::resourceCountLabel_)
                                  .member("resourceIcon_", &W::resourceIcon_)
                                  .member("infoCanBuild_", &W::infoCanBuild_)
                                  .member("buildTimeLabel_", &W::buildTimeLabel_)
                                  .member("timeIcon_", &W::timeIcon_)
                                  .member("itemCountLabel_", &W::itemCountLabel_)
                                  .member("infoCantBuildLabel_", &W::infoCantBuildLabel_)
                                  .member("infoLabel_", &W::infoLabel_)
                                  .control("onInfoClicked", &W::onInfoClicked);
    return table;
}

void UIShopLevel2ItemBuilding::onInfoClicked(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("UIShopLevel2ItemBuilding::onInfoClicked");
    startFlip();
}

void UIShopLevel2ItemBuilding::switchToFlipState(FlipState state) {
    // The base stores the new state; the rest only brings visibility in line with it. A state
    // counts as back from the moment the back turns in until it has turned away, so the side
    // changes exactly at half time.
    UIShopLevel2Item::switchToFlipState(state);
    const bool back = state == kBackIn || state == kBack || state == kBackOut;
    // The members stay null when the layout has not bound them, hence the checks.
    if (flipSideA_) flipSideA_->setVisible(!back);
    if (infoButton_) infoButton_->setVisible(state == kFront);
}

// ---- the grid ----

UIShopScrollView* UIShopScrollView::create(engine::Size viewSize) {
    auto* v = new UIShopScrollView();
    if (!v->initWithViewSize(viewSize)) {
        delete v;
        return nullptr;
    }
    // Ownership passes to the engine's reference counting only after a successful init; a failed
    // view is deleted directly.
    return engine::manage(v);
}

bool UIShopScrollView::initWithViewSize(engine::Size viewSize) {
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
    setDirection(engine::ui::ScrollDirection::Horizontal);
    return true;
}

void UIShopScrollView::setScrollSize(int rows, engine::Size contentSize) {
    rows_ = rows;
    // The content size has to be set before updateItemSize, which reads its height back.
    setContentSize(contentSize);
    updateItemSize();
}

// Fits the rows and the gaps around them into the content height. With 2 rows and height 245 the
// divisor is 2 + 0.15 * 3 = 2.45, so a cell is 100 high and about 133.3 wide, with paddings of 15
// across and 12.75 down. The vertical padding is smaller than the gap the divisor allows for, so a
// little height is left over at the top.
void UIShopScrollView::updateItemSize() {
    const float h = contentSize().height;
    const float r = static_cast<float>(rows_);
    const float divisor = r + 0.15f * (r + 1);
    itemHeight_ = divisor > 0 ? h / divisor : 0;
    itemWidth_ = itemHeight_ / 0.75f;
    paddingX_ = 0.15f * itemHeight_;
    paddingY_ = 0.15f * itemHeight_ * 0.85f;
}

std::pair<int, int> UIShopScrollView::indexToColRow(int index) const {
    // Guards the division below against a row count of zero.
    if (rows_ <= 0) return {0, 0};
    // With 2 rows, index 5 is column 2, row 1.
    return {index / rows_, index % rows_};
}

engine::Vec2 UIShopScrollView::colRowToPosition(int column, int row) const {
    return {paddingX_ + column * (paddingX_ + itemWidth_),
            paddingY_ + static_cast<float>(rows_ - 1 - row) * (paddingY_ + itemHeight_)};
}

engine::Vec2 UIShopScrollView::indexToPosition(int index) const {
    const auto [column, row] = indexToColRow(index);
    return colRowToPosition(column, row);
}

void UIShopScrollView::addItem(engine::Node* node) {
    if (!node) return;
    // The count before the append is the new cell's index. Cells already placed are not moved
    // here, so the row count and item size should be settled before the first cell is added.
    const int index = static_cast<int>(items_.size());
    const auto [column, row] = indexToColRow(index);
    (void)row;
    // Width for all columns up to this one plus the closing padding. The third cell with 2 rows
    // has index 2, column 1, so with the sizes 133.3 and 15 the content becomes about 311.7 wide.
    // The height is kept, since the item size depends on it.
    setContentSize(engine::Size((paddingX_ + itemWidth_) * static_cast<float>(column + 1) + paddingX_,
                                contentSize().height));
    items_.emplace_back(node);
    node->setPosition(indexToPosition(index));
    if (engine::Node* c = container())
        c->addChild(node);
    else
        addChild(node);
}

// The first level as the frame shows it, and one building cell.
REGISTER_WINDOW(UIShopLayer, "ShopUILayer",
                []() -> engine::Node* { return readShopFrameLayout("ShopUILayer"); })
// The first level binds its buttons to the frame that reads it: it opens inside the frame.
REGISTER_WINDOW(UIShopLevel1Layer, "ShopUILv1",
                []() -> engine::Node* { return readShopFrameLayout("ShopUILayer"); })
REGISTER_WINDOW(UIShopLevel2ItemBuilding, "ShopUILv2ItemBuilding",
                []() -> engine::Node* { return readShopFrameLayout("ShopUILv2ItemBuilding"); })

}  // namespace Game
