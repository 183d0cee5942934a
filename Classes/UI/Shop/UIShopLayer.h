// The two-level shop frame: a first level of six category buttons ("ShopUILv1") and a second
// level of flippable item cells in a grid scroll view. It is a component: no window opens it and
// nothing fills its second level; the live shop is ShopLayer.
#pragma once

#include <vector>

#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"

namespace Game {

enum class ShopClass { Treasure = 0, Resources = 1, Hero = 2, Army = 3, Defences = 4, Shield = 5 };

// The loaders of every class of the frame, in one library for its layouts.
engine::layout::LoaderRegistry* shopFrameLoaders();
// Reads one of the frame's layouts with that library; `owner` binds the owner's callbacks.
engine::Node* readShopFrameLayout(const char* file, engine::RefCounted* owner = nullptr);

class UIShopLayer : public engine::Node,
                    public engine::layout::BoundByTable<UIShopLayer>,
                    public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIShopLayer";
    static constexpr const char* kLevel1Layout = "ShopUILv1";
    static constexpr int kLevel1Z = 2;

    ENGINE_CREATE_FUNC(UIShopLayer)
    static const engine::layout::Bindings<UIShopLayer>& bindings();

    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;

    void addLevel1Part();
    void loadLevel2(ShopClass shopClass);
    void addLevel2Part() {}
    void backToLevel1();

    void onTreasureClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onResourcesClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onHeroClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onArmyClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onDefensesClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onShieldClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);

    engine::Node* level1Part() const { return level1_.get(); }
    engine::Node* level2Part() const { return level2_.get(); }

private:
    engine::RefPtr<engine::Node> level1_;
    engine::RefPtr<engine::Node> level2_;  // never set: nothing fills the second level
};

// Layout classes without behaviour of their own.
class UIShopLevel1Item : public engine::Node {
public:
    static constexpr const char* kClassName = "UIShopLevel1Item";
    ENGINE_CREATE_FUNC(UIShopLevel1Item)
};
class UIShopLevel1Layer : public engine::Layer {
public:
    static constexpr const char* kClassName = "UIShopLevel1Layer";
    ENGINE_CREATE_FUNC(UIShopLevel1Layer)
};
class UIShopLevel2Layer : public engine::Layer {
public:
    static constexpr const char* kClassName = "UIShopLevel2Layer";
    ENGINE_CREATE_FUNC(UIShopLevel2Layer)
};

// A second-level cell that flips between its face (A) and its information side.
class UIShopLevel2Item : public engine::Node {
public:
    // 1 front, 2 front turning away, 3 back turning in, 4 back, 5 back turning away, 0 front
    // turning in.
    enum FlipState { kFrontIn = 0, kFront = 1, kFrontOut = 2, kBackIn = 3, kBack = 4, kBackOut = 5 };
    static constexpr float kFlipSeconds = 0.2f;

    virtual void setItemName(const char*) {}
    virtual void setBuildTime(int) {}
    virtual void setItemCount(int, int) {}
    virtual void setResourceCount(int) {}
    virtual void setRequiredTownHallLevel(int) {}

    FlipState flipState() const { return flipState_; }
    float flipClock() const { return flipClock_; }
    // Starts a flip from the front or the back; a cell already turning goes on as it was.
    void startFlip();
    void update(float dt) override;

protected:
    UIShopLevel2Item() = default;
    virtual void switchToFlipState(FlipState state) { flipState_ = state; }
    FlipState flipState_ = kFront;
    float flipClock_ = 0;
};

class UIShopLevel2ItemBuilding : public UIShopLevel2Item,
                                 public engine::layout::BoundByTable<UIShopLevel2ItemBuilding> {
public:
    static constexpr const char* kClassName = "UIShopLevel2ItemBuilding";
    ENGINE_CREATE_FUNC(UIShopLevel2ItemBuilding)
    static const engine::layout::Bindings<UIShopLevel2ItemBuilding>& bindings();

    void onInfoClicked(engine::RefCounted* sender, engine::ui::ControlEvent event);

    engine::Node* flipSideA() const { return flipSideA_.get(); }
    engine::ui::Button* infoButton() const { return infoButton_.get(); }

protected:
    // Face A shows in the front states, the info button only on the front itself.
    void switchToFlipState(FlipState state) override;

private:
    friend class engine::layout::Bindings<UIShopLevel2ItemBuilding>;
    engine::RefPtr<engine::TextLabel> itemNameLabel_, resourceCountLabel_, buildTimeLabel_, itemCountLabel_,
        infoCantBuildLabel_, infoLabel_;
    engine::RefPtr<engine::Node> flipSideA_, infoCanBuild_;
    engine::RefPtr<engine::ui::Button> infoButton_;
    engine::RefPtr<engine::Sprite> resourceIcon_, timeIcon_;
};

class UIShopLevel2ItemGem : public UIShopLevel2Item {
public:
    static constexpr const char* kClassName = "UIShopLevel2ItemGem";
    ENGINE_CREATE_FUNC(UIShopLevel2ItemGem)
};

// A horizontal grid of cells: `rows` rows, filled column by column, row 0 on top.
class UIShopScrollView : public engine::ui::ScrollView {
public:
    static UIShopScrollView* create(engine::Size viewSize);
    bool initWithViewSize(engine::Size viewSize);

    // The row count and the content size; the item size follows the content height.
    void setScrollSize(int rows, engine::Size contentSize);
    void updateItemSize();
    engine::Size getCellSize() const { return {itemWidth_, itemHeight_}; }
    // Column and row of index i.
    std::pair<int, int> indexToColRow(int index) const;
    engine::Vec2 colRowToPosition(int column, int row) const;
    engine::Vec2 indexToPosition(int index) const;
    // Places the node in the next cell and widens the content to hold its column.
    void addItem(engine::Node* node);

    int getRowCount() const { return rows_; }
    void setRowCount(int rows) { rows_ = rows; }
    float getItemWidth() const { return itemWidth_; }
    void setItemWidth(float w) { itemWidth_ = w; }
    float getItemHeight() const { return itemHeight_; }
    void setItemHeight(float h) { itemHeight_ = h; }
    float getPaddingX() const { return paddingX_; }
    void setPaddingX(float p) { paddingX_ = p; }
    float getPaddingY() const { return paddingY_; }
    void setPaddingY(float p) { paddingY_ = p; }
    const std::vector<engine::RefPtr<engine::Node>>& items() const { return items_; }

protected:
    UIShopScrollView() = default;

private:
    int rows_ = 2;
    float itemWidth_ = 0, itemHeight_ = 0, paddingX_ = 0, paddingY_ = 0;
    std::vector<engine::RefPtr<engine::Node>> items_;
};

}  // namespace Game
