// The quest-guide arrows (a registered manager, released at every relogin).
// PENDING: the arrows come with the quests.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

// PENDING: only its place among the registered managers so far; the arrows come with the quests.
class GuideManager : public Base::Singleton<GuideManager> {};

}  // namespace Game
