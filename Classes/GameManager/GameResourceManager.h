// Loading of sprite sheets and of the localisation table (a registered manager).
// PENDING: its operations come with the views that load through it.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

// PENDING: only its place among the registered managers so far; the loading still reads the sheets itself.
class GameResourceManager : public Base::Singleton<GameResourceManager> {};

}  // namespace Game
