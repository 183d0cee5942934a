// A registered singleton kept for the building views' pool; it holds nothing and nothing uses it.
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class BuildingSpritePool : public Base::Singleton<BuildingSpritePool> {
public:
    BuildingSpritePool() = default;
    ~BuildingSpritePool() override = default;
};

}  // namespace Game
