// Loading every game data table at once (the loading sequence calls this).
#pragma once

namespace Game {

// Loads every table the game reads from `dir` (the loading sequence passes "CSV"), in the order
// of the loading steps. A table whose file is missing stays empty; returns the number of tables
// that loaded.
int loadGameTables(const char* dir);
// Empties every table.
void purgeGameTables();

}  // namespace Game
