// The data tables the loading sequence reads, by step (70 to 94).
#pragma once

#include <cstdint>

namespace Game {

// Loads the tables of `step` from "CSV" (the writable copy first); false when one failed (logged).
// Steps without tables do nothing.
bool loadLoadingStepTables(uint32_t step);

}  // namespace Game
