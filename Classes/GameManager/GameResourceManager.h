// Loading of sprite sheets and of the localisation table (a registered manager).
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

// PENDING: only its place among the registered managers so far; the loading still reads the sheets itself.
class GameResourceManager : public Base::Singleton<GameResourceManager> {};

}  // namespace Game
