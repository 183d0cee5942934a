// The shop window: its tabs, the item scroll of one building class and the resource bar.
#pragma once

#include <vector>

#include "engine/scene.h"

namespace Game {

class IShopDelegate;

// PENDING: the shop's tabs, goods and purchases come with the shop screens; until then it keeps
// what its openers asked of it.
class ShopLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ShopLayer)
    // Told when a building is bought (the build mode manager).
    void setDelegate(IShopDelegate* delegate) { delegate_ = delegate; }
    IShopDelegate* getDelegate() const { return delegate_; }
    void removeAndCleanup() { ++cleanups_; }
    // The item scroll of one building class (3 resources, 6 workers and shields).
    void addItemScroll(int buildingClass) { scrolls_.push_back(buildingClass); }
    void showResourceBar(bool show) { resourceBar_ = show; }
    void onMenuSelectWithType(unsigned short tab) { tabs_.push_back(tab); }

    const std::vector<int>& itemScrolls() const { return scrolls_; }
    const std::vector<unsigned short>& selectedTabs() const { return tabs_; }
    bool resourceBarShown() const { return resourceBar_; }
    int cleanups() const { return cleanups_; }

private:
    IShopDelegate* delegate_ = nullptr;
    std::vector<int> scrolls_;
    std::vector<unsigned short> tabs_;
    bool resourceBar_ = false;
    int cleanups_ = 0;
};

}  // namespace Game
