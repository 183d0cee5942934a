// Chooses the design resolution, the content scale and the resource directories by the
// screen height; and two platform stubs the application delegate calls.
#pragma once

class UiResolutionSetup {
public:
    // Does all the work (see the table in the source).
    UiResolutionSetup();
};

// Free memory as the platform reports it: not available here, always 0.
unsigned availableMemory();
// Lists the platform's fonts: nothing to list here.
void printFontList();
