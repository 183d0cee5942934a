// The quest-guide arrows (a registered manager, released at every relogin).
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class GuideManager : public Base::Singleton<GuideManager> {};

}  // namespace Game
