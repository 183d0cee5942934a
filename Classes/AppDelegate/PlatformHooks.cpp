/*
 * Hands out one hook table for the whole process, created on first use.
 */
#include "AppDelegate/PlatformHooks.h"

namespace Game {

PlatformHooks& platformHooks() {
    static PlatformHooks hooks;
    return hooks;
}

}  // namespace Game
