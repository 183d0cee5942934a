// Menus: a layer that hands its touches to the item under the finger; the item fires when the
// touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/ui/touch_layer.h"

namespace engine::ui {

class MenuItem;
using MenuCallback = std::function<void(RefCounted* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = {});
    bool initWithCallback(MenuCallback callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    // The item's rectangle in its parent's space.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item of up to three pictures (normal, selected, disabled); the one that fits the state shows.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  MenuCallback callback = {});
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    Node* normalImage() const { return normal_.get(); }
    Node* selectedImage() const { return selectedImage_.get(); }
    Node* disabledImage() const { return disabled_.get(); }
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

private:
    void replace(RefPtr<Node>& slot, Node* n, int z);
    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

// Pictures from sprite frames (or image files when no such frame exists).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "", MenuCallback callback = {});

protected:
    MenuItemImage() = default;
};

// An item showing a label; it zooms a little while selected.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, MenuCallback callback = {});
    Node* label() const { return label_.get(); }
    void selected() override;
    void unselected() override;

protected:
    MenuItemLabel() = default;

private:
    RefPtr<Node> label_;
};

// Registers as a targeted handler at priority -128 that swallows (changeable before entering).
class Menu : public TouchLayerOf<Layer> {
public:
    static constexpr int kDefaultPriority = -128;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* selectedItem() const { return selected_.get(); }
    bool isTracking() const { return tracking_; }

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;
    // A touch in progress ends without an activation: off the stage its end never arrives.
    void onExit() override;

    // The topmost visible, enabled item under a world point.
    MenuItem* itemAt(Vec2 worldPoint) const;

protected:
    Menu() = default;

private:
    RefPtr<MenuItem> selected_;  // held while tracking, in case it leaves the menu
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine::ui
