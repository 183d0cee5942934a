// Chooses the design resolution, the content scale and the resource directories by the
// screen height; and two platform stubs the application delegate calls.
#pragma once

#include "Base/Coordinates.h"

class UiResolutionSetup {
public:
    // Does all the work (see the table in the source).
    UiResolutionSetup();
};

namespace Game {
// The window sizes of the engine's view and director, for the screen helpers of Base.
WindowSizes windowSizes();
// A phone's screen: a frame narrower than 1024 or lower than 768.
bool isPhoneScreen();
}  // namespace Game

// Free memory as the platform reports it: not available here, always 0.
unsigned availableMemory();
// Lists the platform's fonts: nothing to list here.
void printFontList();
