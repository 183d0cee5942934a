// Loading of sprite sheets and of the localisation table (a registered manager).
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class GameResourceManager : public Base::Singleton<GameResourceManager> {};

}  // namespace Game
