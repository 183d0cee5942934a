/*
 * Defines two battle HUD methods that each write one log line.
 */
#include "UI/ModeUILayers.h"

#include "engine/log.h"

namespace Game {

void PVPUILayer::setSurrenderText() { engine::log("PVPUILayer: setSurrenderText"); }
void PVPUILayer::removeTroopTipsLabel() { engine::log("PVPUILayer: removeTroopTipsLabel"); }

}  // namespace Game
