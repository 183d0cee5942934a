// The per-frame life of a village shown at home or on a visit: its builders and farmers, the
// defences idling, (at home) the barracks sending finished troops to the camps, its troops and
// the heroes that have a view.
#pragma once

namespace Game {

class Village;

void updateVillageFrame(Village& village, float dt, bool withBarracks);

}  // namespace Game
