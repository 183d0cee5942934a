// Loading of sprite sheets and of the localisation table (a registered manager).
// PENDING: its operations come with the views that load through it.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class GameResourceManager : public Base::Singleton<GameResourceManager> {};

}  // namespace Game
