/*
 * Maps building ids to the views that show them, so that code holding a building or its id can
 * reach its view. The map holds plain pointers and owns none of them; a view's destructor erases
 * its entries, which keeps lookups from returning a dead view. Lookup by building also compares
 * the entry with the building's own observer.
 */
#include "GameObject/Building/BuildingView.h"

#include <unordered_map>

#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"

namespace Game {

namespace {

std::unordered_map<int, IBuildingView*>& entered() {
    static std::unordered_map<int, IBuildingView*> views;
    return views;
}

}  // namespace

IBuildingView::~IBuildingView() { BuildingViews::remove(this); }

void BuildingViews::add(int buildingId, IBuildingView* view) {
    if (view) {
        entered()[buildingId] = view;
    } else {
        entered().erase(buildingId);
    }
}

// A replaced view may leave late: if A and then B were entered under id 5, removing A under 5 must
// keep B.
void BuildingViews::remove(int buildingId, const IBuildingView* view) {
    auto it = entered().find(buildingId);
    if (it != entered().end() && it->second == view) entered().erase(it);
}

void BuildingViews::remove(const IBuildingView* view) {
    std::erase_if(entered(), [view](const auto& entry) { return entry.second == view; });
}

IBuildingView* BuildingViews::find(int buildingId) {
    auto it = entered().find(buildingId);
    return it != entered().end() ? it->second : nullptr;
}

IBuildingView* BuildingViews::of(const Building* building) {
    if (!building) return nullptr;
    IBuildingView* view = find(building->getId());
    // Ids repeat across villages: only the view the building itself shows answers for it.
    return view && dynamic_cast<IBuildingView*>(building->getBuildingObserver()) == view ? view : nullptr;
}

}  // namespace Game
