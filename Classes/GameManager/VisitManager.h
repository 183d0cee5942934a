// Visit mode: another player's village, shown without its barracks work.
#pragma once

#include "Base/Common/SingletonManager.h"
#include "GameManager/GameModeSpecificManager.h"

namespace Game {

class VisitManager : public Base::Singleton<VisitManager>, public GameModeSpecificManager {
public:
    void updateState(float dt) override;
    // Forgets the selection and the purchase state.
    void reset();

private:
    unsigned selectedBuilding_ = 0;
};

}  // namespace Game
