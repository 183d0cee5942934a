/*
 * Hands out the installed port, or a do-nothing default while none is set, so callers need no null
 * check.
 */
#include "Village/Battle/BattleModePort.h"

namespace Game {

namespace {
BattleModePort g_default;
BattleModePort* g_port = nullptr;
}  // namespace

BattleModePort& battleModePort() { return g_port ? *g_port : g_default; }
void setBattleModePort(BattleModePort* port) { g_port = port; }

}  // namespace Game
