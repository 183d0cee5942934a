// Fixture of the layer check: a view that includes the HUD must be refused.
#include "UI/VillageModeLayer.h"
