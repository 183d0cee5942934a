// The HUDs of battle, replay and visit mode.
#pragma once

#include "UI/Battle/PVPUILayer.h"
#include "UI/Replay/UIReplayLayer.h"
#include "UI/Visit/UIVisitLayer.h"
