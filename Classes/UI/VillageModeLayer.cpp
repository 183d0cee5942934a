#include "UI/VillageModeLayer.h"

#include "UI/BuildMode/BuildUILayer.h"
#include "UI/ModeUILayers.h"
#include "engine/log.h"

namespace Game {

VillageModeLayer* VillageModeLayer::create(int mode) { return engine::createManaged<VillageModeLayer>(mode); }

bool VillageModeLayer::init(int mode) {
    if (!engine::Layer::init()) return false;
    changeMode(mode);
    return true;
}

BuildingInfoLayer* VillageModeLayer::getModeUI(int mode) const {
    if (!current_ || mode != mode_ || (mode != 0 && mode != 3)) return nullptr;
    return current_->getBuildingInfoLayer();
}

void VillageModeLayer::changeMode(int mode) {
    UIBaseLayer* next = nullptr;
    switch (mode) {
        case 0:
            next = BuildUILayer::create();
            break;
        case 1:
            next = PVPUILayer::create();
            break;
        case 2:
            next = PlaybackUILayer::create();
            break;
        case 3:
            next = VisitUILayer::create();
            break;
        default:
            engine::log("changeMode: unknown mode %d\n", mode);
            return;
    }
    if (!next) return;
    if (current_) current_->removeFromParentAndCleanup(true);
    mode_ = mode;
    current_ = next;
    addChild(next, 0);
}

}  // namespace Game
